// Scene description -> engine nodes and .irrmesh files.
#include "scene_build.h"

#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "mesh_recipes.h"
#include "xml_utf8.h"

using namespace irr;
using core::vector3df;

namespace {

// Builds a parsed scene in the engine and leaves its meshes on disk. buildScene first generates,
// writes and reloads every geometry, then walks the node tree, where addTree creates, places and
// paints each node before its children. Last, the nodes' materials are copied into the loaded
// meshes and the mesh files are written again. A Context goes through all of this, holding the
// meshes by id and the fault that stops the build.
struct Context {
    scene::ISceneManager* smgr;
    const SceneDesc& scene;
    // The mesh cache of the scene manager owns these pointers, so nothing here drops them.
    std::map<std::string, scene::IMesh*> meshes;
    DescError error;
    // Cleared by fail() together with a message, but also directly by the parameter readers, which
    // leave no message. Callers therefore test `error.what` for emptiness and supply the text.
    bool ok = true;

    // A fault at `line` (0: the node being built, filled in by applyMaterials).
    bool fail(int line, const std::string& what)
    {
        error = {line, what};
        ok = false;
        // False on every call, so a caller can report and return in one statement.
        return false;
    }
    bool fail(const NodeDesc& node, const std::string& what) { return fail(node.line, what); }
};

// For a scene named "demo", "floor.png" becomes "data/oldies/demo/floor.png", while
// "data/shared.png" stays as it is.
std::string assetPath(const SceneDesc& scene, const std::string& file)
{
    return file.compare(0, 5, "data/") == 0 ? file : "data/oldies/" + scene.name + "/" + file;
}

// The caller owns the returned mesh and must drop it.
scene::SMesh* toMesh(const MeshParts& parts)
{
    auto* mesh = new scene::SMesh();
    for (const MeshPart& part : parts) {
        auto* buffer = new scene::SMeshBuffer();
        for (const video::S3DVertex& v : part.vertices)
            buffer->Vertices.push_back(v);
        for (u16 i : part.indices)
            buffer->Indices.push_back(i);
        // The buffer's box has to be right before the mesh's own, which is put together from the
        // boxes of its buffers.
        buffer->recalculateBoundingBox();
        mesh->addMeshBuffer(buffer);
        // The mesh holds its own reference by now, so this gives up only the local one.
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

bool writeMeshFile(scene::ISceneManager* smgr, const std::string& path, scene::IMesh* mesh)
{
    scene::IMeshWriter* writer = smgr->createMeshWriter(scene::EMWT_IRR_MESH);
    io::IWriteFile* file = smgr->getFileSystem()->createAndWriteFile(path.c_str());
    const bool written = file && writer->writeMesh(file, mesh);
    // Dropping the handle closes the file, which has to happen before tidyEngineXml works on the
    // same path.
    if (file)
        file->drop();
    writer->drop();
    return written && tidyEngineXml(path);
}

// Builds, writes and reloads one geometry; the reloaded mesh is what nodes use, so its cache
// name is the path the demo will load.
bool writeGeometry(Context& c, const MeshDesc& desc)
{
    MeshParts parts;
    std::string why;
    if (!buildRecipe(desc.recipe, desc.params, parts, why))
        return c.fail(desc.line, why);
    const std::string path = "data/oldies/" + c.scene.name + "/" + desc.id + ".irrmesh";
    scene::SMesh* mesh = toMesh(parts);
    const bool written = writeMeshFile(c.smgr, path, mesh);
    // The generated copy has done its work once it is on disk; nodes use the one that getMesh
    // loads from there.
    mesh->drop();
    scene::IAnimatedMesh* loaded = written ? c.smgr->getMesh(path.c_str()) : nullptr;
    if (!loaded)
        return c.fail(0, "[" + path + "] cannot write or reload the mesh");
    c.meshes[desc.id] = loaded;
    return true;
}

// Writes each geometry again with the materials of the (last) mesh node that shows it, so an
// effect that builds a new node from the mesh itself gets the same textures and settings.
bool writeNodeMaterials(Context& c, scene::ISceneNode* node)
{
    // This step only copies materials in memory, and rewriteGeometries does the writing. Nodes
    // that share a geometry share its mesh, and as parents come before children and siblings in
    // order, the last one visited wins.
    if (node->getType() == scene::ESNT_MESH) {
        scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(node)->getMesh();
        // Bounded by both counts, since a node and its mesh need not have equally many materials
        // and buffers.
        for (u32 i = 0; i < mesh->getMeshBufferCount() && i < node->getMaterialCount(); ++i)
            mesh->getMeshBuffer(i)->getMaterial() = node->getMaterial(i);
    }
    for (scene::ISceneNode* child : node->getChildren())
        if (!writeNodeMaterials(c, child))
            return false;
    return true;
}

// Overwrites the files from writeGeometry, so it must follow writeNodeMaterials. The first write
// could not wait, because nodes need the reloaded mesh before they have materials to give back.
bool rewriteGeometries(Context& c)
{
    for (const auto& [id, mesh] : c.meshes) {
        const std::string path = "data/oldies/" + c.scene.name + "/" + id + ".irrmesh";
        if (!writeMeshFile(c.smgr, path, mesh))
            return c.fail(0, "[" + path + "] cannot write the mesh");
    }
    return true;
}

// Reads "R,G,B" as floats and sets alpha to 1. A missing key and a malformed one both give the
// fallback, but the malformed one also clears c.ok.
video::SColorf colourParam(Context& c, const Params& p, const char* key, video::SColorf fallback)
{
    float rgb[3];
    if (paramFloats(p, key, rgb, 3, c.ok))
        return video::SColorf(rgb[0], rgb[1], rgb[2], 1.0f);
    return fallback;
}

video::E_MATERIAL_TYPE materialType(const std::string& name, bool& ok)
{
    // The engine's name table follows the order of the enum and ends with a null pointer, so the
    // index of a match is the enum value.
    for (int i = 0; video::sBuiltInMaterialTypeNames[i]; ++i)
        if (name == video::sBuiltInMaterialTypeNames[i])
            return static_cast<video::E_MATERIAL_TYPE>(i);
    ok = false;
    return video::EMT_SOLID;
}

// Applies material keys ("texture", "mat1.texture" for material 1 only, ...) to a node.
void applyMaterialKey(Context& c, video::SMaterial& m, const std::string& key, const std::string& value)
{
    // Wraps the single value as a parameter set so that the shared number readers can parse it.
    const Params p{{key, value}};
    if (key == "texture" || key == "texture2") {
        video::ITexture* texture = c.smgr->getVideoDriver()->getTexture(assetPath(c.scene, value).c_str());
        // No line is known here, so 0 is passed and applyMaterials puts in the node's line.
        if (!texture)
            c.fail(0, "[" + assetPath(c.scene, value) + "] texture not found");
        m.setTexture(key == "texture" ? 0 : 1, texture);
    } else if (key == "type") {
        m.MaterialType = materialType(value, c.ok);
    } else if (key == "lighting") {
        // Only the exact text "0" switches a flag off, here and in the flags below; any other
        // value switches it on.
        m.Lighting = value != "0";
    } else if (key == "backface") {
        m.BackfaceCulling = value != "0";
    } else if (key == "zwrite") {
        m.ZWriteEnable = value != "0";
    } else if (key == "fog") {
        m.FogEnable = value != "0";
    } else if (key == "shininess") {
        m.Shininess = paramFloat(p, key, 0, c.ok);
    } else if (key == "param") {
        m.MaterialTypeParam = paramFloat(p, key, 0, c.ok);
    } else if (key == "emissive" || key == "diffuse" || key == "ambient" || key == "specular") {
        const video::SColor colour = colourParam(c, p, key.c_str(), video::SColorf()).toSColor();
        (key == "emissive" ? m.EmissiveColor : key == "diffuse" ? m.DiffuseColor : key == "ambient" ? m.AmbientColor : m.SpecularColor) = colour;
    } else {
        c.fail(0, "unknown key '" + key + "'");
    }
}

// Keys read elsewhere, by addNode, applyLight and placeNode. A new node key has to be added here
// too, or applyMaterials will treat it as a material key.
const std::set<std::string> NODE_KEYS = {"name", "id", "pos", "rot", "scale", "visible", "geometry", "type",
    "color", "radius", "size", "hres", "vres", "percent", "sphere", "shadows"};

void applyMaterials(Context& c, scene::ISceneNode* node, const NodeDesc& desc)
{
    for (const auto& [key, value] : desc.params) {
        // "type" means two things: for a light it is the kind of light, for other nodes the
        // material type, so only the latter passes.
        if (NODE_KEYS.count(key) && !(key == "type" && desc.kind != "light"))
            continue;
        const size_t dot = key.find('.');
        const bool indexed = key.compare(0, 3, "mat") == 0 && dot != std::string::npos;
        // "mat1.texture" splits into material 1 and field "texture", because atoi stops at the
        // dot. A key without such a prefix goes to every material of the node.
        const u32 only = indexed ? static_cast<u32>(std::atoi(key.c_str() + 3)) : 0;
        const std::string field = indexed ? key.substr(dot + 1) : key;
        if (desc.kind == "light" && field == "type")
            continue;
        for (u32 i = 0; i < node->getMaterialCount(); ++i)
            if (!indexed || i == only)
                applyMaterialKey(c, node->getMaterial(i), field, value);
        // The readers and materialType clear `ok` silently, so the message is supplied here, where
        // the full key is known.
        if (!c.ok && c.error.what.empty())
            c.error.what = "malformed value of '" + key + "'";
        if (!c.ok && c.error.line == 0)
            c.error.line = desc.line;
    }
}

void applyLight(Context& c, scene::ILightSceneNode* light, const NodeDesc& desc)
{
    video::SLight& data = light->getLightData();
    const std::string type = paramString(desc.params, "type", "point");
    light->setLightType(type == "directional" ? video::ELT_DIRECTIONAL : type == "spot" ? video::ELT_SPOT : video::ELT_POINT);
    data.DiffuseColor = colourParam(c, desc.params, "color", video::SColorf(1, 1, 1));
    // Falls back to the diffuse colour just read, so this line must follow the one above.
    data.SpecularColor = colourParam(c, desc.params, "specular", data.DiffuseColor);
    data.AmbientColor = colourParam(c, desc.params, "ambient", video::SColorf(0, 0, 0));
    light->setRadius(paramFloat(desc.params, "radius", 100, c.ok));
    light->enableCastShadow(paramString(desc.params, "shadows", "1") != "0");
}

// Returns null after reporting a fault, which makes addTree stop. Malformed numbers do not give
// null: they clear c.ok, and placeNode turns that into a message.
scene::ISceneNode* addNode(Context& c, scene::ISceneNode* parent, const NodeDesc& desc)
{
    const Params& p = desc.params;
    if (desc.kind == "mesh") {
        const auto it = c.meshes.find(paramString(p, "geometry"));
        if (it == c.meshes.end()) {
            c.fail(desc, "mesh needs geometry=ID of a geometry line");
            return nullptr;
        }
        return c.smgr->addMeshSceneNode(it->second, parent);
    }
    if (desc.kind == "light") {
        scene::ILightSceneNode* light = c.smgr->addLightSceneNode(parent);
        applyLight(c, light, desc);
        return light;
    }
    if (desc.kind == "empty")
        return c.smgr->addEmptySceneNode(parent);
    if (desc.kind == "billboard") {
        float size[2] = {1, 1};
        paramFloats(p, "size", size, 2, c.ok);
        const video::SColor colour = colourParam(c, p, "color", video::SColorf(1, 1, 1)).toSColor();
        return c.smgr->addBillboardSceneNode(parent, core::dimension2df(size[0], size[1]), vector3df(), -1, colour, colour);
    }
    if (desc.kind == "skydome") {
        // Created without a texture; a "texture" key supplies it later through applyMaterials.
        return c.smgr->addSkyDomeSceneNode(nullptr, paramInt(p, "hres", 16, c.ok), paramInt(p, "vres", 8, c.ok),
            paramFloat(p, "percent", 1, c.ok), paramFloat(p, "sphere", 2, c.ok), paramFloat(p, "radius", 1000, c.ok), parent);
    }
    c.fail(desc, "unknown node kind '" + desc.kind + "'");
    return nullptr;
}

void placeNode(Context& c, scene::ISceneNode* node, const NodeDesc& desc)
{
    // Shared by the three reads below: each uses it only after all three numbers were parsed. A
    // missing key leaves the engine's default in place.
    float v[3];
    node->setName(paramString(desc.params, "name").c_str());
    node->setID(paramInt(desc.params, "id", -1, c.ok));
    if (paramFloats(desc.params, "pos", v, 3, c.ok))
        node->setPosition(vector3df(v[0], v[1], v[2]));
    if (paramFloats(desc.params, "rot", v, 3, c.ok))
        node->setRotation(vector3df(v[0], v[1], v[2]));
    if (paramFloats(desc.params, "scale", v, 3, c.ok))
        node->setScale(vector3df(v[0], v[1], v[2]));
    node->setVisible(paramString(desc.params, "visible", "1") != "0");
    // Also catches malformed numbers that addNode met while creating this node.
    if (!c.ok && c.error.what.empty())
        c.fail(desc, "malformed number");
}

// Each node becomes the parent of its own children, so their transforms are relative to it. On
// failure the nodes added so far stay in the scene.
bool addTree(Context& c, scene::ISceneNode* parent, const std::vector<NodeDesc>& nodes)
{
    for (const NodeDesc& desc : nodes) {
        scene::ISceneNode* node = addNode(c, parent, desc);
        if (!node)
            return false;
        placeNode(c, node, desc);
        applyMaterials(c, node, desc);
        if (!c.ok || !addTree(c, node, desc.children))
            return false;
    }
    return true;
}

} // namespace

bool buildScene(scene::ISceneManager* smgr, const SceneDesc& scene, DescError& error)
{
    Context c{smgr, scene, {}, {}};
    // Geometries come first because mesh nodes look them up by id.
    for (const MeshDesc& mesh : scene.meshes) {
        if (!writeGeometry(c, mesh)) {
            error = c.error;
            return false;
        }
    }
    smgr->setAmbientLight(video::SColorf(scene.ambient[0], scene.ambient[1], scene.ambient[2]));
    if (!addTree(c, smgr->getRootSceneNode(), scene.nodes) || !writeNodeMaterials(c, smgr->getRootSceneNode())
        || !rewriteGeometries(c)) {
        // The generic text covers a cleared `ok` that nobody described.
        error = c.error.what.empty() ? DescError{0, "bad scene"} : c.error;
        return false;
    }
    return true;
}

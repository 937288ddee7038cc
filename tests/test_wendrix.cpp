// Wendrix on the null device: the real scene from the archive (set-up of materials, the
// replacement fighter with its shadow volume and light), and small fixture scenes whose markers
// run straight along +X or -X, mounted ahead of the archive, for the heading.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

// A scene with the four named nodes (the meshes come from the archive) and `markers` along X.
std::string straightScene(float x0, float step, int markers)
{
    // Builds one scene node element. The extra text goes in unescaped among the attributes, so
    // callers must pass complete attribute elements or nothing.
    auto node = [](const char* type, const std::string& name, int id, const std::string& extra) {
        return std::string("<node type=\"") + type + "\"><attributes><string name=\"Name\" value=\"" + name +
               "\" /><int name=\"Id\" value=\"" + std::to_string(id) + "\" />" + extra + "</attributes></node>\n";
    };
    // Deliberately left open inside the value: each use below appends the file name, the closing
    // quote and the end of the tag.
    const std::string mesh = "<string name=\"Mesh\" value=\"data/oldies/wendrix/";
    std::string s = "<?xml version=\"1.0\"?>\n<irr_scene><attributes><int name=\"Id\" value=\"-1\" /></attributes>\n";
    s += node("empty", "valo1", -1, "");
    s += node("mesh", "kouru", -1, mesh + "kouru.irrmesh\" />");
    s += node("mesh", "enemy", -1, mesh + "enemy.irrmesh\" />");
    s += node("light", "valo2", -1, "<float name=\"Radius\" value=\"7\" />");
    // Marker i has id i and lies at x0 + step * i, with Y 6 and Z 0 throughout. With x0 60, step
    // -10 and 7 markers, X runs 60, 50 and so on down to 0.
    for (int i = 0; i < markers; ++i) {
        char pos[96];
        std::snprintf(pos, sizeof pos, "<vector3d name=\"Position\" value=\"%f, 6, 0\" />", x0 + step * i);
        s += node("empty", "marker" + std::to_string(i), i, pos);
    }
    return s + "</irr_scene>\n";
}

class WendrixTest : public SceneEffectTest {
protected:
    // Each test mounts its scene first, then opens it (start).
    WendrixTest() : SceneEffectTest(wendrixFx, "fx_wendrix", false) {}
    // Mounts a folder holding data/oldies/wendrix.irr ahead of the archive.
    void useScene(const std::string& irr)
    {
        const std::string folder = makeTempFolder();
        ASSERT_EQ(std::system(("mkdir -p " + folder + "/data/oldies").c_str()), 0);
        FILE* f = std::fopen((folder + "/data/oldies/wendrix.irr").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(irr.c_str(), f);
        std::fclose(f);
        io::IFileSystem* fs = device->getFileSystem();
        // Paths are not ignored, so the file is found only under its full data/oldies/ name, the
        // same name as in the archive it has to hide.
        ASSERT_TRUE(fs->addFileArchive((folder + "/").c_str(), false, false, io::EFAT_FOLDER));
        // A new archive is added last, and files are looked up from the first archive on, so it
        // has to move to the front to win. The heading test relies on it being at index 0 when it
        // removes it.
        fs->moveFileArchive(fs->getFileArchiveCount() - 1, -static_cast<s32>(fs->getFileArchiveCount()));
    }
    void start()
    {
        open();
        // Looked up afresh at every start, as the nodes belong to the scene just opened. The
        // fighter is reached through valo2's parent because no node named "enemy" is left after
        // init.
        valo2 = node("valo2");
        ASSERT_NE(valo2, nullptr);
        enemy = valo2->getParent();
    }

    // Both are null until start has run, and point into a scene that deinit ends, so a test that
    // reopens the effect must call start again.
    scene::ISceneNode* valo2 = nullptr;
    scene::ISceneNode* enemy = nullptr;
};

// Gives an empty string for an empty layer, so a missing texture shows up as a failed comparison
// instead of a null dereference. The pointer belongs to the texture and is valid only while that
// lives.
const char* textureName(video::SMaterial& m, u32 layer)
{
    return m.TextureLayer[layer].Texture ? m.TextureLayer[layer].Texture->getName().getPath().c_str() : "";
}

TEST_F(WendrixTest, FighterIsReplacedByAShadowedAnimatedNodeCarryingValo2)
{
    start();
    ASSERT_EQ(enemy->getType(), scene::ESNT_ANIMATED_MESH);
    EXPECT_EQ(smgr->getSceneNodeFromName("enemy"), nullptr) << "the scene's own fighter is removed";
    EXPECT_EQ(enemy->getParent(), smgr->getRootSceneNode());
    EXPECT_EQ(valo2->getPosition(), vector3df(0, 3, -2)) << "valo2 keeps its offset, now from the new node";
    EXPECT_FALSE(static_cast<scene::ILightSceneNode*>(valo2)->getLightData().CastShadows);
    int volumes = 0;
    // Each comparison adds 0 or 1, so this counts the shadow volumes among the fighter's children.
    for (scene::ISceneNode* child : enemy->getChildren())
        volumes += child->getType() == scene::ESNT_SHADOW_VOLUME;
    // The engine adds the volume only where the driver has a stencil buffer (not the null one).
    EXPECT_EQ(volumes, smgr->getVideoDriver()->queryFeature(video::EVDF_STENCIL_BUFFER) ? 1 : 0);
    EXPECT_EQ(smgr->getActiveCamera()->getFarValue(), 20000.0f);
}

TEST_F(WendrixTest, TrenchIsParallaxMappedAndFighterNormalMapped)
{
    start();
    scene::ISceneNode* kouru = smgr->getSceneNodeFromName("kouru");
    ASSERT_GE(kouru->getMaterialCount(), 2u);
    const char* heights[] = {"data/oldies/wendrix/kouru0w_height.png", "data/oldies/wendrix/kouru0f_height.png"};
    for (u32 i = 0; i < kouru->getMaterialCount(); ++i) {
        video::SMaterial& m = kouru->getMaterial(i);
        EXPECT_EQ(m.MaterialType, video::EMT_PARALLAX_MAP_SOLID);
        // Only the first two materials have a height map named here; further ones are checked for
        // their material type alone.
        if (i < 2) {
            EXPECT_STREQ(textureName(m, 1), heights[i]);
            // The parallax strength is one over the map's width, so a map 256 pixels wide would
            // give 0.00390625.
            EXPECT_EQ(m.MaterialTypeParam, 1.0f / m.TextureLayer[1].Texture->getSize().Width);
        }
    }
    const scene::IMesh* trench = static_cast<scene::IMeshSceneNode*>(kouru)->getMesh();
    // Irrlicht's parallax and normal map materials need the tangent and binormal of each vertex,
    // which only this vertex format carries.
    EXPECT_EQ(trench->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
    ASSERT_GE(enemy->getMaterialCount(), 1u);
    for (u32 i = 0; i < enemy->getMaterialCount(); ++i) {
        EXPECT_EQ(enemy->getMaterial(i).MaterialType, video::EMT_NORMAL_MAP_SOLID);
        EXPECT_STREQ(textureName(enemy->getMaterial(i), 1), "data/oldies/wendrix/enemy_height.png");
    }
    // An animated mesh hands out a plain mesh per frame; frame 0 is enough to see the vertex
    // format.
    const scene::IMesh* hull = static_cast<scene::IAnimatedMeshSceneNode*>(enemy)->getMesh()->getMesh(0);
    EXPECT_EQ(hull->getMeshBuffer(0)->getVertexType(), video::EVT_TANGENTS);
}

TEST_F(WendrixTest, PrewarmHeadingIsZeroAndTheCameraChasesTheFighter)
{
    start();
    fx.render(-1.0, -1);
    EXPECT_EQ(enemy->getRotation(), vector3df(0, 0, 0));
    ScenePath path;
    collectScenePath(smgr, path);
    // The fighter flies 2 units below the path, so at the prewarm it sits that far under marker 0.
    EXPECT_TRUE(enemy->getPosition().equals(path[0].position - vector3df(0, 2, 0), 1e-5f));
    for (double seconds : {110.44, 118.0, 125.0, 133.5}) {
        renderAt(seconds);
        const scene::ICameraSceneNode* camera = smgr->getActiveCamera();
        EXPECT_EQ(camera->getTarget(), enemy->getPosition()) << seconds;
        // The camera stays at least 4 units above the fighter; 3.99 leaves room for float
        // rounding.
        EXPECT_GT(camera->getPosition().Y, enemy->getPosition().Y + 3.99f) << seconds;
        EXPECT_EQ(smgr->getShadowColor(), video::SColor(0x88331155));
    }
}

// A place of a mesh, to the engine's shadow-volume tolerance: corners closer than that are one.
using Place = std::tuple<long, long, long>;
Place placeOf(const vector3df& p)
{
    return {std::lround(p.X * 1e4f), std::lround(p.Y * 1e4f), std::lround(p.Z * 1e4f)};
}

// The stencil shadow is built from the fighter's own mesh: its silhouette is every edge between
// a lit and an unlit triangle, so the mesh must be closed (each edge between exactly two
// triangles, once in each direction) and have no triangle with two corners in one place, or
// the volume gets open sides that streak across the picture.
TEST_F(WendrixTest, FighterIsAClosedShadowCaster)
{
    start();
    const scene::IMesh* hull = static_cast<scene::IAnimatedMeshSceneNode*>(enemy)->getMesh()->getMesh(0);
    std::map<std::pair<Place, Place>, int> edges;
    int triangles = 0, degenerate = 0;
    for (u32 b = 0; b < hull->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = hull->getMeshBuffer(b);
        for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3, ++triangles) {
            Place corner[3];
            for (int k = 0; k < 3; ++k)
                corner[k] = placeOf(buffer->getPosition(buffer->getIndices()[i + k]));
            degenerate += corner[0] == corner[1] || corner[1] == corner[2] || corner[2] == corner[0];
            for (int k = 0; k < 3; ++k)
                ++edges[{corner[k], corner[(k + 1) % 3]}];
        }
    }
    std::printf("fighter: %d triangles\n", triangles);
    EXPECT_EQ(degenerate, 0);
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        unmatched += count != 1 || back == edges.end() || back->second != 1;
    }
    EXPECT_EQ(unmatched, 0) << "of " << edges.size() << " directed edges";
}

TEST_F(WendrixTest, HeadingFollowsTheDirectionOfTravel)
{
    const struct {
        float x0, step, heading;
    } cases[] = {{0, 10, 90}, {60, -10, -90}};
    // Headings count from +Z towards +X, so travel along +X is 90 degrees and along -X is -90.
    // Running both directions in one test also covers closing the effect and opening it on another
    // scene.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        useScene(straightScene(c.x0, c.step, 7));
        start();
        renderAt(110.44 + 8);
        EXPECT_NEAR(enemy->getRotation().Y, c.heading, 1e-3f);
        EXPECT_EQ(enemy->getPosition().Z, 0.0f);
        // The effect is closed before its folder is unmounted, and index 0 is the folder that
        // useScene moved to the front, so the next round begins with the original archives.
        fx.deinit();
        device->getFileSystem()->removeFileArchive(0u);
    }
}

} // namespace

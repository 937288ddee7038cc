// The fast .irrmesh reader: see irrmesh_loader.h. A file is a <mesh> of <buffer>s; each buffer
// holds a <material>, then <vertices type="standard" vertexCount="N"> with N lines of
// "x y z  nx ny nz  colour  u v", then <indices indexCount="M"> with M numbers.
#include "assets/irrmesh_loader.h"

#include <CDynamicMeshBuffer.h>
#include <SAnimatedMesh.h>
#include <fast_atof.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace irr;

namespace {

// One element's text: from just after its start tag (whose attributes are in `tag`) to
// just before its end tag.
struct Element {
    std::string tag;
    const char* body = nullptr;
    const char* end = nullptr;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The first <name ...>...</name> in [from, to); false when there is none or it is unclosed.
bool findElement(const char* from, const char* to, const char* name, Element& element)
{
    const std::string open = std::string("<") + name, close = std::string("</") + name + ">";
    const std::string_view text(from, static_cast<size_t>(to - from));
    size_t at = text.find(open);
    while (at != std::string_view::npos) {
        const char next = at + open.size() < text.size() ? text[at + open.size()] : '\0';
        if (next == '>' || isSpace(next))
            break;
        at = text.find(open, at + 1);
    }
    if (at == std::string_view::npos)
        return false;
    const size_t tagEnd = text.find('>', at);
    if (tagEnd == std::string_view::npos || text[tagEnd - 1] == '/')
        return false;
    const size_t closing = text.find(close, tagEnd);
    if (closing == std::string_view::npos)
        return false;
    element.tag.assign(from + at, tagEnd - at);
    element.body = from + tagEnd + 1;
    element.end = from + closing;
    return true;
}

// The value of attribute `name` in a start tag; "" when absent.
std::string attribute(const std::string& tag, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size(), to = tag.find('"', from);
    return to == std::string::npos ? "" : tag.substr(from, to - from);
}

// Numbers are read as the engine's loader reads them, so the mesh is the same to the bit.
class Numbers {
public:
    explicit Numbers(std::string text) : text(std::move(text)), p(this->text.c_str()) {}

    bool more()
    {
        while (*p && isSpace(*p))
            ++p;
        return *p != '\0';
    }
    f32 real()
    {
        more();
        f32 value = 0;
        p = core::fast_atof_move(p, value);
        return value;
    }
    u32 colour()
    {
        more();
        u32 value = 0;
        for (int digits = 0; digits < 8 && std::isxdigit(static_cast<unsigned char>(*p)); ++digits, ++p)
            value = value * 16 + static_cast<u32>(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
        while (*p && !isSpace(*p))
            ++p;
        return value;
    }

private:
    std::string text;
    const char* p;
};

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// True when [from, to) is only empty elements as the scene tools write them,
// <kind name="..." value="..." />, and white space: the engine's XML reader reads past the end
// of some broken text, so it is given nothing else.
bool plainElements(const char* p, const char* to)
{
    const auto skipSpace = [&] {
        while (p < to && isSpace(*p))
            ++p;
    };
    for (skipSpace(); p < to; skipSpace()) {
        if (*p++ != '<' || p == to || !isNameChar(*p))
            return false;
        while (p < to && isNameChar(*p))
            ++p;
        for (skipSpace(); p < to && isNameChar(*p); skipSpace()) {
            while (p < to && isNameChar(*p))
                ++p;
            if (to - p < 2 || p[0] != '=' || p[1] != '"')
                return false;
            for (p += 2; p < to && *p != '"'; ++p) {
                if (*p == '<' || *p == '>' || *p == '&')
                    return false;
            }
            if (p++ == to)
                return false;
        }
        if (to - p < 2 || p[0] != '/' || p[1] != '>')
            return false;
        p += 2;
    }
    return true;
}

video::SMaterial readMaterial(scene::ISceneManager* sceneManager, const char* from, const char* to)
{
    video::SMaterial material;
    io::IFileSystem* files = sceneManager->getFileSystem();
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    std::string text = std::string("<material>") + std::string(from, to) + "</material>";
    io::IReadFile* file = files->createMemoryReadFile(&text[0], static_cast<s32>(text.size()), "material", false);
    io::IXMLReader* reader = file ? files->createXMLReader(file) : nullptr;
    while (reader && reader->read()) {
        if (reader->getNodeType() == io::EXN_ELEMENT && core::stringw(L"material") == reader->getNodeName()) {
            io::IAttributes* attributes = files->createEmptyAttributes(driver);
            attributes->read(reader, true, L"material");
            driver->fillMaterialStructureFromAttributes(material, attributes);
            attributes->drop();
            break;
        }
    }
    if (reader)
        reader->drop();
    if (file)
        file->drop();
    return material;
}

// Room for `count` items, but never more than `text` can hold (a broken count must not make
// the reader ask for gigabytes): each item takes at least `least` characters.
u32 roomFor(int count, const Element& text, size_t least)
{
    const size_t most = static_cast<size_t>(text.end - text.body) / least + 1;
    return static_cast<u32>(std::min(static_cast<size_t>(std::max(count, 0)), most));
}

scene::CDynamicMeshBuffer* readVertices(const Element& vertices, const video::SMaterial& material)
{
    const int count = std::atoi(attribute(vertices.tag, "vertexCount").c_str());
    if (attribute(vertices.tag, "type") != "standard" || count < 0)
        return nullptr;
    auto* buffer = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, count > 65536 ? video::EIT_32BIT : video::EIT_16BIT);
    buffer->Material = material;
    scene::IVertexBuffer& out = buffer->getVertexBuffer();
    out.reallocate(roomFor(count, vertices, 18)); // "0 0 0 0 0 0 0 0 0 " at the least
    Numbers numbers(std::string(vertices.body, vertices.end));
    for (int i = 0; i < count && numbers.more(); ++i) {
        video::S3DVertex v;
        v.Pos.X = numbers.real();
        v.Pos.Y = numbers.real();
        v.Pos.Z = numbers.real();
        v.Normal.X = numbers.real();
        v.Normal.Y = numbers.real();
        v.Normal.Z = numbers.real();
        v.Color.set(numbers.colour());
        v.TCoords.X = numbers.real();
        v.TCoords.Y = numbers.real();
        out.push_back(v);
    }
    return buffer;
}

void readIndices(const Element& indices, scene::IIndexBuffer& out)
{
    const int count = std::atoi(attribute(indices.tag, "indexCount").c_str());
    out.reallocate(roomFor(count, indices, 2));
    Numbers numbers(std::string(indices.body, indices.end));
    for (int i = 0; i < count && numbers.more(); ++i) {
        const f32 index = numbers.real();
        // An index no int can hold is as broken as any other out of range: 0.
        const bool fits = index > -2147483648.0f && index < 2147483648.0f;
        out.push_back(static_cast<u32>(fits ? static_cast<s32>(index) : 0));
    }
}

// One <buffer>; null when it is not laid out as the scene tools write it.
scene::IMeshBuffer* readBuffer(scene::ISceneManager* sceneManager, const Element& bufferElement)
{
    Element material, vertices, indices;
    if (!findElement(bufferElement.body, bufferElement.end, "material", material)
        || !plainElements(material.body, material.end)
        || !findElement(material.end, bufferElement.end, "vertices", vertices)
        || !findElement(vertices.end, bufferElement.end, "indices", indices))
        return nullptr;
    scene::CDynamicMeshBuffer* buffer = readVertices(vertices, readMaterial(sceneManager, material.body, material.end));
    if (!buffer)
        return nullptr;
    readIndices(indices, buffer->getIndexBuffer());
    buffer->recalculateBoundingBox();
    return buffer;
}

} // namespace

IrrMeshLoader::IrrMeshLoader(scene::ISceneManager* sceneManager) : sceneManager(sceneManager) {}

bool IrrMeshLoader::isALoadableFileExtension(const io::path& filename) const
{
    return core::hasFileExtension(filename, "irrmesh");
}

scene::IAnimatedMesh* IrrMeshLoader::createMesh(io::IReadFile* file)
{
    const long size = file ? file->getSize() : 0;
    if (size <= 0)
        return nullptr;
    std::string text(static_cast<size_t>(size), '\0');
    if (file->read(&text[0], static_cast<u32>(size)) != size)
        return nullptr;
    Element mesh;
    if (!findElement(text.data(), text.data() + text.size(), "mesh", mesh))
        return nullptr;
    auto* meshes = new scene::SAnimatedMesh();
    auto* staticMesh = new scene::SMesh();
    meshes->addMesh(staticMesh);
    staticMesh->drop();
    Element buffer;
    for (const char* from = mesh.body; findElement(from, mesh.end, "buffer", buffer); from = buffer.end) {
        scene::IMeshBuffer* read = readBuffer(sceneManager, buffer);
        if (!read) {
            meshes->drop(); // the engine's loader reads what this one does not know
            return nullptr;
        }
        staticMesh->addMeshBuffer(read);
        read->drop();
    }
    staticMesh->recalculateBoundingBox();
    meshes->recalculateBoundingBox();
    return meshes;
}

void addIrrMeshLoader(scene::ISceneManager* sceneManager)
{
    auto* loader = new IrrMeshLoader(sceneManager);
    sceneManager->addExternalMeshLoader(loader);
    loader->drop();
}

// The fast mesh reader makes the very mesh the engine's loader makes, for every mesh file in
// the archive; a file it does not know it leaves to the engine, without a crash.
#include <cstring>
#include <string>
#include <vector>

#include "core/demo.h"
#include "assets/irrmesh_loader.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;

namespace {

// Holds the fast reader against the engine's loader by giving both the same text and comparing the
// meshes they make. Archive files are read into strings by fileText(), passed to either loader as
// memory files by readWith(), and compared by expectSameBuffer(). The second test uses small
// hand-written texts: the fast reader has to return null for those it does not know, and a scene
// manager from createScene() still has to load one of them. A mesh from readWith() belongs to the
// caller, who drops it.
scene::IAnimatedMesh* readWith(scene::IMeshLoader& loader, const char* name, const std::string& text)
{
    // A copy for each call, so that nothing a loader does to the memory can reach the text the
    // other loader gets.
    std::string copy = text;
    // The final false leaves the memory with `copy`, which therefore has to outlive the file. For
    // an empty text &copy[0] is the string's terminator and the length is 0.
    io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(&copy[0], static_cast<s32>(copy.size()), name, false);
    scene::IAnimatedMesh* mesh = loader.createMesh(file);
    file->drop();
    return mesh;
}

// A file that does not open gives an empty string, not a failure.
std::string fileText(const std::string& name)
{
    io::IReadFile* file = device->getFileSystem()->createAndOpenFile(name.c_str());
    std::string text(file ? static_cast<size_t>(file->getSize()) : 0, '\0');
    if (file) {
        file->read(&text[0], static_cast<u32>(text.size()));
        file->drop();
    }
    return text;
}

// Types and counts come first because the byte comparisons take their lengths from `fast`. A
// failed ASSERT leaves this function only; the calling loop goes on to the next buffer.
void expectSameBuffer(scene::IMeshBuffer* fast, scene::IMeshBuffer* engine)
{
    ASSERT_EQ(fast->getVertexType(), engine->getVertexType());
    ASSERT_EQ(fast->getIndexType(), engine->getIndexType());
    ASSERT_EQ(fast->getVertexCount(), engine->getVertexCount());
    ASSERT_EQ(fast->getIndexCount(), engine->getIndexCount());
    // Compared as bytes, which is stricter than comparing floats: 0.0 and -0.0 count as different
    // here.
    EXPECT_EQ(std::memcmp(fast->getVertices(), engine->getVertices(), fast->getVertexCount() * sizeof(video::S3DVertex)), 0);
    // memcmp counts bytes, not indices: 6 indices are 12 bytes at 16 bits and 24 at 32 bits.
    const size_t indexSize = fast->getIndexType() == video::EIT_16BIT ? 2 : 4;
    EXPECT_EQ(std::memcmp(fast->getIndices(), engine->getIndices(), fast->getIndexCount() * indexSize), 0);
    EXPECT_FALSE(fast->getMaterial() != engine->getMaterial());
    EXPECT_EQ(fast->getBoundingBox(), engine->getBoundingBox());
}

class IrrMeshReader : public ArchiveTest {};

TEST_F(IrrMeshReader, EveryArchivedMeshIsTheEnginesMeshToTheBit)
{
    scene::ISceneManager* smgr = device->getSceneManager();
    scene::IMeshLoader* engine = nullptr;
    for (u32 i = 0; i < smgr->getMeshLoaderCount(); ++i) {
        if (smgr->getMeshLoader(i)->isALoadableFileExtension("a.irrmesh"))
            engine = smgr->getMeshLoader(i);
    }
    ASSERT_NE(engine, nullptr);
    IrrMeshLoader fast(smgr);
    const std::vector<std::string> meshes = archivedFiles(".irrmesh");
    // An empty list would make the loop below pass without comparing a mesh.
    ASSERT_FALSE(meshes.empty());
    for (const std::string& name : meshes) {
        SCOPED_TRACE(name);
        const std::string text = fileText(name);
        scene::IAnimatedMesh* fastMesh = readWith(fast, name.c_str(), text);
        scene::IAnimatedMesh* engineMesh = readWith(*engine, name.c_str(), text);
        ASSERT_NE(fastMesh, nullptr) << "the scene tools' layout must be read by the fast reader";
        ASSERT_NE(engineMesh, nullptr);
        // `a` and `b` are owned by the animated meshes, so dropping those two at the end of the
        // loop is enough.
        scene::IMesh* a = fastMesh->getMesh(0);
        scene::IMesh* b = engineMesh->getMesh(0);
        // Has to stop the test on a mismatch, since the loop counts by `a` and uses the same
        // number to index `b`.
        ASSERT_EQ(a->getMeshBufferCount(), b->getMeshBufferCount());
        for (u32 i = 0; i < a->getMeshBufferCount(); ++i)
            expectSameBuffer(a->getMeshBuffer(i), b->getMeshBuffer(i));
        EXPECT_EQ(a->getBoundingBox(), b->getBoundingBox());
        EXPECT_EQ(fastMesh->getBoundingBox(), engineMesh->getBoundingBox());
        fastMesh->drop();
        engineMesh->drop();
    }
}

TEST_F(IrrMeshReader, FilesLaidOutOtherwiseAreLeftToTheEngine)
{
    // These pieces are good as they stand; the cases below join them with a part left out or
    // spoilt, so that a refusal can be traced to that part.
    const std::string material = "<material><enum name=\"Type\" value=\"solid\" /></material>";
    // Nine values a vertex: position, normal, colour in hex and texture coordinates. The first is
    // at (0, 0, 0), with normal (0, 0, 1), white, at (0, 0) in the texture.
    const std::string vertices = "<vertices type=\"standard\" vertexCount=\"3\">0 0 0 0 0 1 ffffffff 0 0\n"
                                 "1 0 0 0 0 1 ffffffff 1 0\n0 1 0 0 0 1 ffffffff 0 1</vertices>";
    const std::string indices = "<indices indexCount=\"3\">0 1 2</indices>";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no mesh", "<?xml version=\"1.0\"?><other/>"},
        {"unclosed mesh", "<mesh><buffer>" + material + vertices + indices + "</buffer>"},
        {"no material", "<mesh><buffer>" + vertices + indices + "</buffer></mesh>"},
        {"broken material element", "<mesh><buffer><material><enum na</material>" + vertices + indices + "</buffer></mesh>"},
        {"unquoted material value", "<mesh><buffer><material><bool name=\"Lighting\" value=false /></material>" + vertices
                                        + indices + "</buffer></mesh>"},
        {"no indices", "<mesh><buffer>" + material + vertices + "</buffer></mesh>"},
        {"tangent vertices", "<mesh><buffer>" + material + "<vertices type=\"tangents\" vertexCount=\"0\"></vertices>" + indices
                                 + "</buffer></mesh>"},
        {"truncated numbers", "<mesh><buffer>" + material + "<vertices type=\"standard\" vertexCount=\"9\">0 0</vertices>"
                                  + indices + "</buffer></mesh>"},
    };
    IrrMeshLoader fast(device->getSceneManager());
    for (const Case& c : cases) {
        scene::IAnimatedMesh* mesh = readWith(fast, "broken.irrmesh", c.text);
        // Compared as a string, since == on two char pointers would compare addresses. The text
        // promises 9 vertices and holds two numbers: the vertex they begin counts, giving 1.
        if (std::string(c.what) == "truncated numbers") {
            // Read as the engine reads it: the vertices that are there.
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 1u);
        } else {
            EXPECT_EQ(mesh, nullptr) << c.what;
        }
        // Also releases a mesh that a failed expectation above did not want.
        if (mesh)
            mesh->drop();
    }
    // A scene manager made for the effects reads such a file through the engine's loader.
    ReportCapture quiet;
    scene::ISceneManager* smgr = createScene();
    ASSERT_NE(smgr, nullptr);
    // The same layout as the "no material" case, for which the fast reader returned null; a mesh
    // here shows that its refusal does not end the load.
    std::string text = "<mesh><buffer>" + vertices + indices + "</buffer></mesh>";
    io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(&text[0], static_cast<s32>(text.size()), "plain.irrmesh", false);
    scene::IAnimatedMesh* mesh = smgr->getMesh(file);
    file->drop();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getMesh(0)->getMeshBuffer(0)->getVertexCount(), 3u);
    // `mesh` is held by the engine's mesh cache and is not dropped here, unlike the meshes from
    // readWith().
    smgr->drop();
}

} // namespace

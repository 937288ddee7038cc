// Scene effects on broken data (null device): a missing scene, or a mesh file that is missing or
// garbage under a node the effect works on, fails the effect's init without a crash, and a note
// names the file; a broken mesh the effect only shows is noted and the scene still plays.
#include <cstdio>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "core/report.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;

namespace {

std::vector<std::string> notes;

void recordNote(const char* text)
{
    notes.push_back(text);
}

bool anyNoteHas(const std::string& what)
{
    for (const std::string& n : notes)
        if (n.find(what) != std::string::npos)
            return true;
    return false;
}

std::string allNotes()
{
    std::string all;
    for (const std::string& n : notes)
        all += n + "\n";
    return all;
}

class BrokenScenes : public NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        notes.clear();
        previous = setNoteSink(recordNote);
        // The engine's errors name the files that failed; the tests' device is silent otherwise.
        device->getLogger()->setLogLevel(ELL_ERROR);
    }
    void TearDown() override
    {
        setNoteSink(previous);
        NullDeviceTest::TearDown();
    }
    void mountArchive()
    {
        ASSERT_TRUE(device->getFileSystem()->addFileArchive("data/oldies.zip", false, false, io::EFAT_ZIP));
    }
    // Mounts, ahead of the archive, a folder where `file` holds bytes no loader accepts.
    void garble(const std::string& file)
    {
        const std::string folder = makeTempFolder();
        const std::string path = folder + "/" + file;
        ASSERT_EQ(std::system(("mkdir -p $(dirname " + path + ")").c_str()), 0);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < 4096; ++i)
            std::fputc((i * 7919 + 13) & 0xff, f);
        std::fclose(f);
        io::IFileSystem* fs = device->getFileSystem();
        ASSERT_TRUE(fs->addFileArchive((folder + "/").c_str(), false, false, io::EFAT_FOLDER));
        fs->moveFileArchive(fs->getFileArchiveCount() - 1, -static_cast<s32>(fs->getFileArchiveCount()));
    }

    NoteSink previous = nullptr;
};

struct SceneFile {
    Fx* fx;
    const char* scene;
};

TEST_F(BrokenScenes, AMissingSceneFailsEveryInitAndIsNamed)
{
    const SceneFile scenes[] = {
        {&ostrelFx, "data/oldies/ostrel.irr"},   {&quorvFx, "data/oldies/quorv.irr"},
        {&bramskFx, "data/oldies/bramsk.irr"},   {&vopFx, "data/oldies/vop.irr"},
        {&plimsoFx, "data/oldies/plimsotest.irr"}, {&wendrixFx, "data/oldies/wendrix.irr"},
        {&zarnelFx, "data/oldies/zarnel.irr"},
    };
    for (const SceneFile& s : scenes) {
        SCOPED_TRACE(s.scene);
        notes.clear();
        EXPECT_FALSE(s.fx->init());
        EXPECT_FALSE(s.fx->initialized);
        EXPECT_TRUE(anyNoteHas(std::string(s.scene) + ": ")) << allNotes();
    }
}

// A mesh the effect reads or rebuilds at init: missing (the archive lacks it) or garbage.
struct UsedMesh {
    const char* name;
    Fx* fx;
    const char* mesh;
};

class BrokenUsedMesh : public BrokenScenes, public ::testing::WithParamInterface<UsedMesh> {};

TEST_P(BrokenUsedMesh, GarbageFailsTheInitNamingTheFile)
{
    mountArchive();
    garble(GetParam().mesh);
    EXPECT_FALSE(GetParam().fx->init());
    EXPECT_FALSE(GetParam().fx->initialized);
    EXPECT_EQ(sceneManagerOf(*GetParam().fx), nullptr);
    EXPECT_TRUE(anyNoteHas(GetParam().mesh)) << allNotes();
    EXPECT_TRUE(anyNoteHas("has no mesh")) << allNotes();
}

INSTANTIATE_TEST_SUITE_P(Scenes, BrokenUsedMesh,
    ::testing::Values(UsedMesh{"WendrixFighter", &wendrixFx, "data/oldies/wendrix/enemy.irrmesh"},
                      UsedMesh{"WendrixTrench", &wendrixFx, "data/oldies/wendrix/kouru.irrmesh"},
                      UsedMesh{"VopVault", &vopFx, "data/oldies/vop/vault.irrmesh"},
                      UsedMesh{"PlimsoBrain", &plimsoFx, "data/oldies/plimsotest/brain.irrmesh"}),
    [](const ::testing::TestParamInfo<UsedMesh>& info) { return std::string(info.param.name); });

TEST_F(BrokenScenes, AMissingHeightMapFailsWendrixNamingTheFile)
{
    mountArchive();
    garble("data/oldies/wendrix/enemy_height.png");
    EXPECT_FALSE(wendrixFx.init());
    EXPECT_TRUE(anyNoteHas("data/oldies/wendrix/enemy_height.png")) << allNotes();
}

TEST_F(BrokenScenes, AGarbageMeshOnlyShownIsNotedAndTheScenePlays)
{
    mountArchive();
    garble("data/oldies/ostrel/core.irrmesh");
    ASSERT_TRUE(takeRowTimes(ostrelFx, 2, "fx_ostrel"));
    ASSERT_TRUE(ostrelFx.init());
    EXPECT_TRUE(anyNoteHas("data/oldies/ostrel.irr: ")) << allNotes();
    EXPECT_TRUE(anyNoteHas("data/oldies/ostrel/core.irrmesh")) << allNotes();
    ostrelFx.render(40.0, 40000);
    ostrelFx.deinit();
}

TEST_F(BrokenScenes, AnIntactArchiveLeavesNoNotes)
{
    mountArchive();
    for (Fx* fx : {&ostrelFx, &quorvFx, &bramskFx, &vopFx, &plimsoFx, &wendrixFx, &zarnelFx}) {
        EXPECT_TRUE(fx->init());
        fx->deinit();
    }
    EXPECT_TRUE(notes.empty()) << allNotes();
}

} // namespace

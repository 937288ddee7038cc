// Effects released and set up again in a real GL window (run under xvfb-run): an effect's deinit
// gives back what its init added (the driver's textures, the device's cached meshes, and its
// mesh buffers, which nothing then holds), a texture two open scenes draw with stays until the
// last of them closes, and an init after a deinit draws the same picture to the bit.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <irrlicht.h>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/fx_logopts.h"
#include "fx/fx_puffpts.h"
#include "fx/schedule.h"
#include "fx/scene_fx.h"
#include "fx/scene_textures.h"
#include "platform/process.h"
#include "test_support.h"

using namespace irr;

namespace {

constexpr int W = 320;
constexpr int H = 180;

using Pixels = std::vector<u8>; // RGB rows, bottom row first

TimelineEntry& rowNamed(const std::string& name)
{
    for (TimelineEntry& row : timeline)
        if (name == row.name)
            return row;
    ADD_FAILURE() << "no timeline row " << name;
    return timeline[0];
}

const TimelineEntry& rowOf(const Fx& fx)
{
    for (const TimelineEntry& row : timeline)
        if (row.fx == &fx)
            return row;
    return timeline[0];
}

// What the driver and the device's mesh cache hold.
struct Counts {
    u32 textures;
    u32 meshes;
    bool operator==(const Counts& other) const { return textures == other.textures && meshes == other.meshes; }
};

Counts counts()
{
    return {device->getVideoDriver()->getTextureCount(), device->getSceneManager()->getMeshCache()->getMeshCount()};
}

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << c.textures << " textures, " << c.meshes << " cached meshes";
}

// The nodes an effect draws, where a test can reach them.
scene::ISceneNode* rootOf(Fx& fx)
{
    if (&fx == &logoPtsFx)
        return logoPtsNode();
    if (&fx == &puffPtsFx)
        return puffPtsFx.node();
    scene::ISceneManager* sceneManager = sceneManagerOf(fx);
    return sceneManager ? sceneManager->getRootSceneNode() : nullptr;
}

// Every mesh buffer the nodes under `node` draw, once.
void collectBuffers(scene::ISceneNode* node, std::vector<scene::IMeshBuffer*>& buffers)
{
    scene::IMesh* mesh = meshDrawnBy(node);
    for (u32 i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
        if (std::find(buffers.begin(), buffers.end(), mesh->getMeshBuffer(i)) == buffers.end())
            buffers.push_back(mesh->getMeshBuffer(i));
    for (scene::ISceneNode* child : node->getChildren())
        collectBuffers(child, buffers);
}

// A window of W x H for the suite, with the show's archive mounted.
class EffectWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(initDevice("w", core::dimension2du(W, H))); }
    static void TearDownTestSuite()
    {
        device->closeDevice();
        device->run();
        device->drop();
        device = nullptr;
    }
    ReportCapture reports;
};

// The effect of the timeline row named by the parameter, given the row's times.
class EffectRelease : public EffectWindow, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(device);
        row = &rowNamed(GetParam());
        fx = row->fx;
        fx->showStart = row->showStart;
        fx->showEnd = row->showEnd;
        fx->holdStart = row->holdStart;
        fx->holdEnd = row->holdEnd;
        puffPtsFx.color = video::SColorf(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // The frame the effect draws alone in the middle of its hold span.
    Pixels draw() const
    {
        const double time = (row->holdStart + row->holdEnd) / 2;
        video::IVideoDriver* driver = device->getVideoDriver();
        driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
        fx->render(time, static_cast<int>(time * 1000));
        Pixels rgb(W * H * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        driver->endScene();
        return rgb;
    }

    static int differing(const Pixels& a, const Pixels& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return count;
    }

    TimelineEntry* row = nullptr;
    Fx* fx = nullptr;
};

TEST_P(EffectRelease, DeinitGivesBackTheTexturesMeshesAndBuffersInitAdded)
{
    const Counts before = counts();
    ASSERT_TRUE(fx->init());
    draw(); // the driver maps the mesh buffers it draws
    std::vector<scene::IMeshBuffer*> buffers;
    ASSERT_TRUE(rootOf(*fx));
    collectBuffers(rootOf(*fx), buffers);
    ASSERT_FALSE(buffers.empty());
    for (scene::IMeshBuffer* buffer : buffers)
        buffer->grab();
    fx->deinit();
    EXPECT_EQ(counts(), before);
    int held = 0;
    for (scene::IMeshBuffer* buffer : buffers) {
        held += buffer->getReferenceCount() > 1;
        buffer->drop();
    }
    EXPECT_EQ(held, 0) << "of " << buffers.size() << " mesh buffers still held (by the mesh cache, the driver's hardware buffers)";
}

TEST_P(EffectRelease, AnInitAfterADeinitDrawsTheSamePicture)
{
    ASSERT_TRUE(fx->init());
    const Pixels first = draw();
    fx->deinit();
    ASSERT_TRUE(fx->init());
    const Pixels again = draw();
    fx->deinit();
    const Pixels clear = [] {
        Pixels p(W * H * 3);
        for (size_t i = 0; i < p.size(); i += 3) {
            p[i] = 0x22;
            p[i + 1] = 0x33;
            p[i + 2] = 0x55;
        }
        return p;
    }();
    ASSERT_GT(differing(first, clear), 100) << "the effect draws something";
    EXPECT_EQ(differing(first, again), 0);
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectRelease,
                         ::testing::Values("fx_logopts", "fx_ostrel", "fx_quorv", "fx_bramsk", "fx_vop", "fx_plimso",
                                           "fx_wendrix", "fx_zarnel", "fx_puffpts"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param + 3); });

// A scene effect of a scene of the show without nodes of its own: two of them open the same
// file, and the second finds the first's textures in the driver.
class SameScene : public SceneFx {
public:
    SameScene() : SceneFx("data/oldies/bramsk.irr", {}) {}
    bool setUp() override
    {
        camera()->setPosition(core::vector3df(0, 18, -18));
        return true;
    }
    void render(double, int) override { drawScene(sceneManager); }
};

class SharedTextures : public EffectRelease {};

TEST_P(SharedTextures, StayUntilTheLastSceneDrawingThemCloses)
{
    SameScene first;
    SameScene second;
    const Counts before = counts();
    ASSERT_TRUE(first.init());
    const Counts one = counts();
    ASSERT_TRUE(second.init());
    ASSERT_EQ(counts().textures, one.textures) << "the second scene draws with the first one's textures";
    fx = &second;
    const Pixels both = draw();
    first.deinit();
    ASSERT_EQ(counts().textures, one.textures);
    EXPECT_EQ(differing(draw(), both), 0) << "the second scene draws as it did";
    second.deinit();
    EXPECT_EQ(counts(), before);
}

INSTANTIATE_TEST_SUITE_P(Bramsk, SharedTextures, ::testing::Values("fx_bramsk"));

// Resident memory with each scene open and after it closes, then with all seven open and after
// they close (printed, for the record), and the driver's textures back to what they were.
TEST_F(EffectWindow, ResidentMemoryAfterTheScenesCloseIsPrinted)
{
    const Counts before = counts();
    std::vector<Fx*> scenes;
    for (const char* name : {"fx_ostrel", "fx_quorv", "fx_bramsk", "fx_vop", "fx_plimso", "fx_wendrix", "fx_zarnel"})
        scenes.push_back(rowNamed(name).fx);
    for (Fx* scene : scenes) {
        const double alone = residentMiB();
        ASSERT_TRUE(scene->init());
        const double open = residentMiB();
        scene->deinit();
        std::printf("resident memory: %.1f MiB, %.1f MiB with %s open, %.1f MiB after it closes\n", alone, open,
                    rowOf(*scene).name, residentMiB());
    }
    const double start = residentMiB();
    for (Fx* scene : scenes)
        ASSERT_TRUE(scene->init());
    const double open = residentMiB();
    for (Fx* scene : scenes)
        scene->deinit();
    const double closed = residentMiB();
    std::printf("resident memory: %.1f MiB before, %.1f MiB with the seven scenes open, %.1f MiB after they close\n",
                start, open, closed);
    EXPECT_EQ(counts(), before);
}

} // namespace

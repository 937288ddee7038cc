// Zarnel on the null device: the values init and the prewarm leave, the per-frame steps, the
// late reset (once per process, since its count is never set back: one test alone reaches it).
#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

class ZarnelTest : public SceneEffectTest {
protected:
    ZarnelTest() : SceneEffectTest(zarnelFx, "fx_zarnel") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        sat = node("satelliitti");
        sat2 = node("satelliitti2");
        kukka = node("kukka");
    }
    void frameAt(double effectSeconds) { renderAt(fx.holdStart + effectSeconds); }
    // The satellites' values after `n` frames since a reset.
    void expectSatellitesAfter(int n)
    {
        EXPECT_TRUE(sat->getPosition().equals(vector3df(-0.01f * n, 0, 0.01f * n), 1e-5f * (n + 1))) << n;
        EXPECT_TRUE(sat->getScale().equals(vector3df(-0.04f * n, -0.04f * n, 0.04f * n), 1e-5f * (n + 1))) << n;
        EXPECT_TRUE(sat2->getPosition().equals(vector3df(-3.1f + 0.008f * n, 0.4f, 0.5f), 1e-5f * (n + 1))) << n;
    }

    scene::ISceneNode* sat = nullptr;
    scene::ISceneNode* sat2 = nullptr;
    scene::ISceneNode* kukka = nullptr;
};

TEST_F(ZarnelTest, InitPlacesTheNodesAndThePrewarmTakesTheFirstStep)
{
    expectSatellitesAfter(0);
    EXPECT_EQ(kukka->getPosition(), vector3df(-0.2f, -0.6f, 1.0f));
    EXPECT_EQ(kukka->getScale(), vector3df(0, 0, 0));
    const scene::ICameraSceneNode* camera = smgr->getActiveCamera();
    EXPECT_EQ(camera->getPosition(), vector3df(-0.6f, -1.0f, 2.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 0));

    demoTimeMs = 0;
    fx.render(-1.0, -1);
    EXPECT_EQ(sat->getPosition(), vector3df(-0.01f, 0, 0.01f));
    EXPECT_EQ(sat->getScale(), vector3df(-0.04f, -0.04f, 0.04f));
    EXPECT_EQ(sat->getRotation(), vector3df(0, 0, 0));
    EXPECT_EQ(sat2->getPosition(), vector3df(-3.092f, 0.4f, 0.5f));
    EXPECT_EQ(kukka->getScale(), vector3df(0.005f, 0.005f, 0.005f));
}

TEST_F(ZarnelTest, FramesStepLinearlyAndOnlyTheSpinFollowsTheClock)
{
    for (int n = 1; n <= 300; ++n)
        frameAt(2.0); // the same time every frame: the steps count frames, not seconds
    expectSatellitesAfter(300);
    EXPECT_NEAR(kukka->getScale().X, 1.5f, 1e-4f);
    EXPECT_TRUE(turnRate("satelliitti", fx.holdStart + 4.0, fx.holdStart + 6.0).equals(vector3df(0, 0, 50), 1e-2f));
    const scene::ICameraSceneNode* camera = smgr->getActiveCamera();
    EXPECT_EQ(camera->getPosition(), vector3df(-0.6f, -1.0f, 2.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 0));
}

// The one test that reaches 17 s: the reset can happen only once in a process, and no other
// test depends on whether it has.
TEST_F(ZarnelTest, LateResetFiresOnceAtSeventeenSecondsThenTheFrameSteps)
{
    for (int n = 0; n < 10; ++n)
        frameAt(16.9);
    frameAt(16.999);
    expectSatellitesAfter(11);
    frameAt(17.0005); // the first frame at or after 17 s: reset, then this frame's step
    expectSatellitesAfter(1);
    EXPECT_NEAR(kukka->getScale().X, 0.005f * 12, 1e-5f) << "the flower is never reset";
    frameAt(17.005);
    expectSatellitesAfter(2);
    fx.deinit();
    ASSERT_TRUE(fx.init());
    sat = sceneManagerOf(fx)->getSceneNodeFromName("satelliitti");
    sat2 = sceneManagerOf(fx)->getSceneNodeFromName("satelliitti2");
    frameAt(17.0);
    expectSatellitesAfter(1); // no second reset, even after a fresh init
    frameAt(17.0);
    expectSatellitesAfter(2);
}

} // namespace

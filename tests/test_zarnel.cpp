// Zarnel on the null device: the values init leaves, the motion steps of demo time, the late
// restart of the satellites.
#include <cmath>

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

TEST_F(ZarnelTest, InitPlacesTheNodesAndThePrewarmMovesNothing)
{
    fx.render(-1.0, -1);
    expectSatellitesAfter(0);
    EXPECT_EQ(kukka->getPosition(), vector3df(-0.2f, -0.6f, 1.0f));
    EXPECT_EQ(kukka->getScale(), vector3df(0, 0, 0));
    const scene::ICameraSceneNode* camera = smgr->getActiveCamera();
    EXPECT_EQ(camera->getPosition(), vector3df(-0.6f, -1.0f, 2.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 0));
}

// The nodes move 60 steps a second of demo time, whatever the frame rate or the frames before.
TEST_F(ZarnelTest, StepsFollowTheDemoTimeAtAnyFrameRate)
{
    frameAt(2.0);
    const vector3df at2 = sat->getPosition();
    const float flowerAt2 = kukka->getScale().X;
    frameAt(3.0);
    EXPECT_TRUE((sat->getPosition() - at2).equals(vector3df(-0.6f, 0, 0.6f), 1e-3f));
    EXPECT_NEAR(kukka->getScale().X - flowerAt2, 0.3f, 1e-3f);

    const int endMs = static_cast<int>(std::lround((fx.holdStart + 10) * 1000));
    for (int fps : {10, 60, 144}) {
        const int firstMs = static_cast<int>(std::lround(fx.showStart * 1000));
        for (int ms = firstMs; ms < endMs; ms += 1000 / fps)
            renderAt(ms / 1000.0, ms);
        renderAt(endMs / 1000.0, endMs);
        const vector3df position = sat->getPosition(), scale = sat->getScale(), flower = kukka->getScale();
        frameAt(16.0);
        renderAt(endMs / 1000.0, endMs); // a jump back lands the same
        EXPECT_EQ(sat->getPosition(), position) << fps;
        EXPECT_EQ(sat->getScale(), scale) << fps;
        EXPECT_EQ(kukka->getScale(), flower) << fps;
    }
    EXPECT_TRUE(turnRate("satelliitti", fx.holdStart + 4.0, fx.holdStart + 6.0).equals(vector3df(0, 0, 50), 1e-2f));
    const scene::ICameraSceneNode* camera = smgr->getActiveCamera();
    EXPECT_EQ(camera->getPosition(), vector3df(-0.6f, -1.0f, 2.0f));
    EXPECT_EQ(camera->getTarget(), vector3df(0, 0, 0));
}

// At 17 s of effect time the satellites start over, the flower does not; going back before 17 s
// finds them where they were, and a fresh init changes nothing.
TEST_F(ZarnelTest, SatellitesStartOverAtSeventeenSecondsTheFlowerGrowsOn)
{
    frameAt(16.99);
    const vector3df late = sat->getPosition();
    const float flower = kukka->getScale().X;
    EXPECT_LT(late.X, -10.0f);
    frameAt(17.02); // the first step at or after 17 s: the restart and its step
    expectSatellitesAfter(1);
    EXPECT_GT(kukka->getScale().X, flower);
    frameAt(16.99);
    EXPECT_EQ(sat->getPosition(), late);
    fx.deinit();
    ASSERT_TRUE(fx.init());
    sat = sceneManagerOf(fx)->getSceneNodeFromName("satelliitti");
    sat2 = sceneManagerOf(fx)->getSceneNodeFromName("satelliitti2");
    frameAt(17.02);
    expectSatellitesAfter(1);
}

} // namespace

// Quorv on the null device with the real scene from the archive: the camera walks the path
// looking one second ahead and holds from 14.564 s, the ball turns at a steady rate, the bottle
// keeps its tilt, and the bin's lid is left alone until 15 s of effect time.
#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

class QuorvTest : public SceneEffectTest {
protected:
    QuorvTest() : SceneEffectTest(quorvFx, "fx_quorv") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        ASSERT_GE(path.size(), 3u);
    }
    // Renders at `effectSeconds` after the hold start, the clock reading the same moment.
    void renderAtEffectTime(double effectSeconds) { renderAt(fx.holdStart + effectSeconds); }
};

TEST_F(QuorvTest, SceneHasItsNodesAndInitSetsTheBottleAndTheNearPlane)
{
    ASSERT_NE(node("l1"), nullptr);
    EXPECT_EQ(node("l1")->getType(), scene::ESNT_LIGHT);
    for (const char* name : {"pallo", "pullo", "roskiskansi"})
        EXPECT_NE(node(name), nullptr) << name;
    EXPECT_EQ(node("pallo")->getType(), scene::ESNT_MESH);
    EXPECT_EQ(node("pullo")->getRotation(), vector3df(-60, 10, 0));
    EXPECT_FLOAT_EQ(camera()->getNearValue(), 0.1f);
    EXPECT_EQ(camera()->getTarget(), node("l1")->getPosition());
}

TEST_F(QuorvTest, PrewarmLeavesTheLidShutAndTheCameraAtThePathStart)
{
    const vector3df shut = node("roskiskansi")->getRotation();
    fx.render(-1.0, -1);
    EXPECT_EQ(node("roskiskansi")->getRotation(), shut);
    EXPECT_TRUE(camera()->getPosition().equals(path[0].position, 1e-4f));
    EXPECT_FLOAT_EQ(camera()->getNearValue(), 0.1f);
}

TEST_F(QuorvTest, CameraLooksOneSecondAheadAndHoldsFromItsStop)
{
    const float span = static_cast<float>(fx.holdEnd - fx.holdStart);
    renderAtEffectTime(6.0);
    EXPECT_TRUE(camera()->getPosition().equals(pathPosition(path, 5.0f / span, 0.5f, PathEnd::Clamp), 1e-3f));
    EXPECT_TRUE(camera()->getTarget().equals(pathPosition(path, 6.0f / span, 0.5f, PathEnd::Clamp), 1e-3f));

    renderAtEffectTime(14.0); // the target has stopped, the camera not yet
    const vector3df moving = camera()->getPosition();
    EXPECT_TRUE(camera()->getTarget().equals(pathPosition(path, 0.81f, 0.5f, PathEnd::Clamp), 1e-4f));
    renderAtEffectTime(14.6);
    const vector3df held = camera()->getPosition(), aim = camera()->getTarget();
    EXPECT_FALSE(held.equals(moving, 1e-3f));
    EXPECT_TRUE(held.equals(pathPosition(path, 0.80f, 0.5f, PathEnd::Clamp), 1e-4f));
    for (double t : {15.0, 16.0, 16.95}) {
        renderAtEffectTime(t);
        EXPECT_EQ(camera()->getPosition(), held) << t;
        EXPECT_EQ(camera()->getTarget(), aim) << t;
    }
}

TEST_F(QuorvTest, BallTurnsFromTheClockAndTheLidOpensAfterFifteenSeconds)
{
    const vector3df shut = node("roskiskansi")->getRotation();
    renderAtEffectTime(16.0);
    renderAtEffectTime(15.0); // exactly 15 s: not yet, whatever was drawn before
    EXPECT_EQ(node("roskiskansi")->getRotation(), shut);

    renderAtEffectTime(15.001);
    EXPECT_TRUE(node("roskiskansi")->getRotation().equals(vector3df(0, 0, 0), 0.02f));
    // Then it swings open about X at 10 degrees per second to the end.
    EXPECT_TRUE(turnRate("roskiskansi", fx.holdStart + 15.5, fx.holdEnd).equals(vector3df(10, 0, 0), 1e-2f));

    // The ball: 25, 50 and 33.3 degrees per second about X, Y and Z, all through the show.
    for (double from : {fx.showStart, 60.0})
        EXPECT_TRUE(turnRate("pallo", from, from + 2).equals(vector3df(25, 50, 100 / 3.0f), 1e-2f)) << from;
}

} // namespace

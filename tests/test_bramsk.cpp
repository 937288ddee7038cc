// Bramsk on the null device with the real scene from the archive: every motion follows t, the
// share of the hold span that has passed; the cases below sit on the edges of its ramps.
#include <cmath>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

// Runs each case at a share of the hold span instead of a clock time, so the expected values do
// not depend on where the demo's timeline puts the effect.
class BramskTest : public SceneEffectTest {
protected:
    BramskTest() : SceneEffectTest(bramskFx, "fx_bramsk") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        ASSERT_GE(path.size(), 3u); // Fold needs three
    }
    // Shares outside 0 to 1 are allowed: -0.1 is a tenth of the span before the hold starts.
    void renderAtShare(float t) { renderAt(fx.holdStart + t * (fx.holdEnd - fx.holdStart)); }
};

TEST_F(BramskTest, InitHidesTheRodsAndAimsTwentyBelowTheBubble)
{
    // An assertion, since the lines below dereference these nodes.
    for (const char* name : {"kupla", "sormi", "noppa1", "noppa2", "sauvat"})
        ASSERT_NE(node(name), nullptr) << name;
    EXPECT_EQ(node("kupla")->getType(), scene::ESNT_MESH);
    EXPECT_EQ(node("noppa1")->getType(), scene::ESNT_MESH);
    EXPECT_EQ(node("noppa2")->getType(), scene::ESNT_MESH);
    EXPECT_FALSE(node("sauvat")->isVisible());
    EXPECT_EQ(camera()->getPosition(), vector3df(0, 0, 0));
    // Read before any render, because render overwrites the bubble's position.
    const vector3df fromFile = node("kupla")->getPosition();
    EXPECT_EQ(camera()->getTarget(), fromFile - vector3df(0, 20, 0));

    // At 0.42 the bubble is at its dip, so a target that followed it would differ here.
    renderAtShare(0.42f); // render moves the bubble, never the target
    EXPECT_EQ(camera()->getTarget(), fromFile - vector3df(0, 20, 0));
}

TEST_F(BramskTest, CameraSitsAtTheOriginUntilTheHoldStartsThenRisesOntoItsCircle)
{
    fx.render(-1.0, -1);
    EXPECT_EQ(camera()->getPosition(), vector3df(0, 0, 0));
    renderAtShare(-0.1f);
    EXPECT_EQ(camera()->getPosition(), vector3df(0, 0, 0));
    renderAtShare(0.0f);
    EXPECT_EQ(camera()->getPosition(), vector3df(0, 0, 0));

    // Past the start the camera is at (18 cos t, 18, -18 sin t), with t taken as radians: t 0.25
    // gives about (17.44, 18, -4.45).
    for (float t : {0.25f, 0.6f, 0.99f}) {
        renderAtShare(t);
        const vector3df p = camera()->getPosition();
        EXPECT_NEAR(p.Y, 18, 1e-3) << t;
        EXPECT_NEAR(std::hypot(p.X, p.Z), 18, 1e-3) << t;
        EXPECT_NEAR(std::atan2(-p.Z, p.X), t, 1e-4) << t;
    }
}

// What one share must give; angles are in degrees, and turn 1 means 90 of them.
struct Pose {
    float t;
    float tilt;  // "sormi" about Z
    float dip;   // "kupla" along Y
    float turn;  // quarter-turn share of the dice
};

TEST_F(BramskTest, FingerBubbleAndDiceFollowTheirRamps)
{
    // The tilt reaches -20 at 0.4 and eases back by 0.5 along 1 - s*s*(3 - 2s), where s is the
    // share of that stretch. At 0.42 s is 0.2, which leaves 0.896 of the tilt; at 0.44 s is 0.4,
    // which leaves 0.648. The dice turn between 0.44 and 0.46, while the finger is still coming
    // back.
    const Pose poses[] = {
        {-1.0f, 0, 0, 0},
        {0.3f, 0, 0, 0},
        {0.35f, -10, 0, 0},
        {0.4f, -20, 0, 0},
        {0.42f, -20 * 0.896f, -0.2f, 0},
        {0.44f, -20 * 0.648f, 0, 0},
        {0.45f, -20 * 0.5f, 0, 0.5f},
        {0.46f, -20 * 0.352f, 0, 1},
        {0.5f, 0, 0, 1},
        {0.99f, 0, 0, 1},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.t);
        renderAtShare(pose.t);
        EXPECT_TRUE(node("sormi")->isVisible());
        EXPECT_FALSE(node("sauvat")->isVisible());
        // The path is followed at every share in the table, even at -1, before the hold.
        EXPECT_TRUE(node("sormi")->getPosition().equals(pathPosition(path, pose.t, 0.5f, PathEnd::Fold), 1e-3f));
        EXPECT_TRUE(node("sormi")->getRotation().equals(vector3df(0, 0, pose.tilt), 0.05f));
        EXPECT_TRUE(node("kupla")->getPosition().equals(vector3df(0, pose.dip, 0), 1e-3f));
        // The two dice turn about different axes and in opposite senses: the first about Z to -90,
        // the second about Y to 90.
        EXPECT_TRUE(node("noppa1")->getRotation().equals(vector3df(0, 0, -90 * pose.turn), 0.05f));
        EXPECT_TRUE(node("noppa2")->getRotation().equals(vector3df(0, 90 * pose.turn, 0), 0.05f));
    }
}

} // namespace

// Ostrel on the null device with the real scene from the archive: the shells turn at steady
// rates set by the time, the camera flies the first three quarters of the path and holds.
#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

class OstrelTest : public SceneEffectTest {
protected:
    OstrelTest() : SceneEffectTest(ostrelFx, "fx_ostrel") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        ASSERT_GE(path.size(), 2u);
    }
    vector3df rotationOf(const char* name) { return node(name)->getRotation(); }
};

TEST_F(OstrelTest, ShellsTurnAtSteadyRatesSetByTheTimeAlone)
{
    // Degrees per second about X, Y and Z; the outer two shells turn about Y alone.
    const vector3df rate(25, 50, 100 / 3.0f);
    for (double from : {fx.showStart, 41.0}) {
        SCOPED_TRACE(from);
        EXPECT_TRUE(turnRate("kuori2", from, from + 2).equals(rate, 1e-2f));
        EXPECT_TRUE(turnRate("kuori0", from, from + 2).equals(vector3df(0, 25, 0), 1e-2f));
        EXPECT_TRUE(turnRate("kuori1", from, from + 2).equals(vector3df(0, 50, 0), 1e-2f));
        // kuori3 and kuori4 turn together, against kuori2.
        EXPECT_EQ(rotationOf("kuori3"), -rotationOf("kuori2"));
        EXPECT_EQ(rotationOf("kuori4"), -rotationOf("kuori2"));
    }
    // The same time gives the same angles, whatever was drawn before it.
    renderAt(35.0);
    const vector3df at35 = rotationOf("kuori2");
    renderAt(50.0);
    renderAt(35.0);
    EXPECT_EQ(rotationOf("kuori2"), at35);
}

TEST_F(OstrelTest, CameraStartsAtMarkerZeroOneSecondInAndHoldsFromThreeQuarters)
{
    fx.render(-1.0, -1); // the prewarm
    EXPECT_TRUE(camera()->getPosition().equals(path[0].position, 1e-3f));

    fx.render(30.738, 30738); // effectTime 1 s: t = 0
    EXPECT_TRUE(camera()->getPosition().equals(path[0].position, 1e-4f));
    EXPECT_EQ(camera()->getTarget(), smgr->getSceneNodeFromName("kuori1")->getPosition());

    fx.render(29.738 + 16.9405, 46679);
    const vector3df held = camera()->getPosition();
    fx.render(52.9, 52900);
    EXPECT_TRUE(camera()->getPosition().equals(held, 1e-4f));
    fx.render(40.0, 40000);
    EXPECT_FALSE(camera()->getPosition().equals(held, 1e-2f));
}

TEST_F(OstrelTest, ReleasedSceneIsGoneAndAMissingSceneFailsInit)
{
    fx.deinit();
    EXPECT_EQ(sceneManagerOf(fx), nullptr);
    EXPECT_FALSE(fx.initialized);
    device->getFileSystem()->removeFileArchive(0u);
    EXPECT_FALSE(fx.init());
    EXPECT_EQ(sceneManagerOf(fx), nullptr);
}

} // namespace

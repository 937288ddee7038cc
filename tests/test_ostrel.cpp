// Ostrel on the null device with the real scene from the archive: the shells' angles come
// from the clock, the camera flies the first three quarters of the path and holds.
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

TEST_F(OstrelTest, ShellsTurnAtSteadyRatesFromTheClock)
{
    renderAt(12.0);
    const vector3df r(300, 600, 400);
    EXPECT_TRUE(rotationOf("kuori2").equals(r, 1e-3f));
    EXPECT_TRUE(rotationOf("kuori3").equals(-r, 1e-3f));
    EXPECT_TRUE(rotationOf("kuori4").equals(-r, 1e-3f));
    EXPECT_TRUE(rotationOf("kuori0").equals(vector3df(0, 300, 0), 1e-3f));
    EXPECT_TRUE(rotationOf("kuori1").equals(vector3df(0, 600, 0), 1e-3f));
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

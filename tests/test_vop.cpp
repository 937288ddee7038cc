// Vop on the null device with the real scene from the archive: "katto" flipped and recoloured
// at init, "gore" on the path with its two spin windows, the camera one second behind it.
#include <cmath>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/motion_steps.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

class VopTest : public SceneEffectTest {
protected:
    VopTest() : SceneEffectTest(vopFx, "fx_vop") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        gore = smgr->getSceneNodeFromName("gore");
        ASSERT_NE(gore, nullptr);
        ASSERT_GE(path.size(), 3u) << "Fold needs three markers";
    }
    // Renders at hold start + `effectTime`, the clock reading the same moment.
    void renderAtEffectTime(double effectTime) { renderAt(fx.holdStart + effectTime); }

    scene::ISceneNode* gore = nullptr;
};

TEST_F(VopTest, KattoIsAMeshTurnedOverWithEveryVertexRecoloured)
{
    scene::ISceneNode* katto = smgr->getSceneNodeFromName("katto");
    ASSERT_EQ(katto->getType(), scene::ESNT_MESH);
    EXPECT_EQ(katto->getRotation(), vector3df(180, 0, 0));
    scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(katto)->getMesh();
    ASSERT_GT(mesh->getMeshBufferCount(), 0u);
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        ASSERT_GT(buffer->getVertexCount(), 0u);
        auto* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
        ASSERT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            ASSERT_EQ(vertices[i].Color, video::SColor(0xff998866)) << "vertex " << i;
    }
}

// Inside a window gore turns with the clock; after one it keeps the angle of the window's last
// motion step; before the first it keeps the file's. The same whatever was drawn before.
TEST_F(VopTest, GoreSpinsOnlyInsideItsTwoWindowsAndKeepsTheLastAngleAfterEach)
{
    const vector3df fromFile = gore->getRotation();
    const auto msAt = [&](double effectTime) { return static_cast<int>(std::lround((fx.holdStart + effectTime) * 1000)); };
    const auto angleAtLastStepOf = [&](double windowEnd) {
        renderAt(stepTimeMs(lastStepAt(msAt(windowEnd))) / 1000.0);
        return gore->getRotation();
    };
    const vector3df held[] = {angleAtLastStepOf(6), angleAtLastStepOf(9)};
    EXPECT_NE(held[0], held[1]);
    enum Kind { FILE, SPUN, HELD1, HELD2 };
    const struct {
        double effectTime;
        Kind kind;
    } cases[] = {{4.999, FILE}, {5, SPUN}, {5.5, SPUN}, {6, SPUN}, {6.001, HELD1}, {7.999, HELD1},
                 {8, SPUN}, {9, SPUN}, {9.001, HELD2}, {16.9, HELD2}};
    for (double before : {16.9, 0.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.effectTime);
            renderAtEffectTime(before);
            renderAtEffectTime(c.effectTime);
            const vector3df expected[] = {fromFile, vector3df(0, static_cast<f32>(msAt(c.effectTime) / 3.0), 0), held[0], held[1]};
            EXPECT_EQ(gore->getRotation(), expected[c.kind]);
        }
    }
    // In a window it spins about Y alone at 333.3 degrees per second, its angle set by the time.
    for (double from : {5.1, 8.5})
        EXPECT_TRUE(turnRate("gore", fx.holdStart + from, fx.holdStart + from + 0.3).equals(vector3df(0, 1000 / 3.0f, 0), 0.05f))
            << from;
}

TEST_F(VopTest, CameraFollowsOneSecondBehindAndAimsTwoAboveGore)
{
    const vector3df offset(6, 2.5f, 0);
    renderAtEffectTime(0);
    EXPECT_EQ(gore->getPosition(), path[0].position);
    // One second before the hold start the path reads a little behind marker 0.
    const f32 behind = static_cast<f32>(-1.0 / (fx.holdEnd - fx.holdStart));
    EXPECT_TRUE(camera()->getPosition().equals(pathPosition(path, behind, 0.5f, PathEnd::Fold) + offset, 1e-3f));

    for (double t : {2.5, 7.25, 12.0, 16.9}) {
        SCOPED_TRACE(t);
        renderAtEffectTime(t - 1);
        const vector3df oneSecondAgo = gore->getPosition();
        renderAtEffectTime(t);
        EXPECT_TRUE(camera()->getPosition().equals(oneSecondAgo + offset, 1e-3f));
        EXPECT_EQ(camera()->getTarget(), gore->getPosition() + vector3df(0, 2, 0));
        EXPECT_FALSE(gore->getPosition().equals(oneSecondAgo, 0.5f)) << "gore moves along the path";
    }
}

TEST_F(VopTest, PrewarmPlacesBothAtMarkerZeroWithoutSpinning)
{
    const vector3df fromFile = gore->getRotation();
    fx.render(-1.0, -1);
    EXPECT_EQ(gore->getRotation(), fromFile);
    EXPECT_EQ(gore->getPosition(), path[0].position);
    EXPECT_EQ(camera()->getPosition(), path[0].position + vector3df(6, 2.5f, 0));
}

} // namespace

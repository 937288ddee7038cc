// Vop on the null device with the real scene from the archive: "katto" flipped and recoloured
// at init, "gore" on the path with its two spin windows, the camera one second behind it.
#include <cmath>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

const vector3df UNTOUCHED(1, 2, 3);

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

TEST_F(VopTest, GoreSpinsOnlyInsideItsTwoWindowsBoundsIncluded)
{
    const struct {
        double effectTime;
        bool spun;
    } cases[] = {{4.999, false}, {5, true}, {5.5, true}, {6, true}, {6.001, false}, {7.999, false},
                 {8, true}, {9, true}, {9.001, false}, {16.9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effectTime);
        gore->setRotation(UNTOUCHED);
        renderAtEffectTime(c.effectTime);
        EXPECT_EQ(gore->getRotation() != UNTOUCHED, c.spun);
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
    gore->setRotation(UNTOUCHED);
    demoTimeMs = 0;
    fx.render(-1.0, -1);
    EXPECT_EQ(gore->getRotation(), UNTOUCHED);
    EXPECT_EQ(gore->getPosition(), path[0].position);
    EXPECT_EQ(camera()->getPosition(), path[0].position + vector3df(6, 2.5f, 0));
}

} // namespace

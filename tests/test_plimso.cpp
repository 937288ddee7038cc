// Plimso on the null device with the real scene from the archive: the brain lit and its normals
// recomputed at init, turning from the clock, the camera sinking from the first light.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/scene_fx.h"
#include "test_support.h"

using namespace irr;
using core::vector3df;

namespace {

class PlimsoTest : public SceneEffectTest {
protected:
    PlimsoTest() : SceneEffectTest(plimsoFx, "fx_plimso") {}
    void SetUp() override
    {
        SceneEffectTest::SetUp();
        aivot = smgr->getSceneNodeFromName("aivot");
        light = smgr->getSceneNodeFromType(scene::ESNT_LIGHT);
        ASSERT_NE(light, nullptr);
    }
    vector3df cameraPosition() { return camera()->getPosition(); }

    scene::ISceneNode* aivot = nullptr;
    scene::ISceneNode* light = nullptr;
};

// The mean angle, in degrees, between a vertex normal and the sum of its triangles' normals.
float normalError(const scene::IMeshBuffer* buffer)
{
    auto* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
    std::vector<vector3df> sums(buffer->getVertexCount());
    const u16* index = buffer->getIndices();
    for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
        const vector3df n = (v[index[i + 1]].Pos - v[index[i]].Pos).crossProduct(v[index[i + 2]].Pos - v[index[i]].Pos);
        for (u32 k = 0; k < 3; ++k)
            sums[index[i + k]] += n;
    }
    double sum = 0;
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        const f64 cosine = vector3df(v[i].Normal).normalize().dotProduct(sums[i].normalize());
        sum += std::acos(std::min(1.0, cosine)) * core::RADTODEG64;
    }
    return static_cast<float>(sum / buffer->getVertexCount());
}

TEST_F(PlimsoTest, BrainIsALitMeshWithNormalsFollowingItsFolds)
{
    ASSERT_EQ(aivot->getType(), scene::ESNT_MESH);
    EXPECT_TRUE(aivot->getMaterial(0).Lighting);
    scene::IMesh* mesh = static_cast<scene::IMeshSceneNode*>(aivot)->getMesh();
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    ASSERT_EQ(mesh->getMeshBuffer(0)->getVertexType(), video::EVT_STANDARD);
    // The stored normals point straight out from the centre: 22 degrees off on average.
    EXPECT_LT(normalError(mesh->getMeshBuffer(0)), 3.0f);
}

TEST_F(PlimsoTest, CameraSinksFromTheLightToHeightZeroAimedAtTheTurningBrain)
{
    const vector3df l = light->getPosition();
    ASSERT_GT(l.Y, 0.0f);
    const struct {
        double seconds;
        float height;
    } cases[] = {{fx.holdStart, l.Y}, {(fx.holdStart + fx.holdEnd) / 2, l.Y / 2}, {fx.holdEnd, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        renderAt(c.seconds);
        EXPECT_EQ(cameraPosition().X, l.X);
        EXPECT_EQ(cameraPosition().Z, l.Z);
        EXPECT_NEAR(cameraPosition().Y, c.height, 1e-4f);
        EXPECT_EQ(smgr->getActiveCamera()->getTarget(), aivot->getPosition());
    }
    // The brain turns at 50 degrees per second about Y, early and late in the hold.
    for (double from : {fx.holdStart, fx.holdEnd - 2})
        EXPECT_TRUE(turnRate("aivot", from, from + 2).equals(vector3df(0, 50, 0), 1e-2f)) << from;
    renderAt(fx.holdStart);
    EXPECT_EQ(cameraPosition(), l);
}

TEST_F(PlimsoTest, BrainKeepsFullSizeThroughTheShowAndShrinksOnlyAfterHoldEnd)
{
    fx.render(-1.0, -1); // the prewarm
    EXPECT_EQ(cameraPosition(), light->getPosition());
    EXPECT_EQ(aivot->getScale(), vector3df(1, 1, 1));
    for (double s : {fx.showStart, 105.0, fx.showEnd - 0.001}) {
        renderAt(s);
        EXPECT_EQ(aivot->getScale(), vector3df(1, 1, 1)) << s;
    }
    fx.showEnd = fx.holdEnd + 2; // a row that shows on after the hold
    renderAt(fx.holdEnd);
    EXPECT_EQ(aivot->getScale(), vector3df(1, 1, 1));
    renderAt(fx.holdEnd + 1);
    EXPECT_TRUE(aivot->getScale().equals(vector3df(0.5f, 0.5f, 0.5f), 1e-3f));
    renderAt(fx.holdEnd + 2);
    EXPECT_EQ(aivot->getScale(), vector3df(0, 0, 0));
}

} // namespace

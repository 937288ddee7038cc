// The transition puffs on the null device: the cloud's mesh and generator, and how the
// cloud turns with the demo time.
#include <algorithm>
#include <cmath>

#include "core/demo.h"
#include "fx/fx_puffpts.h"
#include "fx/lcg_random.h"
#include "test_support.h"

using namespace irr;

namespace {

// Checks the puff cloud from its random numbers up to its motion. The generator's first draws are
// pinned, and the same draws let the mesh's first quad be worked out by hand. The remaining tests
// render the global puffPtsFx at chosen times and read its node's rotation; their fixture
// initialises it for each test and releases it before the device goes.
TEST(LcgRandom, GivesTheClassicSequenceFromStateOne)
{
    LcgRandom random;
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(random.next(), value);
}

TEST(PuffMesh, HasSixteenThousandQuadsSharingTheirCentresWithCornerOffsetsInTheNormalsAndTheirDrawsInTheColours)
{
    scene::SMesh* mesh = buildPuffMesh(1280, 720);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    auto* buffer = static_cast<scene::CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(0));
    // 16384 quads take 4 vertices and 6 indices each.
    ASSERT_EQ(buffer->getVertexCount(), 65536u);
    ASSERT_EQ(buffer->getIndexCount(), 98304u);
    EXPECT_EQ(buffer->getIndexType(), video::EIT_16BIT);
    u16 highest = 0;
    for (u32 i = 0; i < buffer->getIndexCount(); ++i)
        highest = std::max(highest, buffer->Indices[i]);
    // The last 16-bit index is in use, so one more quad would not fit in this buffer.
    EXPECT_EQ(highest, 65535);
    const u16 firstQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buffer->Indices[i], firstQuad[i]);
        EXPECT_EQ(buffer->Indices[98298 + i], 65532 + firstQuad[i]);
    }

    const video::S3DVertex* v = buffer->Vertices.const_pointer();
    // The first three draws place the quad, each as 4 * draw / 32767 - 2: 41 gives -1.994995 and
    // 18467 gives 0.254341.
    EXPECT_NEAR(v[0].Pos.X, -1.994995f, 1e-5);
    EXPECT_NEAR(v[0].Pos.Y, 0.254341f, 1e-5);
    EXPECT_NEAR(v[0].Pos.Z, -1.226783f, 1e-5);
    // The half width is 0.01 * 720 / 1280 = 0.005625, which keeps a puff square on the wider
    // screen.
    const float corners[4][2] = {{-0.005625f, -0.01f}, {0.005625f, -0.01f}, {0.005625f, 0.01f}, {-0.005625f, 0.01f}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(v[c].Pos, v[0].Pos);
        EXPECT_FLOAT_EQ(v[c].Normal.X, corners[c][0]);
        EXPECT_FLOAT_EQ(v[c].Normal.Y, corners[c][1]);
        EXPECT_NEAR(v[c].Normal.Z, 0.808740f, 1e-5);
        EXPECT_EQ(v[c].TCoords, core::vector2df(uv[c][0], uv[c][1]));
        // 26500 = 103 * 256 + 132, so red carries the high byte and green the low one.
        EXPECT_EQ(v[c].Color, video::SColor(255, 103, 132, 0)); // the draw 26500
    }
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        const video::S3DVertex& vertex = v[i];
        // The colour holds the random value's draw as the vertex shader unpacks it.
        const int draw = static_cast<int>(vertex.Color.getRed() * 256 + vertex.Color.getGreen());
        // Compared exactly: the normal and the colour must hold the same draw, with no rounding
        // between them.
        ASSERT_EQ(vertex.Normal.Z, static_cast<float>(draw / 32767.0)) << i;
        ASSERT_LE(std::fabs(vertex.Pos.X), 2.0f);
        ASSERT_LE(std::fabs(vertex.Pos.Y), 2.0f);
        ASSERT_LE(std::fabs(vertex.Pos.Z), 2.0f);
    }
    mesh->drop();
}

class PuffTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        ASSERT_TRUE(puffPtsFx.init());
        ASSERT_NE(puffPtsFx.node(), nullptr);
    }
    void TearDown() override
    {
        // Runs even when SetUp fails, and comes before the base class takes down the device.
        puffPtsFx.deinit();
        NullDeviceTest::TearDown();
    }
    // Degrees per second about X and Y over a short step ending at `t`.
    core::vector2df rateAt(double t)
    {
        // The millisecond argument stays 0 in both calls, so the turn has to follow the seconds.
        const double step = 0.01;
        puffPtsFx.render(t - step, 0);
        const core::vector3df before = puffPtsFx.node()->getRotation();
        puffPtsFx.render(t, 0);
        const core::vector3df after = puffPtsFx.node()->getRotation();
        return core::vector2df((after.X - before.X) / step, (after.Y - before.Y) / step);
    }
};

TEST_F(PuffTest, TurningRatesChangeLinearlyOverTheFirstThreeMinutes)
{
    struct Case {
        double t, x, y;
    };
    // The X rate is 10 - t / 9 up to 180 s and then stays at -10; Y mirrors it. At 45 s that gives
    // 5.
    const Case cases[] = {{0.01, 10, -10}, {45.0, 5, -5}, {90.0, 0, 0}, {180.0, -10, 10}, {400.0, -10, 10}};
    for (const Case& c : cases) {
        const core::vector2df rate = rateAt(c.t);
        EXPECT_NEAR(rate.X, c.x, 0.05) << c.t;
        EXPECT_NEAR(rate.Y, c.y, 0.05) << c.t;
    }
}

TEST_F(PuffTest, TurnsThereAndBackOverThreeMinutes)
{
    puffPtsFx.render(0.0, 0);
    const core::vector3df start = puffPtsFx.node()->getRotation();
    // X climbs to 450 degrees at 90 s and loses them again by 180 s: 10 * 180 - 180 * 180 / 18 =
    // 0.
    puffPtsFx.render(180.0, 180000);
    const core::vector3df end = puffPtsFx.node()->getRotation();
    EXPECT_NEAR(end.X, start.X, 0.5);
    EXPECT_NEAR(end.Y, start.Y, 0.5);
    EXPECT_EQ(end.Z, 0.0f);
}

// The turn at a time is the same whatever frames were drawn before: at 10, 30 or 60 frames a
// second, after a jump back, and after the effect was released and loaded again.
TEST_F(PuffTest, TheTurnAtATimeDependsOnThatTimeAlone)
{
    const auto turnAt = [](int ms) {
        puffPtsFx.render(ms / 1000.0, ms);
        return puffPtsFx.node()->getRotation();
    };
    for (int fps : {10, 30, 60, 144}) {
        // Each new rate starts with a jump back from 100 s to 0.
        for (int k = 0; k * 1000 / fps <= 100000; ++k)
            turnAt(k * 1000 / fps);
        // No tolerance: a turn summed frame by frame would drift with the rate and fail here.
        EXPECT_EQ(turnAt(100000), puffCloudRotation(100.0)) << fps;
    }
    const core::vector3df at150 = turnAt(150000);
    turnAt(190000);
    EXPECT_EQ(turnAt(150000), at150);
    puffPtsFx.deinit();
    EXPECT_EQ(puffPtsFx.node(), nullptr);
    puffPtsFx.render(50.0, 50000); // released: nothing drawn
    // turnAt reads the node, which is null until init has run again.
    ASSERT_TRUE(puffPtsFx.init());
    EXPECT_EQ(turnAt(150000), at150);
}

} // namespace

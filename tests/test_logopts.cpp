// The logo point cloud on the null device: the point-file parser (record sizes, empty parts,
// broken files, the 65,536-point limit), the turning node and the lens, init/deinit, and a
// round trip of the file logogen writes.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/fx.h"
#include "fx/effects.h"
#include "fx/fx_logopts.h"
#include "fx/motion_steps.h"
#include "fx/point_file.h"
#include "test_support.h"

using namespace irr;

namespace {

// Builds a point file byte by byte, little-endian.
struct LogoBytes {
    std::vector<uint8_t> bytes;
    // Low byte first. Bits above the sixteenth are dropped, so 0x12345 would be written as 45 23.
    LogoBytes& u16(uint32_t v)
    {
        bytes.push_back(v & 0xff);
        bytes.push_back((v >> 8) & 0xff);
        return *this;
    }
    // The low half goes first, which makes all four bytes little-endian: 0x0000010A becomes 0A 01
    // 00 00. Negative counts arrive here converted to unsigned, so -1 is written as FF FF FF FF.
    LogoBytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
    // Copies the float's bit pattern into an integer, so the byte order comes from u32 and not
    // from the machine.
    LogoBytes& f32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    // 32 bytes in all: 8 of signature, 4 of flags, 16 for the rectangle's two corners and 4 for
    // the shape count. The counts are written as given and not checked against what follows, which
    // lets a test promise more shapes than it adds.
    LogoBytes& header(uint32_t flags, int32_t shapes, float x0 = 0, float y0 = 0, float x1 = 1000, float y1 = 500)
    {
        for (char c : std::string("TESTLOGO"))
            bytes.push_back(c);
        return u32(flags).f32(x0).f32(y0).f32(x1).f32(y1).u32(shapes);
    }
    // The name is stored as a 16-bit length and its characters, with no terminator. The paths must
    // follow by hand, each a u32 point count and then its points.
    LogoBytes& shape(const std::string& name, int32_t paths)
    {
        u16(static_cast<uint32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return u32(paths);
    }
    LogoBytes& cutTo(size_t size)
    {
        bytes.resize(size);
        return *this;
    }
    // A point record; `extra` junk bytes stand for the optional fields.
    LogoBytes& point(float x, float y, int extra)
    {
        f32(x).f32(y);
        for (int i = 0; i < extra; ++i)
            bytes.push_back(0xAB);
        return *this;
    }
};

// Each test runs in a temporary folder laid out as the effect expects, with its own data/ holding
// links to the shaders but no logopts.wbs. A test therefore writes the point file before init, or
// leaves it out to see the report.
class LogoTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        NullDeviceTest::SetUp();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Kept before the chdir below: the shader links, the path to logogen and the way back in
        // TearDown all start from it. getcwd gives an absolute path, so the links resolve from the
        // new folder too.
        buildDir = cwd;
        folder = makeTempFolder();
        ASSERT_EQ(mkdir((folder + "/data").c_str(), 0755), 0);
        // The effect's shaders, which its init checks for on every driver.
        for (const char* shader : {"fx_logopts.vs", "fx_logopts.fs"})
            ASSERT_EQ(symlink((buildDir + "/data/" + shader).c_str(), (folder + "/data/" + shader).c_str()), 0);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // The turn and the lens strength are both timed from this moment; the times and angles
        // expected in the tests below are worked out from 15.33.
        logoPtsFx.holdStart = 15.33;
    }
    void TearDown() override
    {
        // Also runs after tests that have already called deinit or whose init failed, so deinit
        // has to accept an effect that is not initialised.
        logoPtsFx.deinit();
        EXPECT_EQ(chdir(buildDir.c_str()), 0);
        NullDeviceTest::TearDown();
    }
    // The path is relative and relies on SetUp's chdir. Opening truncates, so a second call
    // replaces the first file, and the stream closes on return, before init reads it.
    void write(const LogoBytes& file)
    {
        std::ofstream out("data/logopts.wbs", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    }
    static const scene::IMeshBuffer* buffer()
    {
        return logoPtsNode() ? logoPtsNode()->getMesh()->getMeshBuffer(0) : nullptr;
    }
    // Needs a successful init: buffer() is null without a node and is not checked here. The cast
    // holds only while the effect builds its mesh from S3DVertex.
    static const video::S3DVertex& vertex(u32 i)
    {
        return static_cast<const video::S3DVertex*>(buffer()->getVertices())[i];
    }
    // A file of `n` points in one path of one shape, point i at (i % 1000, i / 1000).
    static LogoBytes manyPoints(int n)
    {
        LogoBytes file;
        file.header(0, 1).shape("many", 1).u32(n);
        for (int i = 0; i < n; ++i)
            file.point(static_cast<float>(i % 1000), static_cast<float>(i / 1000), 0);
        return file;
    }

    std::string buildDir;
    std::string folder;
};

TEST_F(LogoTest, RecordSizeFollowsFlagBits1And2AndEmptyPartsAreAccepted)
{
    const struct {
        uint32_t flags;
        int extra;
    } cases[] = {{0, 0}, {2, 2}, {4, 2}, {6, 4}, {0xFFFFFFF9, 0}, {0x10A, 2}};
    // Bits 1 and 2 each add two bytes to the 8-byte record; the other bits must not matter.
    // 0xFFFFFFF9 has both clear, so it adds none, and 0x10A has only bit 1 of the two, so it adds
    // two. A wrong record size would read the 0xAB filler as coordinates or counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        LogoBytes file;
        file.header(c.flags, 3, 0, 0, 1000, 500);
        file.shape("first", 3).u32(2).point(0, 0, c.extra).point(1000, 500, c.extra);
        file.u32(0); // a path without points
        file.u32(1).point(250, 100, c.extra);
        file.shape("", 0); // no name, no paths
        file.shape("x", 1).u32(1).point(500, 250, c.extra);
        write(file);

        ASSERT_TRUE(logoPtsFx.init());
        EXPECT_TRUE(reports.reports().empty());
        // 2 + 0 + 1 points from the first shape, none from the second, 1 from the third.
        ASSERT_EQ(buffer()->getVertexCount(), 4u);
        ASSERT_EQ(buffer()->getIndexCount(), 4u);
        // Positions are taken from the rectangle's centre, (500, 250), scaled by 0.003 and flipped
        // in Y. For (250, 100) that gives -250 * 0.003 = -0.75 and -(-150) * 0.003 = 0.45.
        const float expected[4][2] = {{-1.5f, 0.75f}, {1.5f, -0.75f}, {-0.75f, 0.45f}, {0, 0}};
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_NEAR(vertex(i).Pos.X, expected[i][0], 1e-5) << i;
            EXPECT_NEAR(vertex(i).Pos.Y, expected[i][1], 1e-5) << i;
            EXPECT_EQ(vertex(i).Pos.Z, 0.0f);
            EXPECT_EQ(vertex(i).Color.color, 0xFF112211u);
            EXPECT_EQ(buffer()->getIndices()[i], i);
        }
        const video::SMaterial& m = logoPtsNode()->getMaterial(0);
        EXPECT_TRUE(m.PointCloud);
        EXPECT_FALSE(m.ZWriteEnable);
        EXPECT_FALSE(m.BackfaceCulling);
        EXPECT_FALSE(m.Lighting);
        EXPECT_EQ(m.Thickness, 8.0f);
        logoPtsFx.deinit();
    }
}

TEST_F(LogoTest, BrokenFilesAreReportedAndRejectedWithoutReadingPastTheirEnd)
{
    LogoBytes good;
    good.header(2, 1).shape("ab", 1).u32(2).point(1, 2, 2).point(3, 4, 2);
    // 64 bytes: 32 of header, 8 of shape, 4 of point count and two 10-byte records. Cutting one
    // byte takes it from the last record's optional field, so both coordinates are still there and
    // the file must be refused all the same.
    const size_t goodSize = good.bytes.size();

    const struct {
        const char* what;
        LogoBytes file;
    } cases[] = {
        {"empty file", LogoBytes{}},
        {"header cut short", LogoBytes(good).cutTo(20)},
        {"last record one byte short", LogoBytes(good).cutTo(goodSize - 1)},
        {"shape count past the end", LogoBytes().header(0, 3).shape("a", 0)},
        {"name past the end", LogoBytes().header(0, 1).u16(40).u32(0)},
        {"path count past the end", LogoBytes().header(0, 1).shape("a", 2).u32(0)},
        {"point count past the end", LogoBytes().header(0, 1).shape("a", 1).u32(3).point(1, 1, 0).point(2, 2, 0)},
        {"huge point count", LogoBytes().header(0, 1).shape("a", 1).u32(0x7FFFFFFF)},
        {"negative shape count", LogoBytes().header(0, -1)},
        {"negative path count", LogoBytes().header(0, 1).shape("a", -5)},
        {"negative point count", LogoBytes().header(0, 1).shape("a", 1).u32(0xFFFFFFFF)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.file);
        // A new capture for each case, so that exactly one report is counted per file.
        ReportCapture capture;
        EXPECT_FALSE(logoPtsFx.init());
        EXPECT_FALSE(logoPtsFx.initialized);
        EXPECT_EQ(logoPtsNode(), nullptr);
        ASSERT_EQ(capture.reports().size(), 1u);
        EXPECT_EQ(capture.reports()[0].caption, "Error/logopts");
        EXPECT_NE(capture.reports()[0].text.find("data/logopts.wbs"), std::string::npos) << capture.reports()[0].text;
    }
    // After eleven refusals a valid file must still load: a failed init may leave nothing behind
    // that stops the next one.
    write(good);
    EXPECT_TRUE(logoPtsFx.init());
}

// The parser on memory: every cut of a valid file is refused as ending too early, at a byte
// inside the cut (the buffers are exactly the cut's size, so the sanitizer build sees any read
// past it); the whole file gives its rectangle and points.
TEST(PointFileParser, EveryCutOfAValidFileIsRefusedInsideIt)
{
    LogoBytes file;
    file.header(6, 2, -1, -2, 3, 4).shape("ab", 2).u32(1).point(1, 2, 4).u32(0).shape("", 1).u32(2);
    file.point(5, 6, 4).point(7, 8, 4);
    // The file is 94 bytes long, so the cuts run from 0 to 93 and fall within every kind of field,
    // the empty path and the empty name included.
    for (size_t cut = 0; cut < file.bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::vector<uint8_t> bytes(file.bytes.begin(), file.bytes.begin() + cut);
        PointFile parsed;
        PointFileFault fault;
        EXPECT_FALSE(parsePointFile(bytes.data(), bytes.size(), parsed, fault));
        EXPECT_STREQ(fault.why, "ends too early");
        EXPECT_LE(fault.at, cut);
    }
    PointFile parsed;
    PointFileFault fault;
    ASSERT_TRUE(parsePointFile(file.bytes.data(), file.bytes.size(), parsed, fault));
    EXPECT_EQ(fault.why, nullptr);
    // On success the position is the end of the file: every byte was accounted for.
    EXPECT_EQ(fault.at, file.bytes.size());
    EXPECT_EQ(parsed.minX, -1.0f);
    EXPECT_EQ(parsed.maxY, 4.0f);
    ASSERT_EQ(parsed.shapes.size(), 2u);
    ASSERT_EQ(parsed.shapes[0].paths.size(), 2u);
    EXPECT_TRUE(parsed.shapes[0].paths[1].points.empty());
    ASSERT_EQ(parsed.shapes[1].paths[0].points.size(), 2u);
    EXPECT_EQ(parsed.shapes[1].paths[0].points[1].x, 7.0f);
    EXPECT_EQ(parsed.shapes[1].paths[0].points[1].y, 8.0f);
}

TEST_F(LogoTest, AMissingFileIsReported)
{
    EXPECT_FALSE(logoPtsFx.init());
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].caption, "Error/logopts");
    EXPECT_EQ(reports.reports()[0].text, "File not found: data/logopts.wbs");
}

TEST_F(LogoTest, AtMost65536PointsAreUsedAndFromThatManyOnTheCountIsReported)
{
    const struct {
        int points;
        const char* warning;
        u32 vertices;
    } cases[] = {{65535, nullptr, 65535}, {65536, "Too many points: 65536", 65536}, {70000, "Too many points: 70000", 65536}};
    // At 65,536 the count is reported although every point is still used; only beyond that are
    // points dropped. The highest index is then 65,535, the largest that 16 bits hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        write(manyPoints(c.points));
        ReportCapture capture;
        ASSERT_TRUE(logoPtsFx.init());
        ASSERT_EQ(capture.reports().size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(capture.reports()[0].caption, "Warning/logopts");
            EXPECT_EQ(capture.reports()[0].text, c.warning);
        }
        EXPECT_EQ(buffer()->getVertexCount(), c.vertices);
        EXPECT_EQ(buffer()->getIndices()[c.vertices - 1], c.vertices - 1);
        // The last vertex is the point of the same number: (535, 65) for 65,535.
        const float cx = 500, cy = 250;
        // With 70,000 points this is 65,535 as well, so the surplus is cut from the end of the
        // file and the first points keep their numbers. Point 65,535 lies at (535, 65), which
        // gives X = 0.105 and Y = 0.555.
        const u32 last = c.vertices - 1;
        EXPECT_NEAR(vertex(last).Pos.X, 0.003f * (last % 1000 - cx), 1e-4);
        EXPECT_NEAR(vertex(last).Pos.Y, -0.003f * (last / 1000 - cy), 1e-4);
        logoPtsFx.deinit();
    }
}

TEST_F(LogoTest, TheLogoTurnsAt5DegreesASecondFromEdgeOnAtTheHoldStart)
{
    write(manyPoints(10));
    ASSERT_TRUE(logoPtsFx.init());
    // The angle is (t - 15.33) * 5 - 90: at 33.33 s, 18 * 5 - 90 = 0, facing the camera. It is not
    // clamped before the hold start, and the last case, a negative time after a later one, shows
    // that it depends on the time alone.
    const double cases[][2] = {{14.33, -95}, {15.33, -90}, {33.33, 0}, {33.994, 3.32}, {-1.0, -(1 + 15.33) * 5 - 90}};
    for (const auto& c : cases) {
        logoPtsFx.render(c[0], static_cast<int>(c[0] * 1000));
        EXPECT_NEAR(logoPtsNode()->getRotation().Y, c[1], 1e-3) << c[0];
        EXPECT_EQ(logoPtsNode()->getRotation().X, 0.0f);
        EXPECT_EQ(logoPtsNode()->getRotation().Z, 0.0f);
    }
}

// The lens each frame draws with is the one of the motion step before the frame's time.
TEST_F(LogoTest, TheLensRunsOnTheEllipseInTheRectangleAndGainsStrengthFrom2To7SecondsIn)
{
    write(manyPoints(10)); // rectangle (0, 0) to (1000, 500)
    ASSERT_TRUE(logoPtsFx.init());
    // Returns the time of the lens the frame should show, one motion step before the last step at
    // or before the frame. Rounding to milliseconds keeps a product just under a whole number from
    // losing one.
    const auto renderAt = [](double t) {
        const int ms = static_cast<int>(std::lround(t * 1000));
        logoPtsFx.render(t, ms);
        return stepTimeMs(lastStepAt(ms) - 1) / 1000.0;
    };
    // The ramp runs from 15.33 + 2 = 17.33 s to 15.33 + 7 = 22.33 s and is half done at 19.83 s.
    // The tolerance leaves room for the lens being a step behind.
    const double strength[][2] = {{15.33, 0}, {17.33, 0}, {19.83, 0.5}, {22.33, 1}, {33.9, 1}};
    for (const auto& c : strength) {
        renderAt(c[0]);
        EXPECT_NEAR(logoPtsLens().Z, c[1], 0.01) << c[0];
    }
    // Starts again at 0 after the 33.9 s above, so the steps must also come out right when time
    // jumps back.
    for (double t : {0.0, 14.5, 16.2, 20.0, 25.785, 31.4159}) {
        const double lensTime = renderAt(t);
        EXPECT_NEAR(lensTime, t - 1.0 / 60, 0.003) << t;
        // The radii are half the rectangle at the 0.003 scale: 500 * 0.003 = 1.5 and 250 * 0.003 =
        // 0.75. The check uses lensTime and not t, since in one step the lens can move about 0.05,
        // far more than the tolerance.
        EXPECT_NEAR(logoPtsLens().X, 1.5 * std::cos(2 * lensTime), 1e-4) << t;
        EXPECT_NEAR(logoPtsLens().Y, -0.75 * std::sin(2 * lensTime), 1e-4) << t;
    }
}

TEST_F(LogoTest, AfterDeinitNothingIsDrawnAndASecondInitReadsTheFileAfresh)
{
    write(manyPoints(10));
    ASSERT_TRUE(logoPtsFx.init());
    logoPtsFx.render(20.0, 20000);
    logoPtsFx.deinit();
    EXPECT_FALSE(logoPtsFx.initialized);
    EXPECT_EQ(logoPtsNode(), nullptr);
    const core::vector3df lens = logoPtsLens();
    logoPtsFx.render(25.0, 25000);
    EXPECT_EQ(logoPtsLens(), lens); // no render: the lens stays

    // A different number of points, so that a cloud kept from the first init would show as 10
    // vertices.
    write(manyPoints(7));
    ASSERT_TRUE(logoPtsFx.init());
    EXPECT_TRUE(logoPtsFx.initialized);
    EXPECT_EQ(buffer()->getVertexCount(), 7u);
}

// logogen's file, made afresh into the test's folder and loaded by the effect itself.
TEST_F(LogoTest, TheGeneratedLogoLoadsAsADenseCloudAndIsTheSameOnEveryRun)
{
    const std::string logogen = buildDir + "/logogen";
    const std::string font = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    ASSERT_EQ(std::system((logogen + " data/logopts.wbs " + font).c_str()), 0);
    ASSERT_EQ(std::system((logogen + " again.wbs " + font).c_str()), 0);
    const std::string bytes = readFile("data/logopts.wbs");
    EXPECT_EQ(bytes, readFile("again.wbs"));
    // The length of the header, checked first so that the flags byte at offset 8 can be read.
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(bytes[8], 2); // 10-byte records

    ASSERT_TRUE(logoPtsFx.init());
    EXPECT_TRUE(reports.reports().empty());
    const u32 n = buffer()->getVertexCount();
    EXPECT_GE(n, 10000u);
    EXPECT_LE(n, 60000u);
    // Centred, inside the header's rectangle, and wide enough to fill the middle of the screen.
    const core::aabbox3df box = buffer()->getBoundingBox();
    // The sum of the two edges is twice the centre's offset, so the centre may be 0.25 off.
    EXPECT_NEAR(box.MinEdge.X + box.MaxEdge.X, 0, 0.5);
    EXPECT_NEAR(box.MinEdge.Y + box.MaxEdge.Y, 0, 0.5);
    EXPECT_GT(box.MaxEdge.X - box.MinEdge.X, 5.0f);
    EXPECT_LT(box.MaxEdge.X - box.MinEdge.X, 10.0f);
    EXPECT_GT(box.MaxEdge.Y - box.MinEdge.Y, 1.5f);

    // No lattice, which would beat against the pixel grid as moire: the directions from points
    // to their nearest neighbours spread evenly, where a hexagonal fill's all lie on multiples
    // of 60 degrees. And no two points nearly on top of each other (a clump reads as a blot).
    int bins[6] = {};
    int sampled = 0;
    // Every 17th point is compared with all the others. Taking each point would make the work grow
    // with the square of a count that may reach 60,000.
    for (u32 i = 0; i < n; i += 17, ++sampled) {
        const core::vector3df a = vertex(i).Pos;
        f32 best = 1e9f;
        core::vector3df nearest;
        for (u32 j = 0; j < n; ++j) {
            // A squared distance, rooted only for the check below. The point itself gets 1e9, or
            // it would be its own nearest neighbour at distance 0.
            const f32 d = j == i ? 1e9f : a.getDistanceFromSQ(vertex(j).Pos);
            if (d < best)
                best = d, nearest = vertex(j).Pos;
        }
        EXPECT_GT(std::sqrt(best), 0.003f * 0.5f) << "point " << i << " and its neighbour";
        // Adding 360 keeps the angle positive, so fmod gives 0 to 60 and the bin is 0 to 5. A
        // direction of 75 degrees becomes 435, leaves 15 and falls in bin 1. Folding at 60 degrees
        // gathers a hexagonal lattice's six directions into one bin, or two neighbouring ones.
        const double degrees = std::atan2(nearest.Y - a.Y, nearest.X - a.X) * 180 / core::PI64 + 360;
        ++bins[static_cast<int>(std::fmod(degrees, 60.0) / 10)];
    }
    // An even spread puts a sixth of the samples in each bin, and half as much again is allowed:
    // of 600 samples, 100 are expected and 150 is already too many.
    for (int b : bins)
        EXPECT_LT(b, sampled / 6 * 3 / 2) << "nearest neighbours lie in a lattice's directions";
}

} // namespace

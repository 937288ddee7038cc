// The quad renderer and sprites on the null device: quad corners and texture coordinates of
// the plain and transform paths, colour rules, batch splits and the 16-bit vertex limit,
// edge bleeding and power-of-two padding, and the blend-mode table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "core/demo.h"
#include "test_support.h"
#include "test_text_support.h"

using namespace irr;
using namespace irr::video;

namespace {

// Each test gets a fresh RecordingRenderer that keeps its flushed batches in `batches` instead of
// leaving only pixels to look at, so tests can compare exact vertices, colours and batch states.
class RendererTest : public NullDeviceTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the renderer is built on `device`. The batch
        // opened here stays usable after end(): tests draw again after flushed() without another
        // begin().
        NullDeviceTest::SetUp();
        renderer = new RecordingRenderer(device);
        renderer->begin();
    }
    void TearDown() override
    {
        // The renderer goes before the base class tears down the device it was built on.
        delete renderer;
        NullDeviceTest::TearDown();
    }
    // The quads of every flushed batch.
    std::vector<S3DVertex> flushed()
    {
        // Quads still waiting in the open batch reach `batches` only through end(). The batches
        // are then joined in draw order, so quad n starts at vertex 4 * n whatever the splits
        // were, and clearing the list makes the next call return new quads only.
        renderer->end();
        std::vector<S3DVertex> all;
        for (const RecordedBatch& b : renderer->batches)
            all.insert(all.end(), b.vertices.begin(), b.vertices.end());
        renderer->batches.clear();
        return all;
    }
    // The pixels are never filled in, as the batch test compares texture pointers alone. The image
    // is dropped once the texture is made; the texture belongs to the driver and must not be
    // dropped by the caller.
    ITexture* texture(const char* name)
    {
        IImage* image = device->getVideoDriver()->createImage(ECF_A8R8G8B8, core::dimension2du(4, 4));
        ITexture* t = device->getVideoDriver()->addTexture(name, image);
        image->drop();
        return t;
    }
    RecordingRenderer* renderer = nullptr;
};

// Left, top, right and bottom texture coordinates: the sprite uses its whole texture, with no
// padding to leave out.
const float FULL_UV[4] = {0, 0, 1, 1};

// One draw call and the screen corners it should give. Vertices run top-left, top-right,
// bottom-left, bottom-right, so (x0, y0) is vertex 0 and (x1, y1) is vertex 3.
struct QuadCase {
    int flags;
    float scale;
    float x0, y0, x1, y1; // expected corners
};

TEST_F(RendererTest, GlyphQuadCornersAndTextureCoordinates)
{
    // x, y, width and height in texels. On a 256 texel texture u runs from 16 / 256 = 0.0625 to
    // (16 + 8) / 256 = 0.09375, and v ends at 12 / 256 = 0.046875. Scale changes only the corners:
    // 10 + 8 * 2 = 26 and 20 + 12 * 2 = 44.
    const float rect[4] = {16, 0, 8, 12};
    const QuadCase cases[] = {
        {0x3, 1, 10, 20, 18, 32},
        {0x503, 2, 10, 20, 26, 44}, // the scale pivots on the top-left corner
        {0x703, 2, 10, 20, 26, 44}, // the same through the full matrix (rotation 0)
    };
    for (const QuadCase& c : cases) {
        QuadSprite sprite(renderer, 256, 256, nullptr, 0x90003, FULL_UV);
        sprite.setScale(c.scale);
        sprite.draw(0, c.flags, 10, 20, rect);
        const std::vector<S3DVertex> v = flushed();
        ASSERT_EQ(v.size(), 4u);
        SCOPED_TRACE(c.flags);
        EXPECT_FLOAT_EQ(v[0].Pos.X, c.x0);
        EXPECT_FLOAT_EQ(v[0].Pos.Y, c.y0);
        EXPECT_FLOAT_EQ(v[1].Pos.X, c.x1);
        EXPECT_FLOAT_EQ(v[2].Pos.Y, c.y1);
        EXPECT_FLOAT_EQ(v[3].Pos.X, c.x1);
        EXPECT_FLOAT_EQ(v[3].Pos.Y, c.y1);
        EXPECT_FLOAT_EQ(v[0].TCoords.X, 0.0625f);
        EXPECT_FLOAT_EQ(v[3].TCoords.X, 0.09375f);
        EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.0f);
        EXPECT_FLOAT_EQ(v[3].TCoords.Y, 0.046875f);
    }
}

TEST_F(RendererTest, AlignmentOnThePlainAndTransformPaths)
{
    // A 64 x 64 sprite drawn at (100, 20). Centring gives 100 - 32 = 68; adding the right shift
    // gives 68 - 64 = 4; right and bottom together give 36 and 20 - 64 = -44.
    const QuadCase cases[] = {
        {0x4, 1, 68, 20, 132, 84},    // centred on x
        {0x104, 1, 68, 20, 132, 84},  // the same through the matrix
        {0xC, 1, 4, 20, 68, 84},      // right and centre: both shifts
        {0x10C, 1, 68, 20, 132, 84},  // the transform path only centres
        {0x28, 1, 36, -44, 100, 20},  // right and bottom edges
    };
    for (const QuadCase& c : cases) {
        QuadSprite sprite(renderer, 64, 64, nullptr, 0x90003, FULL_UV);
        // With a single quad, a path that wrote or moved corners at the start of the buffer
        // instead of at its own offset would still pass. The checks therefore read vertices 4 to
        // 7.
        sprite.drawAt(0, 0); // a first quad so the case's quad is the second
        sprite.draw(0, c.flags, 100, 20, nullptr);
        const std::vector<S3DVertex> v = flushed();
        ASSERT_EQ(v.size(), 8u);
        SCOPED_TRACE(c.flags);
        EXPECT_FLOAT_EQ(v[4].Pos.X, c.x0);
        EXPECT_FLOAT_EQ(v[4].Pos.Y, c.y0);
        EXPECT_FLOAT_EQ(v[7].Pos.X, c.x1);
        EXPECT_FLOAT_EQ(v[7].Pos.Y, c.y1);
    }
}

TEST_F(RendererTest, RotationTurnsAboutTheQuadCorner)
{
    QuadSprite sprite(renderer, 10, 20, nullptr, 0, FULL_UV);
    sprite.setRotation(core::PI / 2);
    sprite.draw(0, DRAW_TRANSFORM | DRAW_ROTATE | DRAW_SNAP, 100, 100, nullptr);
    const std::vector<S3DVertex> v = flushed();
    ASSERT_EQ(v.size(), 4u);
    // Local corner (10, 0) turns a quarter about the screen's z axis.
    EXPECT_NEAR(v[1].Pos.X, 100, 1e-4);
    // The corner may land at y 90 or 110: the test fixes the distance from the pivot, not the
    // direction of the turn. The tolerance is there because the cosine of a float PI / 2 is not
    // exactly zero.
    EXPECT_NEAR(std::abs(v[1].Pos.Y - 100), 10, 1e-4);
}

TEST_F(RendererTest, ColourRulesAndFlips)
{
    QuadSprite sprite(renderer, 64, 64, nullptr, 0, FULL_UV);
    // Alpha 0 differs from the default 255, so the cases tell the two low bits apart: 0x1 takes
    // red, green and blue from the colour, 0x2 takes its alpha. A part not taken is 255, which
    // makes flags 0 opaque white.
    const ColorBytes clear = {10, 20, 30, 0};
    const struct {
        int flags;
        u32 color;
    } cases[] = {{0x1, 0xFF0A141E}, {0x3, 0x000A141E}, {0x2, 0x00FFFFFF}, {0x0, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        sprite.drawColored(0, c.flags, 0, 0, &clear, nullptr);
        const std::vector<S3DVertex> v = flushed();
        EXPECT_EQ(v[0].Color.color, c.color) << c.flags;
        EXPECT_EQ(v[3].Color.color, c.color) << c.flags;
    }
    // On 64 texels this covers u 0.25 to 0.5 and v 0.5 to 0.75. The horizontal flip swaps the two
    // u values and leaves v alone.
    const float rect[4] = {16, 32, 16, 16};
    sprite.draw(0, DRAW_FLIP_X, 0, 0, rect);
    std::vector<S3DVertex> v = flushed();
    EXPECT_FLOAT_EQ(v[0].TCoords.X, 0.5f); // only the rectangle's coordinates are mirrored
    EXPECT_FLOAT_EQ(v[1].TCoords.X, 0.25f);
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.5f);
    // From here a null rectangle in draw() means this stored one, so the same coordinates are
    // expected, now with v swapped.
    sprite.setSourceRect(rect);
    sprite.draw(0, DRAW_FLIP_Y, 0, 0, nullptr);
    v = flushed();
    EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.75f);
    EXPECT_FLOAT_EQ(v[2].TCoords.Y, 0.5f);
    EXPECT_FLOAT_EQ(v[3].Pos.X, 16.0f); // the quad takes the rectangle's size
}

TEST_F(RendererTest, BatchesSplitOnTextureModeAndFlags)
{
    ITexture* a = texture("a");
    ITexture* b = texture("b");
    QuadSprite first(renderer, 8, 8, a, 0x90003, FULL_UV);
    QuadSprite second(renderer, 8, 8, b, 0x90003, FULL_UV);
    QuadSprite repeating(renderer, 8, 8, a, 0x190003, FULL_UV);
    QuadSprite unfiltered(renderer, 8, 8, a, 0x3, FULL_UV);
    renderer->end();
    EXPECT_TRUE(renderer->batches.empty()); // nothing added: nothing drawn
    // Quads are never reordered to save batches: returning to texture `a` after `b` opens a third
    // batch. The low 16 bits of the flags are left out of the recorded state, so 0x90003 shows as
    // 0x90000, and 0x3 and 0xFFFF share one batch.
    first.drawAt(0, 0);
    first.drawAt(1, 0);
    second.drawAt(0, 0);
    first.drawAt(0, 0);
    first.draw(1, 0x3, 0, 0, nullptr);
    repeating.drawAt(0, 0);
    unfiltered.drawAt(0, 0);
    unfiltered.draw(0, 0xFFFF, 0, 0, nullptr); // draw flags are not part of the state
    renderer->end();
    const struct {
        ITexture* texture;
        int mode, flags, vertices;
    } expected[] = {{a, 0, 0x90000, 8}, {b, 0, 0x90000, 4}, {a, 0, 0x90000, 4},
                    {a, 1, 0x90000, 4}, {a, 0, 0x190000, 4}, {a, 0, 0, 8}};
    // Must stop the test on a mismatch, since the loop indexes `batches` by the expected count.
    ASSERT_EQ(renderer->batches.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(renderer->batches[i].texture, expected[i].texture) << i;
        EXPECT_EQ(renderer->batches[i].mode, expected[i].mode) << i;
        EXPECT_EQ(renderer->batches[i].flags, expected[i].flags) << i;
        EXPECT_EQ(renderer->batches[i].vertices.size(), size_t(expected[i].vertices)) << i;
    }
}

TEST_F(RendererTest, TheQuadAfter16383FlushesFirst)
{
    QuadSprite sprite(renderer, 8, 8, nullptr, 0x90003, FULL_UV);
    // 16383 quads make 65532 vertices. One more would bring the count to 65536, which 16 bits
    // cannot hold, so the next draw has to flush before it adds its own four.
    for (int i = 0; i < 16383; ++i)
        sprite.drawAt(0, 0);
    EXPECT_EQ(renderer->vertexCount, 65532);
    EXPECT_TRUE(renderer->batches.empty());
    sprite.drawAt(0, 0);
    ASSERT_EQ(renderer->batches.size(), 1u);
    EXPECT_EQ(renderer->batches[0].vertices.size(), 65532u);
    EXPECT_EQ(renderer->vertexCount, 4);
    // With numbering carried on from the flushed batch this entry would be 65532 + 1 = 65533.
    EXPECT_EQ(renderer->indices[5], 1); // the new batch starts its indices at 0
    renderer->end();
    EXPECT_EQ(renderer->batches.size(), 2u);
}

TEST_F(RendererTest, BlendModeTable)
{
    // Modes outside the table, here 5 and -1, get the same value as BLEND_ALPHA.
    const struct {
        int mode;
        u32 packed;
    } cases[] = {{BLEND_ALPHA, 0x167}, {BLEND_ADD, 0x161}, {BLEND_MULTIPLY, 0x104},
                 {BLEND_PREMULTIPLIED, 0x117}, {BLEND_ADD_ONE, 0x111}, {5, 0x167}, {-1, 0x167}};
    for (const auto& c : cases) {
        const float param = blendModeParam(c.mode);
        u32 bits;
        // Copies the bits, not the value: read as a float, 0x167 is so close to zero that a cast
        // to u32 would give 0.
        std::memcpy(&bits, &param, 4);
        // pack_textureBlendFunc stores its bits in the float's representation.
        EXPECT_EQ(bits, c.packed) << c.mode;
    }
    EXPECT_EQ(renderer->material.MaterialTypeParam, blendModeParam(BLEND_ALPHA));
}

u32 pixel(IImage* image, u32 x, u32 y)
{
    return image->getPixel(x, y).color;
}

TEST_F(RendererTest, BleedingAveragesOpaqueNeighboursAndStaysTransparent)
{
    // Red and blue average to 255 / 2 = 127 = 0x7F in each channel. With five bits per channel 127
    // is stored as 15, which reads back as 123 = 0x7B.
    const struct {
        ECOLOR_FORMAT format;
        u32 red, blue, expected;
    } cases[] = {{ECF_A8R8G8B8, 0xFFFF0000, 0xFF0000FF, 0x007F007F},
                 {ECF_A1R5G5B5, 0xFFFF0000, 0xFF0000FF, 0x007B007B}};
    for (const auto& c : cases) {
        IImage* image = device->getVideoDriver()->createImage(c.format, core::dimension2du(4, 4));
        image->fill(SColor(0));
        image->setPixel(0, 0, SColor(c.red));
        image->setPixel(2, 0, SColor(c.blue));
        // Only the first 3 x 3 pixels count as used; the fourth column and row are the padding
        // that receives the copied border.
        bleedEdges(image, 3, 3);
        EXPECT_EQ(pixel(image, 1, 0), c.expected) << c.format;
        EXPECT_EQ(pixel(image, 0, 2), 0u); // no opaque neighbour: unchanged
        EXPECT_EQ(pixel(image, 3, 0), pixel(image, 2, 0)); // used area grows by a column
        EXPECT_EQ(pixel(image, 1, 3), pixel(image, 1, 2)); // and by a row
        image->drop();
    }
}

TEST_F(RendererTest, TexturesArePaddedToPowersOfTwo)
{
    const struct {
        u32 w, h;
        float u, v;
    } cases[] = {{100, 30, 0.78125f, 0.9375f}, {64, 64, 1, 1}, {1, 1, 1, 1}};
    // 100 x 30 is padded to 128 x 32, giving 100 / 128 and 30 / 32. Sizes that are already powers
    // of two, 1 included, keep coordinates of 1.
    for (const auto& c : cases) {
        IImage* image = device->getVideoDriver()->createImage(ECF_A8R8G8B8, core::dimension2du(c.w, c.h));
        image->fill(SColor(0xFFFFFFFF));
        // The third argument being true hands the image over, so the test does not drop it. Flags
        // of -1 select the renderer's defaultFlags.
        Sprite* sprite = renderer->createSprite("padded", image, true, -1, nullptr);
        ASSERT_NE(sprite, nullptr);
        QuadSprite* quad = static_cast<QuadSprite*>(sprite);
        // The sprite keeps the size of the image, 100 and not the padded 128, so padding never
        // shows in the quad.
        EXPECT_EQ(quad->width, c.w);
        EXPECT_EQ(quad->flags, renderer->defaultFlags);
        EXPECT_FLOAT_EQ(quad->uv[2], c.u);
        EXPECT_FLOAT_EQ(quad->uv[3], c.v);
        delete sprite;
    }
    EXPECT_EQ(renderer->loadSprite("data/no-such-image.png", -1), nullptr);
}

// An image in a format the engine makes textures from but never new images in (a float
// format): padding it cannot get a work image. Counts its own release.
class FloatImage : public IImage {
public:
    explicit FloatImage(bool* released) : released(released) {}
    // A reference-counted object is deleted when its last reference is dropped, so this flag
    // records that the image was really let go. The bool must outlive the image.
    ~FloatImage() override { *released = true; }
    void* lock() override { return pixels; }
    void unlock() override {}
    const core::dimension2du& getDimension() const override { return size; }
    u32 getBitsPerPixel() const override { return 32; }
    u32 getBytesPerPixel() const override { return 4; }
    u32 getImageDataSizeInBytes() const override { return sizeof pixels; }
    u32 getImageDataSizeInPixels() const override { return 9; }
    SColor getPixel(u32, u32) const override { return SColor(0); }
    void setPixel(u32, u32, const SColor&, bool) override {}
    ECOLOR_FORMAT getColorFormat() const override { return ECF_R32F; }
    u32 getRedMask() const override { return 0; }
    u32 getGreenMask() const override { return 0; }
    u32 getBlueMask() const override { return 0; }
    u32 getAlphaMask() const override { return 0; }
    // Three floats of 4 bytes per row; it has to agree with `size` and `pixels`.
    u32 getPitch() const override { return 12; }
    void copyToScaling(void*, u32, u32, ECOLOR_FORMAT, u32) override {}
    void copyToScaling(IImage*) override {}
    void copyTo(IImage*, const core::position2di&) override {}
    void copyTo(IImage*, const core::position2di&, const core::recti&, const core::recti*) override {}
    void copyToWithAlpha(IImage*, const core::position2di&, const core::recti&, const SColor&,
                         const core::recti*) override {}
    void copyToScalingBoxFilter(IImage*, s32, bool) override {}
    void fill(const SColor&) override {}

private:
    bool* released;
    // Three is not a power of two, so this image needs padding to 4 x 4 and reaches the step that
    // fails.
    core::dimension2du size{3, 3};
    float pixels[9] = {};
};

TEST_F(RendererTest, AnImageThatCannotBePaddedGivesNoSprite)
{
    bool released = false;
    // The new image's only reference goes to createSprite, so `released` can turn true only if the
    // failing path drops it too.
    EXPECT_EQ(renderer->createSprite("float", new FloatImage(&released), true, -1, nullptr), nullptr);
    EXPECT_TRUE(released);
}

} // namespace

// Text in a real GL window (under Xvfb): the demo's font drawn at scale 1 and 0.25 lands where
// its metrics say (bright pixels inside the expected box, none outside), a full-target quad
// covers the whole target, and page textures are padded and bled as the renderer promises.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/demo.h"
#include "core/text_objects.h"
#include "platform/x_errors.h"
#include "test_text_support.h"

using namespace irr;
using namespace irr::video;

namespace {

constexpr int W = 1280, H = 720;

class TextWindowTest : public ::testing::Test {
protected:
    // One window for the whole suite: X can refuse a new window right after one closed.
    static void SetUpTestSuite()
    {
        installXErrorHandler();
        SIrrlichtCreationParameters params;
        params.DriverType = EDT_OPENGL;
        params.WindowSize = core::dimension2du(W, H);
        params.LoggingLevel = ELL_NONE;
        device = createDeviceEx(params);
        if (device)
            createTextObjects();
    }
    static void TearDownTestSuite()
    {
        deleteTextObjects();
        if (device)
            device->drop();
        device = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(device, nullptr);
        driver = device->getVideoDriver();
        ASSERT_TRUE(font->loaded);
    }
    // Draws with `draw` on black and reads the frame back (row 0 at the top), grey levels.
    template <class Draw>
    std::vector<unsigned char> frame(Draw draw)
    {
        driver->beginScene(true, true, SColor(0xFF000000));
        quadRenderer->begin();
        draw();
        quadRenderer->end();
        std::vector<unsigned char> rgb(W * H * 3);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, W, H, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        driver->endScene();
        std::vector<unsigned char> grey(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                grey[y * W + x] = rgb[((H - 1 - y) * W + x) * 3 + 1];
        return grey;
    }
    // With TEXT_FRAME_DIR set, saves a frame as NAME.png there for a person to look at.
    void save(const std::vector<unsigned char>& grey, const char* name)
    {
        const char* folder = std::getenv("TEXT_FRAME_DIR");
        if (!folder)
            return;
        IImage* image = driver->createImage(ECF_R8G8B8, core::dimension2du(W, H));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char g = grey[y * W + x];
                image->setPixel(x, y, SColor(255, g, g, g));
            }
        driver->writeImageToFile(image, (std::string(folder) + "/" + name + ".png").c_str());
        image->drop();
    }
    IVideoDriver* driver = nullptr;
};

struct Box {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// Bright pixels inside and outside the box.
std::pair<int, int> brightInOut(const std::vector<unsigned char>& grey, const Box& box)
{
    int in = 0, out = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (grey[y * W + x] > 100)
                (box.contains(x, y) ? in : out) += 1;
    return {in, out};
}

TEST_F(TextWindowTest, TextAppearsWhereItsMetricsPutIt)
{
    const ColorBytes white = {255, 255, 255, 255};
    const struct {
        const char* text;
        float scale;
        float x, y;
        int minPixels;
    } cases[] = {{"Jubilee \xE4!", 1.0f, 200, 150, 5000},
                 {"* originally known as gOmbUs tuotanto", 0.25f, 640, 600, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const float width = font->getTextWidth(c.text, c.scale, -1);
        const float height = font->getScaledLineHeight(c.scale);
        const std::vector<unsigned char> grey =
            frame([&] { font->drawText(c.x, c.y, c.text, DRAW_HCENTER, c.scale, &white, -1); });
        save(grey, c.scale == 1.0f ? "text_scale1" : "text_scale025");
        // The line box, a little wider for glyphs that reach past their advance.
        const Box box = {int(c.x - width / 2) - 4, int(c.y) - 2, int(c.x + width / 2) + 4,
                         int(c.y + height) + 2};
        const auto [in, out] = brightInOut(grey, box);
        EXPECT_GT(in, c.minPixels);
        EXPECT_EQ(out, 0);
    }
}

// The closing page as the demo draws it, additive and alpha-blended, for a look by eye.
TEST_F(TextWindowTest, ClosingPageDrawsAtEveryScale)
{
    const ColorBytes white = {255, 255, 255, 255}, yellow = {238, 238, 170, 255};
    int lines = 0;
    const std::vector<unsigned char> grey = frame([&] {
        font->drawText(640, 120, "2 0 1 2", DRAW_HCENTER | DRAW_VCENTER, 1.0f, &white, -1);
        font->blendMode = BLEND_ADD;
        lines = font->drawBox(640, 200, "Thanks for watching\n\nrOOv 20 yr jubilee vavevadud\n"
                              "(rOOv 20v juhlasikerm\xE4)\n\n", DRAW_HCENTER, 0.75f, 1216, &white, 0);
        font->drawBox(640, 200 + lines * font->getScaledLineHeight(0.75f),
                      "precis+code: gOmbUs & saLvOmurkkE\nmusic+font: oPLuUmVIsaRokkeli",
                      DRAW_HCENTER, 0.5f, 1216, &yellow, 0);
        font->drawText(640, 700, "* originally known as gOmbUs tuotanto", DRAW_HCENTER | DRAW_BOTTOM,
                       0.25f, &white, -1);
        font->blendMode = BLEND_ALPHA;
    });
    save(grey, "closing_page");
    EXPECT_EQ(lines, 6);
    int lit = 0;
    for (unsigned char g : grey)
        lit += g > 100;
    EXPECT_GT(lit, 20000);
}

TEST_F(TextWindowTest, FullTargetQuadCoversTheTarget)
{
    IImage* image = driver->createImage(ECF_A8R8G8B8, core::dimension2du(16, 16));
    image->fill(SColor(0xFFFFFFFF));
    Sprite* sprite = quadRenderer->createSprite("white16", image, true, 0x3, nullptr);
    ASSERT_NE(sprite, nullptr);
    sprite->setSize(W, H);
    const std::vector<unsigned char> grey = frame([&] { sprite->drawAt(0, 0); });
    int lit = 0;
    for (unsigned char g : grey)
        lit += g == 255;
    EXPECT_EQ(lit, W * H);
    delete sprite;
}

TEST_F(TextWindowTest, TexturesArePaddedAndBled)
{
    IImage* image = driver->createImage(ECF_A8R8G8B8, core::dimension2du(100, 30));
    for (u32 y = 0; y < 30; ++y)
        for (u32 x = 0; x < 100; ++x)
            image->setPixel(x, y, SColor(255, x * 2, y * 8, 7));
    ITexture* texture = nullptr;
    float uv[4];
    ASSERT_TRUE(quadRenderer->makeTexture("padded100x30", &texture, uv, image, 0x3, nullptr));
    EXPECT_EQ(texture->getSize(), core::dimension2du(128, 32));
    EXPECT_FLOAT_EQ(uv[2], 0.78125f);
    EXPECT_FLOAT_EQ(uv[3], 0.9375f);
    const u32* texels = static_cast<const u32*>(texture->lock(ETLM_READ_ONLY));
    ASSERT_NE(texels, nullptr);
    const u32 pitch = texture->getPitch() / 4;
    for (u32 y = 0; y < 30; ++y)
        EXPECT_EQ(texels[y * pitch + 100], texels[y * pitch + 99]) << y;
    for (u32 x = 0; x < 100; ++x)
        EXPECT_EQ(texels[30 * pitch + x], texels[29 * pitch + x]) << x;
    EXPECT_EQ(texels[30 * pitch + 100], texels[29 * pitch + 99]);
    EXPECT_EQ(texels[31 * pitch + 101] >> 24, 0u); // the rest stays transparent
    texture->unlock();
    EXPECT_EQ(image->getPixel(99, 29).color, SColor(255, 198, 232, 7).color); // source unchanged
    image->drop();
}

} // namespace

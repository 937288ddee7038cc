// The finishing pass in a real GL window (under xvfb-run): it reads the picture from whatever
// framebuffer is bound for drawing. Drawn into a multisampled framebuffer object of the program's
// own, it finishes the same picture as on the window's back buffer; drawn, in a window of one
// sample a pixel, into the pass's own framebuffer, the same picture as one it copies.
#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <irrlicht.h>

#include "core/demo.h"
#include "core/finish_pass.h"
#include "core/picture_scale.h"
#include "platform/process.h"
#include "test_support.h"

using namespace irr;

namespace {

constexpr int WIDTH = 320, HEIGHT = 180;

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC storageMultisample = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};

class FinishPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        SIrrlichtCreationParameters params;
        params.DriverType = video::EDT_OPENGL;
        params.WindowSize = core::dimension2du(WIDTH, HEIGHT);
        params.AntiAlias = antiAlias;
        params.Stencilbuffer = true;
        device = createDeviceEx(params);
        ASSERT_TRUE(device);
        driver = device->getVideoDriver();
        ASSERT_TRUE(loadGlCall(gl.genFramebuffers, "glGenFramebuffers") && loadGlCall(gl.bindFramebuffer, "glBindFramebuffer")
                    && loadGlCall(gl.genRenderbuffers, "glGenRenderbuffers")
                    && loadGlCall(gl.bindRenderbuffer, "glBindRenderbuffer")
                    && loadGlCall(gl.storageMultisample, "glRenderbufferStorageMultisample")
                    && loadGlCall(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer")
                    && loadGlCall(gl.checkStatus, "glCheckFramebufferStatus")
                    && loadGlCall(gl.blitFramebuffer, "glBlitFramebuffer"));
        initFinishPass();
    }
    void TearDown() override
    {
        releaseFinishPass();
        if (device)
            device->drop();
        device = nullptr;
    }

    // A bright square on the clear colour: something to glow, and corners to darken.
    void drawPicture()
    {
        driver->setViewPort(core::recti(0, 0, WIDTH, HEIGHT));
        driver->draw2DRectangle(video::SColor(CLEAR_COLOUR), core::recti(0, 0, WIDTH, HEIGHT));
        driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(140, 70, 180, 110));
    }

    // The bound read framebuffer's pixels, RGBA, bottom row first.
    static std::vector<u8> readPixels()
    {
        std::vector<u8> pixels(WIDTH * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // A multisampled framebuffer object of the window's size, bound for drawing and reading.
    void bindMultisampledFramebuffer()
    {
        GLuint colour = 0, depth = 0, framebuffer = 0;
        gl.genRenderbuffers(1, &colour);
        gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
        gl.storageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, WIDTH, HEIGHT);
        gl.genRenderbuffers(1, &depth);
        gl.bindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.storageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, WIDTH, HEIGHT);
        gl.genFramebuffers(1, &framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        ASSERT_EQ(gl.checkStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        offScreen = framebuffer;
    }

    video::IVideoDriver* driver = nullptr;
    FramebufferCalls gl;
    GLuint offScreen = 0;
    u8 antiAlias = 16;
};

// A window without multisampling, as the player opens on a software renderer.
class FinishPassOneSample : public FinishPass {
protected:
    void SetUp() override
    {
        antiAlias = 0;
        FinishPass::SetUp();
    }

    // The picture at `scale` of each side in the lower left corner, finished; the window's pixels.
    std::vector<u8> finished(float scale, bool inOwnFramebuffer)
    {
        if (inOwnFramebuffer)
            beginFinishedFrame();
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound != 0, inOwnFramebuffer);
        driver->beginScene(true, true, video::SColor(0xff000000));
        driver->setViewPort(core::recti(0, HEIGHT - scaledSide(HEIGHT, scale), scaledSide(WIDTH, scale), HEIGHT));
        driver->draw2DRectangle(video::SColor(CLEAR_COLOUR), core::recti(0, 0, WIDTH, HEIGHT));
        driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(140, 70, 180, 110));
        driver->setViewPort(core::recti(0, 0, WIDTH, HEIGHT));
        drawFinishPass(scale);
        // Either way the window's framebuffer is bound after, holding the finished frame.
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(bound, 0);
        const std::vector<u8> pixels = readPixels();
        driver->endScene();
        return pixels;
    }
};

// Mean of the red, green and blue bytes of the pixel at (x, y) (bottom row first).
int brightness(const std::vector<u8>& pixels, int x, int y)
{
    const u8* p = &pixels[(y * WIDTH + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
}

TEST_F(FinishPass, DrawsTheSamePictureOverAMultisampledFramebufferObjectAsOverTheWindow)
{
    ASSERT_TRUE(finishPassLoaded());
    // Off screen first, so that a pass that did not read the framebuffer object could not find
    // the same picture left from the window's frame.
    driver->beginScene(true, true, video::SColor(0xff000000));
    bindMultisampledFramebuffer();
    drawPicture();
    drawFinishPass();
    // The pass leaves the framebuffer object bound; resolved into the window to be read.
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), offScreen);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl.blitFramebuffer(0, 0, WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<u8> offScreenPicture = readPixels();
    driver->endScene();

    driver->beginScene(true, true, video::SColor(0xff000000));
    drawPicture();
    const std::vector<u8> plain = readPixels();
    drawFinishPass();
    const std::vector<u8> onWindow = readPixels();
    driver->endScene();

    // Finished: the corners darker than they were drawn, the square's surroundings lit by its glow.
    EXPECT_LT(brightness(onWindow, 2, 2), brightness(plain, 2, 2) - 5);
    EXPECT_GT(brightness(onWindow, 130, 90), brightness(plain, 130, 90) + 5);
    EXPECT_EQ(onWindow, offScreenPicture);
}

// The governor's smaller picture: drawn into the lower left half of each side, it is scaled up
// over the whole viewport, and shows what the full-size picture shows.
TEST_F(FinishPass, ScalesAHalfSizePictureInTheLowerLeftCornerUpToTheWholeViewport)
{
    ASSERT_TRUE(finishPassLoaded());
    driver->beginScene(true, true, video::SColor(0xff000000));
    drawPicture();
    drawFinishPass();
    const std::vector<u8> full = readPixels();
    driver->endScene();

    // The same picture at half size each way in GL's lower left corner; the rest stays black.
    driver->beginScene(true, true, video::SColor(0xff000000));
    driver->setViewPort(core::recti(0, HEIGHT / 2, WIDTH / 2, HEIGHT));
    driver->draw2DRectangle(video::SColor(CLEAR_COLOUR), core::recti(0, 0, WIDTH, HEIGHT));
    driver->draw2DRectangle(video::SColor(0xffffffff), core::recti(140, 70, 180, 110));
    driver->setViewPort(core::recti(0, 0, WIDTH, HEIGHT));
    drawFinishPass(0.5f);
    const std::vector<u8> scaled = readPixels();
    driver->endScene();

    long difference = 0;
    for (size_t i = 0; i < full.size(); ++i)
        difference += std::abs(int(full[i]) - int(scaled[i]));
    // Only the square's edges, soft where scaled up, differ.
    EXPECT_LT(double(difference) / full.size(), 3.0);
    // The square, and the corners on both sides of the half-size picture's edge.
    for (const int* at : {(const int[2]){160, 90}, (const int[2]){2, 2}, (const int[2]){WIDTH - 3, HEIGHT - 3},
                          (const int[2]){2, HEIGHT - 3}, (const int[2]){WIDTH - 3, 2}})
        EXPECT_NEAR(brightness(scaled, at[0], at[1]), brightness(full, at[0], at[1]), 6) << at[0] << "," << at[1];
    // The glow 10 pixels from the square is there, a little weaker (102 against 83 when written):
    // it is blurred from a picture of a quarter the pixels.
    EXPECT_NEAR(brightness(scaled, 130, 90), brightness(full, 130, 90), 25);
}

} // namespace

namespace {

// The frame drawn straight into the pass's framebuffer is finished as the copied one is: the
// same bytes at full size (read texel for pixel), within a level where scaled up between texels.
TEST_F(FinishPassOneSample, FinishesAFrameDrawnIntoItsOwnFramebufferAsOneItCopies)
{
    ASSERT_TRUE(finishPassLoaded());
    for (const float scale : {1.0f, 0.5f}) {
        // Its own framebuffer first, so that a pass that read the window could not find the
        // copied frame's picture there.
        const std::vector<u8> own = finished(scale, true);
        const std::vector<u8> copied = finished(scale, false);
        ASSERT_EQ(own.size(), copied.size());
        int most = 0;
        for (size_t i = 0; i < own.size(); ++i)
            most = std::max(most, std::abs(int(own[i]) - int(copied[i])));
        EXPECT_LE(most, scale < 1.0f ? 1 : 0) << "scale " << scale;
        // The glow beside the square: a finished picture, not the drawn one.
        EXPECT_GT(brightness(own, 130, 90), brightness(own, 40, 90) + 10) << "scale " << scale;
    }
}

} // namespace

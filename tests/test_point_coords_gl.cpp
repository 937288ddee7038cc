// The measurement of the driver's point-sprite coordinates (pointCoordOffset) in a real GL window
// made as the demo makes its own (multisampled): the offset each Mesa driver is known to have,
// and the viewport left as it was. Run under llvmpipe and, as a second test, softpipe.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "fx/shader_constants.h"
#include "platform/x_errors.h"

using namespace irr;

namespace {

TEST(PointCoordOffset, IsTheDriversAndLeavesTheViewport)
{
    installXErrorHandler();
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(64, 64);
    params.AntiAlias = 16; // as the demo asks: what the driver has
    params.LoggingLevel = ELL_NONE;
    IrrlichtDevice* device = createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    video::IVideoDriver* driver = device->getVideoDriver();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    SCOPED_TRACE(renderer);

    driver->beginScene(true, true, video::SColor(0xFF336699));
    const core::recti viewport(8, 4, 40, 36);
    driver->setViewPort(viewport);
    const core::vector2df offset = pointCoordOffset(driver);
    EXPECT_EQ(driver->getViewPort(), viewport);
    driver->endScene();

    // llvmpipe puts gl_PointCoord half a pixel on along both axes when it draws into a
    // multisampled frame; softpipe is within an eighth of a pixel of the rule.
    const struct {
        const char* driver;
        core::vector2df offset;
    } known[] = {{"llvmpipe", {0.5f, 0.5f}}, {"softpipe", {0.0f, 0.0f}}};
    bool isKnown = false;
    for (const auto& k : known) {
        if (!std::strstr(renderer, k.driver))
            continue;
        isKnown = true;
        EXPECT_EQ(offset.X, k.offset.X);
        EXPECT_EQ(offset.Y, k.offset.Y);
    }
    EXPECT_TRUE(isKnown) << "offset (" << offset.X << ", " << offset.Y << ")";
    device->drop();
}

} // namespace

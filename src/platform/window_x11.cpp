// The X11 side of platform/window.h: the engine makes its own window; full screen is that
// window at the screen's size asked into the EWMH full-screen state (x_window.h), and a
// second display connection watches for it being destroyed (window_watch.h).
#include "platform/window.h"

#include <X11/Xlib.h>

#include "platform/window_watch.h"
#include "platform/x_errors.h"
#include "platform/x_window.h"

void prepareWindow(irr::SIrrlichtCreationParameters& params, bool fullScreen)
{
    // Vsync makes some X servers answer with an asynchronous error; it must not be fatal.
    installXErrorHandler();
    if (fullScreen)
        screenSize(params.WindowSize.Width, params.WindowSize.Height);
}

void adoptWindow(irr::IrrlichtDevice* device, bool fullScreen)
{
    const irr::video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    nameWindow(x11.OpenGLLinux.X11Display, x11.OpenGLLinux.X11Window, "jubilee", "Jubilee");
    if (fullScreen)
        requestFullScreen(x11.OpenGLLinux.X11Display, x11.OpenGLLinux.X11Window);
    watchWindow(x11.OpenGLLinux.X11Window);
}

bool windowClosed()
{
    return watchedWindowGone();
}

irr::core::dimension2du windowPixelSize(irr::IrrlichtDevice* device)
{
    const irr::video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    XWindowAttributes window{};
    if (!x11.OpenGLLinux.X11Display
        || !XGetWindowAttributes(static_cast<Display*>(x11.OpenGLLinux.X11Display), x11.OpenGLLinux.X11Window, &window))
        return {};
    return irr::core::dimension2du(static_cast<irr::u32>(window.width), static_cast<irr::u32>(window.height));
}

void releaseWindow()
{
    watchWindow(0);
}

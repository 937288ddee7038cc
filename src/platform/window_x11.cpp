// The X11 side of platform/window.h: the engine makes its own window; full screen is that
// window at the screen's size asked into the EWMH full-screen state (x_window.h), and a
// second display connection watches for it being destroyed (window_watch.h).
#include "platform/window.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "platform/program_icon.h"
#include "platform/window_watch.h"
#include "platform/x_errors.h"
#include "platform/x_window.h"

namespace {
bool fullScreenNow = false;
// Where the window goes back to when it leaves full screen; a started full screen goes back to
// a 1280x720 window in the middle of the screen.
struct Place {
    int x = -1, y = -1;
    unsigned width = 1280, height = 720;
} windowed;

// The program's icons, decoded, as _NET_WM_ICON wants them.
std::vector<unsigned long> iconCardinals(irr::IrrlichtDevice* device)
{
    std::vector<unsigned long> cardinals;
    for (int i = 0; i < PROGRAM_ICONS_COUNT; ++i) {
        irr::io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
            const_cast<unsigned char*>(PROGRAM_ICONS[i].data), static_cast<irr::s32>(PROGRAM_ICONS[i].size),
            "jubilee-icon.png", false);
        irr::video::IImage* image = file ? device->getVideoDriver()->createImageFromFile(file) : nullptr;
        if (file)
            file->drop();
        if (!image)
            continue;
        const irr::core::dimension2du size = image->getDimension();
        cardinals.push_back(size.Width);
        cardinals.push_back(size.Height);
        for (irr::u32 y = 0; y < size.Height; ++y) {
            for (irr::u32 x = 0; x < size.Width; ++x)
                cardinals.push_back(image->getPixel(x, y).color);
        }
        image->drop();
    }
    return cardinals;
}

void placeWindow(Display* display, Window window, const Place& place)
{
    XMoveResizeWindow(display, window, place.x, place.y, place.width, place.height);
}
} // namespace

void prepareWindow(irr::SIrrlichtCreationParameters& params, bool fullScreen)
{
    // Vsync makes some X servers answer with an asynchronous error; it must not be fatal.
    installXErrorHandler();
    fullScreenNow = fullScreen;
    windowed = Place();
    if (fullScreen)
        screenSize(params.WindowSize.Width, params.WindowSize.Height);
}

void adoptWindow(irr::IrrlichtDevice* device, bool fullScreen)
{
    const irr::video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    void* display = x11.OpenGLLinux.X11Display;
    const unsigned long window = x11.OpenGLLinux.X11Window;
    // The engine maps its window as it makes it. A window manager reads a window's class, icon
    // and state when the window is mapped, so it is mapped again once they are set.
    withdrawWindow(display, window);
    nameWindow(display, window, "jubilee", "Jubilee");
    setWindowIcon(display, window, iconCardinals(device));
    if (fullScreen)
        requestFullScreen(display, window);
    if (display && window) {
        XMapRaised(static_cast<Display*>(display), window);
        XFlush(static_cast<Display*>(display));
    }
    watchWindow(window);
}

void setFullScreen(irr::IrrlichtDevice* device, bool fullScreen)
{
    const irr::video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    Display* display = static_cast<Display*>(x11.OpenGLLinux.X11Display);
    const Window window = x11.OpenGLLinux.X11Window;
    if (!display || !window || fullScreen == fullScreenNow)
        return;
    fullScreenNow = fullScreen;
    unsigned screenWidth = 0, screenHeight = 0;
    if (!screenSize(screenWidth, screenHeight))
        return;
    // Both a request to the window manager and the window's own size and place: without a
    // manager only the second does anything, and with one the state wins.
    if (fullScreen) {
        Place now;
        if (windowPlace(display, window, now.x, now.y, now.width, now.height))
            windowed = now;
        placeWindow(display, window, Place{0, 0, screenWidth, screenHeight});
        requestFullScreen(display, window, true);
    } else {
        requestFullScreen(display, window, false);
        Place back = windowed;
        if (back.x < 0) {
            back.x = (static_cast<int>(screenWidth) - static_cast<int>(back.width)) / 2;
            back.y = (static_cast<int>(screenHeight) - static_cast<int>(back.height)) / 2;
        }
        placeWindow(display, window, back);
    }
    XFlush(display);
}

bool isFullScreen()
{
    return fullScreenNow;
}

double displayRefreshHz(irr::IrrlichtDevice* device)
{
    const irr::video::SExposedVideoData& x11 = device->getVideoDriver()->getExposedVideoData();
    Display* display = static_cast<Display*>(x11.OpenGLLinux.X11Display);
    int event = 0, error = 0;
    if (!display || !XRRQueryExtension(display, &event, &error))
        return 0;
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, DefaultRootWindow(display));
    if (!config)
        return 0;
    const short rate = XRRConfigCurrentRate(config);
    XRRFreeScreenConfigInfo(config);
    return rate;
}

bool windowClosed()
{
    return watchedWindowGone();
}

void releaseWindow()
{
    watchWindow(0);
}

// The window watch: a second display connection that selects StructureNotify on the window
// (any number of clients may) and looks for its DestroyNotify.
#include "platform/window_watch.h"

#include <X11/Xlib.h>

namespace {
Display* display = nullptr;
Window watched = 0;
bool gone = false;
}

void watchWindow(unsigned long xWindow)
{
    if (display) {
        XCloseDisplay(display);
        display = nullptr;
    }
    watched = xWindow;
    gone = false;
    if (!xWindow)
        return;
    display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XSelectInput(display, watched, StructureNotifyMask);
    XSync(display, False);
}

bool watchedWindowGone()
{
    if (!display || gone)
        return gone;
    // Moves and resizes come too: they are the engine's business, and are dropped here.
    XEvent event;
    while (XCheckWindowEvent(display, watched, StructureNotifyMask, &event))
        gone = gone || event.type == DestroyNotify;
    return gone;
}

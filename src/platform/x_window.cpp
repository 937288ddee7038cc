// The X11 side of full screen, used by initDevice: the screen's size before the window exists,
// and the EWMH state request once the engine has made and mapped it.
#include "platform/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool screenSize(unsigned& width, unsigned& height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    width = static_cast<unsigned>(DisplayWidth(display, screen));
    height = static_cast<unsigned>(DisplayHeight(display, screen));
    XCloseDisplay(display);
    return width > 0 && height > 0;
}

void nameWindow(void* display, unsigned long window, const char* name, const char* className)
{
    if (!display || !window)
        return;
    XClassHint hint;
    hint.res_name = const_cast<char*>(name);
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(static_cast<Display*>(display), window, &hint);
}

void requestFullScreen(void* display, unsigned long window, bool on)
{
    Display* x = static_cast<Display*>(display);
    if (!x || !window)
        return;
    const Atom state = XInternAtom(x, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False);
    // A manager that has not taken the window in yet reads the property when it does; one that
    // has only listens to the message. Either way one of the two reaches it.
    XChangeProperty(x, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullScreen), on ? 1 : 0);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = state;
    message.xclient.format = 32;
    message.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    message.xclient.data.l[1] = static_cast<long>(fullScreen);
    message.xclient.data.l[2] = 0;
    message.xclient.data.l[3] = 1; // the request comes from an application
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
    XFlush(x);
}

bool windowPlace(void* display, unsigned long window, int& x, int& y, unsigned& width, unsigned& height)
{
    Display* d = static_cast<Display*>(display);
    XWindowAttributes attributes{};
    Window child = 0;
    if (!d || !window || !XGetWindowAttributes(d, window, &attributes)
        || !XTranslateCoordinates(d, window, attributes.root, 0, 0, &x, &y, &child))
        return false;
    width = static_cast<unsigned>(attributes.width);
    height = static_cast<unsigned>(attributes.height);
    return true;
}

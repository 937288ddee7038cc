// The X11 side of full screen, used by initDevice: the screen's size before the window exists,
// and the EWMH state request once the engine has made and mapped it.
#include "platform/x_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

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

void setWindowIcon(void* display, unsigned long window, const std::vector<unsigned long>& cardinals)
{
    Display* x = static_cast<Display*>(display);
    if (!x || !window || cardinals.empty())
        return;
    // Format 32 properties are passed as longs, whatever their size.
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()), static_cast<int>(cardinals.size()));
}

void withdrawWindow(void* display, unsigned long window)
{
    Display* x = static_cast<Display*>(display);
    if (!x || !window)
        return;
    XWithdrawWindow(x, window, DefaultScreen(x));
    XSync(x, False);
    // A manager marks the window withdrawn (or removes WM_STATE) once it has let it go; without
    // a manager there is no WM_STATE at all.
    const Atom wmState = XInternAtom(x, "WM_STATE", False);
    for (int tries = 0; tries < 200; ++tries) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, left = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(x, window, wmState, 0, 1, False, wmState, &type, &format, &items, &left,
                                             &data) == Success;
        const bool managed = read && items > 0 && data && *reinterpret_cast<long*>(data) != 0; // 0: WithdrawnState
        if (data)
            XFree(data);
        if (!managed)
            return;
        usleep(5000);
    }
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

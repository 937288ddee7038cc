// X11 side of software_renderer.h: Mesa's renderer query needs a display but no context or window.
#include "platform/software_renderer.h"

#include <X11/Xlib.h>
#include <GL/glx.h>
#include <GL/glxext.h>

#include <cstring>

// Asks over a short-lived X connection of its own, and answers true only when the query succeeds
// and reports no acceleration.
bool rendererDrawsInSoftware()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const int screen = DefaultScreen(display);
    const char* extensions = glXQueryExtensionsString(display, screen);
    const auto query = reinterpret_cast<PFNGLXQUERYRENDERERINTEGERMESAPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXQueryRendererIntegerMESA")));
    unsigned accelerated = 1;
    // glXGetProcAddressARB may return a pointer even for an unsupported function, so the extension
    // string is checked before the call.
    const bool asked = extensions && std::strstr(extensions, "GLX_MESA_query_renderer") && query
        && query(display, screen, 0, GLX_RENDERER_ACCELERATED_MESA, &accelerated);
    XCloseDisplay(display);
    return asked && accelerated == 0;
}

// Counts X errors instead of exiting on them. Safe to install more than once.
#include "platform/x_errors.h"

#include <X11/Xlib.h>

namespace {
int errorCount = 0;

int countError(Display*, XErrorEvent*)
{
    ++errorCount;
    return 0;
}
}

void installXErrorHandler()
{
    XSetErrorHandler(countError);
}

int xErrorCount()
{
    return errorCount;
}

// Win32 side of software_renderer.h: without a context there is no asking the driver, and a
// Windows machine without a GPU driver gets Microsoft's GDI renderer, which has no
// multisampling anyway.
#include "platform/software_renderer.h"

bool rendererDrawsInSoftware()
{
    return false;
}

// A non-fatal X error handler. Under some X servers (Xvfb) vsync draws an asynchronous X error;
// the default handler would end the process. Install before the device is created.
#pragma once

void installXErrorHandler();
// Errors seen since the handler was installed (for tests and diagnostics).
int xErrorCount();

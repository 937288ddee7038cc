// The Win32 side of quit_signals.h: Ctrl+C, Ctrl+Break and the console's close, where the
// program has a console, set the flag the frame loop reads. The handler runs on a thread of
// its own, so the flag is atomic.
#include "platform/quit_signals.h"

#include <windows.h>

#include <atomic>

namespace {
std::atomic<bool> signalled{false};

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        signalled = true;
        return TRUE;
    }
    return FALSE;
}
}

void installQuitSignals()
{
    signalled = false;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool quitSignalled()
{
    return signalled;
}

// The quit-signal flag and its handler.
#include "platform/quit_signals.h"

#include <signal.h>

namespace {
// A handler may interrupt any instruction, and this type is one it can write whole.
volatile sig_atomic_t signalled = 0;

void onQuitSignal(int)
{
    signalled = 1;
}
}

void installQuitSignals()
{
    // Cleared before the handlers go in, so a signal arriving during installation is kept.
    signalled = 0;
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool quitSignalled()
{
    return signalled != 0;
}

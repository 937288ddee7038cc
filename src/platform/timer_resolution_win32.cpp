// A 1 ms system timer for the run of the demo (see timer_resolution.h).
#include "platform/timer_resolution.h"

#include <windows.h>
#include <timeapi.h>

void beginTimerResolution()
{
    timeBeginPeriod(1);
}

void endTimerResolution()
{
    timeEndPeriod(1);
}

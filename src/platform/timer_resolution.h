// The system timer resolution for the run: Windows' default scheduler tick (15.6 ms) would make
// the frame loop's short sleeps far too long. Linux timers and sleeps are already fine-grained,
// so there these are no-ops.
#pragma once

#ifdef _WIN32
void beginTimerResolution(); // 1 ms until endTimerResolution (timer_resolution_win32.cpp)
void endTimerResolution();
#else
inline void beginTimerResolution() {}
inline void endTimerResolution() {}
#endif

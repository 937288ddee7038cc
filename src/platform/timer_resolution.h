// The system timer resolution for the run. Linux timers and sleeps are already fine-grained,
// so these are no-ops here; they mark where another platform would raise the resolution.
#pragma once

inline void beginTimerResolution() {}
inline void endTimerResolution() {}

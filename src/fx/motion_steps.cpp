// The step grid of motion_steps.h: whole-ms times of 60 steps a second, with floored division
// so that times before the show (the prewarm's -1) fall on the grid too.
#include "fx/motion_steps.h"

namespace {
// a / b rounded towards minus infinity, for b > 0.
long long floorDiv(long long a, long long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

int stepTimeMs(int k)
{
    return static_cast<int>(floorDiv(k * 1000LL, STEPS_PER_SECOND));
}

int lastStepAt(int timeMs)
{
    // The largest k with k * 1000 / 60 < timeMs + 1.
    return static_cast<int>(floorDiv((timeMs + 1LL) * STEPS_PER_SECOND - 1, 1000));
}

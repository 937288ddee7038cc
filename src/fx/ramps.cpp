// linearStep and smoothStep.
#include "fx/ramps.h"

float linearStep(float x, float edge0, float edge1)
{
    const float d = edge1 - edge0;
    if (d == 0.0f)
        return x >= edge0 ? 1.0f : 0.0f;
    // A negative d makes the ramp fall: from edge0 = 4 to edge1 = 0, x = 1 gives 0.75.
    const float t = (x - edge0) / d;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float smoothStep(float x, float edge0, float edge1)
{
    if (x < edge0)
        return 0.0f;
    // With equal edges every number x has returned by here, before the division.
    if (x >= edge1)
        return 1.0f;
    const float s = (x - edge0) / (edge1 - edge0);
    return s * s * (3.0f - 2.0f * s);
}

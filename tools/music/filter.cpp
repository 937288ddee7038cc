// State-variable filter in the trapezoidal ("zero-delay feedback") form.
#include "filter.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace music {

void StateVariableFilter::set(float cutoffHz, float resonance)
{
    // The tangent below grows without bound towards half the sample rate; the clamp stops at 19845
    // Hz.
    const float hz = std::clamp(cutoffHz, 20.0f, 0.45f * SAMPLE_RATE);
    g = std::tan(static_cast<float>(PI) * hz / SAMPLE_RATE);
    // Damping runs from 2 down to 0.04, never reaching zero.
    k = 2.0f - 1.96f * std::clamp(resonance, 0.0f, 1.0f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

void StateVariableFilter::process(float in)
{
    const float v3 = in - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both states update only after v1 and v2 have used the old values.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    lowOut = v2;
    bandOut = v1;
    highOut = in - k * v1 - v2;
}

} // namespace music

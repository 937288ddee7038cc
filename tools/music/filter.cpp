// State-variable filter in the trapezoidal ("zero-delay feedback") form; the biquad designs.
#include "filter.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace music {

// Turns cutoff, resonance and gain settings into coefficients, and runs the state-variable filter
// one sample at a time. set() has to come before process(), because a1, a2 and a3 start at zero
// and would leave low and band silent. It does not touch ic1 and ic2, so the cutoff can move
// mid-signal without a restart. makeBiquad() only designs a filter, which then runs through
// Biquad::process.
void StateVariableFilter::set(float cutoffHz, float resonance)
{
    const float hz = std::clamp(cutoffHz, 20.0f, 0.45f * SAMPLE_RATE);
    g = std::tan(static_cast<float>(PI) * hz / SAMPLE_RATE);
    // Damping goes from 2.0 at resonance 0 to 0.04 at 1, never zero, so ringing still dies away.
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
    // The states advance only after v1 and v2 are solved from their old values.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    lowOut = v2;
    bandOut = v1;
    highOut = in - k * v1 - v2;
}

Biquad makeBiquad(BiquadShape shape, double hz, double q, double gainDb)
{
    const double w = 2.0 * PI * std::clamp(hz, 10.0, 0.45 * SAMPLE_RATE) / SAMPLE_RATE;
    const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    // Shelves and peak reach a * a, hence 40 rather than 20: 6 dB gives a = 1.41, a gain of 2.0.
    const double a = std::pow(10.0, gainDb / 40.0), root = 2.0 * std::sqrt(a) * alpha;
    double b0, b1, b2, a0, a1, a2;
    switch (shape) {
    case BiquadShape::HighPass:
        b0 = (1.0 + cw) / 2.0, b1 = -(1.0 + cw), b2 = b0, a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
        break;
    case BiquadShape::LowPass:
        b0 = (1.0 - cw) / 2.0, b1 = 1.0 - cw, b2 = b0, a0 = 1.0 + alpha, a1 = -2.0 * cw, a2 = 1.0 - alpha;
        break;
    case BiquadShape::LowShelf:
        b0 = a * ((a + 1.0) - (a - 1.0) * cw + root), b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * cw);
        b2 = a * ((a + 1.0) - (a - 1.0) * cw - root), a0 = (a + 1.0) + (a - 1.0) * cw + root;
        a1 = -2.0 * ((a - 1.0) + (a + 1.0) * cw), a2 = (a + 1.0) + (a - 1.0) * cw - root;
        break;
    case BiquadShape::HighShelf:
        b0 = a * ((a + 1.0) + (a - 1.0) * cw + root), b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * cw);
        b2 = a * ((a + 1.0) + (a - 1.0) * cw - root), a0 = (a + 1.0) - (a - 1.0) * cw + root;
        a1 = 2.0 * ((a - 1.0) - (a + 1.0) * cw), a2 = (a + 1.0) - (a - 1.0) * cw - root;
        break;
    case BiquadShape::Peak:
    default:
        b0 = 1.0 + alpha * a, b1 = -2.0 * cw, b2 = 1.0 - alpha * a;
        a0 = 1.0 + alpha / a, a1 = -2.0 * cw, a2 = 1.0 - alpha / a;
        break;
    }
    Biquad f;
    // Biquad::process has no a0 term, so it is divided out here.
    f.b0 = b0 / a0, f.b1 = b1 / a0, f.b2 = b2 / a0, f.a1 = a1 / a0, f.a2 = a2 / a0;
    return f;
}

} // namespace music

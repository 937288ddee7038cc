// Oscillators: the polyBLEP residual smooths each jump of the naive saw and square over
// one sample either side, which removes the audible aliasing of low notes.
#include "oscillator.h"

namespace music {
namespace {

// Correction for a unit step at phase 0, spread over one phase increment `dt` either side.
float polyBlep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

float Oscillator::next(float hz)
{
    const float dt = hz / SAMPLE_RATE;
    float out = 0.0f;
    switch (wave) {
    case Wave::Saw:
        out = 2.0f * phase - 1.0f - polyBlep(phase, dt);
        break;
    case Wave::Square: {
        out = phase < 0.5f ? 1.0f : -1.0f;
        out += polyBlep(phase, dt);
        float half = phase + 0.5f;
        if (half >= 1.0f)
            half -= 1.0f;
        out -= polyBlep(half, dt);
        break;
    }
    case Wave::Sine:
        out = std::sin(2.0f * static_cast<float>(PI) * phase);
        break;
    case Wave::Noise:
        out = noise.next();
        break;
    }
    phase += dt;
    if (phase >= 1.0f)
        phase -= 1.0f;
    return out;
}

} // namespace music

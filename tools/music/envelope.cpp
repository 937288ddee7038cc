// ADSR envelope: one multiply-add per sample.
#include "envelope.h"

#include <algorithm>
#include <cmath>

#include "dsp.h"

namespace music {
namespace {

// Per-sample coefficient that brings a one-pole to within 1% of its target in `seconds`.
float approachCoef(float seconds)
{
    const float samples = std::max(seconds * SAMPLE_RATE, 1.0f);
    return 1.0f - std::exp(std::log(0.01f) / samples);
}

} // namespace

Envelope::Envelope(const EnvelopeShape& s)
    : shape(s), attackStep(1.0f / std::max(s.attack * SAMPLE_RATE, 1.0f)),
      decayCoef(approachCoef(s.decay)), releaseCoef(approachCoef(s.release))
{
}

float Envelope::next(bool held)
{
    if (!held) {
        level -= level * releaseCoef;
        return level;
    }
    if (attacking) {
        level += attackStep;
        if (level >= 1.0f) {
            level = 1.0f;
            attacking = false;
        }
        return level;
    }
    level += (shape.sustain - level) * decayCoef;
    return level;
}

} // namespace music

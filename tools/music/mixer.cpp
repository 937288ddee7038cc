// Mixer: placing voices on the buses and the kick side-chain.
#include "mixer.h"

#include <algorithm>

namespace music {

void Mixer::markKick(size_t start, float strength)
{
    // By 0.4 s the dip has decayed to about 0.7%, so cutting it off there leaves no audible step.
    const size_t length = static_cast<size_t>(0.4 * SAMPLE_RATE);
    for (size_t i = 0; i < length && start + i < ducking.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // A 4 ms slide into the dip keeps the ducked sounds free of clicks.
        const float dip = t < 0.004f ? t / 0.004f : std::exp(-(t - 0.004f) / 0.08f);
        // Taking the maximum keeps overlapping kicks from adding up to a deeper dip than the
        // strongest one.
        ducking[start + i] = std::max(ducking[start + i], dip * strength);
    }
}

void Mixer::add(const std::vector<float>& mono, size_t start, const Placement& place)
{
    // Pan -1..1 becomes an angle of 0..90 degrees. The factor 1.414 gives the centre a gain of 1
    // per side, and a hard pan 1.414 on one side.
    const float angle = (std::clamp(place.pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(PI) / 4.0f;
    const float left = place.gain * std::cos(angle) * 1.41421356f;
    const float right = place.gain * std::sin(angle) * 1.41421356f;
    const size_t end = std::min(dry.frames(), start + mono.size());
    for (size_t f = start; f < end; ++f) {
        // Reads the dips recorded so far, so kicks must be marked before voices are added.
        const float s = mono[f - start] * (1.0f - place.duck * ducking[f]);
        dry.left[f] += s * left;
        dry.right[f] += s * right;
        delaySend.left[f] += s * left * place.delay;
        delaySend.right[f] += s * right * place.delay;
        reverbSend.left[f] += s * left * place.reverb;
        reverbSend.right[f] += s * right * place.reverb;
    }
}

} // namespace music

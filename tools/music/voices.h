// The voices: each renders one note or one drum hit, mono, from its first sample until its
// sound has died away (below -80 dB), so the mixer can add it anywhere without a click.
// Deterministic: `seed` chooses start phases and noise, nothing else does.
#pragma once

#include <cstdint>
#include <vector>

#include "instrument.h"

namespace music {

// A pitched note of `seconds` held length, MIDI pitch, velocity 0..1, into `out` (resized;
// reusing one vector spares the allocations).
void renderSynthNote(const Instrument& in, float pitch, float velocity, double seconds, uint32_t seed,
                     std::vector<float>& out);

// One drum hit into `out`; toms play `pitch`, the others ignore it.
void renderDrumHit(const Instrument& in, float pitch, float velocity, uint32_t seed, std::vector<float>& out);

} // namespace music

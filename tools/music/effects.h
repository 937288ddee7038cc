// The two send effects of the mix, each run once over a whole bus and added to the dry bus:
// a ping-pong stereo delay (echoes alternate sides, darker each time round) and a reverb
// (parallel damped combs into series all-passes per side, tuned apart for width).
#pragma once

#include "dsp.h"

namespace music {

// Adds the delayed echoes of `send` to `out`.
void applyDelay(const StereoBuffer& send, float seconds, float feedback, StereoBuffer& out);
// Adds the reverberation of `send` to `out`. size 0..1 (decay), damp 0..1 (darkness).
void applyReverb(const StereoBuffer& send, float size, float damp, StereoBuffer& out);

} // namespace music

// The mixer: three stereo buses the length of the track (dry, delay send, reverb send).
// Each voice's mono output is added at its start sample with the instrument's gain and
// constant-power pan, pushed down by the kick's side-chain envelope where it asks for it.
#pragma once

#include <vector>

#include "dsp.h"

namespace music {

struct Placement {
    float gain = 1.0f;    // linear
    float pan = 0.0f;     // -1 .. 1
    float delay = 0.0f;   // send levels
    float reverb = 0.0f;
    float duck = 0.0f;    // 0..1
};

class Mixer {
public:
    explicit Mixer(size_t frames) : dry(frames), delaySend(frames), reverbSend(frames), ducking(frames, 0.0f) {}
    // Records a kick at `start` for the side-chain: a dip that recovers over ~0.3 s.
    void markKick(size_t start, float strength);
    // Adds `mono` from frame `start` on; what runs past the end is dropped.
    void add(const std::vector<float>& mono, size_t start, const Placement& place);

    StereoBuffer dry, delaySend, reverbSend;

private:
    std::vector<float> ducking;  // 0 = no dip, 1 = full dip
};

} // namespace music

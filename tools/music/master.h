// The master stage: measures integrated loudness (ITU-R BS.1770: K-weighting, 400 ms
// blocks, absolute and relative gates) and holds the peaks under a ceiling with a look-ahead
// limiter whose gain moves smoothly (no distortion, no clicks). Called by musicgen.
#pragma once

#include <vector>

#include "dsp.h"

namespace music {

// Integrated loudness in LUFS; -70 or lower for silence.
double integratedLoudness(const StereoBuffer& audio);
// The loudness of each `windowSeconds` window, one starting every 100 ms, in LUFS
// (3 s windows: the short-term loudness).
std::vector<double> loudnessSeries(const StereoBuffer& audio, double windowSeconds);
// Loudness range in LU: the spread of the gated 3 s loudness from its 10th to 95th percentile.
double loudnessRange(const StereoBuffer& audio);
// The largest absolute sample of either channel.
float peakLevel(const StereoBuffer& audio);
// Brings every sample to at most `ceiling` (linear) in magnitude.
void limit(StereoBuffer& audio, float ceiling);

} // namespace music

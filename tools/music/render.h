// Renders a parsed score to the finished stereo master: every note through its voice into
// the mixer, the delay and reverb sends, then the master stage (DC removal, fade, loudness,
// limiter). Called by musicgen; the result is the same for the same score, bit for bit.
#pragma once

#include "dsp.h"
#include "score.h"

namespace music {

struct MasterReport {
    double loudness = 0.0;  // LUFS after the limiter
    float peak = 0.0f;      // linear
};

StereoBuffer renderScore(const Score& score);
MasterReport finishMaster(const Score& score, StereoBuffer& audio);

} // namespace music

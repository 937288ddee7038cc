// Renders a parsed score to the finished stereo master: every note through its voice into
// the mixer, the delay and reverb sends, then the master stage (DC removal, mono bass, EQ,
// the drop before each mark, fade, loudness, limiter). Called by musicgen; the result is the same for the same score, bit for bit.
#pragma once

#include "dsp.h"
#include "score.h"

namespace music {

StereoBuffer renderScore(const Score& score);
// The master's fixed stages: DC removal, mono bass, the EQ (low cut, low shelf, mid and presence bells,
// air shelf, top low-pass), the drop before each mark and the fade-out.
void prepareMaster(const Score& score, StereoBuffer& audio);
// Brings the track to the score's loudness with its peaks under `ceilingDb` (dBFS);
// returns the loudness reached, in LUFS.
double levelAndLimit(const Score& score, StereoBuffer& audio, float ceilingDb);

} // namespace music

// musicgen's report on the track it wrote, measured on the decoded file: loudness, range and
// true peak, the band shares, tilt and stereo field of the spectrum, each section's
// short-term loudness and onset density, and how close each pinned beat's onset falls.
#pragma once

#include <string>

#include "dsp.h"
#include "score.h"

namespace music {

// Several lines of text, each ending in a newline.
std::string trackReport(const Score& score, const StereoBuffer& decoded, double truePeakDb);

} // namespace music

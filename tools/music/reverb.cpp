// Reverb: eight damped feedback combs in parallel, then four all-passes in series, for each
// side; the right side's delays are a little longer, which decorrelates the two.
#include <array>
#include <vector>

#include "effects.h"

namespace music {
namespace {

// Adds a decaying wash of the send signal to the output, one side at a time with no crossfeed.
// Input is delayed by PREDELAY, scaled and fed to the combs side by side, and their sum then
// passes through the all-passes in turn. The lengths are in samples, and the delay lines live for
// one reverbSide call.
constexpr std::array<int, 8> COMBS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALLPASSES = {556, 441, 341, 225};
constexpr int STEREO_OFFSET = 23;
constexpr int PREDELAY = SAMPLE_RATE / 50;  // 20 ms: the dry attack stays clear

struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float store = 0.0f;
    float process(float in, float feedback, float damp)
    {
        const float out = line[pos];
        // A low-pass inside the loop: higher damp dulls the repeats sooner. It passes a steady
        // level unchanged, so the loop gain at the lowest frequencies is just `feedback`.
        store = out * (1.0f - damp) + store * damp;
        line[pos] = in + store * feedback;
        pos = pos + 1 == line.size() ? 0 : pos + 1;
        return out;
    }
};

struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
    float process(float in)
    {
        const float delayed = line[pos];
        line[pos] = in + delayed * 0.5f;
        pos = pos + 1 == line.size() ? 0 : pos + 1;
        return delayed - in;
    }
};

void reverbSide(const std::vector<float>& in, int offset, float size, float damp, std::vector<float>& out)
{
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    for (int c : COMBS)
        combs.push_back({std::vector<float>(c + offset, 0.0f)});
    for (int a : ALLPASSES)
        passes.push_back({std::vector<float>(a + offset, 0.0f)});
    // A size of 0.85 gives 0.938; the result has to stay below 1, or the combs would grow instead
    // of dying away.
    const float feedback = 0.7f + 0.28f * size;
    for (size_t f = 0; f < in.size(); ++f) {
        const float x = f >= PREDELAY ? in[f - PREDELAY] * 0.05f : 0.0f;
        float s = 0.0f;
        for (Comb& comb : combs)
            s += comb.process(x, feedback, damp);
        for (AllPass& pass : passes)
            s = pass.process(s);
        out[f] += s;
    }
}

} // namespace

void applyReverb(const StereoBuffer& send, float size, float damp, StereoBuffer& out)
{
    reverbSide(send.left, 0, size, damp, out.left);
    reverbSide(send.right, STEREO_OFFSET, size, damp, out.right);
}

} // namespace music

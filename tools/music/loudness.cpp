// Integrated loudness: K-weighting (a high shelf for the head, a high-pass for the ear's
// low end) with coefficients computed for 44.1 kHz, mean square per 400 ms block every
// 100 ms, blocks under -70 LUFS dropped, then blocks 10 LU under their mean dropped; the same
// weighting over 3 s windows gives the short-term series and the loudness range.
#include <algorithm>
#include <cmath>
#include <vector>

#include "filter.h"
#include "master.h"

namespace music {
namespace {

Biquad headShelf()
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(PI * f0 / SAMPLE_RATE);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = (vh + vb * k / q + k * k) / a0, f.b1 = 2.0 * (k * k - vh) / a0, f.b2 = (vh - vb * k / q + k * k) / a0;
    f.a1 = 2.0 * (k * k - 1.0) / a0, f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

Biquad lowCut()
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(PI * f0 / SAMPLE_RATE);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b0 = 1.0, f.b1 = -2.0, f.b2 = 1.0, f.a1 = 2.0 * (k * k - 1.0) / a0, f.a2 = (1.0 - k / q + k * k) / a0;
    return f;
}

// K-weighted power of both channels summed over each 100 ms of the track (the hop of every
// block measure, so blocks are sums of hops and no per-sample array is kept).
constexpr size_t HOP = SAMPLE_RATE / 10;

std::vector<double> weightedHops(const StereoBuffer& audio)
{
    std::vector<double> hops(audio.frames() / HOP, 0.0);
    Biquad shelfL = headShelf(), shelfR = headShelf(), cutL = lowCut(), cutR = lowCut();
    for (size_t f = 0; f < hops.size() * HOP; ++f) {
        const double l = cutL.process(shelfL.process(audio.left[f]));
        const double r = cutR.process(shelfR.process(audio.right[f]));
        hops[f / HOP] += l * l + r * r;
    }
    return hops;
}

double toLufs(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); }

// Mean K-weighted power of each block of `hopsPerBlock` hops, one block starting every hop.
std::vector<double> blockPowers(const std::vector<double>& hops, size_t hopsPerBlock)
{
    std::vector<double> blocks;
    for (size_t start = 0; start + hopsPerBlock <= hops.size(); ++start) {
        double sum = 0.0;
        for (size_t i = start; i < start + hopsPerBlock; ++i)
            sum += hops[i];
        blocks.push_back(sum / static_cast<double>(hopsPerBlock * HOP));
    }
    return blocks;
}

} // namespace

double integratedLoudness(const StereoBuffer& audio)
{
    std::vector<double> blocks;
    for (double b : blockPowers(weightedHops(audio), 4))
        if (toLufs(b) > -70.0)
            blocks.push_back(b);
    double mean = 0.0;
    for (double b : blocks)
        mean += b;
    if (blocks.empty())
        return -70.0;
    const double relativeGate = toLufs(mean / blocks.size()) - 10.0;
    double gated = 0.0;
    size_t count = 0;
    for (double b : blocks)
        if (toLufs(b) > relativeGate) {
            gated += b;
            ++count;
        }
    return toLufs(gated / count);
}

std::vector<double> loudnessSeries(const StereoBuffer& audio, double windowSeconds)
{
    std::vector<double> series;
    const size_t window = static_cast<size_t>(std::lround(windowSeconds * 10.0));
    for (double b : blockPowers(weightedHops(audio), std::max<size_t>(window, 1)))
        series.push_back(toLufs(b));
    return series;
}

double loudnessRange(const StereoBuffer& audio)
{
    std::vector<double> blocks;
    for (double b : blockPowers(weightedHops(audio), 30))
        if (toLufs(b) > -70.0)
            blocks.push_back(b);
    if (blocks.empty())
        return 0.0;
    double mean = 0.0;
    for (double b : blocks)
        mean += b;
    const double gate = toLufs(mean / blocks.size()) - 20.0;
    std::vector<double> levels;
    for (double b : blocks)
        if (toLufs(b) > gate)
            levels.push_back(toLufs(b));
    std::sort(levels.begin(), levels.end());
    const auto at = [&](double q) { return levels[static_cast<size_t>(std::lround(q * (levels.size() - 1)))]; };
    return at(0.95) - at(0.10);
}

} // namespace music

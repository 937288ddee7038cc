// Look-ahead limiter. The needed gain per sample (ceiling / true peak, at most 1) is turned into a
// smooth gain curve in three passes: minimum over the next WINDOW samples, a slow release
// back up, then an average over the previous WINDOW samples. Every sample of that average
// window has seen the peak coming, so the curve never exceeds what a peak needs.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "master.h"
#include "true_peak.h"

namespace music {
namespace {

constexpr size_t WINDOW = SAMPLE_RATE * 3 / 1000;  // 3 ms
constexpr float RELEASE_SECONDS = 0.12f;

std::vector<float> neededGain(const StereoBuffer& audio, float ceiling)
{
    std::vector<float> gain(audio.frames());
    const TruePeak meter;
    for (size_t f = 0; f < gain.size(); ++f) {
        const float peak = std::max(meter.at(audio.left, f), meter.at(audio.right, f));
        gain[f] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    return gain;
}

// Minimum of gain[f .. f + WINDOW - 1], by a monotonic queue.
std::vector<float> forwardMinimum(const std::vector<float>& gain)
{
    std::vector<float> out(gain.size());
    std::deque<size_t> queue;
    for (size_t i = gain.size(); i-- > 0;) {
        while (!queue.empty() && gain[queue.back()] >= gain[i])
            queue.pop_back();
        queue.push_back(i);
        while (queue.front() >= i + WINDOW)
            queue.pop_front();
        out[i] = gain[queue.front()];
    }
    return out;
}

} // namespace

float peakLevel(const StereoBuffer& audio)
{
    float peak = 0.0f;
    for (size_t f = 0; f < audio.frames(); ++f)
        peak = std::max({peak, std::fabs(audio.left[f]), std::fabs(audio.right[f])});
    return peak;
}

void limit(StereoBuffer& audio, float ceiling)
{
    std::vector<float> gain = forwardMinimum(neededGain(audio, ceiling));
    const float release = 1.0f - std::exp(-1.0f / (RELEASE_SECONDS * SAMPLE_RATE));
    for (size_t f = 1; f < gain.size(); ++f)
        gain[f] = std::min(gain[f], gain[f - 1] + (1.0f - gain[f - 1]) * release);
    std::vector<float> history(WINDOW, 1.0f);
    double sum = static_cast<double>(WINDOW);
    for (size_t f = 0; f < gain.size(); ++f) {
        sum += gain[f] - history[f % WINDOW];
        history[f % WINDOW] = gain[f];
        const float g = std::min(static_cast<float>(sum / WINDOW), 1.0f);
        // The clamp only catches rounding in the running sum.
        audio.left[f] = std::clamp(audio.left[f] * g, -ceiling, ceiling);
        audio.right[f] = std::clamp(audio.right[f] * g, -ceiling, ceiling);
    }
}

} // namespace music

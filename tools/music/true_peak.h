// The true peak of a signal: its magnitude between samples as well as on them, found by 4x
// oversampling with a windowed-sinc interpolator (16 taps per phase). Used by the limiter,
// which must hold the peaks a player's reconstruction will make, and by the track report.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp.h"

namespace music {

class TruePeak {
public:
    TruePeak()
    {
        for (int p = 1; p < PHASES; ++p)
            for (int k = 0; k < 2 * HALF; ++k) {
                const double x = (k - HALF + 1) - static_cast<double>(p) / PHASES;
                const double window = 0.5 + 0.5 * std::cos(PI * x / HALF);
                taps[p][k] = static_cast<float>((std::fabs(x) < 1e-12 ? 1.0 : std::sin(PI * x) / (PI * x)) * window);
            }
    }
    // The largest magnitude at sample i and on the way to sample i + 1.
    float at(const std::vector<float>& x, size_t i) const
    {
        float peak = std::fabs(x[i]);
        if (i + 1 < HALF || i + HALF >= x.size())
            return peak;
        for (int p = 1; p < PHASES; ++p) {
            float sum = 0.0f;
            for (int k = 0; k < 2 * HALF; ++k)
                sum += taps[p][k] * x[i + k - HALF + 1];
            peak = std::max(peak, std::fabs(sum));
        }
        return peak;
    }

private:
    static constexpr int HALF = 8, PHASES = 4;
    float taps[PHASES][2 * HALF] = {};
};

} // namespace music

// Resonant state-variable filter (trapezoidal, stable under fast cutoff changes) giving
// low-, band- and high-pass at once, a one-pole DC blocker for the master, and a biquad with
// the usual equaliser shapes (shelves, peak, high- and low-pass) for the master's EQ.
// Cutoff is clamped below Nyquist; resonance 0 is gentle, 1 is near self-oscillation.
#pragma once

namespace music {

class StateVariableFilter {
public:
    void set(float cutoffHz, float resonance);
    // Filters one sample; afterwards low(), band() and high() hold the three outputs.
    void process(float in);
    float low() const { return lowOut; }
    float band() const { return bandOut; }
    float high() const { return highOut; }

private:
    float g = 0.1f, k = 1.4f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
    float lowOut = 0.0f, bandOut = 0.0f, highOut = 0.0f;
};

// Removes the DC part (a high-pass near 10 Hz).
class DcBlocker {
public:
    float process(float in)
    {
        const float out = in - lastIn + 0.9986f * lastOut;
        lastIn = in;
        lastOut = out;
        return out;
    }

private:
    float lastIn = 0.0f, lastOut = 0.0f;
};

// Direct form II transposed biquad, in double precision: the master's EQ runs over the
// whole track, where float state would drift audibly at 30 Hz.
struct Biquad {
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;
    double process(double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Second-order shapes after the Audio EQ Cookbook; `q` 0.707 is Butterworth, shelves take
// their slope from it the same way.
enum class BiquadShape { HighPass, LowPass, LowShelf, HighShelf, Peak };
Biquad makeBiquad(BiquadShape shape, double hz, double q, double gainDb = 0.0);

} // namespace music

// Resonant state-variable filter (trapezoidal, stable under fast cutoff changes) giving
// low-, band- and high-pass at once, and a one-pole DC blocker for the master.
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

} // namespace music

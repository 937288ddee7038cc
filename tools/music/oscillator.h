// Band-limited oscillators for the synth voices: saw and square with polyBLEP corrections
// (no aliasing steps at the wrap), sine, and noise. One oscillator per voice and per layer;
// the caller sets the frequency every sample, so vibrato and pitch sweeps are free.
#pragma once

#include "dsp.h"

namespace music {

enum class Wave { Saw, Square, Sine, Noise };

class Oscillator {
public:
    Oscillator(Wave wave, float phase, uint32_t seed) : wave(wave), phase(phase), noise(seed) {}
    // One sample at `hz`; output in [-1, 1].
    float next(float hz);

private:
    Wave wave;
    float phase;
    Noise noise;
};

} // namespace music

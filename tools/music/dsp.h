// Small shared definitions for the music generator's signal code: the sample rate, the
// stereo buffer every part writes into, and a deterministic noise source.
// Everything here is plain arithmetic, so the same score renders to the same samples.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace music {

constexpr int SAMPLE_RATE = 44100;
constexpr double PI = 3.14159265358979323846;

// Two channels of float samples, the same length.
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t frames() const { return left.size(); }
};

inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float midiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// xorshift32: white noise in [-1, 1) that is the same on every machine for a given seed.
class Noise {
public:
    explicit Noise(uint32_t seed = 0x9e3779b9u) : state(seed ? seed : 1u) {}
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    uint32_t state;
};

} // namespace music

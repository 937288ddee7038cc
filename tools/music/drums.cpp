// The drum voices: kick (swept sine with a click), snare (two tones and filtered noise),
// hats and crash (six detuned squares, the classic metallic cluster, plus noise, high-passed)
// and toms (swept sine at the note's pitch). `tune` moves every drum's pitch, for the metal
// ones their high-pass. The noise of snare and metal is low-passed near 10 kHz: their bite
// stays in the presence band and the top of the mix does not hiss. Called by the renderer
// once per hit.
#include <algorithm>
#include <array>
#include <cmath>

#include "filter.h"
#include "voices.h"

namespace music {
namespace {

// Samples until exp(-t / tau) falls below -80 dB.
size_t tailLength(float tau) { return static_cast<size_t>(9.3f * tau * SAMPLE_RATE) + 64; }

// Linear fade over the first millisecond, about 44 samples: a hit starts at exactly 0 and reaches
// full level without a step.
float attackRamp(float t) { return std::min(t / 0.001f, 1.0f); }

constexpr float NOISE_TOP_HZ = 11000.0f;  // low-pass of the noisy drums

void kick(const Instrument& in, uint32_t seed, std::vector<float>& out)
{
    // decay scales the time constant, and the buffer length follows from it: at decay 1 the kick
    // runs for about 2.6 s.
    const float tau = 0.28f * in.decay;
    out.assign(tailLength(tau), 0.0f);
    const float base = 47.0f * std::exp2(in.tune / 12.0f);
    Noise noise(seed);
    StateVariableFilter click;
    click.set(2500.0f, 0.2f);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // Phase is summed in cycles because the frequency changes with every sample; multiplying
        // the current frequency by t would bend the sweep. At tune 0 it falls from 4.2 * 47 = 197
        // Hz towards 47 Hz.
        phase += base * (1.0f + 3.2f * std::exp(-t / 0.028f)) / SAMPLE_RATE;
        const float body = std::sin(2.0f * static_cast<float>(PI) * phase) * std::exp(-t / tau);
        click.process(noise.next());
        const float tick = click.band() * std::exp(-t / 0.004f) * 0.6f;
        // Dividing by tanh(1.8) maps an input of 1 back to 1, while louder sums of body and tick
        // saturate just above it, near 1.06.
        out[i] = std::tanh(1.8f * (body + tick)) / std::tanh(1.8f) * attackRamp(t);
    }
}

void snare(const Instrument& in, uint32_t seed, std::vector<float>& out)
{
    const float tau = 0.12f * in.decay;
    out.assign(tailLength(tau), 0.0f);
    const float tone = 185.0f * std::exp2(in.tune / 12.0f);
    Noise noise(seed);
    StateVariableFilter color, top;
    color.set(3200.0f, 0.15f);
    top.set(NOISE_TOP_HZ, 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float w = 2.0f * static_cast<float>(PI) * t;
        const float body = (std::sin(w * tone) + 0.5f * std::sin(w * tone * 1.78f)) *
                           std::exp(-t / 0.05f);
        color.process(noise.next());
        top.process(color.band() + 0.6f * color.high());
        const float rattle = top.low() * std::exp(-t / tau);
        out[i] = (0.45f * body + 0.9f * rattle) * attackRamp(t);
    }
}

// Six square waves at inharmonic ratios, high-passed: the metal of hats and cymbals.
void metal(float tau, float highPass, float noiseMix, float attack, uint32_t seed, std::vector<float>& out)
{
    static const std::array<float, 6> RATIOS = {2.0f, 3.0f, 4.16f, 5.43f, 6.79f, 8.21f};
    out.assign(tailLength(tau), 0.0f);
    std::vector<Oscillator> squares;
    Noise phases(seed);
    for (size_t k = 0; k < RATIOS.size(); ++k)
        squares.emplace_back(Wave::Square, 0.5f + 0.5f * phases.next(), 0u);
    Noise noise(seed + 5u);
    StateVariableFilter hp1, hp2, top;
    hp1.set(highPass, 0.3f);
    hp2.set(highPass, 0.0f);
    top.set(std::max(NOISE_TOP_HZ, 1.5f * highPass), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        float s = noiseMix * noise.next();
        for (size_t k = 0; k < RATIOS.size(); ++k)
            s += 0.25f * squares[k].next(RATIOS[k] * 205.0f);
        hp1.process(s);
        hp2.process(hp1.high());
        top.process(hp2.high());
        out[i] = top.low() * std::exp(-t / tau) * std::min(t / attack, 1.0f);
    }
}

void tom(const Instrument& in, float pitch, uint32_t seed, std::vector<float>& out)
{
    const float tau = 0.22f * in.decay;
    out.assign(tailLength(tau), 0.0f);
    const float hz = midiToHz(pitch + in.tune);
    Noise noise(seed);
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // The sweep starts at 1.7 times the note's frequency and settles on it with a 35 ms time
        // constant.
        phase += hz * (1.0f + 0.7f * std::exp(-t / 0.035f)) / SAMPLE_RATE;
        const float body = std::sin(2.0f * static_cast<float>(PI) * phase) * std::exp(-t / tau);
        const float skin = noise.next() * std::exp(-t / 0.01f) * 0.2f;
        out[i] = (body + skin) * attackRamp(t);
    }
}

} // namespace

void renderDrumHit(const Instrument& in, float pitch, float velocity, uint32_t seed, std::vector<float>& out)
{
    // The caller reuses its buffers, so a voice that renders nothing here must not leave the
    // previous hit behind.
    out.clear();
    switch (in.voice) {
    case VoiceKind::Kick: kick(in, seed, out); break;
    case VoiceKind::Snare: snare(in, seed, out); break;
    case VoiceKind::Hat: metal(0.03f * in.decay, 7000.0f * std::exp2(in.tune / 12.0f), 0.8f, 0.0005f, seed, out); break;
    case VoiceKind::Crash: metal(0.9f * in.decay, 4200.0f * std::exp2(in.tune / 12.0f), 1.2f, 0.001f, seed, out); break;
    case VoiceKind::Tom: tom(in, pitch, seed, out); break;
    case VoiceKind::Synth: break;
    }
    // Velocity is applied after the voice, so it changes the level but not how hard the kick
    // saturates.
    for (float& s : out)
        s *= velocity;
}

} // namespace music

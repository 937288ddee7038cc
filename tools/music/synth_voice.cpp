// The synth voice: two detuned oscillators, a sub sine, noise or an FM bell, through the
// resonant low-pass with its own envelope (and an optional high-pass that keeps chords and
// leads out of the bass's range), shaped by the amplitude ADSR. Called by the
// renderer once per note; the note's release tail is part of what it returns.
#include <algorithm>
#include <cmath>

#include "filter.h"
#include "voices.h"

namespace music {
namespace {

constexpr int FILTER_UPDATE = 8;  // samples between cutoff updates

float filterEnvelope(const Instrument& in, float t)
{
    if (t < in.filterAttack)
        return t / in.filterAttack;
    return std::exp(-4.6f * (t - in.filterAttack) / std::max(in.filterDecay, 0.001f));
}

float vibratoCents(const Instrument& in, float t)
{
    const float fadeIn = std::clamp((t - 0.15f) / 0.35f, 0.0f, 1.0f);
    return in.vibrato * fadeIn * std::sin(2.0f * static_cast<float>(PI) * 5.5f * t);
}

} // namespace

void renderSynthNote(const Instrument& in, float pitch, float velocity, double seconds, uint32_t seed,
                     std::vector<float>& out)
{
    const size_t held = static_cast<size_t>(seconds * SAMPLE_RATE);
    const size_t total = held + static_cast<size_t>(2.0f * in.amp.release * SAMPLE_RATE) + 1;
    out.resize(total);  // every sample is written below
    Noise phases(seed * 2654435761u + 1u);
    Oscillator osc1(in.wave, 0.5f + 0.5f * phases.next(), seed + 11u);
    Oscillator osc2(in.wave, 0.5f + 0.5f * phases.next(), seed + 23u);
    Oscillator subOsc(Wave::Sine, 0.0f, 0u), noiseOsc(Wave::Noise, 0.0f, seed + 37u);
    Oscillator modulator(Wave::Sine, 0.0f, 0u);
    Envelope amp(in.amp);
    StateVariableFilter filter, lowCut;
    lowCut.set(std::max(in.highPass, 1.0f), 0.0f);
    const float baseHz = midiToHz(pitch);
    const float detuneRatio = std::pow(2.0f, in.detune / 1200.0f);
    const float envDepth = in.envMod * (0.4f + 0.6f * velocity);
    float fenv = 0.0f, hz = baseHz;
    for (size_t i = 0; i < total; ++i) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        // The envelopes and the vibrato move slowly: computed every few samples, not each one.
        if (i % FILTER_UPDATE == 0) {
            fenv = filterEnvelope(in, t);
            filter.set(in.cutoff * std::exp2(envDepth * fenv), in.resonance);
            if (in.vibrato > 0.0f)
                hz = baseHz * std::exp2(vibratoCents(in, t) / 1200.0f);
        }
        float s;
        if (in.fm > 0.0f) {
            const float mod = in.fm * fenv * modulator.next(hz * in.fmRatio);
            s = osc1.next(hz * (1.0f + mod * 0.25f));
        } else {
            s = osc1.next(hz);
        }
        if (in.osc2 > 0.0f)
            s += in.osc2 * osc2.next(hz * detuneRatio);
        if (in.sub > 0.0f)
            s += in.sub * subOsc.next(hz * 0.5f);
        if (in.noise > 0.0f)
            s += in.noise * noiseOsc.next(hz);
        filter.process(s);
        float shaped = filter.low();
        if (in.highPass > 0.0f) {
            lowCut.process(shaped);
            shaped = lowCut.high();
        }
        out[i] = shaped * amp.next(i < held) * velocity;
    }
}

} // namespace music

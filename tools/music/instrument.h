// An instrument of the score: which voice plays it and the sound and mix settings the score
// gives it (every field has a usable default). Read by the score parser, played by the
// synth voice and the drum voices, placed in the mix by the renderer.
#pragma once

#include <string>

#include "envelope.h"
#include "oscillator.h"

namespace music {

enum class VoiceKind { Synth, Kick, Snare, Hat, Crash, Tom };

struct Instrument {
    std::string name;
    VoiceKind voice = VoiceKind::Synth;

    // Synth sound.
    Wave wave = Wave::Saw;
    float osc2 = 0.0f;      // level of a second oscillator of the same wave, detuned
    float detune = 0.0f;    // cents between the two oscillators
    float sub = 0.0f;       // level of a sine one octave down
    float noise = 0.0f;     // level of white noise mixed in
    float fm = 0.0f;        // sine phase-modulation index at the envelope's peak (bells)
    float fmRatio = 2.0f;   // modulator frequency over carrier frequency
    float vibrato = 0.0f;   // cents, fading in over the first half second
    EnvelopeShape amp;
    float cutoff = 12000.0f;  // Hz
    float highPass = 0.0f;    // Hz of a gentle high-pass after the low-pass; 0: none
    float resonance = 0.1f;   // 0..1
    float envMod = 0.0f;      // octaves the filter envelope opens the cutoff
    float filterAttack = 0.002f, filterDecay = 0.3f;  // seconds

    // Drum sound.
    float tune = 0.0f;   // semitones
    float decay = 1.0f;  // scales the drum's decay times
    float pitch = 45.0f; // the note a drum hit without a note name plays (toms)

    // Mix.
    float gain = 0.0f;    // dB
    float pan = 0.0f;     // -1 left .. 1 right
    float spread = 0.0f;  // the notes of a chord fan out this far either side of pan
    float delay = 0.0f;   // send level into the stereo delay
    float reverb = 0.0f;  // send level into the reverb
    float duck = 0.0f;    // 0..1: how far the kick pushes this instrument down
};

} // namespace music

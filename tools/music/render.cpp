// The renderer: places the notes, runs the sends and the master stage. Voices are rendered
// two at a time on two threads, but always added to the mix in score order, so threads
// never change a sample.
#include "render.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "effects.h"
#include "filter.h"
#include "master.h"
#include "mixer.h"
#include "voices.h"

namespace music {
namespace {

constexpr size_t BATCH = 64;
constexpr float AIR_HZ = 3500.0f;  // corner of the master's high shelf: presence and air

size_t frameAt(const Score& score, double beat)
{
    return static_cast<size_t>(std::lround(score.tempo.seconds(beat) * SAMPLE_RATE));
}

void renderNote(const Score& score, const NoteEvent& e, uint32_t seed, std::vector<float>& out)
{
    const Instrument& in = score.instruments[e.instrument];
    if (in.voice != VoiceKind::Synth)
        return renderDrumHit(in, e.pitch, e.velocity, seed, out);
    const double seconds = score.tempo.seconds(e.beat + e.length) - score.tempo.seconds(e.beat);
    renderSynthNote(in, e.pitch, e.velocity, seconds, seed, out);
}

Placement placement(const Instrument& in, const NoteEvent& e)
{
    Placement p;
    p.gain = dbToGain(in.gain);
    p.pan = in.pan;
    if (e.chordSize > 1)
        p.pan += in.spread * (2.0f * e.chordIndex / (e.chordSize - 1) - 1.0f);
    p.delay = in.delay;
    p.reverb = in.reverb;
    p.duck = in.duck;
    return p;
}

void markKicks(const Score& score, Mixer& mixer)
{
    for (const NoteEvent& e : score.notes)
        if (score.instruments[e.instrument].voice == VoiceKind::Kick)
            mixer.markKick(frameAt(score, e.beat), e.velocity);
}

} // namespace

StereoBuffer renderScore(const Score& score)
{
    const size_t frames = static_cast<size_t>(score.length * SAMPLE_RATE);
    Mixer mixer(frames);
    markKicks(score, mixer);
    const size_t count = score.notes.size();
    std::vector<std::vector<float>> voices(BATCH);  // reused batch after batch
    for (size_t first = 0; first < count; first += BATCH) {
        const size_t last = std::min(count, first + BATCH);
        auto work = [&](size_t parity) {
            for (size_t i = first + parity; i < last; i += 2)
                renderNote(score, score.notes[i], static_cast<uint32_t>(i + 1), voices[i - first]);
        };
        std::thread other(work, 1);
        work(0);
        other.join();
        for (size_t i = first; i < last; ++i) {
            const NoteEvent& e = score.notes[i];
            mixer.add(voices[i - first], frameAt(score, e.beat),
                      placement(score.instruments[e.instrument], e));
        }
    }
    StereoBuffer out = mixer.dry;
    const float delaySeconds = static_cast<float>(score.tempo.seconds(score.delayBeats));
    applyDelay(mixer.delaySend, delaySeconds, score.delayFeedback, out);
    // The echoes are reverberated too, as a real room would.
    StereoBuffer wet = mixer.reverbSend;
    applyDelay(mixer.delaySend, delaySeconds, score.delayFeedback, wet);
    applyReverb(wet, score.reverbSize, score.reverbDamp, out);
    return out;
}

void prepareMaster(const Score& score, StereoBuffer& audio)
{
    DcBlocker dcL, dcR;
    StateVariableFilter sideLow, airL, airR;
    sideLow.set(std::max(score.monoBelow, 20.0f), 0.0f);
    airL.set(AIR_HZ, 0.0f);
    airR.set(AIR_HZ, 0.0f);
    const float airGain = dbToGain(score.air) - 1.0f;
    const double fadeLength = std::max(score.fadeEnd - score.fadeStart, 1e-3);
    for (size_t f = 0; f < audio.frames(); ++f) {
        const double t = static_cast<double>(f) / SAMPLE_RATE;
        const double x = std::clamp((t - score.fadeStart) / fadeLength, 0.0, 1.0);
        const float fade = static_cast<float>(0.5 + 0.5 * std::cos(PI * x));
        float l = dcL.process(audio.left[f]), r = dcR.process(audio.right[f]);
        if (score.monoBelow > 0.0f) {
            // The reverb and the delay spread the bass across the sides; take it back to
            // the middle, where a club system and a phone speaker both keep it.
            const float mid = 0.5f * (l + r);
            sideLow.process(0.5f * (l - r));
            const float side = 0.5f * (l - r) - sideLow.low();
            l = mid + side;
            r = mid - side;
        }
        airL.process(l);
        airR.process(r);
        audio.left[f] = (l + airGain * airL.high()) * fade;
        audio.right[f] = (r + airGain * airR.high()) * fade;
    }
}

double levelAndLimit(const Score& score, StereoBuffer& audio, float ceilingDb)
{
    // Limiting takes some loudness away; the next rounds give it back.
    double loudness = integratedLoudness(audio);
    for (int round = 0; round < 4 && std::fabs(score.loudness - loudness) > 0.05; ++round) {
        const float gain = dbToGain(static_cast<float>(score.loudness - loudness));
        for (size_t f = 0; f < audio.frames(); ++f) {
            audio.left[f] *= gain;
            audio.right[f] *= gain;
        }
        limit(audio, dbToGain(ceilingDb));
        loudness = integratedLoudness(audio);
    }
    return loudness;
}

} // namespace music

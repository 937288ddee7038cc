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

size_t frameAt(const Score& score, double beat)
{
    return static_cast<size_t>(std::lround(score.tempo.seconds(beat) * SAMPLE_RATE));
}

std::vector<float> renderNote(const Score& score, const NoteEvent& e, uint32_t seed)
{
    const Instrument& in = score.instruments[e.instrument];
    if (in.voice != VoiceKind::Synth)
        return renderDrumHit(in, e.pitch, e.velocity, seed);
    const double seconds = score.tempo.seconds(e.beat + e.length) - score.tempo.seconds(e.beat);
    return renderSynthNote(in, e.pitch, e.velocity, seconds, seed);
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
    for (size_t first = 0; first < count; first += BATCH) {
        const size_t last = std::min(count, first + BATCH);
        std::vector<std::vector<float>> voices(last - first);
        auto work = [&](size_t parity) {
            for (size_t i = first + parity; i < last; i += 2)
                voices[i - first] = renderNote(score, score.notes[i], static_cast<uint32_t>(i + 1));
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

MasterReport finishMaster(const Score& score, StereoBuffer& audio)
{
    DcBlocker dcL, dcR;
    const double fadeLength = std::max(score.fadeEnd - score.fadeStart, 1e-3);
    for (size_t f = 0; f < audio.frames(); ++f) {
        const double t = static_cast<double>(f) / SAMPLE_RATE;
        const double x = std::clamp((t - score.fadeStart) / fadeLength, 0.0, 1.0);
        const float fade = static_cast<float>(0.5 + 0.5 * std::cos(PI * x));
        audio.left[f] = dcL.process(audio.left[f]) * fade;
        audio.right[f] = dcR.process(audio.right[f]) * fade;
    }
    const float gain = dbToGain(static_cast<float>(score.loudness - integratedLoudness(audio)));
    for (size_t f = 0; f < audio.frames(); ++f) {
        audio.left[f] *= gain;
        audio.right[f] *= gain;
    }
    limit(audio, dbToGain(score.ceiling));
    return {integratedLoudness(audio), peakLevel(audio)};
}

} // namespace music

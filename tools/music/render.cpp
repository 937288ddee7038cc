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
// The master EQ's fixed corners; the score gives their gains.
constexpr double LOW_HZ = 100.0;       // low shelf: the weight of kick and bass
constexpr double MID_HZ = 1100.0;      // bell: where the leads' fundamentals pile up
constexpr double PRESENCE_HZ = 3500.0; // bell: leads, snare crack, hat bite
constexpr double AIR_HZ = 9000.0;      // high shelf: the hiss of noise voices and reverb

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

namespace {

// The master's EQ for one channel, from the lowest band up.
struct MasterEq {
    Biquad lowCut, low, mid, presence, air, top;
    explicit MasterEq(const Score& score)
        : lowCut(makeBiquad(BiquadShape::HighPass, std::max(score.lowCut, 10.0f), 0.707)),
          low(makeBiquad(BiquadShape::LowShelf, LOW_HZ, 0.707, score.low)),
          mid(makeBiquad(BiquadShape::Peak, MID_HZ, 1.4, score.mid)),
          presence(makeBiquad(BiquadShape::Peak, PRESENCE_HZ, 1.0, score.presence)),
          air(makeBiquad(BiquadShape::HighShelf, AIR_HZ, 0.707, score.air)),
          top(makeBiquad(BiquadShape::LowPass, score.top > 0.0f ? score.top : 0.45 * SAMPLE_RATE, 0.707)),
          cutting(score.lowCut > 0.0f)
    {
    }
    float process(float x)
    {
        double y = cutting ? lowCut.process(x) : x;
        y = top.process(air.process(presence.process(mid.process(low.process(y)))));
        return static_cast<float>(y);
    }
    bool cutting;
};

// The gain of the drop before each mark at `t` seconds: down by `depth` over the `length`
// seconds before the mark (a quarter of it to get there), back in 2 ms from the mark on.
class PreHitDrop {
public:
    explicit PreHitDrop(const Score& score) : length(score.dropLength), floor(dbToGain(score.drop))
    {
        for (const auto& pin : score.tempo.pins())
            if (pin.first > 0.0)
                marks.push_back(pin.second);
    }
    float gain(double t) const
    {
        float g = 1.0f;
        if (length <= 0.0)
            return g;
        for (double mark : marks) {
            const double into = t - (mark - length);
            if (into < 0.0 || t > mark + 0.002)
                continue;
            const double fall = std::min(into / (0.25 * length), 1.0);
            const double rise = t > mark ? (t - mark) / 0.002 : 0.0;
            const double down = 0.5 - 0.5 * std::cos(PI * fall) - rise;
            g = std::min(g, static_cast<float>(1.0 - (1.0 - floor) * std::max(down, 0.0)));
        }
        return g;
    }

private:
    double length;
    float floor;
    std::vector<double> marks;
};

} // namespace

void prepareMaster(const Score& score, StereoBuffer& audio)
{
    DcBlocker dcL, dcR;
    StateVariableFilter sideLow;
    sideLow.set(std::max(score.monoBelow, 20.0f), 0.0f);
    MasterEq eqL(score), eqR(score);
    const PreHitDrop drop(score);
    const double fadeLength = std::max(score.fadeEnd - score.fadeStart, 1e-3);
    for (size_t f = 0; f < audio.frames(); ++f) {
        const double t = static_cast<double>(f) / SAMPLE_RATE;
        const double x = std::clamp((t - score.fadeStart) / fadeLength, 0.0, 1.0);
        const float gain = static_cast<float>(0.5 + 0.5 * std::cos(PI * x)) * drop.gain(t);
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
        audio.left[f] = eqL.process(l) * gain;
        audio.right[f] = eqR.process(r) * gain;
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

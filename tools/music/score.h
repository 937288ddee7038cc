// The score as the renderer needs it: instruments, the tempo map, every note placed in beats,
// and the master settings. Read from the text score by readScore (score_parser.cpp); the
// format is described at the top of content/score/jubilee.score.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "instrument.h"
#include "tempo_map.h"

namespace music {

struct NoteEvent {
    int instrument = 0;
    double beat = 0.0;    // start
    double length = 0.0;  // beats held
    float pitch = 0.0f;   // MIDI note
    float velocity = 1.0f;
    int chordIndex = 0, chordSize = 1;  // place within a chord token, for stereo spread
};

// A named part of the form, from its beat to the next section's (or the end).
struct Section {
    std::string name;
    double beat = 0.0;
};

struct Score {
    std::vector<Instrument> instruments;
    std::vector<Section> sections;  // in score order
    TempoMap tempo;
    std::vector<NoteEvent> notes;
    double length = 195.0;                  // seconds rendered
    double fadeStart = 1e9, fadeEnd = 1e9;  // master fade-out, seconds
    // Named times the score may give instead of seconds in mark, length and fade, set before
    // parsing: each timeline row's start by the row's name ("fx_ostrel") and the show's end
    // ("end"), from the schedule file docgen writes; "NAME+S" and "NAME-S" are S seconds
    // after and before.
    std::map<std::string, double> times;
    float loudness = -14.0f;                // LUFS the master is brought to
    float ceiling = -2.0f;                  // dBFS the limiter holds the peaks under
    float truePeak = -1.5f;                 // dBTP the encoded file may reach at most
    float monoBelow = 0.0f;                 // Hz under which the master is made mono (0: off)
    float lowCut = 0.0f;                    // Hz of the master's high-pass (0: none)
    float low = 0.0f;                       // dB of low shelf (below ~100 Hz) on the master
    float mid = 0.0f;                       // dB of a bell around 1.1 kHz on the master
    float presence = 0.0f;                  // dB of a bell around 3.5 kHz on the master
    float air = 0.0f;                       // dB of high shelf (above ~9 kHz) on the master
    float top = 0.0f;                       // Hz of the master's low-pass (0: none)
    float drop = 0.0f;                      // dB the mix falls by just before each mark
    float dropLength = 0.0f;                // seconds of that drop
    float delayBeats = 0.75f, delayFeedback = 0.35f;
    float reverbSize = 0.85f, reverbDamp = 0.35f;
};

// Why a score did not parse: the line at fault (from 1) and what is wrong there.
struct ScoreError {
    int line = 0;
    std::string what;
};

// Parses score text; on failure returns false and sets `error`.
bool parseScore(const std::string& text, Score& score, ScoreError& error);

} // namespace music

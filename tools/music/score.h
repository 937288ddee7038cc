// The score as the renderer needs it: instruments, the tempo map, every note placed in beats,
// and the master settings. Read from the text score by readScore (score_parser.cpp); the
// format is described at the top of content/score/jubilee.score.
#pragma once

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

struct Score {
    std::vector<Instrument> instruments;
    TempoMap tempo;
    std::vector<NoteEvent> notes;
    double length = 195.0;                  // seconds rendered
    double fadeStart = 1e9, fadeEnd = 1e9;  // master fade-out, seconds
    float loudness = -14.0f;                // LUFS the master is brought to
    float ceiling = -2.0f;                  // dBFS the limiter holds the peaks under
    float delayBeats = 0.75f, delayFeedback = 0.35f;
    float reverbSize = 0.85f, reverbDamp = 0.35f;
};

// Parses score text; on failure returns false and sets `error` to "LINE: what is wrong".
bool parseScore(const std::string& text, Score& score, std::string& error);

} // namespace music

// Reads the text score into a Score: settings, instruments, patterns (grids of steps per
// instrument) and sections that play patterns at beats. Called once by musicgen.
// Every problem stops the parse with its line number; nothing is guessed.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "score.h"

namespace music {
namespace {

// Turns score text into settings, instruments, sections and placed notes in a Score. parseScore
// cuts the text into words and feeds each line to one Parser, which chooses the handler by the
// first word and remembers the open pattern and the current section between lines. A pattern's
// rows are collected until another pattern, a section, an instrument or the end of the text closes
// it, and only then become notes. Playing copies those notes to their beats, so instruments must
// come before the rows that use them and patterns before their plays. A problem is thrown as a
// Failure and caught in parseScore, which leaves whatever was already stored in the Score.
struct PatternLine {
    int instrument;
    int line;  // where it starts in the score, for messages
    std::vector<std::string> tokens;
};

// The rows are filled in while the pattern is open; the notes and the length in beats exist only
// once closePattern has run.
struct Pattern {
    int stepsPerBeat = 4;
    std::vector<PatternLine> lines;
    std::vector<NoteEvent> notes;  // relative to the pattern's start
    double beats = 0.0;
};

// Thrown by value from any depth of the parser. Checks made when a pattern closes set the line
// themselves, because the line being read by then is already a later one.
struct Failure {
    std::string what;
    int line = 0;  // 0: the line being read
};

// The whole text must be used up, so "12x" fails. The empty text needs its own test, since strtod
// then stops at once on the terminating zero and would look successful.
bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

double number(const std::string& text)
{
    double v = 0.0;
    if (!parseNumber(text, v))
        throw Failure{"not a number: '" + text + "'"};
    return v;
}

// "a4", "C#3", "bb2" -> MIDI; an upper-case letter marks an accent.
bool parseNote(const std::string& text, float& pitch, bool& accent)
{
    // Semitones above C, indexed from the letter a, because the octave number changes at C and not
    // at A.
    static const int SEMITONES[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2)
        return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g')
        return false;
    accent = std::isupper(static_cast<unsigned char>(text[0])) != 0;
    int semis = SEMITONES[letter - 'a'];
    size_t i = 1;
    // Only a 'b' after the letter is a flat: "b2" is the note B, while "bb2" is B flat, 11 - 1 +
    // 12 * 3 = 46.
    if (text[i] == '#' || text[i] == 'b') {
        semis += text[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must remain, so "c#" and "c10" are refused. The length is tested first,
    // before the character is read.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return false;
    // Octave -1 starts at MIDI 0, hence the added 1: "a4" gives 12 * 5 + 9 = 69 and "c4" gives 60.
    pitch = static_cast<float>(12 * (text[i] - '0' + 1) + semis);
    return true;
}

// Empty parts are dropped, so a run of separators acts as one. For key=value words this leaves
// "gain=" with a single part, which the callers refuse by its count.
std::vector<std::string> split(const std::string& line, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, sep))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// A comment starts with a '#' at the start of a word; the '#' of c#4 is a sharp.
std::string withoutComment(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

class Parser {
public:
    explicit Parser(Score& score) : score(score) {}
    // Must be set before each call of line, since pattern rows store it for messages given later.
    int lineNumber = 0;
    void line(const std::vector<std::string>& words);
    // The end of the text closes the last pattern, which no following keyword would do.
    void finish() { closePattern(); }

private:
    void setting(const std::vector<std::string>& w);
    void instrument(const std::vector<std::string>& w);
    void instrumentKey(Instrument& in, const std::string& key, const std::string& value);
    void patternLine(const std::vector<std::string>& w);
    void closePattern();
    void tokenNotes(Pattern& p, const PatternLine& line, size_t step);
    void play(const std::vector<std::string>& w);
    int findInstrument(const std::string& name) const;
    double seconds(const std::string& text) const;

    Score& score;
    std::map<std::string, Pattern> patterns;
    // Null between patterns. It points into the map, whose elements stay in place when others are
    // inserted.
    Pattern* open = nullptr;
    // Outlives the pointer above, because closePattern clears that first and its messages still
    // need the name.
    std::string openName;
    // Set by a section and cleared by a pattern, so plays cannot follow a pattern until a new
    // section starts. An instrument line leaves it as it is.
    bool inSection = false;
    double sectionBeat = 0.0;
    double sectionGain = 0.0;  // dB added to every play of the section
};

// Keywords are tested before the open pattern, so an instrument named like one of them could not
// have rows. While a pattern is open, any other first word is taken as an instrument name;
// settings are therefore read only when none is open. The words must not be empty.
void Parser::line(const std::vector<std::string>& w)
{
    const std::string& key = w[0];
    if (key == "pattern") {
        // The previous pattern is closed before the new one is looked at, so its own errors are
        // reported first.
        closePattern();
        if (w.size() < 2 || patterns.count(w[1]))
            throw Failure{w.size() < 2 ? "pattern needs a name" : "pattern '" + w[1] + "' defined twice"};
        openName = w[1];
        open = &patterns[w[1]];
        inSection = false;
        for (size_t i = 2; i < w.size(); ++i)
            if (w[i].rfind("steps=", 0) == 0)
                open->stepsPerBeat = static_cast<int>(number(w[i].substr(6)));
        // The value divides step counts later, so zero must not pass. The conversion to int drops
        // fractions: "steps=0.5" becomes 0 and fails here.
        if (open->stepsPerBeat < 1)
            throw Failure{"steps must be at least 1"};
    } else if (key == "section") {
        closePattern();
        if (w.size() != 3 && !(w.size() == 5 && w[3] == "gain"))
            throw Failure{"section needs a name and a beat (and maybe gain G)"};
        inSection = true;
        sectionBeat = number(w[2]);
        // A section without a gain goes back to 0 dB and does not inherit the one before.
        sectionGain = w.size() == 5 ? number(w[4]) : 0.0;
        score.sections.push_back({w[1], sectionBeat});
    } else if (key == "play") {
        if (!inSection)
            throw Failure{"play outside a section"};
        play(w);
    } else if (key == "instrument") {
        closePattern();
        instrument(w);
    } else if (open) {
        patternLine(w);
    } else {
        setting(w);
    }
}

// A time in seconds: a number, or a named time (Score::times) with an optional "+S" or "-S".
double Parser::seconds(const std::string& text) const
{
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')
        return number(text);
    // The first sign ends the name, so names cannot contain + or -. The sign stays with the
    // number: with "end" at 190, "end-4" adds -4 and gives 186.
    const size_t sign = text.find_first_of("+-");
    const std::string name = text.substr(0, sign);
    const auto named = score.times.find(name);
    if (named == score.times.end())
        throw Failure{"unknown time '" + name + "' (neither seconds nor a row of the schedule)"};
    return named->second + (sign == std::string::npos ? 0.0 : number(text.substr(sign)));
}

void Parser::setting(const std::vector<std::string>& w)
{
    const std::string& key = w[0];
    if (key == "beat" && w.size() == 2) {
        score.tempo.setBeat(number(w[1]));
    } else if (key == "mark" && w.size() == 3) {
        if (!score.tempo.mark(number(w[1]), seconds(w[2])))
            throw Failure{"mark " + w[1] + " would make time run backwards"};
    } else if (key == "length" && w.size() == 2) {
        score.length = seconds(w[1]);
    } else if (key == "fade" && w.size() == 3) {
        score.fadeStart = seconds(w[1]);
        score.fadeEnd = seconds(w[2]);
    } else if (key == "master" || key == "delay" || key == "reverb") {
        for (size_t i = 1; i < w.size(); ++i) {
            const auto kv = split(w[i], '=');
            if (kv.size() != 2)
                throw Failure{"expected key=value, got '" + w[i] + "'"};
            const float v = static_cast<float>(number(kv[1]));
            // The group name is part of the key, so "reverb.size" exists but "master.size" is an
            // unknown setting.
            const std::string id = key + "." + kv[0];
            // The map holds addresses inside this parser's Score, so it cannot be static: a later
            // parse would write into the first Score.
            const std::map<std::string, float*> settings = {
                {"master.loudness", &score.loudness}, {"master.ceiling", &score.ceiling},
                {"master.truepeak", &score.truePeak}, {"master.mono", &score.monoBelow},
                {"master.lowcut", &score.lowCut}, {"master.low", &score.low}, {"master.mid", &score.mid},
                {"master.presence", &score.presence}, {"master.air", &score.air}, {"master.top", &score.top},
                {"master.drop", &score.drop}, {"master.droplength", &score.dropLength},
                {"delay.beats", &score.delayBeats}, {"delay.feedback", &score.delayFeedback},
                {"reverb.size", &score.reverbSize}, {"reverb.damp", &score.reverbDamp}};
            const auto setting = settings.find(id);
            if (setting == settings.end())
                throw Failure{"unknown setting '" + id + "'"};
            *setting->second = v;
        }
    } else {
        throw Failure{"unknown line '" + key + "'"};
    }
}

void Parser::instrument(const std::vector<std::string>& w)
{
    static const std::map<std::string, VoiceKind> VOICES = {
        {"synth", VoiceKind::Synth}, {"kick", VoiceKind::Kick}, {"snare", VoiceKind::Snare},
        {"hat", VoiceKind::Hat}, {"crash", VoiceKind::Crash}, {"tom", VoiceKind::Tom}};
    if (w.size() < 3)
        throw Failure{"instrument needs a name and a voice"};
    // Rows find their instrument by name and take the first match, so a second one of the same
    // name could never be reached.
    if (findInstrument(w[1]) >= 0)
        throw Failure{"instrument '" + w[1] + "' defined twice"};
    const auto voice = VOICES.find(w[2]);
    if (voice == VOICES.end())
        throw Failure{"unknown voice '" + w[2] + "'"};
    // Settings not given keep the defaults of Instrument. The voice is stored before the keys are
    // read, because the meaning of one of them depends on it.
    Instrument in;
    in.name = w[1];
    in.voice = voice->second;
    for (size_t i = 3; i < w.size(); ++i) {
        const auto kv = split(w[i], '=');
        if (kv.size() != 2)
            throw Failure{"expected key=value, got '" + w[i] + "'"};
        instrumentKey(in, kv[0], kv[1]);
    }
    // Added only after every setting was accepted. Instruments are only ever appended, so the
    // indices kept in pattern rows and notes stay valid.
    score.instruments.push_back(in);
}

void Parser::instrumentKey(Instrument& in, const std::string& key, const std::string& value)
{
    static const std::map<std::string, Wave> WAVES = {
        {"saw", Wave::Saw}, {"square", Wave::Square}, {"sine", Wave::Sine}, {"noise", Wave::Noise}};
    // The wave is handled apart because its value is a word, while all the other keys take
    // numbers.
    if (key == "wave") {
        const auto wave = WAVES.find(value);
        if (wave == WAVES.end())
            throw Failure{"unknown wave '" + value + "'"};
        in.wave = wave->second;
        return;
    }
    // For a drum, "decay" sets the voice's own decay; for a synth it sets that stage of the
    // amplitude envelope.
    const bool drum = in.voice != VoiceKind::Synth;
    const std::map<std::string, float*> fields = {
        {"osc2", &in.osc2}, {"detune", &in.detune}, {"sub", &in.sub}, {"noise", &in.noise},
        {"fm", &in.fm}, {"ratio", &in.fmRatio}, {"vibrato", &in.vibrato},
        {"attack", &in.amp.attack}, {"decay", drum ? &in.decay : &in.amp.decay},
        {"sustain", &in.amp.sustain}, {"release", &in.amp.release}, {"cutoff", &in.cutoff},
        {"highpass", &in.highPass},
        {"res", &in.resonance}, {"envmod", &in.envMod}, {"fattack", &in.filterAttack},
        {"fdecay", &in.filterDecay}, {"tune", &in.tune}, {"pitch", &in.pitch},
        {"gain", &in.gain}, {"pan", &in.pan}, {"spread", &in.spread}, {"delay", &in.delay},
        {"reverb", &in.reverb}, {"duck", &in.duck}};
    const auto field = fields.find(key);
    if (field == fields.end())
        throw Failure{"unknown instrument setting '" + key + "'"};
    *field->second = static_cast<float>(number(value));
}

int Parser::findInstrument(const std::string& name) const
{
    for (size_t i = 0; i < score.instruments.size(); ++i)
        if (score.instruments[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// A "|" only helps the eye and is not a step. Only an unbroken run of lines for one instrument is
// joined; after another instrument's row, the same name starts a separate row, which sounds
// together with the first and must have the full length itself.
void Parser::patternLine(const std::vector<std::string>& w)
{
    const int instrument = findInstrument(w[0]);
    if (instrument < 0)
        throw Failure{"unknown instrument '" + w[0] + "'"};
    std::vector<std::string> tokens;
    for (size_t i = 1; i < w.size(); ++i)
        if (w[i] != "|")
            tokens.push_back(w[i]);
    // The same instrument on the next line continues its line: long patterns stay readable.
    if (!open->lines.empty() && open->lines.back().instrument == instrument)
        open->lines.back().tokens.insert(open->lines.back().tokens.end(), tokens.begin(), tokens.end());
    else
        open->lines.push_back({instrument, lineNumber, tokens});
}

// Called wherever a pattern may end, and does nothing when none is open.
void Parser::closePattern()
{
    if (!open)
        return;
    Pattern& p = *open;
    open = nullptr;
    if (p.lines.empty())
        throw Failure{"pattern '" + openName + "' has no lines"};
    // The first row sets the step count. The others must match it, because the pattern has one
    // length in beats and repeats are spaced by it.
    const size_t steps = p.lines[0].tokens.size();
    for (const PatternLine& line : p.lines) {
        if (line.tokens.size() != steps)
            throw Failure{"pattern '" + openName + "': " + score.instruments[line.instrument].name +
                          " has " + std::to_string(line.tokens.size()) + " steps, the first line " +
                          std::to_string(steps), line.line};
        for (size_t s = 0; s < steps; ++s)
            tokenNotes(p, line, s);
    }
    // 16 steps at 4 per beat make 4 beats. This is the distance between repeats, even if the last
    // steps are rests.
    p.beats = static_cast<double>(steps) / p.stepsPerBeat;
}

void Parser::tokenNotes(Pattern& p, const PatternLine& line, size_t step)
{
    const std::string& token = line.tokens[step];
    if (token == "." || token == "-") {
        // A hold needs a note or another hold before it. Checking one step back is enough, since
        // an earlier hold has already passed the same test.
        if (token == "-" && (step == 0 || line.tokens[step - 1] == "."))
            throw Failure{"pattern '" + openName + "': '-' holds nothing", line.line};
        return;
    }
    // The holds that follow belong to this note: "c4 - - ." at 4 steps per beat is held for 3
    // steps, or 0.75 beats.
    size_t held = 1;
    while (step + held < line.tokens.size() && line.tokens[step + held] == "-")
        ++held;
    const Instrument& in = score.instruments[line.instrument];
    // "c4:e4:g4" gives three notes with the same start and length and the places 0, 1 and 2 of 3,
    // from which the renderer spreads them across the stereo field.
    const auto chord = split(token, ':');
    for (size_t c = 0; c < chord.size(); ++c) {
        NoteEvent e;
        e.instrument = line.instrument;
        e.beat = static_cast<double>(step) / p.stepsPerBeat;
        e.length = static_cast<double>(held) / p.stepsPerBeat;
        e.chordIndex = static_cast<int>(c);
        e.chordSize = static_cast<int>(chord.size());
        bool accent = false;
        const std::string& t = chord[c];
        // Drum hits take the instrument's own pitch and differ only in strength. A drum may also
        // be given a note name, which then sets the pitch; a synth accepts nothing else.
        if (in.voice != VoiceKind::Synth && (t == "x" || t == "X" || t == "o")) {
            e.pitch = in.pitch;
            e.velocity = t == "X" ? 1.0f : t == "x" ? 0.78f : 0.45f;
        } else if (parseNote(t, e.pitch, accent)) {
            e.velocity = accent ? 1.0f : 0.78f;
        } else {
            throw Failure{"pattern '" + openName + "': unknown note '" + t + "'", line.line};
        }
        p.notes.push_back(e);
    }
}

void Parser::play(const std::vector<std::string>& w)
{
    // The name is checked first because indexing the map with an unknown one would create an empty
    // pattern.
    if (w.size() < 2 || !patterns.count(w[1]))
        throw Failure{w.size() < 2 ? "play needs a pattern" : "unknown pattern '" + w[1] + "'"};
    const Pattern& p = patterns[w[1]];
    // The keyword and the name are followed by pairs, so the number of words must be even.
    if (w.size() % 2 != 0)
        throw Failure{"play option '" + w.back() + "' has no value"};
    // NAN marks an end level that was not given, as 0 dB is a valid choice.
    double times = 1.0, at = 0.0, shift = 0.0, gain = 0.0, to = NAN;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        if (w[i] == "times") times = number(w[i + 1]);
        else if (w[i] == "at") at = number(w[i + 1]);
        else if (w[i] == "shift") shift = number(w[i + 1]);
        else if (w[i] == "gain") gain = number(w[i + 1]);
        else if (w[i] == "to") to = number(w[i + 1]);
        else throw Failure{"unknown play option '" + w[i] + "'"};
    }
    // Without "to" the level stays constant. This must come before the section's gain is added, or
    // that gain would count twice in the end level.
    if (std::isnan(to))
        to = gain;
    gain += sectionGain;
    to += sectionGain;
    // The lower bound avoids dividing by zero when the length is nothing. As an example, two
    // passes of a 4-beat pattern from -12 to 0 dB span 8 beats, so a note at beat 2 of the second
    // pass lies at 6/8 and gets -3 dB.
    const double span = std::max(times * p.beats, 1e-9);
    for (int k = 0; k < static_cast<int>(times); ++k) {
        // Each note is copied, so the pattern stays unchanged for its next pass or play.
        for (NoteEvent e : p.notes) {
            // The level moves in dB from `gain` at the first note to `to` at the end.
            const double db = gain + (to - gain) * (k * p.beats + e.beat) / span;
            e.velocity *= static_cast<float>(std::pow(10.0, db / 20.0));
            // A note at beat 2 in the second pass of a 4-beat pattern, played at 8 in a section at
            // beat 64, lands on 64 + 8 + 4 + 2 = 78.
            e.beat += sectionBeat + at + k * p.beats;
            // The shift transposes synths only; drums in the same pattern keep their pitch.
            if (score.instruments[e.instrument].voice == VoiceKind::Synth)
                e.pitch += static_cast<float>(shift);
            // Notes are stored in play order, not sorted by time. The renderer derives each note's
            // seed from its index here, so another order would hand out other seeds.
            score.notes.push_back(e);
        }
    }
}

} // namespace

bool parseScore(const std::string& text, Score& score, ScoreError& error)
{
    Parser parser(score);
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    try {
        while (std::getline(in, raw)) {
            parser.lineNumber = ++number;
            // The comment goes first, then spaces and tabs both separate words, in any mixture.
            const auto words = split(withoutComment(raw), ' ');
            std::vector<std::string> clean;
            for (const std::string& word : words)
                for (const std::string& part : split(word, '\t'))
                    clean.push_back(part);
            // Blank and comment-only lines are skipped but still counted, which keeps the line
            // numbers right.
            if (!clean.empty())
                parser.line(clean);
        }
        // Stays inside the try block, because closing the last pattern can fail like any line.
        parser.finish();
    } catch (const Failure& f) {
        error = {f.line ? f.line : number, f.what};
        return false;
    }
    return true;
}

} // namespace music

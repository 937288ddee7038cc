// The report's lines, one measurement each, formatted for a build log.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "analysis.h"
#include "master.h"

namespace music {
namespace {

// Measures the decoded track and turns the results into lines of text. trackReport finds the
// onsets once and hands the same list to the section table and the hand-over lines, so their
// counts and ranks agree. The other lines come from spectra of the whole track or of a span in
// seconds, and the score supplies those spans by converting beats through its tempo map. The
// helpers return text and leave the audio and the score unchanged.
std::string format(const char* pattern, ...)
{
    // One call yields at most 511 characters and the rest is cut, so lists of unknown length are
    // built by appending one short call per entry.
    char line[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

// The body of the show: from the first scene to the last chord, without the opening and the ring-out.
constexpr double BODY_FROM = 29.7, BODY_TO = 186.9;

std::string bandLine(const char* what, const Spectrum& s)
{
    // The first five bands adjoin and cover the range of this total, so their shares add up to
    // about 100 %. The 50-100 Hz share overlaps two of them and stands outside that sum.
    const double total = s.energy(20.0, 20000.0);
    const auto share = [&](double lo, double hi) { return 100.0 * s.energy(lo, hi) / total; };
    return format("  bands (%s): 20-60 %.1f %%, 60-250 %.1f %%, 250-2k %.1f %%, 2-6k %.1f %%, 6-20k %.1f %%;"
                  " 50-100 %.1f %%\n",
                  what, share(20, 60), share(60, 250), share(250, 2000), share(2000, 6000), share(6000, 20000),
                  share(50, 100));
}

// Each octave's level against the 62.5 Hz one, and the 16 kHz octave under the loudest one.
std::string octaveLine(const char* what, const Spectrum& s)
{
    const std::vector<OctaveLevel> octaves = octaveLevels(s);
    // The reference needs its own pass, because every printed level is relative to it. Comparing
    // with 62.5 exactly works since a double holds that value without rounding; with no such
    // octave the reference stays 0 and the levels print as they are.
    double reference = 0.0, top = -1e9;
    for (const OctaveLevel& o : octaves) {
        if (o.centreHz == 62.5)
            reference = o.db;
        top = std::max(top, o.db);
    }
    std::string out = format("  octaves %s, dB against 62.5 Hz:", what);
    for (const OctaveLevel& o : octaves)
        out += o.centreHz < 1000.0 ? format(" %.0f %+.1f,", o.centreHz, o.db - reference)
                                   : format(" %.0fk %+.1f,", o.centreHz / 1000.0, o.db - reference);
    return out + format(" 16k %.1f under the loudest\n", top - octaves.back().db);
}

// The band shares, tilt and side/mid lines use the whole track, while the octave line takes a
// second set of spectra limited to the body.
std::string spectrumLines(const StereoBuffer& audio)
{
    const LongTermSpectra spectra = longTermSpectra(audio);
    const Tilt tilt = spectralTilt(spectra.total, 100.0, 10000.0);
    return bandLine("mid", spectra.mid) + bandLine("both channels", spectra.total) + octaveLine("over the body", longTermSpectra(audio, BODY_FROM, BODY_TO).mid) +
           format("  tilt %.1f dB/octave from 100 Hz to 10 kHz, furthest third-octave %+.1f dB at %.0f Hz\n",
                  tilt.slope, tilt.worstDeviation, tilt.worstBandHz) +
           format("  side/mid: %.1f dB under 120 Hz, %.1f dB from 1 to 16 kHz\n",
                  sideToMidDb(spectra, 20.0, 120.0), sideToMidDb(spectra, 1000.0, 16000.0));
}

// The section's short-term loudness, each 3 s window counted where it ends, sorted.
std::vector<double> sectionLevels(const std::vector<double>& shortTerm, double from, double to)
{
    std::vector<double> levels;
    for (size_t k = 0; k < shortTerm.size(); ++k) {
        // Window k ends at 0.1 k + 3 seconds: k = 275 covers 27.5 to 30.5 s. A section starting at
        // 30 s therefore counts it, although most of that window lies before the section.
        const double end = 0.1 * static_cast<double>(k) + 3.0;
        if (end >= from && end < to)
            levels.push_back(shortTerm[k]);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The spectrum of the breakdown, the section before the loudest one (the climax).
std::string breakdownLine(const Score& score, const StereoBuffer& audio, const std::vector<double>& medians)
{
    const double length = static_cast<double>(audio.frames()) / SAMPLE_RATE;
    const size_t loudest = static_cast<size_t>(std::max_element(medians.begin(), medians.end()) - medians.begin());
    // Index 0 means either that the first section is the loudest, so nothing precedes it, or that
    // there are no sections at all. Both leave the line out. Of equally loud sections the first
    // counts as the climax.
    if (loudest == 0)
        return "";
    const size_t breakdown = loudest - 1;
    const double from = score.tempo.seconds(score.sections[breakdown].beat);
    const double to = breakdown + 1 < score.sections.size() ? score.tempo.seconds(score.sections[breakdown + 1].beat) : length;
    const Spectrum s = longTermSpectra(audio, from, to).mid;
    const double top = 100.0 * s.energy(6000.0, 20000.0) / s.energy(20.0, 20000.0);
    return format("  breakdown (%s): 6-20k %.1f %%\n", score.sections[breakdown].name.c_str(), top) +
           octaveLine("in the breakdown", s);
}

// A section runs up to, but not including, the start of the next, so an onset on the boundary is
// counted once, in the later section. The last section ends with the audio.
std::string sectionLines(const Score& score, const StereoBuffer& audio, const std::vector<Onset>& found)
{
    const std::vector<double> shortTerm = loudnessSeries(audio, 3.0);
    const double length = static_cast<double>(audio.frames()) / SAMPLE_RATE;
    std::vector<double> medians;
    std::string out = "  section        from      to   short-term median  max (LUFS)   onsets/s\n";
    for (size_t i = 0; i < score.sections.size(); ++i) {
        const double from = score.tempo.seconds(score.sections[i].beat);
        const double to = i + 1 < score.sections.size() ? score.tempo.seconds(score.sections[i + 1].beat) : length;
        const std::vector<double> levels = sectionLevels(shortTerm, from, to);
        const auto count = std::count_if(found.begin(), found.end(),
                                         [&](const Onset& o) { return o.seconds >= from && o.seconds < to; });
        // The levels are sorted, so the middle element is the median; with an even number it is
        // the upper of the two middle ones, such as the third of four. A section in which no
        // window ends shows -70 for both figures.
        const double median = levels.empty() ? -70.0 : levels[levels.size() / 2];
        const double top = levels.empty() ? -70.0 : levels.back();
        medians.push_back(median);
        out += format("  %-12s %7.2f %7.2f   %17.1f %5.1f %13.1f\n", score.sections[i].name.c_str(), from, to,
                      median, top, static_cast<double>(count) / std::max(to - from, 1e-3));
    }
    return out + breakdownLine(score, audio, medians);
}

// The strongest onset within 40 ms of `seconds`: its rank among all onsets (1 = strongest),
// or 0 when there is none.
size_t onsetRank(const std::vector<Onset>& found, const std::vector<double>& strengths, double seconds)
{
    // A negative start marks that nothing was found, so an onset of strength 0 still gets a rank.
    double strength = -1.0;
    for (const Onset& o : found)
        if (std::fabs(o.seconds - seconds) <= 0.04)
            strength = std::max(strength, o.strength);
    if (strength < 0.0)
        return 0;
    // Only strictly stronger onsets push the rank down, so equals share one: with strengths 5, 3,
    // 3 and 1, both threes rank second.
    return 1 + static_cast<size_t>(std::count_if(strengths.begin(), strengths.end(),
                                                 [&](double s) { return s > strength; }));
}

std::string handOverLines(const Score& score, const StereoBuffer& audio, const std::vector<Onset>& found)
{
    std::vector<double> strengths;
    for (const Onset& o : found)
        strengths.push_back(o.strength);
    std::string rises = "  hand-over onsets (ms from the beat, rise):";
    std::string ranks = format("  hand-over onset ranks of %zu (top %%):", found.size());
    int top25 = 0, top10Percent = 0, count = 0;
    // Each pin pairs a beat with its time in seconds. The one at beat 0 is the start of the track,
    // not a hand-over.
    for (const auto& pin : score.tempo.pins()) {
        if (pin.first <= 0.0)
            continue;
        const Rise rise = strongestRise(audio, pin.second, 60);
        rises += format(" %.2f %+d x%.0f,", pin.second, rise.offsetMs, rise.ratio);
        const size_t rank = onsetRank(found, strengths, pin.second);
        // Rank 20 of 200 onsets gives 10.0 and still counts as the top tenth; rank 21 gives 10.5
        // and does not. An empty list always yields rank 0, which keeps the division from meeting
        // a zero size.
        const double topShare = rank == 0 ? 100.0 : 100.0 * static_cast<double>(rank) / found.size();
        ranks += rank == 0 ? format(" %.2f none,", pin.second) : format(" %.2f #%zu (%.1f),", pin.second, rank, topShare);
        ++count;
        top25 += rank >= 1 && rank <= 25;
        top10Percent += rank >= 1 && topShare <= 10.0;
    }
    // The newline replaces the comma after the last entry, or the heading's colon when no pin was
    // listed.
    rises.back() = '\n';
    ranks.back() = '\n';
    // A copy is sorted by strength, cut to 25 and sorted again by time for reading. The minimum
    // keeps resize from padding a shorter list with empty onsets.
    std::vector<Onset> strongest = found;
    std::sort(strongest.begin(), strongest.end(), [](const Onset& a, const Onset& b) { return a.strength > b.strength; });
    strongest.resize(std::min<size_t>(strongest.size(), 25));
    std::sort(strongest.begin(), strongest.end(), [](const Onset& a, const Onset& b) { return a.seconds < b.seconds; });
    std::string top = "  the 25 strongest onsets (s):";
    for (const Onset& o : strongest)
        top += format(" %.2f", o.seconds);
    return rises + ranks + top + "\n" + format("  hand-overs among the 25 strongest onsets: %d of %d; in the strongest 10 %%: %d\n",
                                  top25, count, top10Percent);
}

} // namespace

std::string trackReport(const Score& score, const StereoBuffer& decoded, double truePeakDb)
{
    const std::vector<Onset> found = onsets(decoded);
    return format("  loudness %.1f LUFS integrated, range %.1f LU, true peak %.2f dBTP after encoding\n",
                  integratedLoudness(decoded), loudnessRange(decoded), truePeakDb) +
           spectrumLines(decoded) + sectionLines(score, decoded, found) + handOverLines(score, decoded, found);
}

} // namespace music

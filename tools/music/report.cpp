// The report's lines, one measurement each, formatted for a build log.
#include "report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "analysis.h"
#include "master.h"

namespace music {
namespace {

// Turns a decoded track into text: trackReport opens with loudness, range and peak, then appends
// the spectrum, section and hand-over blocks built by the helpers. The samples are measured here,
// while the true peak is handed in and merely printed. The score supplies section beats and pinned
// beats, and its tempo map gives the seconds at which the audio is examined.
std::string format(const char* pattern, ...)
{
    // vsnprintf cuts the text at 511 characters plus the terminator, so a very long section name
    // shortens its row rather than overrunning the buffer.
    char line[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

std::string spectrumLines(const StereoBuffer& audio)
{
    const LongTermSpectra spectra = longTermSpectra(audio);
    const Spectrum& s = spectra.total;
    const double total = s.energy(20.0, 20000.0);
    const auto share = [&](double lo, double hi) { return 100.0 * s.energy(lo, hi) / total; };
    const Tilt tilt = spectralTilt(s, 100.0, 10000.0);
    return format("  bands: sub<60 %.1f %%, 60-250 %.1f %%, 250-2k %.1f %%, 2-6k %.1f %%, 6-20k %.1f %%\n",
                  share(20, 60), share(60, 250), share(250, 2000), share(2000, 6000), share(6000, 20000)) +
           format("  tilt %.1f dB/octave from 100 Hz to 10 kHz, furthest third-octave %+.1f dB at %.0f Hz\n",
                  tilt.slope, tilt.worstDeviation, tilt.worstBandHz) +
           format("  side/mid: %.1f dB under 120 Hz, %.1f dB from 1 to 16 kHz\n",
                  sideToMidDb(spectra, 20.0, 120.0), sideToMidDb(spectra, 1000.0, 16000.0));
}

std::string sectionLines(const Score& score, const StereoBuffer& audio)
{
    const std::vector<double> shortTerm = loudnessSeries(audio, 3.0);
    const std::vector<double> onsets = onsetTimes(audio);
    const double length = static_cast<double>(audio.frames()) / SAMPLE_RATE;
    std::string out = "  section        from      to   short-term median  max (LUFS)   onsets/s\n";
    for (size_t i = 0; i < score.sections.size(); ++i) {
        const double from = score.tempo.seconds(score.sections[i].beat);
        // A section runs up to the next one's start, the last to the end of the audio. The tests
        // below take `from` but not `to`, so a window or onset on a boundary counts in the later
        // section.
        const double to = i + 1 < score.sections.size() ? score.tempo.seconds(score.sections[i + 1].beat) : length;
        std::vector<double> levels;
        for (size_t k = 0; k < shortTerm.size(); ++k) {
            const double end = 0.1 * static_cast<double>(k) + 3.0;  // a window counts where it ends
            if (end >= from && end < to)
                levels.push_back(shortTerm[k]);
        }
        const auto count = std::count_if(onsets.begin(), onsets.end(), [&](double t) { return t >= from && t < to; });
        std::sort(levels.begin(), levels.end());
        // With an even count this is the upper of the two middle values: four levels give index 2.
        // A section in which no 3 s window ends, such as one from 0 to 2.5 s, shows -70.
        const double median = levels.empty() ? -70.0 : levels[levels.size() / 2];
        const double top = levels.empty() ? -70.0 : levels.back();
        out += format("  %-12s %7.2f %7.2f   %17.1f %5.1f %13.1f\n", score.sections[i].name.c_str(), from, to,
                      median, top, static_cast<double>(count) / std::max(to - from, 1e-3));
    }
    return out;
}

std::string handOverLine(const Score& score, const StereoBuffer& audio)
{
    std::string out = "  hand-over onsets (ms from the beat, rise):";
    for (const auto& pin : score.tempo.pins()) {
        if (pin.first <= 0.0)
            continue;
        const Rise rise = strongestRise(audio, pin.second, 60);
        out += format(" %.2f %+d x%.0f,", pin.second, rise.offsetMs, rise.ratio);
    }
    // Swaps the comma after the last entry for the newline; with no pin past beat 0, it is the
    // heading's colon that gives way.
    out.back() = '\n';
    return out;
}

} // namespace

std::string trackReport(const Score& score, const StereoBuffer& decoded, double truePeakDb)
{
    return format("  loudness %.1f LUFS integrated, range %.1f LU, true peak %.2f dBTP after encoding\n",
                  integratedLoudness(decoded), loudnessRange(decoded), truePeakDb) +
           spectrumLines(decoded) + sectionLines(score, decoded) + handOverLine(score, decoded);
}

} // namespace music

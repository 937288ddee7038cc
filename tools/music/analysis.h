// Measurements of a finished track, used by musicgen's report and by the soundtrack tests:
// true peak (4x oversampled), long-term spectrum and its band shares and tilt, the stereo
// field per band, onsets (spectral flux) and the onset nearest a given time.
// All of it reads the samples only; the same samples always give the same figures.
#pragma once

#include <vector>

#include "dsp.h"

namespace music {

// The largest magnitude between samples as well as on them (4x oversampled), in dBTP.
double truePeakDb(const StereoBuffer& audio);

// Long-term average power per frequency bin of both channels, from Hann-windowed frames.
struct Spectrum {
    std::vector<double> power;  // bins 0 .. size/2
    double binHz = 0.0;
    double energy(double loHz, double hiHz) const;  // summed power of the bins in [lo, hi)
};
// Both channels together, and the mid (L+R)/2 and side (L-R)/2 signals.
struct LongTermSpectra {
    Spectrum total, mid, side;
};
LongTermSpectra longTermSpectra(const std::vector<float>& left, const std::vector<float>& right);
LongTermSpectra longTermSpectra(const StereoBuffer& audio);
// The same over the frames from `fromSeconds` to `toSeconds` only.
LongTermSpectra longTermSpectra(const StereoBuffer& audio, double fromSeconds, double toSeconds);

// The power density per Hz of third-octave bands from `loHz` to `hiHz`, fitted with a line
// over log2(frequency): its slope in dB per octave and the band furthest from it, in dB.
struct Tilt {
    double slope = 0.0;
    double worstDeviation = 0.0;
    double worstBandHz = 0.0;
};
Tilt spectralTilt(const Spectrum& spectrum, double loHz, double hiHz);

// Energy of the side signal over the mid between two frequencies, in dB.
double sideToMidDb(const LongTermSpectra& spectra, double loHz, double hiHz);

// Onsets: peaks of positive spectral flux (log magnitudes, 10 ms hops) that stand out from
// the flux around them; `strength` is the flux at the peak (summed rise over the bins).
struct Onset {
    double seconds = 0.0;
    double strength = 0.0;
};
std::vector<Onset> onsets(const StereoBuffer& audio);
// The onsets' times alone.
std::vector<double> onsetTimes(const StereoBuffer& audio);

// Energy per octave band (centres 31.25 Hz .. 16 kHz, edges a half octave either side), in dB.
struct OctaveLevel {
    double centreHz = 0.0;
    double db = 0.0;
};
std::vector<OctaveLevel> octaveLevels(const Spectrum& spectrum);

// The strongest rise of energy within `reachMs` of `seconds`: where it is (ms from the asked
// time) and how much stronger the 10 ms after it are than the 30 ms before.
struct Rise {
    int offsetMs = 0;
    double ratio = 0.0;
};
Rise strongestRise(const StereoBuffer& audio, double seconds, int reachMs);

} // namespace music

// Track measurements: a radix-2 FFT for the spectra and the flux, a windowed-sinc
// interpolator for the true peak, and plain energy sums for the rises at given times.
#include "analysis.h"

#include "true_peak.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace music {
namespace {

using Complex = std::complex<double>;

// Both transform sizes must be powers of two, as Fft halves its way down by shifting.
constexpr size_t SPECTRUM_SIZE = 4096;
// The hop is 10 ms, so the flux has 100 values a second; the window counts in onsets() are in
// these hops.
constexpr size_t FLUX_SIZE = 1024, FLUX_HOP = SAMPLE_RATE / 100;

// Plain complex products: std::complex's operator* checks for NaN on every call.
Complex times(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// In-place iterative FFT of one size, its twiddle factors computed once.
class Fft {
public:
    // Half a turn of factors is enough: the butterflies get the other half by subtracting instead
    // of adding.
    explicit Fft(size_t n) : twiddle(n / 2)
    {
        for (size_t k = 0; k < n / 2; ++k)
            twiddle[k] = std::polar(1.0, -2.0 * PI * static_cast<double>(k) / static_cast<double>(n));
    }
    // `x.size()` is the size given at construction.
    void operator()(std::vector<Complex>& x) const
    {
        const size_t n = x.size();
        // Puts the input in bit-reversed order, which the in-place passes below need. `j` is `i`
        // with its bits mirrored, counted up by carrying from the top bit down: for n = 8, i = 1,
        // 2, 3, 4 give j = 4, 2, 6, 1.
        for (size_t i = 1, j = 0; i < n; ++i) {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            // Swapping when i < j handles each pair once; without the test the second visit would
            // undo the first.
            if (i < j)
                std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= n; len <<= 1) {
            // A pass of length `len` uses each `stride`-th entry of the one table: for n = 8 and
            // len = 4, k = 1 takes twiddle[2], a quarter turn.
            const size_t stride = n / len;
            for (size_t i = 0; i < n; i += len)
                for (size_t k = 0; k < len / 2; ++k) {
                    const Complex a = x[i + k], b = times(x[i + k + len / 2], twiddle[k * stride]);
                    x[i + k] = a + b;
                    x[i + k + len / 2] = a - b;
                }
        }
    }

private:
    std::vector<Complex> twiddle;
};

std::vector<double> hann(size_t n)
{
    std::vector<double> w(n);
    // Divides by n, not n - 1, so two windows half a frame apart add up to exactly 1 and the
    // overlapping frames weigh the signal evenly.
    for (size_t i = 0; i < n; ++i)
        w[i] = 0.5 - 0.5 * std::cos(2.0 * PI * static_cast<double>(i) / static_cast<double>(n));
    return w;
}

// The power spectra of the left, right, mid and side signals, summed over frames of
// SPECTRUM_SIZE (hop half a frame). One complex FFT carries both channels (left real,
// right imaginary); the mid and side spectra follow from theirs, the transform being linear.
struct StereoSpectra {
    std::vector<double> left, right, mid, side;
};

StereoSpectra stereoSpectra(const std::vector<float>& l, const std::vector<float>& r)
{
    // Bins 0 to n / 2 inclusive; for real input the rest mirror these.
    const size_t n = SPECTRUM_SIZE, bins = n / 2 + 1;
    StereoSpectra out{std::vector<double>(bins, 0.0), std::vector<double>(bins, 0.0),
                      std::vector<double>(bins, 0.0), std::vector<double>(bins, 0.0)};
    const std::vector<double> window = hann(n);
    const Fft fft(n);
    std::vector<Complex> frame(n);
    // Samples after the last whole frame are left out, and input shorter than one frame leaves all
    // spectra at zero.
    for (size_t start = 0; start + n <= std::min(l.size(), r.size()); start += n / 2) {
        for (size_t i = 0; i < n; ++i)
            frame[i] = Complex(l[start + i] * window[i], r[start + i] * window[i]);
        fft(frame);
        for (size_t k = 0; k < bins; ++k) {
            // With X = L + iR, the conjugate of the mirrored bin is L - iR, so half the sum gives
            // L and -i/2 times the difference gives R. The modulo pairs bin 0 with itself.
            const Complex a = frame[k], b = std::conj(frame[(n - k) % n]);
            const Complex left = 0.5 * (a + b), right = Complex(0.0, -0.5) * (a - b);
            out.left[k] += std::norm(left);
            out.right[k] += std::norm(right);
            out.mid[k] += std::norm(0.5 * (left + right));
            out.side[k] += std::norm(0.5 * (left - right));
        }
    }
    return out;
}

Spectrum asSpectrum(std::vector<double> power)
{
    Spectrum s;
    s.power = std::move(power);
    s.binHz = static_cast<double>(SAMPLE_RATE) / SPECTRUM_SIZE;
    return s;
}

} // namespace

// The range is half open, so bands that share an edge never count a bin twice. Whole bins are
// summed, so a band narrower than `binHz` may hold none and give 0.
double Spectrum::energy(double loHz, double hiHz) const
{
    double sum = 0.0;
    for (size_t k = 0; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * binHz;
        if (hz >= loHz && hz < hiHz)
            sum += power[k];
    }
    return sum;
}

// The first spectrum adds the powers of left and right, not their samples, so content in opposite
// phase does not cancel in it as it does in mid.
LongTermSpectra longTermSpectra(const std::vector<float>& left, const std::vector<float>& right)
{
    StereoSpectra s = stereoSpectra(left, right);
    for (size_t k = 0; k < s.left.size(); ++k)
        s.left[k] += s.right[k];
    return {asSpectrum(std::move(s.left)), asSpectrum(std::move(s.mid)), asSpectrum(std::move(s.side))};
}

LongTermSpectra longTermSpectra(const StereoBuffer& audio) { return longTermSpectra(audio.left, audio.right); }

LongTermSpectra longTermSpectra(const StereoBuffer& audio, double fromSeconds, double toSeconds)
{
    // Clamps to the track; negative times are raised to 0 before the cast, which is undefined for
    // them.
    const auto frame = [&](double seconds) {
        return std::min(audio.frames(), static_cast<size_t>(std::max(seconds, 0.0) * SAMPLE_RATE));
    };
    // A reversed range becomes an empty one, which gives zero spectra.
    const size_t from = frame(fromSeconds), to = std::max(from, frame(toSeconds));
    return longTermSpectra(std::vector<float>(audio.left.begin() + from, audio.left.begin() + to),
                           std::vector<float>(audio.right.begin() + from, audio.right.begin() + to));
}

std::vector<OctaveLevel> octaveLevels(const Spectrum& spectrum)
{
    std::vector<OctaveLevel> out;
    // Ten bands, from 31.25 to 16000 Hz. Each reaches a factor of sqrt(2) either way, so
    // neighbours meet without gaps.
    for (double centre = 31.25; centre < 20000.0; centre *= 2.0) {
        const double energy = spectrum.energy(centre / std::sqrt(2.0), centre * std::sqrt(2.0));
        // The small term keeps the logarithm finite: an empty band reads -300 dB.
        out.push_back({centre, 10.0 * std::log10(energy + 1e-30)});
    }
    return out;
}

double sideToMidDb(const LongTermSpectra& spectra, double loHz, double hiHz)
{
    // With the same floor on both sides, a band silent in mid and side reads 0 dB.
    return 10.0 * std::log10((spectra.side.energy(loHz, hiHz) + 1e-30) / (spectra.mid.energy(loHz, hiHz) + 1e-30));
}

Tilt spectralTilt(const Spectrum& spectrum, double loHz, double hiHz)
{
    std::vector<double> octaves, levels;
    // Third-octave steps; the 1.001 lets in a last centre that repeated multiplication has pushed
    // slightly past `hiHz`. From 100 to 200 Hz the centres are 100, 126, 158.7 and 200.
    for (double centre = loHz; centre <= hiHz * 1.001; centre *= std::cbrt(2.0)) {
        const double lo = centre / std::pow(2.0, 1.0 / 6.0), hi = centre * std::pow(2.0, 1.0 / 6.0);
        // Energy per hertz, since the bands widen with frequency: white noise would otherwise
        // appear to climb 3 dB per octave instead of lying flat.
        const double density = spectrum.energy(lo, hi) / (hi - lo);
        octaves.push_back(std::log2(centre));
        levels.push_back(10.0 * std::log10(density + 1e-30));
    }
    const double n = static_cast<double>(octaves.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < octaves.size(); ++i) {
        sx += octaves[i];
        sy += levels[i];
        sxx += octaves[i] * octaves[i];
        sxy += octaves[i] * levels[i];
    }
    Tilt t;
    // Least-squares line through level against log2 of frequency, so the slope is in dB per
    // octave. It takes at least two bands; with one the denominator is zero.
    t.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double offset = (sy - t.slope * sx) / n;
    for (size_t i = 0; i < octaves.size(); ++i) {
        const double deviation = levels[i] - (offset + t.slope * octaves[i]);
        // Compared by size but stored with its sign, so a dip stays distinguishable from a bump.
        if (std::fabs(deviation) > std::fabs(t.worstDeviation)) {
            t.worstDeviation = deviation;
            t.worstBandHz = std::exp2(octaves[i]);
        }
    }
    return t;
}

double truePeakDb(const StereoBuffer& audio)
{
    const TruePeak meter;
    float peak = 0.0f;
    for (const std::vector<float>* channel : {&audio.left, &audio.right})
        for (size_t i = 0; i < channel->size(); ++i)
            peak = std::max(peak, meter.at(*channel, i));
    // A peak that stays at 0 reads -240 dB.
    return 20.0 * std::log10(peak + 1e-12);
}

// Finds attacks as peaks in the spectral flux: how much the bins' log levels rise from one hop to
// the next, compared with the flux nearby.
std::vector<Onset> onsets(const StereoBuffer& audio)
{
    const std::vector<double> window = hann(FLUX_SIZE);
    const Fft fft(FLUX_SIZE);
    std::vector<Complex> frame(FLUX_SIZE);
    std::vector<double> previous(FLUX_SIZE / 2, 0.0), flux;
    for (size_t start = 0; start + FLUX_SIZE <= audio.frames(); start += FLUX_HOP) {
        for (size_t i = 0; i < FLUX_SIZE; ++i)
            frame[i] = 0.5 * (audio.left[start + i] + audio.right[start + i]) * window[i];
        fft(frame);
        double rise = 0.0;
        for (size_t k = 1; k < FLUX_SIZE / 2; ++k) {
            // The logarithm keeps loud bins from drowning quiet ones, and the added 1 makes a
            // silent bin exactly 0.
            const double level = std::log1p(100.0 * std::abs(frame[k]));
            // Falling bins add nothing, so a decaying note does not mask a new one.
            rise += std::max(0.0, level - previous[k]);
            previous[k] = level;
        }
        flux.push_back(rise);
    }
    double top = 0.0;
    for (double f : flux)
        top = std::max(top, f);
    std::vector<Onset> found;
    const int n = static_cast<int>(flux.size());
    // Starts at 1 because the first frame is measured against zeros, so its flux is its whole
    // level; it still counts in `top` and the averages.
    for (int i = 1; i < n; ++i) {
        double around = 0.0;
        int count = 0;
        bool peak = true;
        // Up to 51 hops, about half a second; `count` allows for the shorter stretch at either
        // end.
        for (int j = std::max(0, i - 25); j < std::min(n, i + 26); ++j) {
            around += flux[j];
            ++count;
            if (std::abs(j - i) <= 3 && flux[j] > flux[i])
                peak = false;
        }
        // The share of `top` holds back ripples in quiet passages: with a local mean of 4 and a
        // top of 100, a peak must exceed 5 + 3 = 8. The time given is the middle of the frame, not
        // its start.
        if (peak && flux[i] > 1.25 * around / count + 0.03 * top)
            found.push_back({(static_cast<double>(i) * FLUX_HOP + FLUX_SIZE / 2.0) / SAMPLE_RATE, flux[i]});
    }
    return found;
}

std::vector<double> onsetTimes(const StereoBuffer& audio)
{
    std::vector<double> times;
    for (const Onset& o : onsets(audio))
        times.push_back(o.seconds);
    return times;
}

// Sums energy into 1 ms slots, then tries each millisecond within reach, comparing the mean of the
// 10 slots from it on with the mean of the 30 before it. The result is an offset from `seconds`
// and a plain ratio, not dB.
Rise strongestRise(const StereoBuffer& audio, double seconds, int reachMs)
{
    const long centre = std::lround(seconds * 1000.0);
    // Room for the 30 slots before the earliest candidate and the 10 from the latest: 2 s with a
    // reach of 50 gives slots 1920 to 2059.
    const long first = std::max(centre - reachMs - 30, 0L), last = centre + reachMs + 10;
    std::vector<double> ms(static_cast<size_t>(last - first), 0.0);
    for (size_t i = 0; i < ms.size(); ++i) {
        // Multiplying before dividing makes each slot start where the last one ended, even when a
        // millisecond is not a whole number of frames. Slots past the end of the track stay 0.
        const size_t a = static_cast<size_t>((first + static_cast<long>(i)) * SAMPLE_RATE / 1000);
        const size_t b = std::min(audio.frames(), static_cast<size_t>((first + static_cast<long>(i) + 1) * SAMPLE_RATE / 1000));
        for (size_t f = a; f < b; ++f)
            ms[i] += audio.left[f] * audio.left[f] + audio.right[f] * audio.right[f];
    }
    Rise best{0, 0.0};
    // Near the start of the track, candidates begin at 30 ms so that `at - i` cannot drop below
    // slot 0.
    for (long k = std::max(centre - reachMs, first + 30); k <= centre + reachMs; ++k) {
        const size_t at = static_cast<size_t>(k - first);
        double after = 0.0, before = 0.0;
        for (size_t i = 0; i < 10; ++i)
            after += ms[at + i];
        for (size_t i = 1; i <= 30; ++i)
            before += ms[at - i];
        const double ratio = (after / 10.0) / (before / 30.0 + 1e-12);
        // On equal ratios the earliest candidate stays; if no ratio is above 0, the result is
        // offset 0 with ratio 0.
        if (ratio > best.ratio)
            best = {static_cast<int>(k - centre), ratio};
    }
    return best;
}

} // namespace music

// Noise, colour helpers and the image writer behind every texture recipe.
#include "texture_lib.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns integer hashes into repeatable noise and star fields, and float colours into PNG bytes.
// Noise builds up in layers: a hash gives each lattice point a value, valueNoise blends the four
// points around a position, and fbm sums that at rising frequencies. skyStars draws on the same
// hash directly, once to choose cells and again to place their stars. No state is kept between
// calls, so results depend on coordinates and seed, not on painting order.
Image::Image(int width, int height)
    : width(width)
    , height(height)
    , pixels(static_cast<size_t>(width) * height)
{
}

namespace {

uint32_t hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps on overflow, where signed would be undefined; negative coordinates
    // convert cleanly too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed)
{
    // C++ % keeps the sign, so -1 with period 8 becomes 7 only after the second step. The period
    // must not be 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    return (hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

float smooth(float edge0, float edge1, float x)
{
    // Reversed edges work because both differences change sign: edges 3 and 1.5 at x = 2 give t =
    // 2/3. Equal edges would divide by zero.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float valueNoise(float x, float y, int period, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(0, 1, x - x0), fy = smooth(0, 1, y - y0);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

float fbm(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, period, seed + i * 101) * weight;
        total += weight;
        x *= 2;
        y *= 2;
        // Doubling the period with the coordinates keeps every octave tiling over the same input
        // distance.
        period *= 2;
        weight *= 0.5f;
    }
    // Three octaves weigh 0.875 in total, so dividing restores the full range; octaves must be at
    // least 1.
    return sum / total;
}

float skyStars(int x, int y, int width, float density, uint32_t seed)
{
    constexpr int CELL = 4;
    const int cells = width / CELL;
    const int cx = x / CELL, cy = y / CELL;
    float light = 0;
    // Glow spills over cell borders, so neighbours count too; stars further out are at least five
    // pixels away and negligible.
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            // Only the hash uses the wrapped column. The position keeps i, so a star of the last
            // column sits just left of x = 0 and the seam closes.
            const int wrapped = ((i % cells) + cells) % cells;
            if ((hash(wrapped, j, seed) & 0xffff) / 65536.0f >= density)
                continue;
            const uint32_t h = hash(wrapped, j, seed + 1);
            const float sx = i * CELL + 0.5f + (h & 0xff) / 256.0f * (CELL - 1);
            const float sy = j * CELL + 0.5f + ((h >> 8) & 0xff) / 256.0f * (CELL - 1);
            const float k = ((h >> 16) & 0xff) / 255.0f;
            // Cubing keeps most stars faint: k = 0.5 gives 0.3.
            const float brightness = 0.2f + 0.8f * k * k * k;
            const float sigma = 0.45f + 0.35f * k * k;
            const float dx = x + 0.5f - sx, dy = y + 0.5f - sy;
            light += brightness * std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        }
    }
    return std::fmin(1.0f, light);
}

Rgba mix(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba hex(uint32_t rgb, float alpha)
{
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

bool writePng(const Image& image, const std::string& path, bool grey)
{
    const int channels = grey ? 1 : 4;
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * channels);
    uint8_t* out = bytes.data();
    for (const Rgba& p : image.pixels) {
        *out++ = toByte(p.r);
        if (!grey) {
            *out++ = toByte(p.g);
            *out++ = toByte(p.b);
            *out++ = toByte(p.a);
        }
    }
    return writePngBytes(path, image.width, image.height, channels, bytes.data());
}

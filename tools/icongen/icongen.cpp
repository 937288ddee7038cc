// icongen: the desktop icon of the installed demo, drawn from numbers alone: the first frame's
// blue as a rounded tile, two rings of glowing points for the logo's two O's, and soft puffs
// behind them. Drawn once at 256x256 and box-filtered down to the sizes asked for, each written
// as OUT/NxN/jubilee.png (the hicolor theme's layout). Deterministic: same bytes every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "texture_lib.h"

namespace {

constexpr int MASTER = 256;
constexpr float PI = 3.14159265f;

// Adds light to a pixel: premultiplied colour and coverage, kept within 1.
void addGlow(Image& image, float cx, float cy, float radius, const Rgba& colour, float strength)
{
    const int x0 = std::max(0, static_cast<int>(cx - 3 * radius)), x1 = std::min(MASTER - 1, static_cast<int>(cx + 3 * radius));
    const int y0 = std::max(0, static_cast<int>(cy - 3 * radius)), y1 = std::min(MASTER - 1, static_cast<int>(cy + 3 * radius));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float w = strength * std::exp(-(dx * dx + dy * dy) / (2 * radius * radius));
            Rgba& p = image.at(x, y);
            p.r = std::fmin(1.0f, p.r + colour.r * w);
            p.g = std::fmin(1.0f, p.g + colour.g * w);
            p.b = std::fmin(1.0f, p.b + colour.b * w);
        }
    }
}

// Coverage of the rounded tile at a pixel centre, anti-aliased over one pixel.
float tileCoverage(float x, float y)
{
    const float half = MASTER / 2.0f - 6, corner = 44;
    const float qx = std::fabs(x - MASTER / 2.0f) - (half - corner);
    const float qy = std::fabs(y - MASTER / 2.0f) - (half - corner);
    const float outside = std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f);
    return std::clamp(corner - outside + 0.5f, 0.0f, 1.0f);
}

Image drawMaster()
{
    Image image(MASTER, MASTER);
    const Rgba top = hex(0x2a4058), bottom = hex(0x101821);
    for (int y = 0; y < MASTER; ++y)
        for (int x = 0; x < MASTER; ++x)
            image.at(x, y) = mix(top, bottom, (y + 0.5f) / MASTER);
    // Puffs: a few large soft glows, faint, as the cloud looks between hand-overs.
    const float puffs[][3] = {{70, 80, 34}, {190, 70, 28}, {128, 200, 40}, {40, 180, 24}, {215, 185, 30}};
    for (const auto& p : puffs)
        addGlow(image, p[0], p[1], p[2], hex(0x9fb8ff), 0.22f);
    // The two O's: rings of points, with a second, thinner ring inside as the logo's inset.
    const Rgba point = hex(0xfff4dc);
    for (int ring = 0; ring < 2; ++ring) {
        const float cx = ring == 0 ? 82 : 174, cy = 128;
        for (int layer = 0; layer < 2; ++layer) {
            const float radius = layer == 0 ? 40 : 28;
            const int count = layer == 0 ? 24 : 16;
            for (int i = 0; i < count; ++i) {
                const float a = 2 * PI * (i + 0.5f * layer + 0.25f * ring) / count;
                addGlow(image, cx + radius * std::cos(a), cy + radius * std::sin(a), layer == 0 ? 3.6f : 2.8f, point,
                        layer == 0 ? 1.0f : 0.7f);
            }
        }
    }
    for (int y = 0; y < MASTER; ++y)
        for (int x = 0; x < MASTER; ++x)
            image.at(x, y).a = tileCoverage(x + 0.5f, y + 0.5f);
    return image;
}

// How much of source pixel `i` falls inside output pixel `x` when `scale` source pixels make one.
float overlap(int i, int x, float scale)
{
    return std::fmax(0.0f, std::fmin(i + 1.0f, (x + 1) * scale) - std::fmax(static_cast<float>(i), x * scale));
}

// Area average (a box filter over fractional pixels, so 48 works as well as 64), weighted by
// coverage so the tile's rim does not darken.
Image shrink(const Image& master, int size)
{
    const float scale = static_cast<float>(MASTER) / size;
    Image out(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum{0, 0, 0, 0};
            float area = 0;
            for (int j = static_cast<int>(y * scale); j < std::min(MASTER, static_cast<int>(std::ceil((y + 1) * scale))); ++j) {
                for (int i = static_cast<int>(x * scale); i < std::min(MASTER, static_cast<int>(std::ceil((x + 1) * scale))); ++i) {
                    const float w = overlap(i, x, scale) * overlap(j, y, scale);
                    const Rgba& p = master.at(i, j);
                    sum.r += p.r * p.a * w;
                    sum.g += p.g * p.a * w;
                    sum.b += p.b * p.a * w;
                    sum.a += p.a * w;
                    area += w;
                }
            }
            out.at(x, y) = sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / area} : Rgba{0, 0, 0, 0};
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "icongen: usage: icongen OUT_FOLDER SIZE...\n");
        return 2;
    }
    const std::string root = argv[1];
    const Image master = drawMaster();
    for (int a = 2; a < argc; ++a) {
        const int size = std::atoi(argv[a]);
        if (size < 1 || size > MASTER) {
            std::fprintf(stderr, "icongen: [%s] sizes run from 1 to %d\n", argv[a], MASTER);
            return 2;
        }
        const std::string folder = root + "/" + std::to_string(size) + "x" + std::to_string(size);
        std::error_code unmade; // a folder that cannot be made shows as the file not written
        std::filesystem::create_directories(folder, unmade);
        if (!writePng(size == MASTER ? master : shrink(master, size), folder + "/jubilee.png")) {
            std::fprintf(stderr, "icongen: [%s] cannot write jubilee.png\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}

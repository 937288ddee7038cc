// Procedural texture building blocks shared by every texture recipe: a float RGBA image,
// tileable value noise and fractal sums of it, colour helpers, and a deterministic PNG writer.
// Everything here is a pure function of its arguments: the same recipe gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "png_writer.h"

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // row-major, top row first

    Image(int width, int height);
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The image whose pixel (x, y) is paint(x, y), painted row by row from the top: the skeleton
// of most recipes.
template <typename Paint>
Image paintImage(int width, int height, Paint paint)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = paint(x, y);
    return image;
}

// The image `scale` times `width` x `height` whose pixel is paint(x, y) at its centre in design
// units, `scale` pixels each: a layout drawn in design units at a finer resolution.
template <typename Paint>
Image paintScaled(int width, int height, int scale, Paint paint)
{
    return paintImage(width * scale, height * scale, [&](int x, int y) {
        return paint((x + 0.5f) / scale, (y + 0.5f) / scale);
    });
}

// Value noise in [0, 1] that repeats every `period` units in x and y.
float valueNoise(float x, float y, int period, uint32_t seed);
// Fractal sum of `octaves` noise layers, each twice the frequency and half the weight; in [0, 1].
float fbm(float x, float y, int period, int octaves, uint32_t seed);
// 0 at edge0, 1 at edge1, smooth in between (either order).
float smooth(float edge0, float edge1, float x);
Rgba mix(const Rgba& a, const Rgba& b, float t);

// Stars of a sky `width` pixels around (it wraps in x): the brightness at pixel (x, y), 0 where
// there is none. About `density` of the 4 x 4 pixel cells hold a star, at a place and
// brightness of its own; a star is a dot a pixel and a half across (the brightest a little
// more), so it stays a point when the sky is magnified about twice.
float skyStars(int x, int y, int width, float density, uint32_t seed);
// A colour from 0xRRGGBB.
Rgba hex(uint32_t rgb, float alpha = 1.0f);

// Writes an 8-bit RGBA (or, with `grey`, 8-bit grey from the red channel) PNG. False on failure.
bool writePng(const Image& image, const std::string& path, bool grey = false);

// The PNG writer every generated image goes through (textures, icons, font pages); a library of
// its own so that a program which only writes pixels (fontbake) does not depend on the recipes'
// noise and colour helpers.
#pragma once

#include <cstdint>
#include <string>

// Writes rows of 8-bit pixels, `channels` 1 (grey) or 4 (RGBA) each, top row first, as a PNG.
bool writePngBytes(const std::string& path, int width, int height, int channels, const uint8_t* pixels);

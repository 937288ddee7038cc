// Decoding a PNG file held in memory into the very pixels the engine's own PNG loader makes
// (the same libpng calls in the same order), for the image prefetch. Runs on any thread: it
// touches no engine state.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

struct DecodedImage {
    irr::video::ECOLOR_FORMAT format = irr::video::ECF_A8R8G8B8;
    irr::u32 width = 0, height = 0;
    std::vector<irr::u8> pixels; // rows top to bottom, no padding
};

// The pixels of the PNG file `bytes`; false for anything but a whole PNG image, or one larger
// than 64 MiB decoded.
bool decodePng(const std::string& bytes, DecodedImage& out);

// The logo's point file (data/logopts.wbs) parsed from memory: a 32-byte little-endian header
// with a record-size flag word and the bounding rectangle, then shapes of named paths of point
// records. Read by the logo effect (fx_logopts.cpp) and by the parser's fuzzer. The parser never
// reads past the bytes it is given and allocates only for counts those bytes can hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LogoPoint {
    float x, y;
};

struct LogoPath {
    std::vector<LogoPoint> points;
};

struct LogoShape {
    std::vector<LogoPath> paths;
};

struct PointFile {
    float minX = 0, minY = 0, maxX = 0, maxY = 0; // the header's bounding rectangle
    std::vector<LogoShape> shapes;
};

struct PointFileFault {
    const char* why = nullptr; // "ends too early", "has a negative count"; null when parsed
    uint32_t at = 0;           // the byte where parsing stopped
};

// Fills `out` from `size` bytes at `data` (null only with size 0). On a file that breaks its own
// counts returns false with `fault` set; `out` then holds what was read before the fault.
bool parsePointFile(const uint8_t* data, size_t size, PointFile& out, PointFileFault& fault);

// The layout of the logo's point file (data/logopts.wbs), shared by its writer (tools/logogen)
// and its reader (point_file.cpp). Every value is little-endian: a 32-byte header (tag, flag
// word, bounding rectangle, shape count), then each shape (16-bit name length, name, path
// count) and each path (point count, then point records of two floats and the flagged extras).
#pragma once

#include <cstdint>

constexpr char POINT_FILE_TAG[] = "rOOvLOGO"; // the first 8 bytes, no terminating zero
constexpr uint32_t POINT_FILE_TAG_SIZE = 8;
constexpr uint32_t POINT_FILE_FLAGS_AT = 8;
constexpr uint32_t POINT_FILE_BOX_AT = 12; // min x, min y, max x, max y: four floats
constexpr uint32_t POINT_FILE_SHAPE_COUNT_AT = 28;
constexpr uint32_t POINT_FILE_HEADER_SIZE = 32;

// Flag bits that each add a 16-bit field to every point record.
constexpr uint32_t POINT_FILE_EXTRA_A = 2;
constexpr uint32_t POINT_FILE_EXTRA_B = 4;

// Bytes of one point record under `flags`: x and y, then the flagged extras.
constexpr uint32_t pointRecordSize(uint32_t flags)
{
    return 8 + (flags & POINT_FILE_EXTRA_A ? 2 : 0) + (flags & POINT_FILE_EXTRA_B ? 2 : 0);
}

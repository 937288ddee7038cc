// Parsing the logo's point file from memory. Every read is checked against the end of the
// bytes, and every count against what the rest of the bytes can hold, before it is used.
#include "fx/point_file.h"

#include <cstring>

#include "fx/point_file_format.h"

namespace {

// Reads little-endian values from the bytes; every read is checked against their end.
struct Cursor {
    const uint8_t* data;
    uint32_t size;
    uint32_t pos;
    const char* fault = nullptr; // set by the first failed read or check

    bool has(uint32_t bytes) const { return fault == nullptr && bytes <= size - pos; }
    uint32_t u32At(uint32_t at) const
    {
        return data[at] | data[at + 1] << 8 | data[at + 2] << 16
            | static_cast<uint32_t>(data[at + 3]) << 24;
    }
    float f32At(uint32_t at) const
    {
        const uint32_t bits = u32At(at);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool skip(uint32_t bytes)
    {
        if (!has(bytes))
            return fail("ends too early");
        pos += bytes;
        return true;
    }
    bool fail(const char* why)
    {
        if (!fault)
            fault = why;
        return false;
    }
    // A count of items of at least `itemBytes` each: negative counts and counts that cannot
    // fit in the rest of the bytes are faults, so nothing is ever allocated for them.
    bool count(uint32_t itemBytes, int32_t& n)
    {
        if (!has(4))
            return fail("ends too early");
        n = static_cast<int32_t>(u32At(pos));
        pos += 4;
        if (n < 0)
            return fail("has a negative count");
        if (static_cast<uint64_t>(n) * itemBytes > size - pos)
            return fail("ends too early");
        return true;
    }
};

bool parsePath(Cursor& in, uint32_t recordSize, LogoPath& path)
{
    int32_t n;
    if (!in.count(recordSize, n))
        return false;
    path.points.resize(n);
    for (LogoPoint& p : path.points) {
        p.x = in.f32At(in.pos);
        p.y = in.f32At(in.pos + 4);
        in.pos += recordSize;
    }
    return true;
}

bool parseShape(Cursor& in, uint32_t recordSize, LogoShape& shape)
{
    if (!in.skip(2))
        return false;
    const uint32_t nameLength = in.data[in.pos - 2] | in.data[in.pos - 1] << 8;
    int32_t n;
    if (!in.skip(nameLength) || !in.count(4, n))
        return false;
    shape.paths.resize(n);
    for (LogoPath& path : shape.paths)
        if (!parsePath(in, recordSize, path))
            return false;
    return true;
}

bool parseAll(Cursor& in, PointFile& out)
{
    if (!in.has(POINT_FILE_HEADER_SIZE))
        return in.fail("ends too early");
    const uint32_t recordSize = pointRecordSize(in.u32At(POINT_FILE_FLAGS_AT));
    out.minX = in.f32At(POINT_FILE_BOX_AT);
    out.minY = in.f32At(POINT_FILE_BOX_AT + 4);
    out.maxX = in.f32At(POINT_FILE_BOX_AT + 8);
    out.maxY = in.f32At(POINT_FILE_BOX_AT + 12);
    in.pos = POINT_FILE_SHAPE_COUNT_AT;
    int32_t n;
    if (!in.count(6, n)) // a shape is at least a name length and a path count
        return false;
    out.shapes.resize(n);
    for (LogoShape& shape : out.shapes)
        if (!parseShape(in, recordSize, shape))
            return false;
    return true;
}

} // namespace

bool parsePointFile(const uint8_t* data, size_t size, PointFile& out, PointFileFault& fault)
{
    out = PointFile();
    // Bytes past 4 GiB are never read: positions are 32-bit.
    const uint32_t used = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
    Cursor in{data, used, 0};
    const bool ok = parseAll(in, out);
    fault.why = in.fault;
    fault.at = in.pos;
    return ok;
}

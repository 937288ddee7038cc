// icopack: packs PNG images into one Windows .ico file (each image stored as PNG, which
// Windows reads since Vista): the Windows program's icon, from icongen's sizes.
// Usage: icopack OUT.ico IN.png...; each PNG's size is read from its header (256 at most).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Png {
    std::vector<unsigned char> bytes;
    uint32_t width = 0, height = 0;
};

uint32_t bigEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool readPng(const char* path, Png& png)
{
    std::ifstream in(path, std::ios::binary);
    png.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The IHDR chunk comes first: width and height at bytes 16 and 20.
    if (png.bytes.size() < 24 || !std::equal(SIGNATURE, SIGNATURE + 8, png.bytes.begin()))
        return false;
    png.width = bigEndian32(&png.bytes[16]);
    png.height = bigEndian32(&png.bytes[20]);
    return png.width >= 1 && png.width <= 256 && png.height >= 1 && png.height <= 256;
}

void put16(std::vector<unsigned char>& out, uint32_t v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put32(std::vector<unsigned char>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icopack OUT.ico IN.png...\n");
        return 2;
    }
    std::vector<Png> images(static_cast<size_t>(argc - 2));
    for (int i = 2; i < argc; ++i) {
        if (!readPng(argv[i], images[static_cast<size_t>(i - 2)])) {
            std::fprintf(stderr, "icopack: [%s] not a PNG of 1 to 256 pixels a side\n", argv[i]);
            return 1;
        }
    }
    // ICONDIR, then one ICONDIRENTRY per image, then the images; 256 is written as 0.
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const Png& png : images) {
        out.push_back(static_cast<unsigned char>(png.width & 0xff));
        out.push_back(static_cast<unsigned char>(png.height & 0xff));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // colour planes
        put16(out, 32); // bits per pixel
        put32(out, static_cast<uint32_t>(png.bytes.size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(png.bytes.size());
    }
    for (const Png& png : images)
        out.insert(out.end(), png.bytes.begin(), png.bytes.end());
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "icopack: [%s] cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}

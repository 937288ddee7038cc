// PNG decoding, call for call as the engine's PNG loader: see png_decode.h.
#include "assets/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Turns a PNG held in memory into unpadded rows of 8-bit pixels with libpng. decodePng checks the
// signature, feeds libpng through a Source cursor, lets setTransforms request the conversions, and
// has readPixels size the buffer from the converted header and fill it. Once reading has begun, a
// libpng error jumps back to decodePng's setjmp, which frees the libpng structs and returns false.
constexpr size_t LARGEST = 64u << 20;

struct Source {
    const std::string* bytes;
    size_t at;
};

void readFromSource(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // A truncated file ends here: png_error does not return, so the copy below stays inside the
    // string.
    if (source->at + length > source->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, source->bytes->data() + source->at, length);
    source->at += length;
}

void failDecoding(png_structp png, png_const_charp)
{
    longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void setTransforms(png_structp png, png_infop info)
{
    png_uint_32 w, h;
    int depth, type;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (depth < 8) {
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    int intent;
    double gamma;
    const double screenGamma = 2.2;
    // An sRGB chunk wins over gAMA. Since 2.2 * 0.45455 is about 1, sRGB and untagged images keep
    // their sample values; only another gAMA value changes them.
    if (png_get_sRGB(png, info, &intent))
        png_set_gamma(png, screenGamma, 0.45455);
    else if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, screenGamma, gamma);
    else
        png_set_gamma(png, screenGamma, 0.45455);
}

// Reads the image whose header `png` and `info` have read into `out`, through the row pointers
// `rows`; false when it is too large.
bool readPixels(png_structp png, png_infop info, std::vector<png_bytep>& rows, DecodedImage& out)
{
    png_uint_32 w, h;
    int depth, type;
    // Read after png_read_update_info, so the type is the converted one: a palette image with
    // transparency now counts as RGB_ALPHA and gets 4 bytes a pixel.
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (type == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(png);
    out.format = type == PNG_COLOR_TYPE_RGB_ALPHA ? irr::video::ECF_A8R8G8B8 : irr::video::ECF_R8G8B8;
    out.width = w;
    out.height = h;
    const size_t pitch = static_cast<size_t>(w) * (type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3);
    // Dividing keeps the check free of overflow. For 4096 x 4096 with alpha, pitch is 16384 and
    // LARGEST / h is 16384, so it just passes; one pixel wider is refused.
    if (pitch == 0 || h == 0 || pitch > LARGEST / h)
        return false;
    out.pixels.assign(pitch * h, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out.pixels.data() + y * pitch;
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool decodePng(const std::string& bytes, DecodedImage& out)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Starts past the 8 signature bytes checked above; png_set_sig_bytes tells libpng the same.
    Source source{&bytes, 8};
    // libpng's errors longjmp back here, past readPixels: what must be freed lives in this frame.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromSource);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    setTransforms(png, info);
    png_read_update_info(png, info);
    const bool read = readPixels(png, info, rows, out);
    png_destroy_read_struct(&png, &info, nullptr);
    return read;
}

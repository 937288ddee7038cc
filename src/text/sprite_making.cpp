// How the quad renderer turns images into sprites: image loading through the engine's file
// system (disk or mounted archive), power-of-two textures and edge bleeding. Called by the font
// loader for its pages; textures stay registered in the driver until the engine goes.
#include "text/quad_renderer.h"

using namespace irr;
using namespace irr::video;

namespace {

// Rounds up: 100 becomes 128, 128 stays 128, and 0 stays 0.
u32 powerOfTwo(u32 n)
{
    if (n == 0)
        return 0;
    u32 p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Blue needs no shift because it sits in the lowest bits of both pixel formats handled here.
struct ChannelLayout {
    u32 redShift, greenShift, redMask, greenMask, blueMask, alphaMask;
};

// Works in place, whatever the order of pixels: a filled pixel keeps alpha 0, so it is never taken
// as a source for its neighbours. Colour therefore spreads exactly one pixel outward. The pitch
// counts pixels, not bytes.
template <class Pixel>
void bleedPixels(Pixel* pixels, u32 pitch, u32 uw, u32 uh, const ChannelLayout& c)
{
    for (u32 i = 0; i < uh; ++i)
        for (u32 j = 0; j < uw; ++j) {
            Pixel& p = pixels[i * pitch + j];
            if (p & c.alphaMask)
                continue;
            u32 r = 0, g = 0, b = 0, k = 0;
            // The window is 3x3, cut off at the borders of the used area. The test for i > 0 keeps
            // the unsigned i - 1 from wrapping around in the first row; the column loop does the
            // same with j.
            for (u32 y = i > 0 ? i - 1 : 0; y <= i + 1 && y < uh; ++y)
                for (u32 x = j > 0 ? j - 1 : 0; x <= j + 1 && x < uw; ++x) {
                    const Pixel q = pixels[y * pitch + x];
                    if (!(q & c.alphaMask))
                        continue;
                    r += (q & c.redMask) >> c.redShift;
                    g += (q & c.greenMask) >> c.greenShift;
                    b += q & c.blueMask;
                    ++k;
                }
            // Without an opaque or partly opaque neighbour the pixel stays as it is, which also
            // avoids dividing by zero. The averages are whole numbers: reds 255 and 100 give 355 /
            // 2 = 177.
            if (k > 0)
                p = static_cast<Pixel>((p & c.alphaMask) | (r / k) << c.redShift
                                       | (g / k) << c.greenShift | b / k);
        }
}

// Bilinear filtering at the edge of the used area also reads the texel just beyond it. Repeating
// the last column and row there keeps the empty padding from mixing into the edge. Each copy is
// made only where the image has room for it.
template <class Pixel>
void extendEdges(Pixel* pixels, u32 pitch, u32 imageHeight, u32 uw, u32 uh)
{
    if (uw < pitch)
        for (u32 i = 0; i < uh; ++i)
            pixels[i * pitch + uw] = pixels[i * pitch + uw - 1];
    if (uh < imageHeight)
        for (u32 j = 0; j < uw; ++j)
            pixels[uh * pitch + j] = pixels[(uh - 1) * pitch + j];
    // The corner texel belongs to neither copy above, yet filtering at the bottom-right corner
    // reads it.
    if (uw < pitch && uh < imageHeight)
        pixels[uh * pitch + uw] = pixels[(uh - 1) * pitch + uw - 1];
}

template <class Pixel>
void bleedImage(void* data, const core::dimension2du& size, u32 uw, u32 uh, const ChannelLayout& c)
{
    Pixel* pixels = static_cast<Pixel*>(data);
    // Bleeding comes first, so that the repeated column and row carry the filled-in colours. The
    // image width serves as the row length, which requires rows without padding bytes.
    bleedPixels(pixels, size.Width, uw, uh, c);
    extendEdges(pixels, size.Width, size.Height, uw, uh);
}

} // namespace

void bleedEdges(IImage* image, u32 uw, u32 uh)
{
    const core::dimension2du size = image->getDimension();
    if (size.Width < 2 || size.Height < 2 || uw <= 1 || uh <= 1 || image->getAlphaMask() == 0)
        return;
    // The used area never reaches past the image.
    uw = core::min_(uw, size.Width);
    uh = core::min_(uh, size.Height);
    void* data = image->lock();
    // Without access to the pixels the image is left as it was, and there is no lock to release.
    if (!data)
        return;
    const bool wide = image->getColorFormat() == ECF_A8R8G8B8;
    // Red and green start at bits 16 and 8 in the 32-bit format, and at bits 10 and 5 in the
    // 16-bit one.
    const ChannelLayout layout = {wide ? 16u : 10u, wide ? 8u : 5u, image->getRedMask(),
                                  image->getGreenMask(), image->getBlueMask(), image->getAlphaMask()};
    if (wide)
        bleedImage<u32>(data, size, uw, uh, layout);
    else
        bleedImage<u16>(data, size, uw, uh, layout);
    image->unlock();
}

Sprite* QuadRenderer::loadSprite(const char* fileName, int flags)
{
    IImage* image = loadImage(fileName);
    // Passing true hands the image over: createSprite drops it even when no texture can be made,
    // so nothing is left to release here. The file name also becomes the texture's name.
    return image ? createSprite(fileName, image, true, flags, nullptr) : nullptr;
}

Sprite* QuadRenderer::loadSpriteFromStream(const char* name, io::IReadFile* file, int flags)
{
    IImage* image = loadImageFromStream(file);
    return image ? createSprite(name, image, true, flags, nullptr) : nullptr;
}

IImage* QuadRenderer::loadImageFromStream(io::IReadFile* file)
{
    return driver->createImageFromFile(file);
}

IImage* QuadRenderer::loadImage(const char* fileName)
{
    return driver->createImageFromFile(io::path(fileName));
}

Sprite* QuadRenderer::createSprite(const char* name, IImage* image, bool dropImage, int flags,
                                   const s16* subRect)
{
    if (flags == -1)
        flags = defaultFlags;
    const core::dimension2du size = image->getDimension();
    const u32 w = subRect ? static_cast<u32>(subRect[2]) : size.Width;
    const u32 h = subRect ? static_cast<u32>(subRect[3]) : size.Height;
    float uv[4] = {0, 0, 1, 1};
    ITexture* texture = nullptr;
    const bool made = makeTexture(name, &texture, uv, image, flags, subRect);
    // Dropped only after makeTexture, which reads the image and may work on it directly, and
    // before the failure check, so that both outcomes release it.
    if (dropImage)
        image->drop();
    if (!made)
        return nullptr;
    // The sprite gets the size of the used part, not of the padded texture; uv limits drawing to
    // that part.
    return new QuadSprite(this, w, h, texture, flags, uv);
}

namespace {

// The four texture creation flags makeTexture changes, saved and restored around it.
struct CreationFlags {
    // These flags belong to the driver and affect later textures too. Restoring them in the
    // destructor covers every return from makeTexture, including the early one.
    explicit CreationFlags(IVideoDriver* driver) : driver(driver)
    {
        for (int i = 0; i < 4; ++i)
            saved[i] = driver->getTextureCreationFlag(which[i]);
    }
    ~CreationFlags()
    {
        for (int i = 0; i < 4; ++i)
            driver->setTextureCreationFlag(which[i], saved[i]);
    }
    IVideoDriver* driver;
    const E_TEXTURE_CREATION_FLAG which[4] = {ETCF_CREATE_MIP_MAPS, ETCF_OPTIMIZED_FOR_QUALITY,
                                              ETCF_NO_ALPHA_CHANNEL, ETCF_ALWAYS_16_BIT};
    bool saved[4];
};

void setCreationFlags(IVideoDriver* driver, int flags)
{
    // Trilinear filtering blends between mipmap levels, so the texture needs them.
    if (flags & TEX_TRILINEAR)
        flags |= TEX_MIPMAPS;
    driver->setTextureCreationFlag(ETCF_CREATE_MIP_MAPS, (flags & TEX_MIPMAPS) != 0);
    driver->setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, false);
    // In Irrlicht, switching on one of the 16-bit and quality flags switches the other off, so the
    // else branch need not clear the 16-bit flag itself.
    if (flags & TEX_16BIT)
        driver->setTextureCreationFlag(ETCF_ALWAYS_16_BIT, true);
    else
        driver->setTextureCreationFlag(ETCF_OPTIMIZED_FOR_QUALITY, true);
    driver->setTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL, (flags & TEX_NO_ALPHA) != 0);
}

} // namespace

bool QuadRenderer::makeTexture(const char* name, ITexture** outTexture, float* outUv, IImage* image,
                               int flags, const s16* subRect)
{
    // Must come before setCreationFlags, or the changed flags would be saved as the old ones.
    CreationFlags saved(driver);
    setCreationFlags(driver, flags);
    const core::dimension2du size = image->getDimension();
    s32 ox = 0, oy = 0;
    u32 uw = size.Width, uh = size.Height;
    if (subRect) {
        ox = subRect[0];
        oy = subRect[1];
        uw = static_cast<u32>(subRect[2]);
        uh = static_cast<u32>(subRect[3]);
    }
    const core::dimension2du padded(powerOfTwo(uw), powerOfTwo(uh));
    IImage* work = image;
    // A 100x50 image is copied into one of 128x64. A 256x256 image used whole needs no copy, and
    // then the edge bleeding below changes the caller's own image.
    if (size != padded || size != core::dimension2du(uw, uh)) {
        // The engine makes no new image in some formats (float ones): then there is no texture.
        work = driver->createImage(image->getColorFormat(), padded);
        if (!work)
            return false;
        // Clears the padding to transparent black, since the copy below covers only the used part.
        work->fill(SColor(0));
        // The used part moves to the top-left corner whatever its place in the source, which is
        // why the uv range can start at 0.
        image->copyTo(work, core::position2di(0, 0),
                      core::recti(ox, oy, ox + static_cast<s32>(uw), oy + static_cast<s32>(uh)),
                      nullptr);
    }
    bleedEdges(work, uw, uh);
    *outTexture = driver->addTexture(io::path(name), work);
    // Only the copy made here is released; the caller's image stays with createSprite.
    if (work != image)
        work->drop();
    outUv[0] = 0;
    outUv[1] = 0;
    // A used width of 100 in a texture 128 wide gives 0.78125. An empty side gives 0 instead of a
    // division by zero.
    outUv[2] = padded.Width ? static_cast<float>(uw) / padded.Width : 0.0f;
    outUv[3] = padded.Height ? static_cast<float>(uh) / padded.Height : 0.0f;
    return *outTexture != nullptr;
}

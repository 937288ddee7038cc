// The batched 2D quad renderer: sprites made from images (power-of-two textures with colour
// bled into transparent pixels) append quads in 1280x720 layout units to one vertex/index batch, drawn
// with one engine call per run of quads sharing texture, blend mode and texture flags.
// Draws with the device it is given; text effects bracket their drawing with begin and end.
#pragma once

#include <irrlicht.h>

#include "text/sprite.h"

// Texture bits of a sprite's flags (from bit 16 up).
enum : int {
    TEX_BILINEAR = 0x10000,   // bilinear filtering when drawn
    TEX_TRILINEAR = 0x20000,  // trilinear filtering; implies TEX_MIPMAPS when made
    TEX_MIPMAPS = 0x40000,    // texture made with mipmaps
    TEX_STATE19 = 0x80000,    // only part of the batch state key
    TEX_REPEAT = 0x100000,    // layer 0 repeats instead of clamping
    TEX_16BIT = 0x200000,     // 16-bit texture
    TEX_NO_ALPHA = 0x400000,  // texture without alpha channel
    TEX_STATE_MASK = 0x1B0000 // the bits a batch is split on
};

// Blend modes of addQuad (anything else draws like BLEND_ALPHA).
enum : int {
    BLEND_ALPHA = 0,
    BLEND_ADD = 1,
    BLEND_MULTIPLY = 2,
    BLEND_PREMULTIPLIED = 3,
    BLEND_ADD_ONE = 4,
};

// The packed MaterialTypeParam of EMT_ONETEXTURE_BLEND for a blend mode.
float blendModeParam(int mode);

// Gives every fully transparent pixel of the used uw x uh area the average colour of its
// non-transparent neighbours (alpha stays 0), then repeats the last used column and row once
// beyond the used area. Only A8R8G8B8 and A1R5G5B5 images at least 2x2 are touched.
void bleedEdges(irr::video::IImage* image, irr::u32 uw, irr::u32 uh);

class SpriteRenderer {
public:
    virtual ~SpriteRenderer();
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual void setDefaultFlags(int flags) = 0;
    // Null when the image cannot be read or no texture made; flags -1: the default flags.
    virtual Sprite* loadSprite(const char* fileName, int flags) = 0;
    virtual void flush() = 0;
};

class QuadRenderer : public SpriteRenderer {
public:
    // Draws with `device`'s video driver (read again at every begin).
    explicit QuadRenderer(irr::IrrlichtDevice* device);
    ~QuadRenderer() override;

    // Sets the projection of layout units onto the viewport (the layout area) and drops any
    // unflushed batch.
    void begin() override;
    void end() override;
    void setDefaultFlags(int flags) override;
    Sprite* loadSprite(const char* fileName, int flags) override;
    // Draws the batch (if any) with one engine call and empties it.
    void flush() override;
    virtual Sprite* loadSpriteFromStream(const char* name, irr::io::IReadFile* file, int flags);
    // Takes over `image` when dropImage; subRect (x, y, w, h) may be null.
    virtual Sprite* createSprite(const char* name, irr::video::IImage* image, bool dropImage,
                                 int flags, const irr::s16* subRect);
    virtual irr::video::IImage* loadImageFromStream(irr::io::IReadFile* file);
    virtual irr::video::IImage* loadImage(const char* fileName);
    // Pads the used part of the image to a power of two, bleeds its edges and registers it as
    // texture `name`; outUv receives left, top, right, bottom of the used part.
    virtual bool makeTexture(const char* name, irr::video::ITexture** outTexture, float* outUv,
                             irr::video::IImage* image, int flags, const irr::s16* subRect);

    // Appends one quad (top-left, top-right, bottom-left, bottom-right); flushes first when
    // texture, mode or state flags change or the batch holds 65532 vertices.
    void addQuad(int mode, const irr::video::S3DVertex quad[4], int stateFlags,
                 irr::video::ITexture* texture);

    irr::core::matrix4 view;
    irr::IrrlichtDevice* device;
    irr::video::IVideoDriver* driver;
    irr::video::SMaterial material;
    irr::video::SMaterial batchMaterial; // what flush draws with: `material` and the batch's state
    float pixelScale = 1; // output pixels per layout unit, taken by begin
    int defaultFlags = DRAW_TINT | DRAW_ALPHA | TEX_BILINEAR | TEX_STATE19;
    int vertexCount = 0;
    int triangleCount = 0;
    irr::video::ITexture* currentTexture = nullptr;
    int currentMode = 0;
    int currentFlags = 0;
    irr::core::array<irr::u16> indices;
    irr::core::array<irr::video::S3DVertex> vertices;

    static constexpr int MAX_BATCH_VERTICES = 65532; // keeps every index within 16 bits

private:
    void emptyBatch();
};

// Sprites: a texture made from one image plus the state to draw it as one screen quad.
// Made only by QuadRenderer::createSprite; every draw builds four vertices and appends them to
// the renderer's batch, so drawing must happen between the renderer's begin and end.
#pragma once

#include <irrlicht.h>

// A colour as the text code passes it: red, green, blue, alpha bytes.
struct ColorBytes {
    unsigned char r, g, b, a;
};

// Draw flags: how a quad is built from a sprite (the low bits of a sprite's flags).
enum : int {
    DRAW_TINT = 0x1,       // vertex colour from the given colour, else white
    DRAW_ALPHA = 0x2,      // vertex alpha from the given colour, else 255
    DRAW_HCENTER = 0x4,    // centre on x (on the origin, when set)
    DRAW_RIGHT = 0x8,      // x is the right edge
    DRAW_VCENTER = 0x10,   // centre on y (on the origin, when set)
    DRAW_BOTTOM = 0x20,    // y is the bottom edge
    DRAW_FLIP_X = 0x40,    // mirror the texture left-right
    DRAW_FLIP_Y = 0x80,    // mirror the texture top-bottom
    DRAW_TRANSFORM = 0x100, // build through a matrix (rotation, scale)
    DRAW_ROTATE = 0x200,   // with DRAW_TRANSFORM: rotate by `rotation`
    DRAW_SCALE = 0x400,    // with DRAW_TRANSFORM: scale by `scaleX`, `scaleY`
    DRAW_SNAP = 0x800,     // round quad coordinates down to whole output pixels
};

class QuadRenderer;

class Sprite {
public:
    virtual ~Sprite();
    virtual void setColor(const ColorBytes* rgba) = 0;
    virtual void setSize(float w, float h) = 0;
    virtual void resetSize() = 0;
    virtual void setRotation(float radians) = 0;
    virtual void setScale(float sx, float sy) = 0;
    virtual void setScale(float s) = 0;
    virtual void setOrigin(float x, float y);
    virtual void clearOrigin();
    // Null clears the stored source rectangle; else copies x, y, width, height.
    virtual void setSourceRect(const float* rect);
    // `rect`: x, y, width, height in image pixels, or null for the stored one or the whole
    // image. `rgba` must not be null.
    virtual void drawColored(int mode, int drawFlags, float x, float y, const ColorBytes* rgba,
                             const float* rect) = 0;
    virtual void draw(int mode, int drawFlags, float x, float y, const float* rect) = 0;
    virtual void drawAt(float x, float y) = 0;

    irr::u32 width = 0, height = 0; // size of the used image part
    int flags = 0;                  // DRAW_ bits and TEX_ bits
    int blendMode = 0;              // used by drawAt
    bool hasSourceRect = false;
    float sourceRect[4] = {0, 0, 0, 0};
    float originX = 0, originY = 0;
    bool hasOrigin = false;
};

class QuadSprite : public Sprite {
public:
    // Grabs `texture` (may be null in tests); `uv` is left, top, right, bottom.
    QuadSprite(QuadRenderer* renderer, irr::u32 width, irr::u32 height, irr::video::ITexture* texture,
               int flags, const float* uv);
    ~QuadSprite() override;

    void setColor(const ColorBytes* rgba) override;
    void setSize(float w, float h) override;
    void resetSize() override;
    void setRotation(float radians) override;
    void setScale(float sx, float sy) override;
    void setScale(float s) override;
    void drawColored(int mode, int drawFlags, float x, float y, const ColorBytes* rgba,
                     const float* rect) override;
    void draw(int mode, int drawFlags, float x, float y, const float* rect) override;
    void drawAt(float x, float y) override;

    QuadRenderer* renderer;
    irr::video::IVideoDriver* driver;
    irr::video::ITexture* texture;
    float uv[4];
    float pivotX, pivotY; // half the image size
    irr::u32 color = 0xFFFFFFFF;
    float displayWidth, displayHeight;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    bool hasSize = false;

private:
    void buildQuad(int mode, int drawFlags, float x, float y, irr::u32 argb, const float* rect);
    // Corner positions (top-left, top-right, bottom-left, bottom-right) of the two paths;
    // rw, rh: source rectangle size, px, py: pivot, explicitRect: a rectangle was given or set.
    void plainCorners(irr::core::vector3df out[4], int drawFlags, float x, float y, float rw,
                      float rh, float px, float py, bool explicitRect) const;
    void transformCorners(irr::core::vector3df out[4], int drawFlags, float x, float y, float px,
                          float py) const;
};

// Colour bytes from components in [0, 1]: each times 255 in float, truncated toward zero and
// kept to its low 8 bits.
inline ColorBytes toColorBytes(float r, float g, float b, float a)
{
    const auto byte = [](float v) {
        return static_cast<unsigned char>(static_cast<int>(v * 255.0f));
    };
    return {byte(r), byte(g), byte(b), byte(a)};
}

// ARGB from colour bytes, as the sprites and the vertex colours use it.
inline irr::u32 toArgb(const ColorBytes& c)
{
    return static_cast<irr::u32>(c.a) << 24 | static_cast<irr::u32>(c.r) << 16
        | static_cast<irr::u32>(c.g) << 8 | c.b;
}

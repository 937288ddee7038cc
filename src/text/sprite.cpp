// Sprite state and quad building: a source rectangle of the sprite's texture becomes four
// vertices (plain path: size and alignment; transform path: rotation and scale through a matrix)
// appended to the renderer's batch with the sprite's own texture bits as the state key.
#include "text/sprite.h"

#include <algorithm>
#include <cmath>

#include "text/quad_renderer.h"

using namespace irr;
using namespace irr::video;

Sprite::~Sprite() = default;

void Sprite::setOrigin(float x, float y)
{
    originX = x;
    originY = y;
    // The flag marks the origin as set, not its coordinates, so (0, 0) is a valid origin. It takes
    // effect on an axis only when that axis's centre flag is drawn with.
    hasOrigin = true;
}

void Sprite::clearOrigin()
{
    hasOrigin = false;
    originX = 0;
    originY = 0;
}

void Sprite::setSourceRect(const float* rect)
{
    // After a null the old numbers stay in sourceRect, but buildQuad does not read them while this
    // flag is false.
    hasSourceRect = rect != nullptr;
    if (rect)
        for (int i = 0; i < 4; ++i)
            sourceRect[i] = rect[i];
}

QuadSprite::QuadSprite(QuadRenderer* renderer, u32 width, u32 height, ITexture* texture, int flags,
                       const float* uv)
    : renderer(renderer), driver(renderer->driver), texture(texture), uv{uv[0], uv[1], uv[2], uv[3]},
      pivotX(width / 2.0f), pivotY(height / 2.0f), displayWidth(static_cast<float>(width)),
      displayHeight(static_cast<float>(height))
{
    this->width = width;
    this->height = height;
    this->flags = flags;
    // The sprite holds its own reference, given back in the destructor, so the texture stays alive
    // as long as the sprite does.
    if (texture)
        texture->grab();
}

QuadSprite::~QuadSprite()
{
    if (texture)
        texture->drop();
}

void QuadSprite::setColor(const ColorBytes* rgba)
{
    color = toArgb(*rgba);
}

void QuadSprite::setSize(float w, float h)
{
    displayWidth = w;
    displayHeight = h;
    // Marks the size as chosen by the caller, which makes plainCorners prefer it to the size of a
    // source rectangle.
    hasSize = true;
}

void QuadSprite::resetSize()
{
    displayWidth = static_cast<float>(width);
    displayHeight = static_cast<float>(height);
    hasSize = false;
}

void QuadSprite::setRotation(float radians)
{
    rotation = radians;
}

void QuadSprite::setScale(float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
}

void QuadSprite::setScale(float s)
{
    scaleX = scaleY = s;
}

void QuadSprite::drawColored(int mode, int drawFlags, float x, float y, const ColorBytes* rgba,
                             const float* rect)
{
    // The colour applies to this one quad; the one stored by setColor stays as it was.
    buildQuad(mode, drawFlags, x, y, toArgb(*rgba), rect);
}

void QuadSprite::draw(int mode, int drawFlags, float x, float y, const float* rect)
{
    buildQuad(mode, drawFlags, x, y, color, rect);
}

void QuadSprite::drawAt(float x, float y)
{
    // The stored flags also carry TEX_ bits, which is harmless because quad building tests only
    // DRAW_ bits in its drawFlags.
    draw(blendMode, flags, x, y, nullptr);
}

namespace {

// For argb 0x80FF0000, tint and alpha together give 0x80FF0000, tint alone 0xFFFF0000, alpha alone
// 0x80FFFFFF, and neither gives opaque white.
u32 vertexColor(int drawFlags, u32 argb)
{
    u32 c = (drawFlags & DRAW_TINT) ? argb : 0xFFFFFFFFu;
    if (!(drawFlags & DRAW_ALPHA))
        c |= 0xFF000000u;
    else if (!(drawFlags & DRAW_TINT))
        c = 0x00FFFFFFu | (argb & 0xFF000000u);
    return c;
}

// `at` (layout units) rounded down to the output pixel it starts in.
float snapToPixel(float at, float pixelScale)
{
    // At 1.5 pixels per unit, 10.5 is pixel 15.75, which drops to 15 and returns as 10 units.
    // Using floor rather than a cast makes negative positions round down too.
    return std::floor(at * pixelScale) / pixelScale;
}

// Where the quad's left (or top) edge lies for the plain path; `origin` < 0 means none.
float plainStart(float at, float size, int drawFlags, int farFlag, int centreFlag, bool hasOrigin,
                 float origin, float pivot)
{
    if (drawFlags & farFlag)
        at -= size;
    // The shift equals size * origin / (2 * pivot). For an image 100 wide (pivot 50) drawn 200
    // wide with origin 25, it is 100 * (1 - 0.5) = 50, a quarter of the drawn width, just as 25 is
    // a quarter of the image.
    if (drawFlags & centreFlag) // the origin point, scaled from image to quad size, lands on `at`
        at -= hasOrigin ? (size / 2) * (1 + (origin - pivot) / pivot) : size / 2;
    return at;
}

// The local offset of the transform path along one axis.
float transformOffset(int drawFlags, int farFlag, int centreFlag, bool hasOrigin, float origin,
                      float pivot)
{
    // The centre flag is tested first and so wins over the far flag.
    if (drawFlags & centreFlag)
        return hasOrigin ? origin - pivot : 0.0f;
    return (drawFlags & farFlag) ? pivot : -pivot;
}

} // namespace

void QuadSprite::plainCorners(core::vector3df out[4], int drawFlags, float x, float y, float rw,
                              float rh, float px, float py, bool explicitRect) const
{
    float w = displayWidth, h = displayHeight;
    // A size from setSize comes first, then the size of the source rectangle, then the whole
    // image, which displayWidth and displayHeight hold while no size is set.
    if (explicitRect && !hasSize) {
        w = rw;
        h = rh;
    }
    float x0 = plainStart(x, w, drawFlags, DRAW_RIGHT, DRAW_HCENTER, hasOrigin, originX, px);
    float y0 = plainStart(y, h, drawFlags, DRAW_BOTTOM, DRAW_VCENTER, hasOrigin, originY, py);
    float x1 = x0 + w, y1 = y0 + h;
    // Both edges are snapped, not one edge and the size. Two quads meeting at the same coordinate
    // therefore meet at the same pixel, with no gap or overlap, though a quad's width in pixels
    // may vary by one with its position.
    if (drawFlags & DRAW_SNAP) {
        x0 = snapToPixel(x0, renderer->pixelScale);
        y0 = snapToPixel(y0, renderer->pixelScale);
        x1 = snapToPixel(x1, renderer->pixelScale);
        y1 = snapToPixel(y1, renderer->pixelScale);
    }
    out[0].set(x0, y0, 0);
    out[1].set(x1, y0, 0);
    out[2].set(x0, y1, 0);
    out[3].set(x1, y1, 0);
}

void QuadSprite::transformCorners(core::vector3df out[4], int drawFlags, float x, float y, float px,
                                  float py) const
{
    const float a = transformOffset(drawFlags, DRAW_RIGHT, DRAW_HCENTER, hasOrigin, originX, px);
    const float b = transformOffset(drawFlags, DRAW_BOTTOM, DRAW_VCENTER, hasOrigin, originY, py);
    // Local (0, 0) is the point that lands on (x, y) and stays fixed under rotation and scale.
    // With px 32, a is -32 without flags, giving edges 0 and 64; 32 with DRAW_RIGHT, giving -64
    // and 0; and 0 when centred, giving -32 and 32. The size comes from the pivot alone, so
    // setSize has no effect on this path.
    float l = -px - a, r = px - a, t = -py - b, bottom = py - b;
    // This snaps the local corners, before scale, rotation and move are applied.
    if (drawFlags & DRAW_SNAP) {
        l = snapToPixel(l, renderer->pixelScale);
        r = snapToPixel(r, renderer->pixelScale);
        t = snapToPixel(t, renderer->pixelScale);
        bottom = snapToPixel(bottom, renderer->pixelScale);
    }
    // Any change to the matrix path must be made here as well, or scaled quads would differ from
    // rotated ones.
    if ((drawFlags & (DRAW_ROTATE | DRAW_SCALE)) == DRAW_SCALE) {
        // Scale and move only (every scaled glyph): the matrix product below, term by term.
        out[0].set(l * scaleX + x, t * scaleY + y, 0);
        out[1].set(r * scaleX + x, t * scaleY + y, 0);
        out[2].set(l * scaleX + x, bottom * scaleY + y, 0);
        out[3].set(r * scaleX + x, bottom * scaleY + y, 0);
        return;
    }
    core::matrix4 m;
    m.setTranslation(core::vector3df(x, y, 0));
    // Setting the rotation writes only the 3x3 part of the matrix, so the translation above
    // survives.
    if (drawFlags & DRAW_ROTATE)
        m.setRotationRadians(core::vector3df(0, 0, rotation));
    if (drawFlags & DRAW_SCALE) {
        core::matrix4 s;
        s[0] = scaleX;
        s[5] = scaleY;
        s[10] = 0;
        m = m * s; // corners are scaled first, then rotated, then moved
    }
    const core::vector3df local[4] = {{l, t, 0}, {r, t, 0}, {l, bottom, 0}, {r, bottom, 0}};
    for (int i = 0; i < 4; ++i)
        m.transformVect(out[i], local[i]);
}

void QuadSprite::buildQuad(int mode, int drawFlags, float x, float y, u32 argb, const float* rect)
{
    // A rectangle passed to the call wins over the stored one.
    const bool explicitRect = rect || hasSourceRect;
    const float* source = rect ? rect : sourceRect;
    const float r[4] = {explicitRect ? source[0] : 0.0f, explicitRect ? source[1] : 0.0f,
                        explicitRect ? source[2] : static_cast<float>(width),
                        explicitRect ? source[3] : static_cast<float>(height)};
    float left = uv[0], top = uv[1], right = uv[2], bottom = uv[3];
    float px = pivotX, py = pivotY;
    if (explicitRect) {
        // The uv range covers only the used part of the padded texture, so image pixels are scaled
        // by that range. For an image 100 wide in a texture 128 wide, du is 0.78125; a rectangle
        // with x 25 and width 50 gives left 25/128 and right 75/128. The right and bottom lines
        // rely on left and top having been moved already.
        const float du = right - left, dv = bottom - top;
        left = left + r[0] * du / width;
        top = top + r[1] * dv / height;
        right = left + r[2] * du / width;
        bottom = top + r[3] * dv / height;
        // Alignment and origin now relate to the rectangle rather than the whole image.
        px = r[2] / 2;
        py = r[3] / 2;
    }
    // Flipping swaps texture coordinates only; corners, alignment and winding stay the same.
    if (drawFlags & DRAW_FLIP_X)
        std::swap(left, right);
    if (drawFlags & DRAW_FLIP_Y)
        std::swap(top, bottom);

    core::vector3df pos[4];
    if (drawFlags & DRAW_TRANSFORM)
        transformCorners(pos, drawFlags, x, y, px, py);
    else
        plainCorners(pos, drawFlags, x, y, r[2], r[3], px, py, explicitRect);
    const SColor c(vertexColor(drawFlags, argb));
    const core::vector3df normal(0, 0, 0);
    const S3DVertex quad[4] = {S3DVertex(pos[0], normal, c, core::vector2df(left, top)),
                               S3DVertex(pos[1], normal, c, core::vector2df(right, top)),
                               S3DVertex(pos[2], normal, c, core::vector2df(left, bottom)),
                               S3DVertex(pos[3], normal, c, core::vector2df(right, bottom))};
    // The mask drops bits that matter only when the texture is made, such as TEX_MIPMAPS, so they
    // do not split a batch.
    renderer->addQuad(mode, quad, flags & TEX_STATE_MASK, texture);
}

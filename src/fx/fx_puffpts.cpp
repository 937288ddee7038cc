// The transition puffs: 16,384 textured puffs in a cube around the viewer, turned slowly as a
// whole; the shaders spread each puff around its projected centre and light it by the
// transition colour. Drawn last in every frame, over every other effect.
// Each puff is fitted to the visible part of the texture, and the vertex shader shrinks it
// further to the part that still adds a few levels to the frame: the same picture as whole
// texture squares (--puff-squares) at about a third of the shaded pixels. A software rasteriser
// shades every primitive in whole 4x4 blocks, so a puff is one primitive where it can be: a
// point sprite when it lies wholly on the screen, else a quad (one static mesh of quads, one
// array of points, the shader choosing for each puff which of the two passes draws it). The quad
// pass sends only the few quads the shader may put on the screen at the frame, chosen on the
// CPU by the shader's own formulas (quadMayShow): the same pictures as sending them all.
// The cloud's turn is a function of the demo time alone (puffCloudRotation).
#include "fx/fx_puffpts.h"

#include <algorithm>
#include <cmath>

#include "core/demo.h"
#include "fx/lcg_random.h"
#include "fx/motion_steps.h"
#include "fx/shader_constants.h"
#include "fx/shader_material.h"
#include "fx/ramps.h"
#include "fx/scene_fx.h"
#include "text/layout_area.h"
#include "text/texture_matrices.h"

using namespace irr;

namespace {

constexpr int PUFFS = 16384;
constexpr int OUTLINE_SIDES = 4; // edges along the axes: the bright texels' bounding box
// Texels dimmer than this (premultiplied, 0..1) add under half a level even to the brightest
// puff, whose light stays below 0.5: the outline leaves them out.
constexpr float OUTLINE_THRESHOLD = 1.0f / 255.0f;
// mReach[] in fx_puffpts.vs: eight steps an octave of brightness, up to 2^9 times the threshold.
constexpr int REACH_STEPS_PER_OCTAVE = 8;
constexpr int REACH_STEPS = 72; // the last steps, past the brightest texel, are 0

// The user data of the two shader materials.
enum PuffPass : s32 { QUAD_PASS = 0, SPRITE_PASS = 1 };

// The vertex shader's own constants (fx_puffpts.vs), for the quad pass's choice on the CPU.
constexpr f32 CUT_LEVEL = 10.0f;
constexpr f32 REST_LEVEL = 0.02f;
constexpr f32 LEVEL_SECONDS = 2.5f;
constexpr f32 HIT_SECONDS = 0.22f;
constexpr f32 REST_FLARE = 0.1414f;
constexpr f32 FLARE_STRENGTH = 0.2f;
// How far the driver's float arithmetic may take the shader's values from the CPU's: its sines
// of arguments up to about 1,400 radians, its exp and log2 approximations, fused multiply-adds.
// Relative, on a puff's peak light and on its size; absolute (scaled by the coordinates'
// magnitude), on its clip-space position. Generous: a quad within them of a boundary is sent.
constexpr f32 LIGHT_TOLERANCE = 1e-3f;
constexpr f32 SIZE_TOLERANCE = 1e-3f;
constexpr f32 POSITION_TOLERANCE = 1e-3f;

} // namespace

// What the vertex shader computes alike for every puff of a frame.
struct PuffFrame {
    core::matrix4 worldViewProj;
    f32 time = 0.0f;
    f32 viewport[2] = {0.0f, 0.0f}; // pixels
    f32 flare = 0.0f;
    // How far a puff's drift may move it along each clip coordinate (x, y, z, w).
    f32 driftReach[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class PuffPtsShaderCallBack : public video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override;

    // False only where the vertex shader surely leaves nothing of the quad of the puff at
    // `centre` with random value `g` on the screen at `frame`: the sprite pass draws that puff,
    // or its quad shrinks to its centre, or lies wholly outside the view. The shader's own
    // formulas, with the driver's rounding and approximations allowed for (the tolerances).
    bool quadMayShow(const PuffFrame& frame, const core::vector3df& centre, f32 g) const;
    // The frame's values for the driver's transforms and viewport as they are now.
    PuffFrame frameAt(video::IVideoDriver* driver) const;

    // What surely becomes of a puff's quad whose centre has the clip coordinates `p`, each
    // moving by up to `moves`, its size (before nearness and reach) and its reach within the
    // two given, the driver's arithmetic allowed for: wholly beyond the view, drawn by the sprite
    // pass, or neither (it may show).
    enum class QuadFate { BEYOND, SPRITE, MAY_SHOW };
    QuadFate quadFate(const PuffFrame& frame, const f32 (&p)[4], const f32 (&moves)[4], const f32 (&size)[2],
                      const f32 (&reaches)[2]) const;

    f32 time = 0.0f;
    video::SColorf colour{0.0f, 0.0f, 0.0f, 1.0f};
    f32 reach[REACH_STEPS] = {};
    f32 unit[2] = {0, 0};   // a texture-square corner's offset in the normal
    f32 corner[2] = {1, 1}; // the outline's largest corner
    f32 maxSprite = 0.0f;   // pixels; 0: every puff a quad
    core::vector2df pointCoordOffset{0.0f, 0.0f}; // the driver's, pixels (pointCoordOffset)
};

void PuffPtsShaderCallBack::OnSetConstants(video::IMaterialRendererServices* services, s32 userData)
{
    setTransformConstants(services);
    services->setVertexShaderConstant("mTime", &time, 1);
    const f32 rgba[4] = {colour.r, colour.g, colour.b, colour.a};
    services->setVertexShaderConstant("mColor", rgba, 4);
    services->setVertexShaderConstant("mReach[0]", reach, REACH_STEPS);
    const f32 spritePass = userData == SPRITE_PASS ? 1.0f : 0.0f;
    services->setVertexShaderConstant("mSprites", &spritePass, 1);
    services->setPixelShaderConstant("mSprites", &spritePass, 1);
    services->setVertexShaderConstant("mUnit", unit, 2);
    services->setVertexShaderConstant("mCorner", corner, 2);
    const core::rect<s32> viewport = services->getVideoDriver()->getViewPort();
    const f32 pixels[2] = {static_cast<f32>(viewport.getWidth()), static_cast<f32>(viewport.getHeight())};
    services->setVertexShaderConstant("mViewport", pixels, 2);
    services->setVertexShaderConstant("mMaxSprite", &maxSprite, 1);
    const f32 offset[2] = {pointCoordOffset.X, pointCoordOffset.Y};
    services->setVertexShaderConstant("mPointCoordOffset", offset, 2);
    const s32 textureUnit = 0;
    services->setPixelShaderConstant("texture", &textureUnit, 1);
}

PuffFrame PuffPtsShaderCallBack::frameAt(video::IVideoDriver* driver) const
{
    PuffFrame frame;
    frame.worldViewProj = worldViewProjection(driver);
    frame.time = time;
    const core::rect<s32> viewport = driver->getViewPort();
    frame.viewport[0] = static_cast<f32>(viewport.getWidth());
    frame.viewport[1] = static_cast<f32>(viewport.getHeight());
    const f32 fromHandOver = (1.0f - std::clamp((colour.a - REST_LEVEL) / (1.0f - REST_LEVEL), 0.0f, 1.0f)) * LEVEL_SECONDS;
    frame.flare = REST_FLARE + (1.0f - REST_FLARE) * std::exp(-fromHandOver / HIT_SECONDS);
    const f32* m = frame.worldViewProj.pointer();
    for (int row = 0; row < 4; ++row)
        frame.driftReach[row] = 0.07f * (std::fabs(m[row]) + std::fabs(m[row + 4]) + std::fabs(m[row + 8]));
    return frame;
}

namespace {

// The shader's `peak` for the puff of random value `g`: its brightest channel of light, of 255.
f32 peakLight(const video::SColorf& colour, const PuffFrame& frame, f32 g)
{
    const f32 t = frame.time, flare = frame.flare;
    const f32 twinkle = 0.55f + 0.45f * std::sin(t * (2.0f + 4.0f * g) + g * 200.0f);
    const f32 strength = 0.4f * twinkle + (FLARE_STRENGTH - 0.4f * twinkle) * flare;
    const f32 tint[3] = {1.0f - 0.38f * g, 0.82f, 0.62f + 0.38f * g};
    const f32 light = std::max({colour.r * tint[0], colour.g * tint[1], colour.b * tint[2]}) * strength * (1.0f + flare * g);
    return 255.0f * std::max(light, 1e-6f);
}

// The range of mReach[k] over the steps k the shader may take for a puff whose peak light is
// `peak` of 255: the largest step whose threshold that light lifts to no more than CUT_LEVEL.
void reachRange(const f32 (&reach)[REACH_STEPS], f32 peak, f32& least, f32& most)
{
    const f32 steps = 8.0f * std::log2(CUT_LEVEL / (peak * OUTLINE_THRESHOLD));
    // 8 log2(1 + LIGHT_TOLERANCE), rounded up.
    const f32 margin = 8.0f * 1.5f * LIGHT_TOLERANCE;
    // floor(k) from 0 to the last step (truncation is floor from 0 on).
    const auto step = [](f32 k) { return static_cast<int>(std::clamp(k, 0.0f, REACH_STEPS - 1.0f)); };
    least = most = reach[step(steps - margin)];
    for (int k = step(steps - margin) + 1; k <= step(steps + margin); ++k) {
        least = std::min(least, reach[k]);
        most = std::max(most, reach[k]);
    }
}

// Whether a quad whose centre has the clip coordinates `p` lies wholly beyond a plane of the
// view wherever those move by up to `moves` (each coordinate), its half extents up to
// `halfExtent` and the driver's arithmetic up to `slack` from the CPU's.
bool beyondTheView(const f32 (&p)[4], const f32 (&moves)[4], const f32 (&halfExtent)[2], f32 slack)
{
    const f32 w = p[3];
    if (p[2] + w + moves[2] + moves[3] < -2.0f * slack || p[2] - w - moves[2] - moves[3] > 2.0f * slack)
        return true; // beyond the near or the far plane (all its corners share z and w)
    for (int axis = 0; axis < 2; ++axis) {
        const f32 reach = halfExtent[axis] + moves[axis] + moves[3] + 2.0f * slack;
        if (p[axis] - reach > w || p[axis] + reach < -w)
            return true;
    }
    return false;
}

f32 clipSlack(const f32 (&p)[4], const f32 (&moves)[4])
{
    f32 sum = 1.0f;
    for (int i = 0; i < 4; ++i)
        sum += std::fabs(p[i]) + moves[i];
    return POSITION_TOLERANCE * sum;
}

} // namespace

PuffPtsShaderCallBack::QuadFate PuffPtsShaderCallBack::quadFate(const PuffFrame& frame, const f32 (&p)[4],
                                                                 const f32 (&moves)[4], const f32 (&size)[2],
                                                                 const f32 (&reaches)[2]) const
{
    const f32 slack = clipSlack(p, moves);
    const f32 nearest = std::fabs(p[3]) + moves[3] + slack, farthest = p[3] - moves[3] - slack;
    // The largest and the smallest scale x reach the shader may give it, and from them its
    // half extents (clip units).
    const f32 largest = size[1] * (1.0f + SIZE_TOLERANCE) * std::min(1.0f, 2.0f * nearest) * reaches[1];
    const f32 smallest = size[0] * (1.0f - SIZE_TOLERANCE) * std::min(1.0f, 2.0f * farthest) * reaches[0];
    const f32 halfWidth[2] = {corner[0] * unit[0], corner[1] * unit[1]};
    const f32 extent[2] = {halfWidth[0] * largest, halfWidth[1] * largest};
    if (beyondTheView(p, moves, extent, slack))
        return QuadFate::BEYOND;
    // Surely a sprite: wholly on the screen and 1 to maxSprite pixels wide.
    const f32 inside[2] = {std::fabs(p[0]) + moves[0] + extent[0] + slack, std::fabs(p[1]) + moves[1] + extent[1] + slack};
    const f32 pixels = std::max(halfWidth[0] * frame.viewport[0], halfWidth[1] * frame.viewport[1]);
    const bool sprite = reaches[0] > 0.0f && farthest > 0.0f && inside[0] < farthest && inside[1] < farthest
                        && pixels * smallest >= nearest && pixels * largest <= maxSprite * farthest;
    return sprite ? QuadFate::SPRITE : QuadFate::MAY_SHOW;
}

bool PuffPtsShaderCallBack::quadMayShow(const PuffFrame& frame, const core::vector3df& centre, f32 g) const
{
    // First the centre as it is, wherever its drift may take it, at any breath (0.75 to 1.25):
    // about half the puffs lie outside the view at any reach, and most of the rest are sprites
    // at their own reach.
    const f32 sizeAtRest = (1.1f + 6.9f * frame.flare) * (0.45f + g);
    const f32 anyBreath[2] = {sizeAtRest * 0.75f, sizeAtRest * 1.25f};
    f32 p[4];
    frame.worldViewProj.transformVect(p, centre);
    if (quadFate(frame, p, frame.driftReach, anyBreath, {0.0f, 1.0f}) == QuadFate::BEYOND)
        return false;
    f32 reaches[2] = {0.0f, 0.0f};
    reachRange(reach, peakLight(colour, frame, g), reaches[0], reaches[1]);
    if (reaches[1] <= 0.0f)
        return false; // its corners all at its centre
    if (quadFate(frame, p, frame.driftReach, anyBreath, reaches) != QuadFate::MAY_SHOW)
        return false;

    const f32 t = frame.time;
    const core::vector3df drift = 0.07f * core::vector3df(std::sin(t * (0.21f + 0.3f * g) + g * 31.0f),
                                                          std::cos(t * (0.17f + 0.2f * g) + g * 17.0f),
                                                          std::sin(t * (0.13f + 0.1f * g) + g * 53.0f));
    frame.worldViewProj.transformVect(p, centre + drift);
    const f32 breath = 1.0f + 0.25f * std::sin(t * (1.3f + 1.7f * g) + g * 90.0f);
    const f32 size[2] = {sizeAtRest * breath, sizeAtRest * breath};
    const f32 still[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    return quadFate(frame, p, still, size, reaches) == QuadFate::MAY_SHOW;
}

namespace {

// The normal's x offset for a corner of the texture's square: 0.01 of the screen's height.
f32 puffUnitX(u32 width, u32 height)
{
    return static_cast<f32>(height * 0.01 / width);
}

f32 spread(int r)
{
    return static_cast<f32>((r / 32767.0 * 2 - 1) * 2);
}

// A puff's random value's draw r (0..32767) in a vertex colour: red the high byte, green the
// low one, as the vertex shader unpacks it.
video::SColor packedRandom(int r)
{
    return video::SColor(255, static_cast<u32>(r >> 8), static_cast<u32>(r & 255), 0);
}

void addPuff(scene::CMeshBuffer<video::S3DVertex>* buffer, const core::vector3df& centre, int r, f32 s,
             const PuffOutline& outline)
{
    const u16 first = static_cast<u16>(buffer->Vertices.size());
    const f32 g = static_cast<f32>(r / 32767.0);
    for (const core::vector2df& corner : outline) {
        buffer->Vertices.push_back(video::S3DVertex(centre, core::vector3df(corner.X * s, corner.Y * 0.01f, g),
            packedRandom(r), core::vector2df((corner.X + 1) / 2, (corner.Y + 1) / 2)));
    }
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        buffer->Indices.push_back(first);
        buffer->Indices.push_back(static_cast<u16>(first + i));
        buffer->Indices.push_back(static_cast<u16>(first + i + 1));
    }
}

// Premultiplied brightness of a texel, 0..1.
f32 texelBrightness(const video::IImage* image, u32 x, u32 y)
{
    const video::SColor c = image->getPixel(x, y);
    return std::max({c.getRed(), c.getGreen(), c.getBlue()}) / 255.0f * (c.getAlpha() / 255.0f);
}

// Calls `visit(u0, v0, u1, v1)` with the square (in -1..1 units) of every texel reaching `threshold`.
template <class Visit>
void forBrightTexels(const video::IImage* image, float threshold, Visit visit)
{
    const core::dimension2du size = image->getDimension();
    for (u32 y = 0; y < size.Height; ++y) {
        for (u32 x = 0; x < size.Width; ++x) {
            if (texelBrightness(image, x, y) < threshold)
                continue;
            visit(x * 2.0f / size.Width - 1, y * 2.0f / size.Height - 1, (x + 1) * 2.0f / size.Width - 1,
                  (y + 1) * 2.0f / size.Height - 1);
        }
    }
}

// Calls `visit(i, centre, r)` for every puff in order: its centre and its own random value's
// draw r (0..32767; the value is r / 32767).
template <class Visit>
void forEachPuff(Visit visit)
{
    LcgRandom random;
    for (int i = 0; i < PUFFS; ++i) {
        const int r1 = random.next(), r2 = random.next(), r3 = random.next(), r4 = random.next();
        visit(i, core::vector3df(spread(r1), spread(r2), spread(r3)), r4);
    }
}

// One point a puff at its centre, its random value's draw in the colour.
std::vector<video::S3DVertex> buildPuffSprites()
{
    std::vector<video::S3DVertex> points;
    points.reserve(PUFFS);
    forEachPuff([&](int, const core::vector3df& centre, int r) {
        points.push_back(video::S3DVertex(centre, core::vector3df(0, 0, 0), packedRandom(r), core::vector2df(0.5f, 0.5f)));
    });
    return points;
}

void setUpMaterial(video::SMaterial& material, s32 materialType, video::ITexture* texture)
{
    material.Thickness = 8.0f;
    material.BlendOperation = video::EBO_ADD;
    material.Lighting = false;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(materialType);
    material.setTexture(0, texture);
}

} // namespace

PuffPtsFx puffPtsFx;

PuffOutline squareOutline()
{
    return {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
}

PuffOutline fitPuffOutline(const video::IImage* image, int sides, float threshold)
{
    if (!image || sides < 3)
        return squareOutline();
    // The farthest reach of the bright texels along each edge's outward direction.
    std::vector<f32> support(sides, -1.0f);
    const auto direction = [sides](int j) { return j * 2 * core::PI64 / sides; };
    forBrightTexels(image, threshold, [&](f32 u0, f32 v0, f32 u1, f32 v1) {
        for (int j = 0; j < sides; ++j) {
            const f32 c = static_cast<f32>(std::cos(direction(j))), s = static_cast<f32>(std::sin(direction(j)));
            support[j] = std::max({support[j], u0 * c + v0 * s, u1 * c + v0 * s, u0 * c + v1 * s, u1 * c + v1 * s});
        }
    });
    if (support[0] < 0)
        return squareOutline();
    PuffOutline outline;
    for (int j = 0; j < sides; ++j) {
        // Where the edges before and after corner j meet, kept inside the texture's square.
        const int i = (j + sides - 1) % sides;
        const double a = direction(i), b = direction(j), det = std::sin(b - a);
        const double u = (support[i] * std::sin(b) - support[j] * std::sin(a)) / det;
        const double v = (support[j] * std::cos(a) - support[i] * std::cos(b)) / det;
        outline.push_back(core::vector2df(static_cast<f32>(std::clamp(u, -1.0, 1.0)), static_cast<f32>(std::clamp(v, -1.0, 1.0))));
    }
    return outline;
}

std::vector<float> puffReach(const video::IImage* image, float threshold, int count, int stepsPerOctave)
{
    std::vector<float> radius(count, 0.0f);
    for (int k = 0; image && k < count; ++k) {
        const float step = threshold * std::exp2(static_cast<float>(k) / static_cast<float>(std::max(stepsPerOctave, 1)));
        forBrightTexels(image, step, [&](f32 u0, f32 v0, f32 u1, f32 v1) {
            const f32 u = std::max(std::fabs(u0), std::fabs(u1)), v = std::max(std::fabs(v0), std::fabs(v1));
            radius[k] = std::max(radius[k], std::sqrt(u * u + v * v));
        });
    }
    std::vector<float> reach(count, 1.0f);
    for (int k = 0; k < count && radius[0] > 0; ++k)
        reach[k] = std::min(1.0f, radius[k] / radius[0]);
    return reach;
}

scene::SMesh* buildPuffMesh(u32 width, u32 height, const PuffOutline& outline)
{
    auto* mesh = new scene::SMesh();
    const f32 s = puffUnitX(width, height);
    const int perBuffer = std::min(PUFFS, 65536 / static_cast<int>(outline.size()));
    scene::CMeshBuffer<video::S3DVertex>* buffer = nullptr;
    forEachPuff([&](int i, const core::vector3df& centre, int r) {
        if (i % perBuffer == 0) {
            buffer = new scene::CMeshBuffer<video::S3DVertex>();
            const int puffs = std::min(perBuffer, PUFFS - i);
            buffer->Vertices.reallocate(puffs * outline.size());
            buffer->Indices.reallocate(puffs * (outline.size() - 2) * 3);
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
        addPuff(buffer, centre, r, s, outline);
    });
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        mesh->getMeshBuffer(i)->recalculateBoundingBox();
        mesh->getMeshBuffer(i)->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX_AND_INDEX);
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

namespace {

// The outline's largest corner offsets along u and v (the sprite's half width, in -1..1 units).
void setOutlineCorner(PuffPtsShaderCallBack& callback, const PuffOutline& outline)
{
    callback.corner[0] = callback.corner[1] = 0.0f;
    for (const core::vector2df& c : outline) {
        callback.corner[0] = std::max(callback.corner[0], std::fabs(c.X));
        callback.corner[1] = std::max(callback.corner[1], std::fabs(c.Y));
    }
}

// The cloud's turn over `span` seconds at the rates of `time`.
void turn(core::vector3df& rotation, double time, double span)
{
    const f32 dt = static_cast<f32>(span);
    const f32 e = linearStep(static_cast<f32>(time), 0.0f, 180.0f);
    const f32 rateX = (1 - e) * 20 - 10;
    const f32 rateY = e * 20 - 10;
    rotation.X += rateX * dt;
    rotation.Y += rateY * dt;
}

} // namespace

core::vector3df puffCloudRotation(double time)
{
    core::vector3df rotation(0, 0, 0);
    if (!(time > 0))
        return rotation;
    const int last = lastStepAt(static_cast<int>(std::floor(time * 1000)));
    double previous = 0.0;
    for (int k = 1; k <= last; ++k) {
        const double t = stepTimeMs(k) / 1000.0;
        turn(rotation, t, t - previous);
        previous = t;
    }
    turn(rotation, time, time - previous);
    return rotation;
}

PuffPtsFx::~PuffPtsFx()
{
    if (callback)
        callback->drop();
}

bool PuffPtsFx::init()
{
    video::IVideoDriver* driver = device->getVideoDriver();
    if (!callback)
        callback = new PuffPtsShaderCallBack();
    PuffPtsShaderCallBack& constants = *callback;
    const char* const textureFile = "data/oldies/trebbopuff.png";
    const u32 texturesBefore = driver->getTextureCount();
    video::ITexture* texture = loadTexture("Error/puffpts", textureFile);
    if (!texture)
        return false;
    addedTexture = driver->getTextureCount() > texturesBefore ? texture : nullptr;
    PuffOutline outline = squareOutline();
    std::fill(std::begin(constants.reach), std::end(constants.reach), 1.0f);
    constants.maxSprite = 0.0f;
    constants.pointCoordOffset = core::vector2df(0.0f, 0.0f);
    sprites.release();
    if (fitted) {
        video::IImage* image = driver->createImageFromFile(textureFile);
        outline = fitPuffOutline(image, OUTLINE_SIDES, OUTLINE_THRESHOLD);
        const std::vector<float> reach = puffReach(image, OUTLINE_THRESHOLD, REACH_STEPS, REACH_STEPS_PER_OCTAVE);
        std::copy(reach.begin(), reach.end(), constants.reach);
        if (image)
            image->drop();
        constants.maxSprite = largestPointSize(driver);
        if (constants.maxSprite > 0.0f) {
            const std::vector<video::S3DVertex> points = buildPuffSprites();
            sprites.make(driver, points.data(), static_cast<u32>(points.size()));
            // Measured in the init pass's frame, which is covered in black afterwards.
            constants.pointCoordOffset = pointCoordOffset(driver);
        }
    }
    // Puff sizes are fractions of the viewport, which is the layout area at any output size.
    scene::SMesh* mesh = buildPuffMesh(LAYOUT_WIDTH, LAYOUT_HEIGHT, outline);
    constants.unit[0] = puffUnitX(LAYOUT_WIDTH, LAYOUT_HEIGHT);
    constants.unit[1] = 0.01f;
    setOutlineCorner(constants, outline);

    keepQuads(mesh, static_cast<u32>(outline.size()));

    sceneManager = createSceneWithCamera(core::vector3df(0, 0.5f, -1.5f));
    puffNode = sceneManager->addMeshSceneNode(mesh, nullptr, -1);
    mesh->drop();

    const auto addMaterial = [&](PuffPass pass) {
        return loadShaderMaterial("Error/puffpts", "data/fx_puffpts.vs", "data/fx_puffpts.fs", callback,
                                  video::EMT_TRANSPARENT_ADD_COLOR, pass);
    };
    const s32 materialType = addMaterial(QUAD_PASS);
    if (materialType < 0) {
        deinit();
        return false;
    }
    for (u32 i = 0; i < puffNode->getMaterialCount(); ++i)
        setUpMaterial(puffNode->getMaterial(i), materialType, texture);
    spriteMaterial = video::SMaterial();
    const s32 spriteType = sprites.count() == 0 ? -1 : addMaterial(SPRITE_PASS);
    if (spriteType < 0) {
        // No sprite pass: the quads draw every puff.
        sprites.release();
        constants.maxSprite = 0.0f;
    } else {
        setUpMaterial(spriteMaterial, spriteType, texture);
        spriteMaterial.Thickness = constants.maxSprite;
    }
    holdTextureMatrices(puffNode);
    holdTextureMatrices(spriteMaterial);

    initialized = true;
    return true;
}

void PuffPtsFx::deinit()
{
    if (sceneManager)
        sceneManager->drop();
    sceneManager = nullptr;
    puffNode = nullptr;
    sprites.release();
    if (addedTexture)
        device->getVideoDriver()->removeTexture(addedTexture);
    addedTexture = nullptr;
    quadIndices.clear();
    puffs.clear();
    if (callback)
        callback->drop();
    callback = nullptr;
    initialized = false;
}

// The sprite pass, after the quads: the same world, view and projection.
void PuffPtsFx::drawSprites(video::IVideoDriver* driver)
{
    if (sprites.count() == 0)
        return;
    driver->setTransform(video::ETS_WORLD, puffNode->getAbsoluteTransformation());
    driver->setMaterial(spriteMaterial);
    programPointSize(driver, true);
    sprites.draw(driver);
    programPointSize(driver, false);
}

void PuffPtsFx::keepQuads(scene::IMesh* mesh, u32 corners)
{
    quadIndices.clear();
    puffs.clear();
    puffs.reserve(PUFFS);
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        quadIndices.emplace_back(buffer->getIndices(), buffer->getIndices() + buffer->getIndexCount());
        buffer->setHardwareMappingHint(scene::EHM_DYNAMIC, scene::EBT_INDEX);
        // A puff's vertices share its centre; the normal's z is its random value.
        const auto* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
        for (u32 v = 0; v < buffer->getVertexCount(); v += corners)
            puffs.push_back({vertices[v].Pos, vertices[v].Normal.Z});
    }
    indicesPerPuff = (corners - 2) * 3;
    quadBufferMade = false;
}

// Each mesh buffer's index list cut to the quads the vertex shader may put on the screen at this
// frame (all of them with allQuads), kept in the puffs' order. The engine uploads it at the next
// draw into the index buffer it made at the first (the whole list then, so never larger).
void PuffPtsFx::selectQuads(video::IVideoDriver* driver)
{
    if (driver->getDriverType() == video::EDT_NULL)
        return; // it draws nothing: nothing to choose
    PuffFrame frame;
    if (!allQuads) {
        // The transforms the quads are drawn with, set as the scene manager will set them.
        if (scene::ICameraSceneNode* camera = sceneManager->getActiveCamera()) {
            camera->updateAbsolutePosition();
            camera->render();
        }
        puffNode->updateAbsolutePosition();
        driver->setTransform(video::ETS_WORLD, puffNode->getAbsoluteTransformation());
        frame = callback->frameAt(driver);
    }
    const PuffSeed* puff = puffs.data();
    for (u32 b = 0; b < quadIndices.size(); ++b) {
        auto* buffer = static_cast<scene::CMeshBuffer<video::S3DVertex>*>(puffNode->getMesh()->getMeshBuffer(b));
        const std::vector<u16>& all = quadIndices[b];
        u16* sent = buffer->Indices.pointer();
        u32 count = 0;
        for (u32 first = 0; first < all.size(); first += indicesPerPuff, ++puff) {
            if (!allQuads && !callback->quadMayShow(frame, puff->centre, puff->g))
                continue;
            std::copy(all.begin() + first, all.begin() + first + indicesPerPuff, sent + count);
            count += indicesPerPuff;
        }
        buffer->Indices.set_used(count);
        buffer->setDirty(scene::EBT_INDEX);
    }
}

void PuffPtsFx::render(double time, int)
{
    if (!puffNode || !sceneManager)
        return;
    video::IVideoDriver* driver = sceneManager->getVideoDriver();
    callback->time = static_cast<f32>(time);
    callback->colour = color;
    puffNode->setRotation(puffCloudRotation(time));
    if (quadBufferMade)
        selectQuads(driver);
    sceneManager->drawAll();
    quadBufferMade = true;
    drawSprites(driver);
}

// The transition puffs: 16,384 textured puffs in a cube around the viewer, turned slowly as a
// whole; the shaders spread each puff around its projected centre and light it by the
// transition colour. Drawn last in every frame, over every other effect.
// Each puff is fitted to the visible part of the texture, and the vertex shader shrinks it
// further to the part that still adds a few levels to the frame: the same picture as whole
// texture squares (--puff-squares) at about a third of the shaded pixels. A software rasteriser
// shades every primitive in whole 4x4 blocks, so a puff is one primitive where it can be: a
// point sprite when it lies wholly on the screen, else a quad (one static mesh of quads, one
// array of points, the shader choosing for each puff which of the two passes draws it).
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

} // namespace

class PuffPtsShaderCallBack : public video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override;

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

void PuffPtsFx::render(double time, int)
{
    if (!puffNode || !sceneManager)
        return;
    callback->time = static_cast<f32>(time);
    callback->colour = color;
    puffNode->setRotation(puffCloudRotation(time));
    sceneManager->drawAll();
    drawSprites(sceneManager->getVideoDriver());
}

// LogoPtsFx, timeline row "fx_logopts": the logo read from data/logopts.wbs, one point per
// vertex of a flat mesh, turning into view about the vertical axis while a lens circles over it
// one motion step behind.
// A point file whose counts or names run past its end, or whose counts are negative, is
// reported and rejected (fx/point_file.h parses it), and init fails.
#include "fx/fx_logopts.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/demo.h"
#include "fx/motion_steps.h"
#include "core/fx.h"
#include "fx/shader_constants.h"
#include "fx/shader_material.h"
#include "core/report.h"
#include "fx/effects.h"
#include "text/layout_area.h"
#include "text/texture_matrices.h"
#include "fx/point_file.h"
#include "fx/scene_fx.h"

using namespace irr;

namespace {

const char* const LOGO_FILE = "data/logopts.wbs";
constexpr u32 MAX_POINTS = 65536; // the 16-bit index range
constexpr f32 LOGO_SCALE = 0.003f;

// The logo the effect holds between init and deinit.
struct Logo {
    f32 minX = 0, minY = 0, maxX = 0, maxY = 0; // the header's bounding rectangle
    std::vector<LogoShape> shapes;
    scene::ISceneManager* sceneManager = nullptr;
    scene::IMeshSceneNode* node = nullptr;
    video::SMaterial plainMaterial; // the engine's default, with its texture matrices held
};

class LogoPtsShaderCallBack : public video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override;

    core::vector3df lensPos; // in the logo's model space; z is the lens strength, 0 to 1
    f32 ends[2] = {0, 0};    // the leftmost and rightmost point's x, in model space
};

void LogoPtsShaderCallBack::OnSetConstants(video::IMaterialRendererServices* services, s32)
{
    setTransformConstants(services);
    const f32 lens[3] = {lensPos.X, lensPos.Y, lensPos.Z};
    services->setVertexShaderConstant("mLensPos", lens, 3);
    // Point sizes are in pixels: they grow with the layout area, so the logo looks the same.
    const f32 pixelScale = currentLayoutScale(services->getVideoDriver());
    services->setVertexShaderConstant("mPixelScale", &pixelScale, 1);
    // The program keeps the logo's ends equally far from the screen's centre as it turns.
    services->setVertexShaderConstant("mLogoEnds", ends, 2);
}

// ---- loading ----------------------------------------------------------------------

// Reads data/logopts.wbs through the engine's file system (the archive included) and parses it.
bool loadLogo(Logo& logo)
{
    io::IReadFile* file = device->getFileSystem()->createAndOpenFile(LOGO_FILE);
    if (!file) {
        reportError("Error/logopts", "File not found: %s", LOGO_FILE);
        return false;
    }
    const long size = file->getSize();
    u8* buffer = new (std::nothrow) u8[size > 0 ? size : 1];
    if (!buffer) {
        file->drop();
        reportError("Error/logopts", "Can't alloc %d bytes for loading file", static_cast<int>(size));
        return false;
    }
    const s32 got = file->read(buffer, static_cast<u32>(size));
    file->drop();
    logo.shapes.clear();
    // Only the bytes actually read are parsed.
    PointFile points;
    PointFileFault fault;
    const bool ok = parsePointFile(buffer, static_cast<size_t>(std::max<s32>(got, 0)), points, fault);
    delete[] buffer;
    logo.minX = points.minX;
    logo.minY = points.minY;
    logo.maxX = points.maxX;
    logo.maxY = points.maxY;
    if (ok)
        logo.shapes = std::move(points.shapes);
    else
        reportError("Error/logopts", "File %s: %s (byte %u)", LOGO_FILE, fault.why, fault.at);
    return ok;
}

// ---- the scene -------------------------------------------------------------------------

// One vertex per point of the file in file order, the first 65,536 of them.
scene::SMesh* buildMesh(const Logo& logo)
{
    auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
    const f32 cx = (logo.minX + logo.maxX) * 0.5f;
    const f32 cy = (logo.minY + logo.maxY) * 0.5f;
    u32 n = 0;
    for (const LogoShape& shape : logo.shapes)
        for (const LogoPath& path : shape.paths)
            for (const LogoPoint& p : path.points) {
                if (n < MAX_POINTS) {
                    buffer->Vertices.push_back(video::S3DVertex(LOGO_SCALE * (p.x - cx), -LOGO_SCALE * (p.y - cy), 0,
                                                                0, 0, 0, video::SColor(0xFF112211), 0, 0));
                    buffer->Indices.push_back(static_cast<u16>(n));
                }
                ++n;
            }
    if (n >= MAX_POINTS)
        reportError("Warning/logopts", "Too many points: %d", static_cast<int>(n));
    buffer->Material.PointCloud = true;
    return staticMeshOf(buffer);
}

s32 addLogoMaterial(LogoPtsShaderCallBack* callBack)
{
    return loadShaderMaterial("Error/logopts", "data/fx_logopts.vs", "data/fx_logopts.fs", callBack,
                              video::EMT_TRANSPARENT_ADD_COLOR, 0);
}

void buildScene(Logo& logo, scene::SMesh* mesh, s32 materialType)
{
    logo.sceneManager = createSceneWithCamera(core::vector3df(0, 0, -5));
    logo.node = logo.sceneManager->addMeshSceneNode(mesh, nullptr, -1);
    mesh->drop();

    video::SMaterial& material = logo.node->getMaterial(0);
    material.Thickness = 8.0f;
    material.PointCloud = true;
    material.Lighting = false;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(materialType);
    holdTextureMatrices(logo.node);
    holdTextureMatrices(logo.plainMaterial);
}

// The lens for `time`: on the ellipse inscribed in the logo's rectangle, 2 radians a second,
// its strength rising from 0 to 1 between 2 s and 7 s after the hold start.
core::vector3df lensAt(const Logo& logo, double time, double holdStart)
{
    const f32 a = static_cast<f32>((time - holdStart - 2) / 5);
    const f32 z = std::clamp(a, 0.0f, 1.0f);
    const f32 angle = 2 * static_cast<f32>(time);
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const f32 x = static_cast<f32>(c * static_cast<double>(logo.maxX - logo.minX) * LOGO_SCALE * 0.5);
    const f32 y = static_cast<f32>(s * static_cast<double>(logo.maxY - logo.minY) * -LOGO_SCALE * 0.5);
    return core::vector3df(x, y, z);
}

// ---- the effect ------------------------------------------------------------------------

class LogoPtsFx : public Fx {
public:
    bool init() override;
    void deinit() override;
    void render(double time, int timeMs) override;

    Logo logo;
    // Made at init, handed to the shader material, dropped at deinit (the material keeps its
    // own reference while the driver holds it).
    LogoPtsShaderCallBack* callBack = nullptr;
};

bool LogoPtsFx::init()
{
    if (!loadLogo(logo))
        return false;
    callBack = new LogoPtsShaderCallBack();
    const s32 materialType = addLogoMaterial(callBack);
    if (materialType < 0) {
        deinit();
        return false;
    }
    scene::SMesh* mesh = buildMesh(logo);
    callBack->ends[0] = mesh->getBoundingBox().MinEdge.X;
    callBack->ends[1] = mesh->getBoundingBox().MaxEdge.X;
    buildScene(logo, mesh, materialType);
    initialized = true;
    return true;
}

void LogoPtsFx::deinit()
{
    if (logo.sceneManager)
        logo.sceneManager->drop(); // releases the node, the mesh and its buffer
    logo.shapes.clear();
    logo.sceneManager = nullptr;
    logo.node = nullptr;
    if (callBack)
        callBack->drop();
    callBack = nullptr;
    initialized = false;
}

void LogoPtsFx::render(double time, int timeMs)
{
    if (!logo.node || !logo.sceneManager)
        return;
    video::IVideoDriver* driver = logo.sceneManager->getVideoDriver();
    // A triangle with no area under the default material: the driver applies that material's
    // state now, so the point-size switch below is not undone by a pending material change.
    driver->setMaterial(logo.plainMaterial);
    const video::S3DVertex v(0, 0, 0, 0, 0, 0, video::SColor(0), 0, 0);
    const video::S3DVertex zero[3] = {v, v, v};
    const u16 indices[3] = {0, 1, 2};
    driver->drawVertexPrimitiveList(zero, 3, indices, 1, video::EVT_STANDARD, scene::EPT_TRIANGLES, video::EIT_16BIT);

    programPointSize(driver, true);
    programPointSprites(driver, true); // round, soft points
    logo.node->setRotation(core::vector3df(0, static_cast<f32>((time - holdStart) * 5 - 90), 0));
    // The lens trails by one motion step, as the show was made (each frame drew the lens of the
    // frame before it).
    callBack->lensPos = lensAt(logo, stepTimeMs(lastStepAt(timeMs) - 1) / 1000.0, holdStart);
    logo.sceneManager->drawAll();
    programPointSprites(driver, false);
    programPointSize(driver, false);
}

LogoPtsFx instance;

} // namespace

Fx& logoPtsFx = instance;

scene::IMeshSceneNode* logoPtsNode()
{
    return instance.logo.node;
}

core::vector3df logoPtsLens()
{
    return instance.callBack ? instance.callBack->lensPos : core::vector3df();
}

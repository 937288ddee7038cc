// The transition puffs: one static mesh of 16,384 textured quads in a cube around the viewer,
// turned slowly as a whole; the shaders spread each quad around its projected centre and
// light it by the transition colour. Drawn last in every frame, over every other effect.
#include "fx/fx_puffpts.h"

#include "core/demo.h"
#include "fx/lcg_random.h"
#include "fx/shader_constants.h"
#include "fx/ramps.h"
#include "fx/scene_fx.h"
#include "text/layout_area.h"

using namespace irr;

namespace {

constexpr int PUFFS = 16384;

class PuffPtsShaderCallBack : public video::IShaderConstantSetCallBack {
public:
    void OnSetConstants(video::IMaterialRendererServices* services, s32 userData) override;

    f32 time = 0.0f;
    video::SColorf colour{0.0f, 0.0f, 0.0f, 1.0f};
};

// The program holds the callback's first reference for the whole run, so the engine's
// grab/drop pairs never delete this static object.
PuffPtsShaderCallBack callback;
scene::ISceneManager* sceneManager = nullptr;
scene::IMeshSceneNode* puffNode = nullptr;
double previousTime = 0.0;
core::vector3df rotation(0, 0, 0);

void PuffPtsShaderCallBack::OnSetConstants(video::IMaterialRendererServices* services, s32)
{
    setTransformConstants(services);
    services->setVertexShaderConstant("mTime", &time, 1);
    const f32 rgba[4] = {colour.r, colour.g, colour.b, colour.a};
    services->setVertexShaderConstant("mColor", rgba, 4);
    const s32 textureUnit = 0;
    services->setPixelShaderConstant("texture", &textureUnit, 1);
}

f32 spread(int r)
{
    return static_cast<f32>((r / 32767.0 * 2 - 1) * 2);
}

void addPuff(scene::CMeshBuffer<video::S3DVertex>* buffer, const core::vector3df& centre, f32 g, f32 s)
{
    const u16 first = static_cast<u16>(buffer->Vertices.size());
    const f32 offsets[4][2] = {{-s, -0.01f}, {s, -0.01f}, {s, 0.01f}, {-s, 0.01f}};
    const f32 uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int corner = 0; corner < 4; ++corner) {
        buffer->Vertices.push_back(video::S3DVertex(centre, core::vector3df(offsets[corner][0], offsets[corner][1], g),
            video::SColor(0xFFFFFFFF), core::vector2df(uv[corner][0], uv[corner][1])));
    }
    const u16 quad[6] = {0, 1, 2, 0, 2, 3};
    for (u16 q : quad)
        buffer->Indices.push_back(static_cast<u16>(first + q));
}

} // namespace

PuffPtsFx puffPtsFx;

scene::SMesh* buildPuffMesh(u32 width, u32 height)
{
    auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
    buffer->Vertices.reallocate(PUFFS * 4);
    buffer->Indices.reallocate(PUFFS * 6);
    const f32 s = static_cast<f32>(height * 0.01 / width);
    LcgRandom random;
    for (int i = 0; i < PUFFS; ++i) {
        const int r1 = random.next(), r2 = random.next(), r3 = random.next(), r4 = random.next();
        addPuff(buffer, core::vector3df(spread(r1), spread(r2), spread(r3)), static_cast<f32>(r4 / 32767.0), s);
    }
    return staticMeshOf(buffer);
}

bool PuffPtsFx::init()
{
    video::IVideoDriver* driver = device->getVideoDriver();
    // Puff sizes are fractions of the viewport, which is the layout area at any output size.
    scene::SMesh* mesh = buildPuffMesh(LAYOUT_WIDTH, LAYOUT_HEIGHT);

    sceneManager = createSceneWithCamera(core::vector3df(0, 0.5f, -1.5f));
    puffNode = sceneManager->addMeshSceneNode(mesh, nullptr, -1);
    mesh->drop();

    video::ITexture* texture = driver->getTexture("data/oldies/trebbopuff.png");
    const s32 materialType = driver->getGPUProgrammingServices()->addHighLevelShaderMaterialFromFiles(
        "data/fx_puffpts.vs", "main", video::EVST_VS_1_1, "data/fx_puffpts.fs", "main", video::EPST_PS_1_1,
        "", "main", video::EGST_GS_4_0, scene::EPT_TRIANGLES, scene::EPT_TRIANGLE_STRIP, 0,
        &callback, video::EMT_TRANSPARENT_ADD_COLOR, 0, video::EGSL_DEFAULT);

    video::SMaterial& material = puffNode->getMaterial(0);
    material.Thickness = 8.0f;
    material.BlendOperation = video::EBO_ADD;
    material.Lighting = false;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(materialType);
    material.setTexture(0, texture);

    initialized = true;
    return true;
}

void PuffPtsFx::deinit()
{
    if (sceneManager)
        sceneManager->drop();
    sceneManager = nullptr;
    puffNode = nullptr;
    initialized = false;
}

void PuffPtsFx::render(double time, int)
{
    const f32 dt = static_cast<f32>(time - previousTime);
    if (!puffNode || !sceneManager)
        return;
    const f32 tf = static_cast<f32>(time);
    callback.time = tf;
    callback.colour = color;

    const f32 e = linearStep(tf, 0.0f, 180.0f);
    const f32 rateX = (1 - e) * 20 - 10;
    const f32 rateY = e * 20 - 10;
    rotation.X += rateX * dt;
    rotation.Y += rateY * dt;
    puffNode->setRotation(rotation);
    sceneManager->drawAll();
    previousTime = time;
}

scene::IMeshSceneNode* PuffPtsFx::node() const
{
    return puffNode;
}

// The quad renderer: 2D pixel projection, the quad batch and its flushes, and sprites made
// from images. Created by createTextObjects before the font; the font's page sprites come from
// loadSprite. Every index of a batch stays within 16 bits (see addQuad).
#include "text/quad_renderer.h"

#include "text/layout_area.h"
#include "text/texture_matrices.h"

using namespace irr;
using namespace irr::video;

// Packs the mode's source and destination factors into the single float that EMT_ONETEXTURE_BLEND
// reads its blending from. The rows are indexed by the BLEND_ values, so the table and that enum
// must keep the same order.
float blendModeParam(int mode)
{
    static const E_BLEND_FACTOR factors[5][2] = {
        {EBF_SRC_ALPHA, EBF_ONE_MINUS_SRC_ALPHA}, // BLEND_ALPHA
        {EBF_SRC_ALPHA, EBF_ONE},                 // BLEND_ADD
        {EBF_ZERO, EBF_SRC_COLOR},                // BLEND_MULTIPLY
        {EBF_ONE, EBF_ONE_MINUS_SRC_ALPHA},       // BLEND_PREMULTIPLIED
        {EBF_ONE, EBF_ONE},                       // BLEND_ADD_ONE
    };
    const int row = mode >= 0 && mode <= 4 ? mode : 0;
    return pack_textureBlendFunc(factors[row][0], factors[row][1], EMFN_MODULATE_1X, EAS_NONE);
}

SpriteRenderer::~SpriteRenderer() = default;

QuadRenderer::QuadRenderer(IrrlichtDevice* device) : device(device), driver(device->getVideoDriver())
{
    // These settings are the base that flush copies for each batch. The blend parameter set here
    // is replaced there by the batch's own mode.
    material.MaterialType = EMT_ONETEXTURE_BLEND;
    material.MaterialTypeParam = blendModeParam(BLEND_ALPHA);
    material.Lighting = false;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.ZBuffer = ECFN_NEVER;
    material.AntiAliasing = EAAM_OFF;
    material.ColorMaterial = ECM_DIFFUSE_AND_AMBIENT;
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        material.TextureLayer[i].BilinearFilter = false;
        material.TextureLayer[i].TrilinearFilter = false;
        material.TextureLayer[i].TextureWrapU = ETC_CLAMP_TO_EDGE;
        material.TextureLayer[i].TextureWrapV = ETC_CLAMP_TO_EDGE;
    }
    holdTextureMatrices(material);
    holdTextureMatrices(batchMaterial);
    // Room for 4096 quads: 0x6000 is 24576 indices at 6 a quad, 0x4000 is 16384 vertices at 4 a
    // quad. A fuller batch makes the arrays grow.
    indices.reallocate(0x6000);
    vertices.reallocate(0x4000);
}

QuadRenderer::~QuadRenderer() = default;

void QuadRenderer::begin()
{
    driver = device->getVideoDriver();
    driver->setTransform(ETS_WORLD, core::IdentityMatrix);
    driver->setTransform(ETS_VIEW, view);
    // The viewport is the layout area (see layout_area.h): layout units span all of it.
    const f32 w = static_cast<f32>(LAYOUT_WIDTH), h = static_cast<f32>(LAYOUT_HEIGHT);
    pixelScale = currentLayoutScale(driver);
    // A viewport of zero height gives scale 0; 1 keeps the scale positive.
    if (pixelScale <= 0)
        pixelScale = 1;
    core::matrix4 p(core::matrix4::EM4CONST_NOTHING);
    for (int i = 0; i < 16; ++i)
        p[i] = 0;
    // With the offsets of the OpenGL branch, x 0 maps to -1 and 1280 to 2/1280 * 1280 - 1 = 1. The
    // negative y factor turns the axis downward: y 0 maps to 1 and 720 to -1.
    p[0] = 2 / w;
    p[5] = -2 / h;
    p[10] = 0.5f;
    p[14] = 0.5f;
    p[15] = 1;
    const int type = driver->getDriverType();
    if (type == EDT_OPENGL || type == EDT_SOFTWARE) {
        p[12] = -1;
        p[13] = 1;
        p[14] = 0;
    } else if (type == 3 || type == EDT_DIRECT3D9) { // 3: the retired Direct3D 8 driver
        // Direct3D 9 has pixel centres at whole coordinates. One layout unit is 2/w in clip space,
        // so 1/w moves everything half a unit left, and 1/h half a unit up.
        p[12] = -1 - 1 / w;
        p[13] = 1 + 1 / h;
        p[14] = 0;
    }
    driver->setTransform(ETS_PROJECTION, p);
    emptyBatch();
}

void QuadRenderer::end()
{
    flush();
}

void QuadRenderer::setDefaultFlags(int flags)
{
    defaultFlags = flags;
}

void QuadRenderer::emptyBatch()
{
    vertexCount = 0;
    triangleCount = 0;
    currentTexture = nullptr;
    currentFlags = 0;
    currentMode = 0;
    // Keep the storage: every frame refills the batch, and drawing should not allocate.
    indices.set_used(0);
    vertices.set_used(0);
}

void QuadRenderer::addQuad(int mode, const S3DVertex quad[4], int stateFlags, ITexture* texture)
{
    // The flush must come before the new state is stored: it draws the waiting quads with the old
    // state, then clears that state. The texture is held as a plain pointer, so it must stay alive
    // until its batch is flushed.
    if (texture != currentTexture || mode != currentMode || stateFlags != currentFlags
        || vertexCount >= MAX_BATCH_VERTICES) {
        flush();
        currentTexture = texture;
        currentMode = mode;
        currentFlags = stateFlags;
    }
    // The limit of 65532 is 4 * 16383, so the last quad starts at 65528 and ends at 65531, which
    // fits 16 bits. For b = 20 the triangles are 20, 21, 22 and 23, 22, 21, both wound the same
    // way.
    const u16 b = static_cast<u16>(vertexCount);
    const u16 quadIndices[6] = {b, static_cast<u16>(b + 1), static_cast<u16>(b + 2),
                                static_cast<u16>(b + 3), static_cast<u16>(b + 2),
                                static_cast<u16>(b + 1)};
    for (u16 index : quadIndices)
        indices.push_back(index);
    for (int i = 0; i < 4; ++i)
        vertices.push_back(quad[i]);
    vertexCount += 4;
    triangleCount += 2;
}

void QuadRenderer::flush()
{
    if (triangleCount < 1)
        return;
    // Assigned, not copied: both have their texture matrices, and nothing is allocated.
    SMaterial& m = batchMaterial;
    // Starting from the base each time clears the filter and wrap settings of the previous batch,
    // since the code below only switches them on.
    m = material;
    m.MaterialTypeParam = blendModeParam(currentMode);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        if (currentFlags & TEX_TRILINEAR)
            m.TextureLayer[i].TrilinearFilter = true;
        if (currentFlags & TEX_BILINEAR)
            m.TextureLayer[i].BilinearFilter = true;
    }
    if (currentFlags & TEX_REPEAT) {
        m.TextureLayer[0].TextureWrapU = ETC_REPEAT;
        m.TextureLayer[0].TextureWrapV = ETC_REPEAT;
    }
    m.setTexture(0, currentTexture);
    driver->setMaterial(m);
    driver->drawVertexPrimitiveList(vertices.const_pointer(), static_cast<u32>(vertexCount),
                                    indices.const_pointer(), static_cast<u32>(triangleCount),
                                    EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT);
    emptyBatch();
}

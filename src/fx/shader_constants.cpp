// The transform constants of the point-sprite shaders, their point-size switch, and the
// measurement of the driver's point-sprite coordinates.
#include "fx/shader_constants.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/process.h"

using namespace irr;

namespace {

// The probe point is this many pixels wide, centred on a pixel corner of a square twice as wide,
// so that it covers whole pixels on any driver. Its fragments write gl_PointCoord as red and
// green, and full blue to tell them from the black around them.
constexpr int PROBE_POINT = 8;
constexpr int PROBE_SQUARE = 2 * PROBE_POINT;
const char* const PROBE_VERTEX_SHADER =
    "#version 120\n"
    "void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); gl_PointSize = 8.0; }\n";
const char* const PROBE_PIXEL_SHADER =
    "#version 120\n"
    "void main() { gl_FragColor = vec4(gl_PointCoord, 1.0, 1.0); }\n";

// Reads `size` x `size` pixels from (0, bottom) of the read framebuffer, bottom row first. A
// multisampled framebuffer object (a capture's) cannot be read directly: its square is first
// resolved into a plain one of the probe's size.
void readSquare(GLint bottom, int size, void* pixels)
{
    GLint framebuffer = 0, samples = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_SAMPLES, &samples);
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC storage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC attach = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    const bool found = loadGlCall(bind, "glBindFramebuffer") && loadGlCall(genFramebuffers, "glGenFramebuffers")
        && loadGlCall(deleteFramebuffers, "glDeleteFramebuffers")
        && loadGlCall(genRenderbuffers, "glGenRenderbuffers")
        && loadGlCall(deleteRenderbuffers, "glDeleteRenderbuffers")
        && loadGlCall(bindRenderbuffer, "glBindRenderbuffer") && loadGlCall(storage, "glRenderbufferStorage")
        && loadGlCall(attach, "glFramebufferRenderbuffer") && loadGlCall(blit, "glBlitFramebuffer");
    if (framebuffer == 0 || samples == 0 || !found) {        glReadPixels(0, bottom, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    GLuint plain = 0, colour = 0;
    genFramebuffers(1, &plain);
    genRenderbuffers(1, &colour);
    bindRenderbuffer(GL_RENDERBUFFER, colour);
    storage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    bind(GL_DRAW_FRAMEBUFFER, plain);
    attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    blit(0, bottom, size, bottom + size, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    bind(GL_READ_FRAMEBUFFER, plain);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    bind(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    bind(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    deleteRenderbuffers(1, &colour);
    deleteFramebuffers(1, &plain);
}

// Draws the probe on black in the frame's top-left corner and reads the square back as
// glReadPixels gives it (bottom row first); false when the shader cannot be made.
bool drawProbe(video::IVideoDriver* driver, u8 (&pixels)[PROBE_SQUARE][PROBE_SQUARE][4])
{
    const s32 type = driver->getGPUProgrammingServices()->addHighLevelShaderMaterial(
        PROBE_VERTEX_SHADER, "main", video::EVST_VS_1_1, PROBE_PIXEL_SHADER, "main", video::EPST_PS_1_1);
    if (type < 0)
        return false;
    const core::recti viewport = driver->getViewPort();
    const core::recti square(0, 0, PROBE_SQUARE, PROBE_SQUARE);
    driver->setViewPort(square);
    driver->draw2DRectangle(video::SColor(0xFF000000), square);
    video::SMaterial material;
    material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(type);
    material.Lighting = false;
    material.ZBuffer = video::ECFN_ALWAYS;
    material.ZWriteEnable = false;
    material.BackfaceCulling = false;
    material.Thickness = PROBE_POINT;
    driver->setMaterial(material);
    const video::S3DVertex point;
    programPointSize(driver, true);
    driver->drawVertexPrimitiveList(&point, 1, nullptr, 1, video::EVT_STANDARD, scene::EPT_POINT_SPRITES,
                                    video::EIT_16BIT);
    programPointSize(driver, false);
    const GLint bottom = static_cast<GLint>(driver->getCurrentRenderTargetSize().Height) - PROBE_SQUARE;
    readSquare(bottom, PROBE_SQUARE, pixels);
    driver->setViewPort(viewport);
    return true;
}

} // namespace

void setTransformConstants(video::IMaterialRendererServices* services)
{
    video::IVideoDriver* driver = services->getVideoDriver();
    const core::matrix4 world = driver->getTransform(video::ETS_WORLD);

    core::matrix4 invWorld = world;
    invWorld.makeInverse(); // stays the world transform when there is no inverse
    services->setVertexShaderConstant("mInvWorld", invWorld.pointer(), 16);

    const core::matrix4 worldViewProj = worldViewProjection(driver);
    services->setVertexShaderConstant("mWorldViewProj", worldViewProj.pointer(), 16);
    services->setVertexShaderConstant("mTransWorld", world.getTransposed().pointer(), 16);
}

core::matrix4 worldViewProjection(const video::IVideoDriver* driver)
{
    core::matrix4 worldViewProj = driver->getTransform(video::ETS_PROJECTION);
    worldViewProj *= driver->getTransform(video::ETS_VIEW);
    worldViewProj *= driver->getTransform(video::ETS_WORLD);
    return worldViewProj;
}

// glEnable or glDisable where there is a GL context (not on the null device).
static void switchCapability(video::IVideoDriver* driver, GLenum capability, bool on)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void programPointSize(video::IVideoDriver* driver, bool on)
{
    switchCapability(driver, GL_VERTEX_PROGRAM_POINT_SIZE, on);
}

void programPointSprites(video::IVideoDriver* driver, bool on)
{
    switchCapability(driver, GL_POINT_SPRITE, on);
}

float largestPointSize(video::IVideoDriver* driver)
{
    if (driver->getDriverType() != video::EDT_OPENGL)
        return 0.0f;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, range);
    return range[1];
}

core::vector2df pointCoordOffset(video::IVideoDriver* driver)
{
    u8 pixels[PROBE_SQUARE][PROBE_SQUARE][4] = {};
    if (driver->getDriverType() != video::EDT_OPENGL || !drawProbe(driver, pixels))
        return {0.0f, 0.0f};
    // Every wholly covered pixel's coordinates against the rule's, at its centre: the point's
    // centre is at (PROBE_POINT, PROBE_POINT), and gl_PointCoord's y grows downwards.
    double sum[2] = {0.0, 0.0};
    int drawn = 0;
    for (int row = 0; row < PROBE_SQUARE; ++row) {
        for (int column = 0; column < PROBE_SQUARE; ++column) {
            const u8* p = pixels[row][column];
            if (p[2] != 255)
                continue;
            sum[0] += p[0] / 255.0 - (0.5 + (column + 0.5 - PROBE_POINT) / PROBE_POINT);
            sum[1] += p[1] / 255.0 - (0.5 - (row + 0.5 - PROBE_POINT) / PROBE_POINT);
            ++drawn;
        }
    }
    if (drawn == 0)
        return {0.0f, 0.0f};
    const auto halves = [&](double coordinateSum) {
        return static_cast<f32>(std::round(coordinateSum / drawn * PROBE_POINT * 2.0) / 2.0);
    };
    return {halves(sum[0]), halves(sum[1])};
}

bool StaticPoints::make(video::IVideoDriver* driver, const video::S3DVertex* points, u32 count)
{
    release();
    if (driver->getDriverType() != video::EDT_OPENGL || count == 0)
        return false;
    // With BGRA vertex colours the engine hands the colours to GL as they lie in the vertices.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || (!std::strstr(extensions, "GL_ARB_vertex_array_bgra") && !std::strstr(extensions, "GL_EXT_vertex_array_bgra")))
        return false;
    PFNGLGENBUFFERSPROC genBuffers = nullptr;
    PFNGLBINDBUFFERPROC bind = nullptr;
    PFNGLBUFFERDATAPROC bufferData = nullptr;
    PFNGLDELETEBUFFERSPROC remove = nullptr;
    if (!loadGlCall(genBuffers, "glGenBuffers") || !loadGlCall(bind, "glBindBuffer")
        || !loadGlCall(bufferData, "glBufferData") || !loadGlCall(remove, "glDeleteBuffers"))
        return false;
    GLuint name = 0;
    genBuffers(1, &name);
    bind(GL_ARRAY_BUFFER, name);
    bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(video::S3DVertex) * count), points, GL_STATIC_DRAW);
    bind(GL_ARRAY_BUFFER, 0);
    buffer = name;
    pointCount = count;
    bindBuffer = reinterpret_cast<void*>(bind);
    deleteBuffers = reinterpret_cast<void*>(remove);
    return true;
}

void StaticPoints::draw(video::IVideoDriver* driver) const
{
    if (pointCount == 0)
        return;
    const auto bind = reinterpret_cast<PFNGLBINDBUFFERPROC>(bindBuffer);
    bind(GL_ARRAY_BUFFER, buffer);
    // No vertices: the engine points GL at offsets in the bound buffer, as for its own buffers.
    driver->drawVertexPrimitiveList(nullptr, pointCount, nullptr, pointCount, video::EVT_STANDARD,
                                    scene::EPT_POINT_SPRITES, video::EIT_16BIT);
    bind(GL_ARRAY_BUFFER, 0);
}

void StaticPoints::release()
{
    if (buffer != 0) {
        const GLuint name = buffer;
        reinterpret_cast<PFNGLDELETEBUFFERSPROC>(deleteBuffers)(1, &name);
    }
    buffer = 0;
    pointCount = 0;
}

// The finishing pass (finish_pass.h): the picture is taken into a texture (the samples of a
// multisampled frame resolved; a window of one sample a pixel has the frame drawn straight into
// a texture of the pass's own instead, which spares the copy), its bright part is taken at an
// eighth of the area's size and blurred there in framebuffers of the pass's own (the vignette riding along in the glow's
// alpha), and the grade shader draws the whole picture back over the area. The engine knows nothing of it: what the pass binds it unbinds again.
#include "core/finish_pass.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

#include "core/demo.h"
#include "core/fx.h"
#include "core/picture_scale.h"
#include "core/report.h"
#include "platform/process.h"

using namespace irr;

namespace {

struct FinishCalls {
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC getShaderInfoLog = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC getProgramInfoLog = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC getUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC uniform1i = nullptr;
    PFNGLUNIFORM2FPROC uniform2f = nullptr;
    PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLUNIFORM4FPROC uniform4f = nullptr;
};

bool loadCalls(FinishCalls& gl)
{
    return loadGlCall(gl.createShader, "glCreateShader") && loadGlCall(gl.shaderSource, "glShaderSource")
        && loadGlCall(gl.compileShader, "glCompileShader") && loadGlCall(gl.getShaderiv, "glGetShaderiv")
        && loadGlCall(gl.getShaderInfoLog, "glGetShaderInfoLog") && loadGlCall(gl.deleteShader, "glDeleteShader")
        && loadGlCall(gl.createProgram, "glCreateProgram") && loadGlCall(gl.attachShader, "glAttachShader")
        && loadGlCall(gl.linkProgram, "glLinkProgram") && loadGlCall(gl.getProgramiv, "glGetProgramiv")
        && loadGlCall(gl.getProgramInfoLog, "glGetProgramInfoLog") && loadGlCall(gl.deleteProgram, "glDeleteProgram")
        && loadGlCall(gl.useProgram, "glUseProgram") && loadGlCall(gl.getUniformLocation, "glGetUniformLocation")
        && loadGlCall(gl.uniform1i, "glUniform1i") && loadGlCall(gl.uniform2f, "glUniform2f")
        && loadGlCall(gl.activeTexture, "glActiveTexture") && loadGlCall(gl.genFramebuffers, "glGenFramebuffers")
        && loadGlCall(gl.deleteFramebuffers, "glDeleteFramebuffers") && loadGlCall(gl.bindFramebuffer, "glBindFramebuffer")
        && loadGlCall(gl.framebufferTexture2D, "glFramebufferTexture2D") && loadGlCall(gl.blitFramebuffer, "glBlitFramebuffer")
        && loadGlCall(gl.genRenderbuffers, "glGenRenderbuffers") && loadGlCall(gl.deleteRenderbuffers, "glDeleteRenderbuffers")
        && loadGlCall(gl.bindRenderbuffer, "glBindRenderbuffer") && loadGlCall(gl.renderbufferStorage, "glRenderbufferStorage")
        && loadGlCall(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer")
        && loadGlCall(gl.checkFramebufferStatus, "glCheckFramebufferStatus") && loadGlCall(gl.uniform4f, "glUniform4f");
}

// A texture the pass draws into or reads, with the framebuffer that draws into it.
struct Target {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    GLsizei width = 0, height = 0;
};

// The bright part at an eighth of the picture's size (BRIGHT_PART), blurred into GLOW: the glow.
// GRADED, only for a picture smaller than the area: the grade at the picture's size, to be scaled up.
enum TargetName { PICTURE, BRIGHT_PART, GLOW, GRADED, TARGETS };

enum ProgramName { BRIGHT, BLUR, GRADE, SCALE, PROGRAMS };
const char* const FRAGMENT_FILES[PROGRAMS] = {"data/finish_bright.fs", "data/finish_blur.fs", "data/finish.fs",
                                              "data/finish_scale.fs"};
const char* const VERTEX_FILE = "data/finish.vs";

struct FinishPass {
    bool loaded = false;
    FinishCalls gl;
    GLuint programs[PROGRAMS] = {};
    Target targets[TARGETS];
    GLsizei areaWidth = 0, areaHeight = 0; // the picture's size the targets were made for
    bool scaled = false;                   // and whether it is scaled up (GRADED made)
    // The frame drawn straight into a texture (beginFinishedFrame), at the window's size, with
    // its depth and stencil; made when first needed.
    Target scene;
    GLuint sceneDepth = 0;
    bool sceneUnusable = false; // the driver refused it: the pass copies the frame instead
    GLuint offscreenInto = 0;   // finishOffscreenInto's framebuffer, 0 none
};
FinishPass pass;

// The file's text through the engine's file system (archives first, then the disk); false when
// it cannot be read.
bool readText(const char* path, std::string& text)
{
    io::IReadFile* file = device->getFileSystem()->createAndOpenFile(path);
    if (!file)
        return false;
    text.assign(static_cast<size_t>(file->getSize()), '\0');
    const s32 read = file->read(&text[0], static_cast<u32>(text.size()));
    file->drop();
    return read == static_cast<s32>(text.size());
}

// The first line of a compiler's or linker's log.
std::string firstLine(const std::string& log)
{
    const size_t end = log.find('\n');
    return end == std::string::npos ? log : log.substr(0, end);
}

// A compiled shader of `type` from `path`, or 0 after reporting why not.
GLuint compile(GLenum type, const char* path)
{
    std::string source;
    if (!readText(path, source)) {
        reportError("Error", "Finishing pass: cannot read %s", path);
        return 0;
    }
    const GLuint shader = pass.gl.createShader(type);
    const GLchar* text = source.c_str();
    pass.gl.shaderSource(shader, 1, &text, nullptr);
    pass.gl.compileShader(shader);
    GLint ok = GL_FALSE;
    pass.gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[1024] = "";
    pass.gl.getShaderInfoLog(shader, sizeof log, nullptr, log);
    reportError("Error", "Finishing pass: %s does not compile: %s", path, firstLine(log).c_str());
    pass.gl.deleteShader(shader);
    return 0;
}

// The program of the shared vertex shader and `fragmentFile`, its samplers on units 0 and 1;
// 0 after reporting why not.
GLuint link(GLuint vertex, const char* fragmentFile)
{
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentFile);
    if (!fragment)
        return 0;
    const GLuint program = pass.gl.createProgram();
    pass.gl.attachShader(program, vertex);
    pass.gl.attachShader(program, fragment);
    pass.gl.linkProgram(program);
    pass.gl.deleteShader(fragment);
    GLint ok = GL_FALSE;
    pass.gl.getProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        pass.gl.getProgramInfoLog(program, sizeof log, nullptr, log);
        reportError("Error", "Finishing pass: %s does not link: %s", fragmentFile, firstLine(log).c_str());
        pass.gl.deleteProgram(program);
        return 0;
    }
    pass.gl.useProgram(program);
    pass.gl.uniform1i(pass.gl.getUniformLocation(program, "picture"), 0);
    pass.gl.uniform1i(pass.gl.getUniformLocation(program, "glow"), 1);
    pass.gl.useProgram(0);
    return program;
}

void freeTarget(Target& t)
{
    if (t.framebuffer)
        pass.gl.deleteFramebuffers(1, &t.framebuffer);
    if (t.texture)
        glDeleteTextures(1, &t.texture);
    t = Target();
}

void freeTargets()
{
    for (Target& t : pass.targets)
        freeTarget(t);
    pass.areaWidth = pass.areaHeight = 0;
}

// `filter`: GL_NEAREST for the picture, read texel for pixel; GL_LINEAR for the glow.
void makeTarget(Target& t, GLsizei width, GLsizei height, GLint filter)
{
    t.width = width > 0 ? width : 1;
    t.height = height > 0 ? height : 1;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    pass.gl.genFramebuffers(1, &t.framebuffer);
    pass.gl.bindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    pass.gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
}

void freeScene()
{
    freeTarget(pass.scene);
    if (pass.sceneDepth)
        pass.gl.deleteRenderbuffers(1, &pass.sceneDepth);
    pass.sceneDepth = 0;
}

// The scene target at `width` x `height` with a depth and stencil buffer; false, everything
// freed again, where the driver refuses it. Called with the caller's bindings saved.
bool makeScene(GLsizei width, GLsizei height)
{
    freeScene();
    makeTarget(pass.scene, width, height, GL_NEAREST);
    pass.gl.genRenderbuffers(1, &pass.sceneDepth);
    pass.gl.bindRenderbuffer(GL_RENDERBUFFER, pass.sceneDepth);
    pass.gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, pass.scene.width, pass.scene.height);
    pass.gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, pass.sceneDepth);
    pass.gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    if (pass.gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    freeScene();
    return false;
}

// Targets for a picture of `width` x `height`, `scaled` up to a larger area or not, made again
// only when that changed (a resized window, another step of the governor). Called with the
// caller's bindings saved.
void fitTargets(GLsizei width, GLsizei height, bool scaled)
{
    if (width == pass.areaWidth && height == pass.areaHeight && scaled == pass.scaled)
        return;
    freeTargets();
    makeTarget(pass.targets[BRIGHT_PART], width / 8, height / 8, GL_LINEAR);
    makeTarget(pass.targets[GLOW], width / 8, height / 8, GL_LINEAR);
    if (scaled)
        makeTarget(pass.targets[GRADED], width, height, GL_LINEAR);
    pass.areaWidth = width;
    pass.areaHeight = height;
    pass.scaled = scaled;
}

// Copies the drawn picture of `area` (x, y, width, height in GL's framebuffer coordinates) into
// the picture target, single-sampled. The default framebuffer, multisampled or not, is copied
// straight into the texture, which resolves its samples; a framebuffer object bound for drawing
// (an off-screen frame) is resolved by a blit, as a copy from a multisampled one is refused.
void takePicture(const GLint area[4], GLint drawFramebuffer)
{
    Target& picture = pass.targets[PICTURE];
    if (!picture.texture) // only a copied frame needs it
        makeTarget(picture, area[2], area[3], GL_NEAREST);
    if (drawFramebuffer == 0) {
        pass.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, picture.texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, area[0], area[1], area[2], area[3]);
        return;
    }
    pass.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    pass.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.framebuffer);
    pass.gl.blitFramebuffer(area[0], area[1], area[0] + area[2], area[1] + area[3], 0, 0, area[2], area[3],
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// The picture's (width / height, 1), for the vignette's round corners.
void setAspect(GLuint program)
{
    pass.gl.uniform2f(pass.gl.getUniformLocation(program, "aspect"),
                      static_cast<float>(pass.areaWidth) / static_cast<float>(pass.areaHeight), 1.0f);
}

// Where the picture lies in the texture the bright and grade shaders read: the whole of a copy,
// or the part `picture` (x, y, width, height) of the frame drawn into the scene target.
struct Source {
    const Target* texture;
    float region[4];  // offset and size, 0..1
    float inside[4];  // the texel centres nearest the picture's edges: lowest x, y, highest x, y
};

Source sourceFor(const Target& texture, const GLint picture[4])
{
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    const float x = static_cast<float>(picture[0]), y = static_cast<float>(picture[1]);
    const float pw = static_cast<float>(picture[2]), ph = static_cast<float>(picture[3]);
    return Source{&texture,
                  {x / w, y / h, pw / w, ph / h},
                  {(x + 0.5f) / w, (y + 0.5f) / h, (x + pw - 0.5f) / w, (y + ph - 0.5f) / h}};
}

void setSource(GLuint program, const Source& source)
{
    const float* r = source.region;
    const float* in = source.inside;
    pass.gl.uniform4f(pass.gl.getUniformLocation(program, "region"), r[0], r[1], r[2], r[3]);
    pass.gl.uniform4f(pass.gl.getUniformLocation(program, "inside"), in[0], in[1], in[2], in[3]);
}

// One full-target draw of `program` into `to` reading `from` on unit 0; `step` is the blur's
// direction in texels of `from` (ignored by the bright pass).
void drawInto(const Target& to, ProgramName program, const Target& from, float stepX, float stepY)
{
    pass.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer);
    glViewport(0, 0, to.width, to.height);
    const GLuint p = pass.programs[program];
    pass.gl.useProgram(p);
    pass.gl.uniform2f(pass.gl.getUniformLocation(p, "texel"), 1.0f / from.width, 1.0f / from.height);
    pass.gl.uniform2f(pass.gl.getUniformLocation(p, "step"), stepX, stepY);
    setAspect(p);
    pass.gl.activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

// The blur's taps apart, in texels of the eighth-size glow: with the averages of the 8x8 pixels
// before it, the same spread as blurring a quarter-size bright part twice, its taps one and then
// two texels apart (sigma about 12.6 pixels of a picture 720 high; the glow reaches about 40 out).
const float GLOW_STEP = 1.1f;

// The bright part of the picture at an eighth of its size, blurred across and down in one draw:
// two draws, as each change of framebuffer makes the driver finish what was drawn before it.
void drawGlow(const Source& source)
{
    const Target* t = pass.targets;
    pass.gl.useProgram(pass.programs[BRIGHT]);
    setSource(pass.programs[BRIGHT], source);
    drawInto(t[BRIGHT_PART], BRIGHT, *source.texture, 0.0f, 0.0f);
    drawInto(t[GLOW], BLUR, t[BRIGHT_PART], GLOW_STEP, GLOW_STEP);
}

// The grade shader over `area` of framebuffer `to`.
void drawGraded(const GLint area[4], GLuint to, const Source& source)
{
    pass.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glViewport(area[0], area[1], area[2], area[3]);
    const GLuint program = pass.programs[GRADE];
    pass.gl.useProgram(program);
    setSource(program, source);
    const GLuint textures[2] = {source.texture->texture, pass.targets[GLOW].texture};
    for (int unit = 0; unit < 2; ++unit) {
        pass.gl.activeTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit]);
    }
    pass.gl.activeTexture(GL_TEXTURE0);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

// The picture graded at its own size, then drawn scaled up between texels over `area` of
// framebuffer `to`: the grade's cost follows the picture's pixels, not the area's (at half each
// side, a quarter). Drawn, not blitted: a scaling blit into a multisampled framebuffer is refused.
void drawGradedScaledUp(const GLint area[4], GLuint to, const Source& source)
{
    const Target& graded = pass.targets[GRADED];
    const GLint whole[4] = {0, 0, graded.width, graded.height};
    drawGraded(whole, graded.framebuffer, source);
    pass.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glViewport(area[0], area[1], area[2], area[3]);
    pass.gl.useProgram(pass.programs[SCALE]);
    pass.gl.activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, graded.texture);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
}

// Clears the framebuffer bound for drawing outside `area` (x, y, width, height) to black: the
// bars beside a picture of another shape stay black whatever spilled onto them (under load,
// llvmpipe was seen to leave level-1 pixels in the column beside the picture's edge).
void clearOutside(const GLint area[4])
{
    const core::dimension2du size = device->getVideoDriver()->getScreenSize();
    const GLint w = static_cast<GLint>(size.Width), h = static_cast<GLint>(size.Height);
    const GLint right = area[0] + area[2], top = area[1] + area[3];
    const GLint bars[4][4] = {{0, 0, area[0], h}, {right, 0, w - right, h}, {area[0], 0, area[2], area[1]},
                              {area[0], top, area[2], h - top}};
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const auto& bar : bars) {
        if (bar[2] <= 0 || bar[3] <= 0)
            continue;
        glScissor(bar[0], bar[1], bar[2], bar[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// The pass over the current viewport, the caller's GL state kept; the picture is `scale` of it.
void drawFinished(float scale)
{
    GLint area[4], drawFramebuffer = 0, readFramebuffer = 0, program = 0;
    glGetIntegerv(GL_VIEWPORT, area);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    if (area[2] <= 0 || area[3] <= 0) {
        if (pass.scene.framebuffer && static_cast<GLuint>(drawFramebuffer) == pass.scene.framebuffer)
            pass.gl.bindFramebuffer(GL_FRAMEBUFFER, 0); // nothing to show, but the next frame starts afresh
        return;
    }
    const GLint picture[4] = {area[0], area[1], scaledSide(area[2], scale), scaledSide(area[3], scale)};
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_ALPHA_TEST);
    // The logo's points leave the polygon mode at GL_POINT when nothing draws after them.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The picture is resolved already: one sample a pixel is as good and cheaper to write.
    glDisable(GL_MULTISAMPLE);
    const bool scaled = picture[2] != area[2] || picture[3] != area[3];
    fitTargets(picture[2], picture[3], scaled);
    // A frame drawn into the scene target is read where it lies and finished into the window's
    // framebuffer, which stays bound after; any other is copied first and finished back over itself.
    const bool drawnInScene = pass.scene.framebuffer && static_cast<GLuint>(drawFramebuffer) == pass.scene.framebuffer;
    const GLint whole[4] = {0, 0, picture[2], picture[3]};
    if (!drawnInScene)
        takePicture(picture, drawFramebuffer);
    const Source source = drawnInScene ? sourceFor(pass.scene, picture) : sourceFor(pass.targets[PICTURE], whole);
    const GLuint finishedInto = drawnInScene ? 0
        : drawFramebuffer != 0 && pass.offscreenInto ? pass.offscreenInto
                                                     : static_cast<GLuint>(drawFramebuffer);
    drawGlow(source);
    if (scaled)
        drawGradedScaledUp(area, finishedInto, source);
    else
        drawGraded(area, finishedInto, source);
    clearOutside(area);
    pass.gl.useProgram(static_cast<GLuint>(program));
    pass.gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, drawnInScene ? 0 : static_cast<GLuint>(drawFramebuffer));
    pass.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, drawnInScene ? 0 : static_cast<GLuint>(readFramebuffer));
    glPopAttrib();
}

} // namespace

void initFinishPass()
{
    if (pass.loaded || !device || device->getVideoDriver()->getDriverType() != video::EDT_OPENGL)
        return;
    if (!loadCalls(pass.gl)) {
        reportError("Error/OpenGL", "Finishing pass: the driver lacks shaders or framebuffer objects");
        return;
    }
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_FILE);
    bool complete = vertex != 0;
    for (int i = 0; complete && i < PROGRAMS; ++i) {
        pass.programs[i] = link(vertex, FRAGMENT_FILES[i]);
        complete = pass.programs[i] != 0;
    }
    if (vertex)
        pass.gl.deleteShader(vertex);
    pass.loaded = complete;
    if (!complete) {
        releaseFinishPass();
        return;
    }
    // Drawn once with rasterisation off, as the effects' prewarms are: the driver readies the
    // shaders before the first frame of the show.
    glEnable(GL_RASTERIZER_DISCARD);
    drawFinished(1.0f);
    glDisable(GL_RASTERIZER_DISCARD);
}

void beginFinishedFrame()
{
    if (!pass.loaded || pass.sceneUnusable)
        return;
    GLint drawFramebuffer = 0, samples = 0, texture = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    if (drawFramebuffer != 0)
        return;
    glGetIntegerv(GL_SAMPLES, &samples);
    if (samples > 0) // a copy resolves the samples; the scene target has but one
        return;
    const core::dimension2du size = device->getVideoDriver()->getScreenSize();
    const GLsizei w = static_cast<GLsizei>(size.Width), h = static_cast<GLsizei>(size.Height);
    if (w <= 0 || h <= 0)
        return;
    if (w != pass.scene.width || h != pass.scene.height) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        pass.sceneUnusable = !makeScene(w, h);
        // The copy's texture, made by the prewarm, is not needed while frames are drawn here.
        if (!pass.sceneUnusable)
            freeTarget(pass.targets[PICTURE]);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        if (pass.sceneUnusable) {
            pass.gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    pass.gl.bindFramebuffer(GL_FRAMEBUFFER, pass.scene.framebuffer);
}

void drawFinishPass(float pictureScale)
{
    if (!pass.loaded)
        return;
    FxProbe* const probe = fxProbe();
    if (probe)
        probe->before(-1, FxProbe::FINISH);
    drawFinished(pictureScale);
    if (probe)
        probe->after(-1, FxProbe::FINISH);
}

void finishOffscreenInto(unsigned framebuffer)
{
    pass.offscreenInto = framebuffer;
}

void releaseFinishPass()
{
    if (!pass.gl.deleteProgram)
        return;
    freeTargets();
    freeScene();
    pass.sceneUnusable = false;
    pass.offscreenInto = 0;
    for (GLuint& program : pass.programs) {
        if (program)
            pass.gl.deleteProgram(program);
        program = 0;
    }
    pass.loaded = false;
}

bool finishPassLoaded()
{
    return pass.loaded;
}

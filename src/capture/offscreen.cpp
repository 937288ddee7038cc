// The off-screen framebuffers of a capture (see offscreen.h), through GL entry points fetched
// from the driver: a multisampled colour and depth-stencil pair drawn into, a plain colour one
// it is resolved into, and read from.
#include "capture/offscreen.h"

#define GL_GLEXT_PROTOTYPES 0
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/process.h"

namespace {

struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};
// Shared by every OffscreenFrame and filled by make(). The pointers are null until then, which
// release() uses to tell that there is nothing to free.
FramebufferCalls gl;

// Stops at the first entry point the driver lacks, leaving the later pointers null, so nothing may
// be drawn through `gl` after a false.
bool loadCalls()
{
    return loadGlCall(gl.genFramebuffers, "glGenFramebuffers") && loadGlCall(gl.deleteFramebuffers, "glDeleteFramebuffers")
        && loadGlCall(gl.bindFramebuffer, "glBindFramebuffer") && loadGlCall(gl.genRenderbuffers, "glGenRenderbuffers")
        && loadGlCall(gl.deleteRenderbuffers, "glDeleteRenderbuffers") && loadGlCall(gl.bindRenderbuffer, "glBindRenderbuffer")
        && loadGlCall(gl.renderbufferStorageMultisample, "glRenderbufferStorageMultisample")
        && loadGlCall(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer")
        && loadGlCall(gl.checkFramebufferStatus, "glCheckFramebufferStatus") && loadGlCall(gl.blitFramebuffer, "glBlitFramebuffer");
}

// A renderbuffer of `format` with `samples` samples, attached to the bound framebuffer.
unsigned attach(GLenum attachment, GLenum format, int samples, int width, int height)
{
    // The caller keeps the returned name for release() to delete. With 0 samples the storage is
    // single-sampled, which is how plainColour is made.
    GLuint buffer = 0;
    gl.genRenderbuffers(1, &buffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, buffer);
    gl.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

} // namespace

OffscreenFrame::~OffscreenFrame()
{
    release();
}

bool OffscreenFrame::make(int w, int h, std::string& why)
{
    // A second make() would otherwise overwrite the old names and leak their buffers.
    release();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (!loadCalls()) {
        why = "the driver has no framebuffer objects, so no " + size + " picture can be drawn off screen";
        return false;
    }
    GLint largest = 0, window = 0, most = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // The picture must fit both limits: renderbuffers up to 16384 with viewports up to 32768 x
    // 32768 give 16384.
    largest = std::min({largest, viewport[0], viewport[1]});
    // GL_SAMPLES answers for the framebuffer bound at the moment, so it is asked before `drawn` is
    // bound below.
    glGetIntegerv(GL_SAMPLES, &window); // the default framebuffer's: the player's picture
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    width = w;
    height = h;
    // A window with 8 samples on a driver that allows 4 in a renderbuffer gives 4.
    sampleCount = window < most ? window : most;
    // Drops errors left by earlier GL calls, so the glGetError test below speaks only for the
    // buffers made here.
    while (glGetError() != GL_NO_ERROR) {
    }
    gl.genFramebuffers(1, &drawn);
    gl.bindFramebuffer(GL_FRAMEBUFFER, drawn);
    colour = attach(GL_COLOR_ATTACHMENT0, GL_RGB8, sampleCount, w, h);
    // Depth takes the same sample count as colour; a framebuffer whose attachments differ in
    // samples is incomplete.
    depth = attach(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, sampleCount, w, h);
    const GLenum drawnStatus = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    gl.genFramebuffers(1, &resolved);
    gl.bindFramebuffer(GL_FRAMEBUFFER, resolved);
    plainColour = attach(GL_COLOR_ATTACHMENT0, GL_RGB8, 0, w, h);
    const GLenum resolvedStatus = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    // Tested once everything is made, so a single release() cleans up whichever step failed.
    if (w > largest || h > largest || drawnStatus != GL_FRAMEBUFFER_COMPLETE
        || resolvedStatus != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        why = "the driver cannot make a " + size + " picture (largest " + std::to_string(largest) + "x"
            + std::to_string(largest) + ", " + std::to_string(sampleCount) + " samples)";
        release();
        return false;
    }
    // `resolved` was bound last; drawing has to start in the multisampled one.
    bind();
    return true;
}

void OffscreenFrame::bind()
{
    if (drawn)
        gl.bindFramebuffer(GL_FRAMEBUFFER, drawn);
}

void OffscreenFrame::read(std::vector<unsigned char>& rgb, bool finishedPlain)
{
    // The cast comes first so that the product is worked out in size_t, not int. 1280x720 takes
    // 2,764,800 bytes.
    rgb.resize(static_cast<size_t>(width) * height * 3);
    // glReadPixels cannot read a multisampled framebuffer, so the blit averages its samples into
    // `resolved`. Such a blit needs source and target rectangles of the same size. After a
    // finishing pass `resolved` already holds the picture, and the blit would overwrite it.
    if (!finishedPlain) {
        gl.bindFramebuffer(GL_READ_FRAMEBUFFER, drawn);
        gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        gl.blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
    // By default GL pads each row to a multiple of 4 bytes. At width 1366 a row is 4098 bytes and
    // would be written as 4100, shifting the rows and running past the end of `rgb`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    bind();
}

void OffscreenFrame::release()
{
    // Also covers a partly loaded `gl`: the delete calls below are reached only for names that are
    // not 0, and those exist only after a full load.
    if (!gl.bindFramebuffer)
        return;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    for (unsigned* buffer : {&colour, &depth, &plainColour}) {
        if (*buffer)
            gl.deleteRenderbuffers(1, buffer);
        *buffer = 0;
    }
    for (unsigned* framebuffer : {&drawn, &resolved}) {
        if (*framebuffer)
            gl.deleteFramebuffers(1, framebuffer);
        *framebuffer = 0;
    }
}

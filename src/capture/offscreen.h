// The capture's picture off screen: a framebuffer object of the asked size with the window's own
// multisampling, bound for drawing and reading for the whole of every frame, and resolved into
// a plain one before the read. So the screen, a window manager or a taskbar never limits the
// size, and the window can stay small. Needs the device's GL context current (after startDemo).
#pragma once

#include <string>
#include <vector>

class OffscreenFrame {
public:
    OffscreenFrame() = default;
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;
    ~OffscreenFrame();

    // Makes the framebuffers at width x height with as many samples as the window's own (read
    // from the default framebuffer while it is bound). False, with one line in `why`, when the
    // driver has no framebuffer objects or refuses that size.
    bool make(int width, int height, std::string& why);
    // Binds the multisampled framebuffer for drawing and reading: call before the frame begins.
    void bind();
    // The finished frame, resolved, bottom row first, RGB; the multisampled framebuffer is bound
    // again after. `finishedPlain`: the finishing pass drew it into plain() already (see
    // finishOffscreenInto), so it is read from there without a resolve.
    void read(std::vector<unsigned char>& rgb, bool finishedPlain);
    // The single-sampled framebuffer the frame is resolved into and read from.
    unsigned plain() const { return resolved; }
    int samples() const { return sampleCount; }
    // Frees the framebuffers and binds the window's again; call while the device still lives.
    void release();

private:
    int width = 0, height = 0, sampleCount = 0;
    unsigned drawn = 0, resolved = 0;                // framebuffers
    unsigned colour = 0, depth = 0, plainColour = 0; // renderbuffers
};

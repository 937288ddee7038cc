// The finishing pass over the whole picture, drawn last in every frame after the puffs: bloom on
// what is bright, a filmic tone curve, the one colour grade every scene shares and a vignette.
// The frame loop calls it; it reads the picture of the layout area (the viewport) from whatever
// framebuffer is bound for drawing and draws the finished picture back over it.
// Must hold: the picture is a function of the drawn frame and the viewport's size alone (bloom
// radii follow the area's height), so stills are the same at any frame rate, from any start.
#pragma once

// Loads and links the pass's shaders (data/finish*.vs, .fs). A file that cannot be read or a
// shader that does not compile is reported once (reportError, naming the file and the
// compiler's first line); the show then goes on without the pass. Needs the device's GL context.
// Draws the pass once with rasterisation off (its targets sized for the current viewport; they
// are made again in a frame whose area has another size).
void initFinishPass();
// Called before a frame's drawing begins. Where nothing but the window's own framebuffer is bound
// and it has one sample a pixel (a software renderer's), binds a framebuffer of the pass's own at
// the window's size (colour, depth and stencil) for drawing and reading, so that the pass reads the
// frame where it was drawn instead of copying it; drawFinishPass then finishes it into the window's
// framebuffer and leaves that bound. Does nothing otherwise, or where the pass did not load.
void beginFinishedFrame();
// Finishes the frame drawn so far in the current viewport; does nothing where the pass did not
// load. Leaves the GL state as it found it (bindings, viewport, enables, program), but for the
// window's framebuffer bound after a frame drawn into the pass's own (beginFinishedFrame). A picture
// drawn at `pictureScale` of each side (scaledSide) in the viewport's lower left corner, GL's
// origin, is scaled up to the whole viewport.
void drawFinishPass(float pictureScale = 1.0f);
// Frames drawn into a framebuffer object (an off-screen frame, beginFinishedFrame's aside) are
// finished into `framebuffer` instead of back over themselves: a single-sampled one of the same
// size, read after the pass, which spares a multisampled frame the grade's samples and the reader
// a second resolve. The one drawn into keeps the unfinished frame. 0: back over themselves.
void finishOffscreenInto(unsigned framebuffer);
// Releases the shaders, textures and framebuffers while the GL context is still there.
void releaseFinishPass();
// True while the pass is loaded and draws (for tests).
bool finishPassLoaded();

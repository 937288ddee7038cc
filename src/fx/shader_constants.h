// Constants that the point-sprite shaders share: the world transform's inverse, the full
// projection x view x world matrix and the transposed world transform, under the names
// "mInvWorld", "mWorldViewProj" and "mTransWorld". Called from a shader callback's OnSetConstants.
// Also the switch that lets those shaders write each point's size, the widest point drawn, and
// where the driver puts a point's texture coordinate.
#pragma once

#include <irrlicht.h>

void setTransformConstants(irr::video::IMaterialRendererServices* services);
// The "mWorldViewProj" those constants hold for the driver's transforms as they are now:
// projection x view x world, multiplied in that order.
irr::core::matrix4 worldViewProjection(const irr::video::IVideoDriver* driver);

// Turns GL_VERTEX_PROGRAM_POINT_SIZE on or off (the shaders write each point's size while it
// is on; the engine never touches it). Does nothing on a driver other than OpenGL, such as the
// null device, which has no GL context.
void programPointSize(irr::video::IVideoDriver* driver, bool on);
// Turns GL_POINT_SPRITE on or off, so that points drawn other than as the engine's point
// sprites (a point-cloud mesh) have gl_PointCoord across them. Nothing off OpenGL.
void programPointSprites(irr::video::IVideoDriver* driver, bool on);
// The widest point, in pixels, the driver draws; 0 on a driver other than OpenGL.
float largestPointSize(irr::video::IVideoDriver* driver);

// How far the driver's gl_PointCoord lies from the GL rule (its value at the fragment's centre),
// in pixels along its axes (x right, y down), to the nearest half pixel (drivers take the
// fragment's centre or its corner): (0, 0) on a driver that follows the rule, (0.5, 0.5) on
// Mesa's llvmpipe drawing into a multisampled frame. Measured by drawing one point sprite in the
// top-left corner of the current frame and reading it back, so it belongs where that corner is
// drawn over afterwards (the init pass); the viewport is left as it was. (0, 0) where it cannot
// measure (a driver other than OpenGL).
irr::core::vector2df pointCoordOffset(irr::video::IVideoDriver* driver);

// Point sprites in a GL buffer of their own, uploaded once and drawn from there every frame (the
// engine draws point sprites from client memory only, copying them to the driver at every draw).
class StaticPoints {
public:
    // Uploads `points` (release them while the GL context lives); false (and nothing to draw) off OpenGL, without buffer objects, or where
    // the engine would reorder the colours' bytes for the driver (no BGRA vertex colours).
    bool make(irr::video::IVideoDriver* driver, const irr::video::S3DVertex* points, irr::u32 count);
    // Draws them as the engine's drawVertexPrimitiveList(points, count, nullptr, count,
    // EVT_STANDARD, EPT_POINT_SPRITES) with the material and transforms set.
    void draw(irr::video::IVideoDriver* driver) const;
    void release();
    irr::u32 count() const { return pointCount; }

private:
    unsigned buffer = 0;
    irr::u32 pointCount = 0;
    void* bindBuffer = nullptr; // glBindBuffer, glDeleteBuffers, loaded by make
    void* deleteBuffers = nullptr;
};

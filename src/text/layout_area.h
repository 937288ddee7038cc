// The 1280x720 layout space and where it lies on an output of any size. Effects place every 2D
// element and size in layout units; the frame loop makes the layout area the viewport, the
// quad renderer maps layout units onto it, and point sizes follow its scale.
// Must hold: the area is the largest centred 16:9 rectangle of whole pixels inside the output.
#pragma once

#include <irrlicht.h>

constexpr int LAYOUT_WIDTH = 1280;
constexpr int LAYOUT_HEIGHT = 720;
constexpr float LAYOUT_ASPECT = static_cast<float>(LAYOUT_WIDTH) / LAYOUT_HEIGHT;

// The largest rectangle of the layout's aspect centred in `output` (top-left origin, whole
// pixels; an odd leftover pixel goes to the right or bottom bar). The whole output when its
// aspect is the layout's to within a pixel; empty for an empty output.
irr::core::recti layoutArea(const irr::core::dimension2du& output);

// Output pixels per layout unit in `area`: its height over 720.
float layoutScale(const irr::core::recti& area);

// Begins a frame's drawing in the layout area of an output of `output` pixels (the driver's
// screen when empty): paints the rest of the screen black and makes the area the viewport,
// also after a resize changed the GL viewport behind the driver's back.
void enterLayoutArea(irr::video::IVideoDriver* driver, irr::core::dimension2du output = {});

// Output pixels per layout unit of what is drawn now (the driver's viewport).
float currentLayoutScale(const irr::video::IVideoDriver* driver);

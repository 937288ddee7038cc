// The layout area of an output and the viewport set on it. Called by drawFrame once a frame,
// before any effect draws; read by the quad renderer and by effects whose sizes are in pixels.
#include "text/layout_area.h"

using namespace irr;

core::recti layoutArea(const core::dimension2du& output)
{
    const s64 w = output.Width, h = output.Height;
    if (w == 0 || h == 0)
        return core::recti(0, 0, 0, 0);
    s64 areaW = w, areaH = h;
    if (w * LAYOUT_HEIGHT > h * LAYOUT_WIDTH) // wider than 16:9: bars left and right
        areaW = (h * LAYOUT_WIDTH * 2 + LAYOUT_HEIGHT) / (LAYOUT_HEIGHT * 2);
    else
        areaH = (w * LAYOUT_HEIGHT * 2 + LAYOUT_WIDTH) / (LAYOUT_WIDTH * 2);
    // Within a pixel of 16:9 the whole output is the area: no one-pixel bar.
    if (w - areaW <= 1)
        areaW = w;
    if (h - areaH <= 1)
        areaH = h;
    const s32 x = static_cast<s32>((w - areaW) / 2), y = static_cast<s32>((h - areaH) / 2);
    return core::recti(x, y, x + static_cast<s32>(areaW), y + static_cast<s32>(areaH));
}

float layoutScale(const core::recti& area)
{
    return static_cast<float>(area.getHeight()) / LAYOUT_HEIGHT;
}

void enterLayoutArea(video::IVideoDriver* driver, core::dimension2du output)
{
    const core::dimension2du screen = driver->getScreenSize();
    if (output.Width == 0 || output.Height == 0)
        output = screen;
    const core::recti area = layoutArea(output);
    const core::recti whole(0, 0, static_cast<s32>(screen.Width), static_cast<s32>(screen.Height));
    // The driver skips a viewport equal to the one it remembers, but a resize sets GL's viewport
    // to the whole window while it may still remember the old area: going through the whole
    // screen first always reaches GL.
    driver->setViewPort(whole);
    const video::SColor black(0xff000000);
    const core::recti bars[4] = {
        core::recti(0, 0, whole.LowerRightCorner.X, area.UpperLeftCorner.Y),
        core::recti(0, area.LowerRightCorner.Y, whole.LowerRightCorner.X, whole.LowerRightCorner.Y),
        core::recti(0, 0, area.UpperLeftCorner.X, whole.LowerRightCorner.Y),
        core::recti(area.LowerRightCorner.X, 0, whole.LowerRightCorner.X, whole.LowerRightCorner.Y)};
    for (const core::recti& bar : bars) {
        if (bar.getWidth() > 0 && bar.getHeight() > 0)
            driver->draw2DRectangle(black, bar);
    }
    driver->setViewPort(area);
}

float currentLayoutScale(const video::IVideoDriver* driver)
{
    return layoutScale(driver->getViewPort());
}

// The resolution governor's rule (picture_scale.h).
#include "core/picture_scale.h"

#include <algorithm>

double targetFrameMs(double refreshHz)
{
    const double fps = refreshHz > 0 ? std::min(std::max(refreshHz, 30.0), 60.0) : 60.0;
    return 1000.0 / fps;
}

int nextPictureStep(int step, double recentMs, double targetMs)
{
    step = std::min(std::max(step, 0), PICTURE_SCALE_STEPS - 1);
    if (recentMs > targetMs * SLOW_MARGIN)
        return std::min(step + 1, PICTURE_SCALE_STEPS - 1);
    if (step == 0)
        return 0;
    // The show is bound by its pixels: a frame's time grows with the area drawn.
    const double larger = PICTURE_SCALES[step - 1] / PICTURE_SCALES[step];
    return recentMs * larger * larger <= targetMs * HEADROOM ? step - 1 : step;
}

int scaledSide(int side, float scale)
{
    const int scaled = static_cast<int>(side * scale + 0.5f);
    return std::min(std::max(scaled, 1), std::max(side, 1));
}

void PictureGovernor::frameShown(double frameMs)
{
    if (!on)
        return;
    if (seen++ == 0)
        return;
    sumMs += frameMs;
    if (seen <= GOVERNED_FRAMES)
        return;
    const int next = nextPictureStep(current, sumMs / GOVERNED_FRAMES, targetMs);
    seen = next == current ? 1 : 0; // the next frame counts when nothing changed
    sumMs = 0;
    current = next;
}

// The schedule of effects and the three passes the frame loop makes over it.
// A row without an effect (not built, failed init, released) draws nothing, but its show
// boundaries still raise the transition level.
#include "core/fx.h"

#include <algorithm>
#include <cmath>

#include "core/demo.h"
#include "core/report.h"
#include "fx/effects.h"
#include "fx/fx_puffpts.h"

using namespace irr;

int demoTimeMs = 0;
double demoTime = 0.0;

// To add an effect to the schedule, put its instance in its row.
TimelineEntry timeline[TIMELINE_ROWS] = {
    {"fx_starttexts", &startTextsFx, 0.0, 15.33, 0.0, 14.33},
    {"fx_logopts", &logoPtsFx, 14.33, 33.994, 15.33, 29.738},
    {"fx_ostrel", &ostrelFx, 29.738, 53.0, 29.738, 50.992},
    {"fx_quorv", &quorvFx, 50.992, 67.947, 50.992, 67.947},
    {"fx_bramsk", &bramskFx, 67.947, 84.958, 67.947, 84.958},
    {"fx_vop", &vopFx, 84.958, 101.955, 84.958, 101.955},
    {"fx_plimso", &plimsoFx, 101.955, 110.44, 101.955, 110.44},
    {"fx_wendrix", &wendrixFx, 110.44, 135.922, 110.44, 135.922},
    {"fx_zarnel", &zarnelFx, 135.922, 152.933, 135.922, 152.933},
    {"fx_endtexts", &endTextsFx, 152.933, 195.0, 152.933, 195.0},
    {"fx_puffpts", &puffPtsFx, 0.0, 1000000.0, 0.0, 1000000.0},
};

namespace {
FxProbe* probe = nullptr;

// Tells the probe, if any, around `call`; only rows of the global timeline are watched.
template <class Call>
void watched(const TimelineEntry* rows, int row, FxProbe::Phase phase, Call call)
{
    FxProbe* const watcher = rows == timeline ? probe : nullptr;
    if (watcher)
        watcher->before(row, phase);
    call();
    if (watcher)
        watcher->after(row, phase);
}
} // namespace

FxProbe::~FxProbe() = default;

void setFxProbe(FxProbe* newProbe) { probe = newProbe; }
FxProbe* fxProbe() { return probe; }

Fx::~Fx()
{
    if (initialized)
        initialized = false;
}

bool Fx::init()
{
    initialized = true;
    return true;
}

void Fx::deinit()
{
    initialized = false;
}

void initEffects(TimelineEntry* rows, int count)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(0xff223355));
    for (int i = 0; i < count; ++i) {
        TimelineEntry& row = rows[i];
        if (!row.fx)
            continue;
        row.fx->holdStart = row.holdStart;
        row.fx->holdEnd = row.holdEnd;
        row.fx->showStart = row.showStart;
        row.fx->showEnd = row.showEnd;
        bool ready = false;
        watched(rows, i, FxProbe::INIT, [&] { ready = row.fx->init(); });
        if (!ready) {
            reportError("Error", "Can't init Fx: %s", row.name);
            row.fx = nullptr;
            continue;
        }
        watched(rows, i, FxProbe::PREWARM, [&] { row.fx->render(-1.0, -1); });
    }
    // Whatever the prewarm renders drew, the frame the viewer sees is black.
    const video::SColor black(0xff000000);
    const core::recti screen(0, 0, static_cast<s32>(driver->getScreenSize().Width),
                             static_cast<s32>(driver->getScreenSize().Height));
    driver->setViewPort(screen);
    driver->draw2DRectangle(screen, black, black, black, black, nullptr);
    driver->endScene();
}

float transitionLevel(const TimelineEntry* rows, int count, double t)
{
    float m = 1000000.0f;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(std::fabs(t - rows[i].showStart));
        const float b = static_cast<float>(std::fabs(t - rows[i].showEnd));
        m = std::min({m, a, b});
    }
    const float x = std::clamp(static_cast<float>(m / 2.5), 0.0f, 1.0f);
    return 1.0f - x;
}

void updateEffects(TimelineEntry* rows, int count, video::SColorf* transition)
{
    const double t = demoTime;
    const float level = transitionLevel(rows, count, t);
    *transition = video::SColorf(1.0f, 1.0f, 1.0f, level * 0.98f + 0.02f);
    for (int i = 0; i < count; ++i) {
        if (rows[i].fx && rows[i].showStart <= t && t < rows[i].showEnd)
            watched(rows, i, FxProbe::RENDER, [&] { rows[i].fx->render(t, demoTimeMs); });
    }
}

void releaseEffects(TimelineEntry* rows, int count)
{
    for (int i = 0; i < count; ++i) {
        if (rows[i].fx) {
            rows[i].fx->deinit();
            rows[i].fx = nullptr;
        }
    }
}

void initEffects() { initEffects(timeline, TIMELINE_ROWS); }
void updateEffects() { updateEffects(timeline, TIMELINE_ROWS, &puffPtsFx.color); }
void releaseEffects() { releaseEffects(timeline, TIMELINE_ROWS); }

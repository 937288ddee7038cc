// The Fx base and the three passes the frame loop makes over a schedule's rows
// (the show's own table is fx/schedule.h).
// A row without an effect (not built, failed init, released) draws nothing, but its show
// boundaries still raise the transition level.
#include "core/fx.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/demo.h"
#include "core/report.h"

using namespace irr;

namespace {
FxProbe* probe = nullptr;

// Tells the probe, if any, around `call`.
template <class Call>
void watched(int row, FxProbe::Phase phase, Call call)
{
    if (probe)
        probe->before(row, phase);
    call();
    if (probe)
        probe->after(row, phase);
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

void Fx::prefetch() {}

namespace {
// The row's times handed to its effect, then its init: a failure reported, the row's effect cleared.
bool startEffect(TimelineEntry& row, int index)
{
    if (!row.fx)
        return false;
    row.prewarmed = false;
    row.fx->holdStart = row.holdStart;
    row.fx->holdEnd = row.holdEnd;
    row.fx->showStart = row.showStart;
    row.fx->showEnd = row.showEnd;
    bool ready = false;
    watched(index, FxProbe::INIT, [&] { ready = row.fx->init(); });
    if (!ready) {
        reportError("Error", "Can't init Fx: %s", row.name);
        row.fx = nullptr;
        return false;
    }
    return true;
}

void prewarmEffect(TimelineEntry& row, int index)
{
    // A prewarm compiles, uploads and builds what the effect's first frame needs; what it
    // would draw is covered in black. With rasterisation off, nothing is drawn, and the other
    // cores are free for the loading.
    glEnable(GL_RASTERIZER_DISCARD);
    watched(index, FxProbe::PREWARM, [&] { row.fx->render(-1.0, -1); });
    glDisable(GL_RASTERIZER_DISCARD);
    // A software rasteriser draws queued work (an init's drawing into textures) only when
    // told to. Told now, it draws on the other cores while the next effect loads.
    glFlush();
    row.prewarmed = true;
}
} // namespace

bool initEffect(TimelineEntry& row, int index)
{
    if (!startEffect(row, index))
        return false;
    prewarmEffect(row, index);
    return true;
}

namespace {
// The init pass's frame around `load`: begun, then black, whatever the clear left there, and shown.
template <class Load>
void initPassFrame(Load load)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    driver->beginScene(true, true, video::SColor(CLEAR_COLOUR));
    load();
    const video::SColor black(0xff000000);
    const core::recti screen(0, 0, static_cast<s32>(driver->getScreenSize().Width),
                             static_cast<s32>(driver->getScreenSize().Height));
    driver->setViewPort(screen);
    driver->draw2DRectangle(screen, black, black, black, black, nullptr);
    driver->endScene();
}
} // namespace

void initEffects(TimelineEntry* rows, int count)
{
    initPassFrame([&] {
        for (int i = 0; i < count; ++i)
            initEffect(rows[i], i);
    });
}

void initEffectsShownAt(const Schedule& schedule, double time)
{
    initPassFrame([&] { prepareRows(schedule, time); });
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

void updateEffects(TimelineEntry* rows, int count, int timeMs, video::SColorf* transition)
{
    const double t = timeMs / 1000.0;
    const float level = transitionLevel(rows, count, t);
    if (transition)
        *transition = video::SColorf(1.0f, 1.0f, 1.0f, level * 0.98f + 0.02f);
    for (int i = 0; i < count; ++i) {
        if (isShown(rows[i], t))
            watched(i, FxProbe::RENDER, [&] { rows[i].fx->render(t, timeMs); });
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

namespace {
bool loaded(const TimelineEntry& row)
{
    return row.fx && row.fx->initialized;
}

// The earliest show start after `time` among the rows with an effect; -1 when none starts later.
double nextStart(const Schedule& schedule, double time)
{
    double next = -1.0;
    for (int i = 0; i < schedule.count; ++i) {
        const TimelineEntry& row = schedule.rows[i];
        if (row.fx && row.showStart > time && (next < 0.0 || row.showStart < next))
            next = row.showStart;
    }
    return next;
}
} // namespace

bool shownThroughout(const TimelineEntry& row, double showLength)
{
    return row.showStart <= 0.0 && row.showEnd >= showLength;
}

void prepareRows(const Schedule& schedule, double time)
{
    const double next = nextStart(schedule, time);
    for (int i = 0; i < schedule.count; ++i) {
        TimelineEntry& row = schedule.rows[i];
        if (loaded(row) && !isShown(row, time) && row.showStart != next)
            watched(i, FxProbe::RELEASE, [&] { row.fx->deinit(); });
    }
    for (int i = 0; i < schedule.count; ++i) {
        TimelineEntry& row = schedule.rows[i];
        if (isShown(row, time) && !loaded(row))
            initEffect(row, i);
        else if (isShown(row, time) && !row.prewarmed)
            prewarmEffect(row, i);
    }
}

void loadNextRows(const Schedule& schedule, double time)
{
    // A row loaded ahead is prewarmed after the next frame: two shorter pauses than one.
    for (int i = 0; i < schedule.count; ++i) {
        TimelineEntry& row = schedule.rows[i];
        if (loaded(row) && !row.prewarmed) {
            prewarmEffect(row, i);
            return;
        }
    }
    double firstShown = -1.0;
    for (int i = 0; i < schedule.count; ++i) {
        const TimelineEntry& row = schedule.rows[i];
        if (!isShown(row, time) || shownThroughout(row, schedule.length))
            continue;
        if (firstShown >= 0.0 && row.showStart != firstShown)
            return; // a hand-over under way: the row before is still shown
        firstShown = row.showStart;
    }
    const double next = nextStart(schedule, time);
    bool loadedOne = false;
    for (int i = 0; next >= 0.0 && i < schedule.count; ++i) {
        TimelineEntry& row = schedule.rows[i];
        if (row.showStart == next && !loaded(row))
            loadedOne = startEffect(row, i) || loadedOne;
    }
    const double after = next >= 0.0 ? nextStart(schedule, next) : -1.0;
    for (int i = 0; loadedOne && after >= 0.0 && i < schedule.count; ++i) {
        TimelineEntry& row = schedule.rows[i];
        if (row.showStart == after && row.fx && !loaded(row))
            watched(i, FxProbe::PREFETCH, [&] { row.fx->prefetch(); });
    }
}

// The effect interface and the rows of a schedule.
// The frame loop (demo.cpp) runs the three passes below over the schedule it was given, handing
// every effect the frame's demo time; each effect file defines one static instance of its class
// and exposes it as an `Fx&`. An effect's picture is a function of the time it is given alone.
#pragma once

#include <irrlicht.h>

class Fx {
public:
    virtual ~Fx();
    // Loads what the effect needs; false means the effect cannot run and is dropped.
    virtual bool init();
    // Releases what init loaded and added to the engine (textures, the meshes it cached, the
    // driver's hardware buffers of its meshes), so that a later init, any number of times in
    // one run, loads it afresh and draws the same pictures. Shader programs stay: the engine
    // cannot remove one, and each init of an effect with shaders adds its programs again.
    virtual void deinit();
    // Starts, away from the frame loop's thread, what a later init can have ready (a scene's
    // pictures decoded), when the show will come to the effect soon; init takes it, deinit
    // drops it. The default does nothing.
    virtual void prefetch();
    // Draws the effect for demo time `time` (seconds; `timeMs` the same in whole ms): the same
    // picture for the same time, whatever was drawn before. Called between the frame's begin
    // and end of scene; must accept -1.0 / -1 (prewarm, drawn with rasterisation off).
    virtual void render(double time, int timeMs) = 0;

    bool initialized = false;
    double holdStart = 0.0;  // fully in from here
    double holdEnd = 1000.0; // starts to go out here
    double showStart = 0.0;  // first time drawn
    double showEnd = 1000.0; // drawn only before this
};

struct TimelineEntry {
    const char* name; // used only in the init failure message
    Fx* fx;           // null: no effect, failed init, or released
    double showStart;
    double showEnd;
    double holdStart;
    double holdEnd;
    bool prewarmed = false; // the effect drawn once, rasterisation off, since its last init
};

// True when the row has an effect and `time` lies in its half-open show span
// [showStart, showEnd): the frames the update pass draws it in.
inline bool isShown(const TimelineEntry& row, double time)
{
    return row.fx && row.showStart <= time && time < row.showEnd;
}

// Rows of effects and where the transition colour goes: what the frame loop draws. The show's
// own is fx/schedule.h's showSchedule; a test may pass rows of its own.
struct Schedule {
    TimelineEntry* rows;
    int count;
    irr::video::SColorf* transition; // receives the transition colour every frame (null: none)
    double length;                   // seconds: the show ends when its clock reaches this
};

// Watches the passes over the schedule for the bench, or for the player's data watch
// (core/data_watch.h), which learns there what each effect reads: told around every effect's
// init, prewarm and render (`row` is the timeline index), around the release of a row the show
// has left (RELEASE, by prepareRows) and a row's prefetch (PREFETCH, by loadNextRows), around the finishing pass (FINISH, row -1) and after each
// start-up step of startDemo. The default, no probe, costs one pointer test per call.
class FxProbe {
public:
    enum Phase { INIT, PREWARM, RENDER, FINISH, RELEASE, PREFETCH };
    virtual ~FxProbe();
    virtual void before(int row, Phase phase) = 0;
    virtual void after(int row, Phase phase) = 0;
    // `step` ("device", "music", "text objects") has just finished.
    virtual void stepDone(const char* step) = 0;
};
void setFxProbe(FxProbe* probe); // null: none
FxProbe* fxProbe();

// The three passes over a table of rows (the frame loop runs them over its schedule's).
// The update pass draws the rows shown at demo time `timeMs` (whole ms since the show's start);
// `transition` receives the puff colour (white, alpha from the transition level).
void initEffects(TimelineEntry* rows, int count);
// The init pass's step for one row, `index` the row's place in its table (for the probe): the
// times handed to the effect, its init (a failure reported, the row's effect cleared) and its
// prewarm. True when the effect is ready. Draws nothing and presents nothing by itself.
bool initEffect(TimelineEntry& row, int index);
void updateEffects(TimelineEntry* rows, int count, int timeMs, irr::video::SColorf* transition);
void releaseEffects(TimelineEntry* rows, int count);

// The rows a show holds loaded at a time, for a frame loop that loads them as they come
// rather than all before the first frame. A row is loaded when its effect is initialized.
// A row shown from the show's start to its end (the puffs) is shown throughout.
bool shownThroughout(const TimelineEntry& row, double showLength);
// Before a frame at `time`: releases every loaded row that is neither shown at `time` nor one
// of the next to start after it, then loads (init and prewarm) every row shown at `time` that
// is not loaded, and prewarms one loaded but not prewarmed yet.
void prepareRows(const Schedule& schedule, double time);
// After the frame at `time` was shown: once that frame shows a single row besides those shown
// throughout (at a hand-over, the rows before it gone), inits the rows that start next and
// has the rows after those prefetch; after the next frame, it prewarms what it inited. So a
// show holds two rows at a time, and loads each at a hand-over, one row ahead.
void loadNextRows(const Schedule& schedule, double time);
// The init pass of such a loop: prepareRows at `time` in a black frame of its own.
void initEffectsShownAt(const Schedule& schedule, double time);

// 1 at any show boundary of the rows, falling linearly to 0 at 2.5 s from the nearest one.
float transitionLevel(const TimelineEntry* rows, int count, double t);

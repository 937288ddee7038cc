// The demo's spine: device and window, start-up and shut-down orders, and the frame loop.
// `jubilee` runs runDemo; `jubilee-capture` runs startDemo, its own fixed-step loop over
// loopGoesOn/drawFrame, and stopDemo, so both show exactly the same frames.
#pragma once

#include <irrlicht.h>

#include <functional>

#include "core/player_keys.h"

struct Schedule;
class FrameTimes;

extern irr::IrrlichtDevice* device; // null before creation and after shut-down

// The length in seconds of the schedule set (setSchedule): the show's end; 0 before one is set.
double demoLength();
// What every frame is cleared to before the effects draw (A8R8G8B8).
constexpr irr::u32 CLEAR_COLOUR = 0xff223355;

class EventReceiver : public irr::IEventReceiver {
public:
    ~EventReceiver() override;
    // A quitting key (Escape, q) pressed down ends the demo; another player key
    // (playerCommandFor) is kept for the frame loop's next turn (takePlayerCommand); a mouse
    // move is noted (takeMouseMoved); every other event is left alone.
    bool OnEvent(const irr::SEvent& event) override;
};

// The oldest player key not yet taken, or NONE; keys wait in the order pressed (up to 16).
PlayerCommand takePlayerCommand();
// Whether the mouse moved since the last call.
bool takeMouseMoved();

// True when the command-line text asks for a window: its first character is w or W.
bool wantsWindow(const char* commandLine);

// Creates the device and its window, shows one empty frame, hides the cursor and mounts
// data/oldies.zip. False when the device cannot be created. The window: `windowSize` when
// given; else 1280x720 when the command line asks for a window; else full screen, as a
// borderless window covering the screen at its current mode (see platform/x_window.h).
bool initDevice(const char* commandLine, irr::core::dimension2du windowSize = {});

// Installs the quit-signal handlers, then start-up, frame loop and shut-down over `schedule`,
// the show and its music starting at demo time `fromMs`; the player's keys pause and seek
// both together. With `watch`, what reads a file the build rewrites under data/ is set up
// again as it plays (core/data_watch.h), and reports go to standard error, never to a box.
// `frameTimes`, when given, records every frame shown. Where the renderer draws in software
// (rendererDrawsInSoftware) the window has no multisampling; startDemo alone (the capture)
// always asks for it. Unless `fullSize`, the picture is drawn smaller, down to about half each
// side, while the frames are slower than the target (PictureGovernor). False only when the
// device cannot be created.
bool runDemo(const Schedule& schedule, const char* commandLine, int fromMs = 0, bool watch = false,
             FrameTimes* frameTimes = nullptr, bool fullSize = false);

// Makes `schedule` the rows the passes and drawFrame run over (none until set) and starts the
// frame loop anew: no key waiting, no frame drawn, the show not ended. startDemo sets it, a test
// drawing frames without start-up sets it itself. The rows must outlive the loop.
void setSchedule(const Schedule& schedule);

// Start-up up to and including the init pass over `schedule` (reports and returns false when
// the device cannot be created), and the shut-down that follows the loop, with its release
// pass. `windowSize` as for initDevice. `afterDevice`, when given, runs once the device exists,
// before the music and the init pass (which then measures and loads for what it made: a
// framebuffer of its own); false from it stops the start-up. The init pass loads the rows
// shown at demo time `startTime` (seconds), and drawFrame the others as the show comes to
// them; the player's data watch has it load every row.
bool startDemo(const Schedule& schedule, const char* commandLine, irr::core::dimension2du windowSize = {},
               const std::function<bool()>& afterDevice = {}, double startTime = 0.0);
void stopDemo();

// The start of a frame-loop iteration: pumps the device's events, and answers whether this
// frame is drawn. Ends the loop one frame after the clock reaches the demo's length, and at
// once after a quitting key (Escape, q), SIGINT or SIGTERM (see installQuitSignals), when the
// window was closed or when it was destroyed. False too while the device is gone or closing.
bool loopGoesOn();
// Whether the show has ended (loopGoesOn's decision), until setSchedule starts another.
bool showEnded();

// Draws the frame for demo time `timeMs` (clear, layout area, effects, finishing pass, present)
// and counts it; every 100th frame writes the frame rate into the window caption. Before it
// draws, the rows are prepared for `timeMs`; once it is shown, the next row may load
// (prepareRows, loadNextRows in core/fx.h): frameLoadMs says how long that took. `beforePresent`,
// when given, runs after the finishing pass and before the frame is presented (to read it back).
// Below 1, `pictureScale` has the effects draw into that share of each side of the layout area
// and the finishing pass scale their picture up to the whole area (without the pass: full size).
void drawFrame(int timeMs, const std::function<void()>& beforePresent = {}, float pictureScale = 1.0f);
// The ms the last drawFrame spent loading and releasing rows.
int frameLoadMs();

// The loop's rest after a turn that took `turnMs` (from the turn's start to the frame's present):
// paused, 30 ms; else what is left of the shortest turn, MIN_TURN_MS, and nothing after a turn
// that took that long or longer. The frame rate stays bounded (100 fps at most) and a fast machine
// idles between frames, while a slow one spends every millisecond drawing.
constexpr int MIN_TURN_MS = 10;
constexpr int PAUSED_REST_MS = 30;
int restAfterTurnMs(int turnMs, bool paused);

// The player's demo clock over a millisecond timer: at the first reading it shows `fromMs`, then
// runs with the timer; paused it stands still; a seek moves it and it runs on from there. It
// never goes below 0, and a timer reading below the last one holds it where it was.
class DemoClock {
public:
    explicit DemoClock(int fromMs = 0) : anchorMs(fromMs < 0 ? 0 : fromMs) {}
    // The demo time in ms at timer reading `now`.
    int tick(irr::u32 now);
    // Pauses or resumes at `now`.
    void togglePause(irr::u32 now);
    // Moves the clock to `toMs` (0 at the least) at `now`, paused or not.
    void seek(int toMs, irr::u32 now);
    bool paused() const { return isPaused; }

private:
    bool started = false;
    bool isPaused = false;
    irr::u32 anchor = 0; // the timer reading at which the clock showed anchorMs
    int anchorMs;
    int lastMs = 0; // the last time tick gave
};

// The demo's spine: device and window, start-up and shut-down orders, and the frame loop.
// `jubilee` runs runDemo; `jubilee-capture` runs startDemo, its own fixed-step loop over
// loopGoesOn/drawFrame, and stopDemo, so both show exactly the same frames.
#pragma once

#include <irrlicht.h>

#include <functional>

struct Schedule;

extern irr::IrrlichtDevice* device; // null before creation and after shut-down
extern bool running;                // cleared by Escape and by the 195-second end

constexpr double DEMO_LENGTH = 195.0;
// What every frame is cleared to before the effects draw (A8R8G8B8).
constexpr irr::u32 CLEAR_COLOUR = 0xff223355;

class EventReceiver : public irr::IEventReceiver {
public:
    ~EventReceiver() override;
    // Escape pressed down ends the demo; every other event is left alone.
    bool OnEvent(const irr::SEvent& event) override;
};

// True when the command-line text asks for a window: its first character is w or W.
bool wantsWindow(const char* commandLine);

// Creates the device and its window, shows one empty frame, hides the cursor and mounts
// data/oldies.zip. False when the device cannot be created. The window: `windowSize` when
// given; else 1280x720 when the command line asks for a window; else full screen, as a
// borderless window covering the screen at its current mode (see platform/x_window.h).
bool initDevice(const char* commandLine, irr::core::dimension2du windowSize = {});

// Installs the quit-signal handlers, then start-up, frame loop and shut-down over `schedule`.
// False only when the device cannot be created.
bool runDemo(const Schedule& schedule, const char* commandLine);

// Makes `schedule` the rows the passes and drawFrame run over (none until set); startDemo sets
// it, a test drawing frames without start-up sets it itself. The rows must outlive the loop.
void setSchedule(const Schedule& schedule);

// Start-up up to and including the init pass over `schedule` (reports and returns false when
// the device cannot be created), and the shut-down that follows the loop, with its release
// pass. `windowSize` as for initDevice.
bool startDemo(const Schedule& schedule, const char* commandLine, irr::core::dimension2du windowSize = {});
void stopDemo();

// The start of a frame-loop iteration: pumps the device's events, and answers whether this
// frame is drawn. Ends the loop one frame after the clock reaches the demo's length, and at
// once after SIGINT or SIGTERM (see installQuitSignals), when the window was closed or when
// it was destroyed.
bool loopGoesOn();

// Sets the clock to `timeMs`, draws the frame (clear, layout area, effects, present) and counts it;
// every 100th frame writes the frame rate into the window caption. `beforePresent`, when
// given, runs after the effects and before the frame is presented (to read it back).
void drawFrame(int timeMs, const std::function<void()>& beforePresent = {});
// drawFrame without the present (nor the frame count): the clock moves and every effect renders,
// and the frame is never shown. For a capture's frames of another job, drawn with rasterisation
// off, whose present (a multisample resolve and a copy to the X server) cost as much again.
void renderFrameUnshown(int timeMs);

// The demo clock over a millisecond timer: 0 at the first reading, never negative.
struct DemoClock {
    irr::u32 start = 0;  // 0 until taken
    irr::s32 offset = 0; // moves the clock back to 0 after a reading below the start

    // `read` returns the timer in ms; it is called twice in the first frame, once after.
    template <class Read>
    int tick(Read read)
    {
        if (start == 0)
            start = read();
        const irr::u32 now = read();
        int ms = static_cast<int>(now + static_cast<irr::u32>(offset) - start);
        if (ms < 0) {
            offset = static_cast<irr::s32>(start - now);
            ms = 0;
        }
        return ms;
    }
};

// What the player shows and does around the show when the viewer acts (runDemo's loop calls
// it; a capture never does): carries out the keys on the clock, the music and the window, the
// readout in a corner ("|| 1:33 / 3:15  muted") after a key, and the cursor's visibility.
// Nothing here changes a frame of the show itself: the readout is drawn over a finished frame.
#pragma once

#include <irrlicht.h>

#include <string>

#include "core/player_keys.h"

class DemoClock;
struct Schedule;

// The readout's text: a pause mark while paused, the demo time and the show's length (`lengthMs`) in
// minutes and seconds, the picture's `scale` (each side's share of the area) in whole percent
// when it is below full size, then `word` (mute, full screen) when not empty:
// "|| 1:33 / 3:15  71 %  muted".
std::string readoutText(int timeMs, int lengthMs, bool paused, float scale, const char* word);

// How opaque the readout is `sinceKeyMs` after the last key: whole for READOUT_HOLD_MS, then
// fading out over READOUT_FADE_MS; whole while paused. 0 before any key.
constexpr int READOUT_HOLD_MS = 1500;
constexpr int READOUT_FADE_MS = 500;
float readoutOpacity(long sinceKeyMs, bool paused);

// The start in ms of the closing texts: the latest start among the rows that end with the show.
int lastSceneStartMs(const Schedule& schedule);

class PlayerView {
public:
    explicit PlayerView(const Schedule& schedule);
    // Carries out `command` at timer reading `now` on the clock and the music together, and on
    // the window; every command but NONE and QUIT shows the readout.
    void obey(const PlayerCommand& command, DemoClock& clock, irr::u32 now);
    // The mouse moved at `now`: over a window, the cursor shows for a second.
    void mouseMoved(irr::u32 now);
    // Shows or hides the cursor as it should be at `now`.
    void updateCursor(irr::u32 now);
    // Draws the readout over the frame for demo time `timeMs`, its picture drawn at `scale`,
    // when it shows at `now`.
    void drawReadout(int timeMs, bool paused, float scale, irr::u32 now);

private:
    int lastSceneMs;
    int lengthMs; // the show's length
    bool keyPressed = false; // no readout before the first key
    irr::u32 lastKey = 0;
    bool muted = false;
    const char* word = ""; // what the last key changed, when it is worth a word
    bool cursorShown = true;
    irr::u32 lastMouseMove = 0;
    bool mouseEverMoved = false;
};

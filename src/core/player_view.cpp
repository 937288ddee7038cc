// The player's answer to the viewer: keys carried out, the readout drawn with the program's own
// font over everything, the cursor shown over a window only while the mouse moves.
#include "core/player_view.h"

#include <algorithm>
#include <cstdio>

#include "core/demo.h"
#include "core/fx.h"
#include "core/music.h"
#include "core/text_objects.h"
#include "platform/window.h"
#include "text/font.h"
#include "text/layout_area.h"
#include "text/quad_renderer.h"

using namespace irr;

namespace {

// In milliseconds of the same timer that mouseMoved and updateCursor are given.
constexpr u32 CURSOR_STILL_MS = 1000;

// Where and how big the readout is, in layout units: the lower left corner, a quarter of the
// titles' size.
constexpr float READOUT_X = 28, READOUT_Y = LAYOUT_HEIGHT - 24, READOUT_SCALE = 0.25f;

// Whole seconds, rounded down: 93500 ms is 93 s and reads "1:33". Negative times read "0:00", and
// minutes run on past 59 since there is no hours field.
std::string minutesAndSeconds(int ms)
{
    const int seconds = std::max(ms, 0) / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace

std::string readoutText(int timeMs, int lengthMs, bool paused, float scale, const char* word)
{
    std::string text = paused ? "|| " : "";
    // The time is capped at the length, so the left figure never passes the right one when the
    // clock runs over the end.
    text += minutesAndSeconds(std::min(timeMs, lengthMs)) + " / " + minutesAndSeconds(lengthMs);
    // Rounded down, so that a picture a little under full size never reads "100 %".
    if (const int percent = static_cast<int>(scale * 100.0f + 0.001f); percent < 100)
        text += "  " + std::to_string(std::max(percent, 0)) + " %";
    if (word && *word)
        text += std::string("  ") + word;
    return text;
}

// With a hold of 1500 ms and a fade of 500 ms, 1750 ms after the key gives 1 - 250/500 = 0.5, and
// from 2000 ms on the result is 0. Paused is tested first, so a paused readout stays whole however
// old the key is.
float readoutOpacity(long sinceKeyMs, bool paused)
{
    if (paused)
        return 1.0f;
    if (sinceKeyMs < 0)
        return 0.0f;
    if (sinceKeyMs <= READOUT_HOLD_MS)
        return 1.0f;
    const float fade = 1.0f - static_cast<float>(sinceKeyMs - READOUT_HOLD_MS) / READOUT_FADE_MS;
    return std::max(fade, 0.0f);
}

int lastSceneStartMs(const Schedule& schedule)
{
    double start = 0;
    for (int i = 0; i < schedule.count; ++i) {
        // The exact comparison picks only rows whose end equals the show's length to the last bit.
        // With no such row the start stays 0, and End then jumps to the beginning.
        if (schedule.rows[i].showEnd == schedule.length)
            start = std::max(start, schedule.rows[i].showStart);
    }
    return static_cast<int>(start * 1000 + 0.5);
}

PlayerView::PlayerView(const Schedule& schedule)
    : lastSceneMs(lastSceneStartMs(schedule)), lengthMs(static_cast<int>(schedule.length * 1000 + 0.5))
{
}

// Seek commands only work out `to` and break, sharing the clamp and the two seeks at the end; the
// others act and return, leaving the time alone.
void PlayerView::obey(const PlayerCommand& command, DemoClock& clock, u32 now)
{
    if (command.kind == PlayerCommand::NONE || command.kind == PlayerCommand::QUIT)
        return;
    keyPressed = true;
    lastKey = now;
    // Cleared on each command, so a seek or a pause does not go on showing the word of an earlier
    // key.
    word = "";
    int to = -1;
    switch (command.kind) {
    case PlayerCommand::TOGGLE_PAUSE:
        clock.togglePause(now);
        // The music is given the clock's state after the toggle, not a toggle of its own, so the
        // two cannot end up opposite.
        pauseMusic(clock.paused());
        return;
    case PlayerCommand::SEEK_BY:
        // May fall outside the show: 3000 ms with a jump of -5000 gives -2000, which the clamp
        // below turns into 0.
        to = clock.tick(now) + command.ms;
        break;
    case PlayerCommand::SEEK_TO:
        to = command.ms;
        break;
    case PlayerCommand::SEEK_TO_TENTH:
        // Multiplied before dividing to stay exact in whole numbers: tenth 5 of 195000 ms is
        // 975000 / 10 = 97500.
        to = command.ms * lengthMs / 10;
        break;
    case PlayerCommand::SEEK_TO_LAST_SCENE:
        to = lastSceneMs;
        break;
    case PlayerCommand::TOGGLE_FULL_SCREEN:
        setFullScreen(device, !isFullScreen());
        // Asked again after the switch, so the word names the state the window is really in.
        word = isFullScreen() ? "full screen" : "window";
        return;
    case PlayerCommand::TOGGLE_MUTE:
        muted = !muted;
        muteMusic(muted);
        word = muted ? "muted" : "sound on";
        return;
    default:
        return;
    }
    clock.seek(std::min(std::max(to, 0), lengthMs), now);
    // The music's time is read back from the clock after its seek, so both start from the same
    // figure.
    seekMusic(clock.tick(now) / 1000.0);
}

void PlayerView::mouseMoved(u32 now)
{
    mouseEverMoved = true;
    lastMouseMove = now;
}

void PlayerView::updateCursor(u32 now)
{
    // The unsigned difference stays right when the timer wraps past its 32-bit end. Without
    // mouseEverMoved, the initial lastMouseMove of 0 would count as a movement during the timer's
    // first second.
    const bool show = !isFullScreen() && mouseEverMoved && now - lastMouseMove < CURSOR_STILL_MS;
    // The device is called only on a change. Without a device cursorShown keeps its old value, so
    // a later call still makes the change.
    if (show == cursorShown || !device)
        return;
    cursorShown = show;
    device->getCursorControl()->setVisible(show);
}

void PlayerView::drawReadout(int timeMs, bool paused, float scale, u32 now)
{
    // keyPressed is needed beside the opacity rule, which would give a paused show a whole readout
    // before any key.
    const float opacity = keyPressed ? readoutOpacity(static_cast<long>(now - lastKey), paused) : 0.0f;
    if (opacity <= 0.0f || !font || !quadRenderer)
        return;
    // Muted stays said while the readout shows; the other words only after their own key.
    const char* shownWord = *word ? word : (muted ? "muted" : "");
    const std::string text = readoutText(timeMs, lengthMs, paused, scale, shownWord);
    const unsigned char alpha = static_cast<unsigned char>(opacity * 255.0f + 0.5f);
    // The shadow's alpha follows the text's at three quarters (255 gives 191), so both fade
    // together. It is drawn first, 2 units off, to lie under the white text.
    const ColorBytes shadow = {0, 0, 0, static_cast<unsigned char>(alpha * 3 / 4)};
    const ColorBytes white = {255, 255, 255, alpha};
    const int flags = DRAW_TINT | DRAW_ALPHA | DRAW_BOTTOM;
    quadRenderer->begin();
    font->blendMode = BLEND_ALPHA;
    font->drawText(READOUT_X + 2, READOUT_Y + 2, text.c_str(), flags, READOUT_SCALE, &shadow, -1);
    font->drawText(READOUT_X, READOUT_Y, text.c_str(), flags, READOUT_SCALE, &white, -1);
    // The font is shared with the rest of the program, so the blend mode set for the readout must
    // not stay on it.
    font->blendMode = 0;
    quadRenderer->end();
}

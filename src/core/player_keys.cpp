// The player's key table and the two readings of it: the command of a key event, and the
// key list of `jubilee --help`. A key is added by adding it to its row.
#include "core/player_keys.h"

#include "core/demo.h"

using namespace irr;

namespace {

constexpr int SHORT_SEEK_MS = 5000;
constexpr int LONG_SEEK_MS = 30000;

enum Modifier { ANY, ALT };

struct KeyBinding {
    EKEY_CODE key;
    Modifier modifier; // ANY: alone or with any modifier (q and Ctrl+Q alike)
    PlayerCommand command;
};

// One line of the help: the keys it names, what they do, and the keys themselves.
struct KeyRow {
    const char* keys;
    const char* does;
    KeyBinding bindings[10];
};

const KeyRow KEYS[] = {
    {"Space", "pause and resume, picture and music together", {{KEY_SPACE, ANY, {PlayerCommand::TOGGLE_PAUSE}}}},
    {"Left, Right", "5 seconds back, forward",
     {{KEY_LEFT, ANY, {PlayerCommand::SEEK_BY, -SHORT_SEEK_MS}},
      {KEY_RIGHT, ANY, {PlayerCommand::SEEK_BY, SHORT_SEEK_MS}}}},
    {"Page Up, Page Down", "30 seconds back, forward",
     {{KEY_PRIOR, ANY, {PlayerCommand::SEEK_BY, -LONG_SEEK_MS}},
      {KEY_NEXT, ANY, {PlayerCommand::SEEK_BY, LONG_SEEK_MS}}}},
    {"Home, End", "back to the start, on to the closing texts",
     {{KEY_HOME, ANY, {PlayerCommand::SEEK_TO, 0}}, {KEY_END, ANY, {PlayerCommand::SEEK_TO_LAST_SCENE}}}},
    {"0 ... 9", "to that tenth of the show (5: half way)",
     {{KEY_KEY_0, ANY, {PlayerCommand::SEEK_TO_TENTH, 0}}, {KEY_KEY_1, ANY, {PlayerCommand::SEEK_TO_TENTH, 1}},
      {KEY_KEY_2, ANY, {PlayerCommand::SEEK_TO_TENTH, 2}}, {KEY_KEY_3, ANY, {PlayerCommand::SEEK_TO_TENTH, 3}},
      {KEY_KEY_4, ANY, {PlayerCommand::SEEK_TO_TENTH, 4}}, {KEY_KEY_5, ANY, {PlayerCommand::SEEK_TO_TENTH, 5}},
      {KEY_KEY_6, ANY, {PlayerCommand::SEEK_TO_TENTH, 6}}, {KEY_KEY_7, ANY, {PlayerCommand::SEEK_TO_TENTH, 7}},
      {KEY_KEY_8, ANY, {PlayerCommand::SEEK_TO_TENTH, 8}}, {KEY_KEY_9, ANY, {PlayerCommand::SEEK_TO_TENTH, 9}}}},
    {"f, F11, Alt+Enter", "full screen and back to a window",
     {{KEY_KEY_F, ANY, {PlayerCommand::TOGGLE_FULL_SCREEN}}, {KEY_F11, ANY, {PlayerCommand::TOGGLE_FULL_SCREEN}},
      {KEY_RETURN, ALT, {PlayerCommand::TOGGLE_FULL_SCREEN}}}},
    {"m", "mute and unmute the music", {{KEY_KEY_M, ANY, {PlayerCommand::TOGGLE_MUTE}}}},
    {"Escape, q, Ctrl+Q", "end the demo (so does closing the window)",
     {{KEY_ESCAPE, ANY, {PlayerCommand::QUIT}}, {KEY_KEY_Q, ANY, {PlayerCommand::QUIT}}}},
};

} // namespace

PlayerCommand playerCommandFor(const SEvent& event, bool altHeld)
{
    if (event.EventType != EET_KEY_INPUT_EVENT || !event.KeyInput.PressedDown)
        return {};
    for (const KeyRow& row : KEYS) {
        for (const KeyBinding& binding : row.bindings) {
            if (binding.command.kind != PlayerCommand::NONE && binding.key == event.KeyInput.Key
                && (binding.modifier == ANY || altHeld))
                return binding.command;
        }
    }
    return {};
}

void trackAlt(const SEvent& event, bool& altHeld)
{
    if (event.EventType != EET_KEY_INPUT_EVENT)
        return;
    const EKEY_CODE key = event.KeyInput.Key;
    if (key == KEY_MENU || key == KEY_LMENU || key == KEY_RMENU)
        altHeld = event.KeyInput.PressedDown;
}

std::vector<KeyDoc> playerKeyDocs()
{
    std::vector<KeyDoc> docs;
    for (const KeyRow& row : KEYS)
        docs.push_back({row.keys, row.does});
    return docs;
}

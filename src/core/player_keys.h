// The player's keys: one table of what each key asks for, read both by the event receiver
// (playerCommandFor) and by `jubilee --help`, the manual page and the README.txt files
// (playerKeyDocs), so the two never disagree.
// A key is a command only when pressed down; releases and other events are NONE.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

#include "core/command_docs.h"

// What a key asks of the player.
struct PlayerCommand {
    enum Kind {
        NONE,
        TOGGLE_PAUSE,
        SEEK_BY,            // by `ms`, back when negative
        SEEK_TO,            // to demo time `ms`
        SEEK_TO_TENTH,      // to tenth `ms` (0 to 9) of the show
        SEEK_TO_LAST_SCENE, // to the start of the closing texts
        TOGGLE_FULL_SCREEN,
        TOGGLE_MUTE,
        QUIT,
    } kind = NONE;
    int ms = 0; // with SEEK_BY and SEEK_TO
};

// The command of a key event: Space pauses and resumes; Left and Right jump 5 s, Page Up and
// Page Down 30 s; Home goes to 0, End to the closing texts, 0 to 9 to that tenth of the show;
// f, F11 and Alt+Enter (`altHeld`: an Alt key is down) toggle full screen; m mutes and
// unmutes; Escape, q and Ctrl+Q quit. Anything else: NONE.
PlayerCommand playerCommandFor(const irr::SEvent& event, bool altHeld = false);

// Whether the event is an Alt key going down (true) or up (false); other events leave
// `altHeld` as it was.
void trackAlt(const irr::SEvent& event, bool& altHeld);

// The keys in the order the help and the documents list them, one row per line of the table.
std::vector<KeyDoc> playerKeyDocs();

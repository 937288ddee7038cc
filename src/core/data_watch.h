// Live reload for `jubilee --watch`: the files under data/ are watched while the show plays,
// and when the build rewrites one, what reads it is set up again in place, at the same demo
// time, the music going on. Called from the player's frame loop (runDemo) only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <irrlicht.h>

#include "core/fx.h"

class Fx;

class DataWatch {
public:
    // Watches every file under `folder` as it stands now; `schedule`'s effects are the ones set
    // up again (kept here, so that a row whose set-up failed gets another one).
    DataWatch(const std::string& folder, const Schedule& schedule);

    // Looks at the files at most every quarter second of timer time `nowMs`. A file whose time
    // stamp or size changed, then held still for one look (the build may still be writing
    // it), is reloaded: music.ogg reopens the track at `timeMs`, paused when `paused`; any
    // other file releases the effects and the text objects, empties the engine's texture and
    // mesh caches (and mounts data/oldies.zip again) and sets them all up again. Each reload
    // is said on standard error with the demo time it was done at; a failed set-up is
    // reported there and the row draws nothing until a later write sets it up.
    void poll(irr::u32 nowMs, int timeMs, bool paused);

private:
    struct Stamp {
        long long modified = 0; // ns
        long long size = -1;
        bool operator!=(const Stamp& o) const { return modified != o.modified || size != o.size; }
    };
    std::map<std::string, Stamp> look() const;
    void reloadEffects(bool archive);

    std::string folder;
    Schedule schedule;
    std::vector<Fx*> effects;                 // each row's effect, as the schedule first had it
    std::map<std::string, Stamp> known;       // as last reloaded (or at the start)
    std::map<std::string, Stamp> seen;        // at the last look
    irr::u32 lastLookMs = 0;
};

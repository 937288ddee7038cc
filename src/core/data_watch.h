// Live reload for `jubilee --watch`: the files under data/ are watched while the show plays,
// and when the build rewrites one, what reads it is set up again in place, at the same demo
// time, the music going on. Made by the player (runDemo) before its start-up, whose steps it
// follows as the passes' probe to learn what each user of data reads; polled from its loop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <irrlicht.h>

#include "core/fx.h"

class EngineErrors;
class ServedFiles;

// A file as a set-up read it: its bytes and the name the engine gave it.
struct ReadCopy {
    std::shared_ptr<const std::vector<char>> bytes;
    irr::io::path engineName;
};
// What a set-up read through the engine's file system, by name ("data/fx_puffpts.fs", an
// archive's entry by its name in the archive).
using Reads = std::map<std::string, ReadCopy>;

class DataWatch : public FxProbe {
public:
    // Watches every file under `folder` as it stands now; `schedule`'s rows, the text objects
    // and the finishing pass are the users of data it sets up again. Becomes the passes'
    // probe (setFxProbe) until destroyed: the start-up's steps it is told of (the device,
    // then each user's set-up) are where it records what each user reads.
    DataWatch(const std::string& folder, const Schedule& schedule);
    ~DataWatch() override;

    // Looks at the files at most every quarter second of timer time `nowMs`. A file whose time
    // stamp or size changed, then held still for one look (the build may still be writing
    // it), is reloaded: music.ogg reopens the track at `timeMs`, paused when `paused`; any
    // other file (for data/oldies.zip, each of its entries that changed) has the users that
    // read it at their last set-up, and only those, released and set up again. A set-up that
    // fails (the user's own report, or the engine's error line, goes to standard error) is
    // undone and the user set up again from the bytes its last good set-up read: the last
    // good version stays on screen, and a later write of any file it read tries again. Each
    // user set up again, and the demo time it was done at, is said on standard error.
    void poll(irr::u32 nowMs, int timeMs, bool paused);

    void before(int row, Phase phase) override;
    void after(int row, Phase phase) override;
    void stepDone(const char* step) override;

private:
    struct Stamp {
        long long modified = 0; // ns
        long long size = -1;
        bool operator!=(const Stamp& o) const { return modified != o.modified || size != o.size; }
    };
    // A texture or mesh a set-up put in the engine's caches, by address and name: an address
    // alone may have been reused by another's since.
    template <class T>
    struct Cached {
        T* item;
        irr::io::path name;
    };
    using Textures = std::vector<Cached<irr::video::ITexture>>;
    using Meshes = std::vector<Cached<irr::scene::IAnimatedMesh>>;
    struct User {
        std::string name;
        std::function<bool()> setUp; // true when it loaded
        std::function<void()> release;
        bool textObjects = false;    // set up beside the old ones, which stay until it loaded
        std::set<std::string> files; // what its last set-up read, good or not
        Reads lastGood;              // what its last good set-up read
        Textures textures;           // what its set-up put in the caches
        Meshes meshes;
    };
    struct Attempt {
        bool setUp = false;        // what the set-up said
        bool engineErrors = false; // the engine reported an error meanwhile (a texture that did not load)
        bool ok() const { return setUp && !engineErrors; }
        Reads reads;
        Textures textures;
        Meshes meshes;
    };
    // Between begin and end, the caches' textures and meshes are hidden under other names (so
    // a set-up reads every file it uses, even one another user loaded already), and what is
    // read through the engine's file system is recorded.
    struct Open {
        std::vector<std::pair<irr::video::ITexture*, irr::io::path>> textures;
        std::vector<std::pair<irr::scene::IAnimatedMesh*, irr::io::path>> meshes;
        std::unique_ptr<EngineErrors> errors;
    };

    std::map<std::string, Stamp> look() const;
    void attach();
    void begin();
    Attempt end(bool setUp);
    Attempt attempt(const std::function<bool()>& setUp);
    void adopt(User& user, Attempt& attempt);
    bool setUpAgain(User& user);
    bool setUpTextObjectsAgain(User& user);
    void forget(const Textures& textures, const Meshes& meshes);
    std::set<std::string> changedEntries();
    void mountArchive();

    std::string folder;
    Schedule schedule;
    std::vector<Fx*> effects;                 // each row's effect, as the schedule first had it
    std::vector<User> users;                  // the text objects, the rows in order, the finishing pass
    std::map<std::string, Stamp> known;       // as last reloaded (or at the start)
    std::map<std::string, Stamp> seen;        // at the last look
    std::map<std::string, irr::u64> entries;  // the archive's entries and their contents' hashes
    irr::u32 lastLookMs = 0;
    ServedFiles* files = nullptr; // in the device's file system, first of its archives
    Open open;
    bool opened = false;
    int startingUp = -1; // the user the start-up is setting up; -1 none; past the end: done
};

// Watching data/ and setting up again what reads a rewritten file (core/data_watch.h). The
// effects are set up through the same passes as at start-up, so a reloaded effect is the one
// a fresh start would give.
#include "core/data_watch.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/demo.h"
#include "core/music.h"
#include "core/text_objects.h"

using namespace irr;

namespace {

namespace fs = std::filesystem;

constexpr u32 LOOK_EVERY_MS = 250;
const char* const ARCHIVE = "data/oldies.zip";
const char* const TRACK = "data/music.ogg";

} // namespace

DataWatch::DataWatch(const std::string& watched, const Schedule& rows) : folder(watched), schedule(rows)
{
    for (int i = 0; i < schedule.count; ++i)
        effects.push_back(schedule.rows[i].fx);
    known = seen = look();
}

std::map<std::string, DataWatch::Stamp> DataWatch::look() const
{
    std::map<std::string, Stamp> stamps;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) // follows links, as the build's demo folders use
            continue;
        Stamp stamp;
        stamp.modified = it->last_write_time(fileError).time_since_epoch().count();
        stamp.size = static_cast<long long>(it->file_size(fileError));
        if (!fileError)
            stamps[it->path().generic_string()] = stamp;
    }
    return stamps;
}

void DataWatch::poll(u32 nowMs, int timeMs, bool paused)
{
    if (nowMs - lastLookMs < LOOK_EVERY_MS)
        return;
    lastLookMs = nowMs;
    const std::map<std::string, Stamp> now = look();
    bool track = false, other = false, archive = false;
    for (const auto& [path, stamp] : now) {
        const auto before = known.find(path);
        const auto last = seen.find(path);
        // Changed since the last reload, and the same as at the last look: written and done.
        if ((before == known.end() || before->second != stamp) && last != seen.end() && !(last->second != stamp)) {
            std::fprintf(stderr, "jubilee: %s changed\n", path.c_str());
            known[path] = stamp;
            track = track || path == TRACK;
            archive = archive || path == ARCHIVE;
            other = other || path != TRACK;
        }
    }
    seen = now;
    if (other)
        reloadEffects(archive);
    if (track)
        reopenMusic(timeMs / 1000.0, paused);
    if (other || track)
        std::fprintf(stderr, "jubilee: set up again at %d.%03d s\n", timeMs / 1000, timeMs % 1000);
}

void DataWatch::reloadEffects(bool archive)
{
    deleteTextObjects();
    releaseEffects(schedule.rows, schedule.count);
    // The caches would hand the effects the old textures and meshes again.
    device->getSceneManager()->getMeshCache()->clear();
    device->getVideoDriver()->removeAllHardwareBuffers();
    device->getVideoDriver()->removeAllTextures();
    if (archive) {
        // The mounted archive keeps the replaced file open: unmount it before mounting the new
        // one. The engine names it by its real path at mounting, which was a link's target
        // where data/ holds links: it is found by its file name.
        io::IFileSystem* files = device->getFileSystem();
        for (u32 i = files->getFileArchiveCount(); i-- > 0;) {
            if (files->getFileBasename(files->getFileArchive(i)->getFileList()->getPath()) == "oldies.zip")
                files->removeFileArchive(i);
        }
        if (!files->addFileArchive(ARCHIVE, false, false, io::EFAT_ZIP, "", nullptr))
            std::fprintf(stderr, "jubilee: %s does not open as an archive\n", ARCHIVE);
    }
    for (int i = 0; i < schedule.count; ++i)
        schedule.rows[i].fx = effects[static_cast<size_t>(i)];
    createTextObjects();
    initEffects(schedule.rows, schedule.count);
}

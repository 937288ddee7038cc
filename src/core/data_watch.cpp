// Watching data/ and setting up again what reads a rewritten file (core/data_watch.h). A user is
// set up through the same steps as at start-up, so a reloaded effect is the one a fresh start
// would give. What each set-up reads goes through an archive of ours, first in the engine's
// file system: it keeps a copy of every file read, and serves those copies back when a set-up
// of a file's new version fails and the last good one is set up again.
#include "core/data_watch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/demo.h"
#include "core/finish_pass.h"
#include "core/music.h"
#include "core/text_objects.h"
#include "text/font.h"
#include "text/quad_renderer.h"

using namespace irr;

namespace {

namespace fs = std::filesystem;

constexpr u32 LOOK_EVERY_MS = 250;
const char* const ARCHIVE = "data/oldies.zip";
const char* const TRACK = "data/music.ogg";
const char* const HIDDEN = "\x01hidden:"; // no file's name starts so

// The whole of `file`, which is dropped.
std::vector<char> readAll(io::IReadFile* file)
{
    std::vector<char> bytes(static_cast<size_t>(std::max(file->getSize(), 0L)));
    if (!bytes.empty())
        bytes.resize(static_cast<size_t>(std::max(file->read(bytes.data(), static_cast<u32>(bytes.size())), 0)));
    file->drop();
    return bytes;
}

u64 hashOf(const std::vector<char>& bytes)
{
    u64 h = 14695981039346656037ull; // FNV-1a
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

bool isHidden(const io::path& name)
{
    return name.size() >= 8 && name.subString(0, 8) == HIDDEN;
}

// A copy read as a file. (The engine's memory file moves to any position before its start
// it is asked to, and its image loaders seek 26 bytes back from the end of a file of any size.)
class CopyFile : public io::IReadFile {
public:
    explicit CopyFile(const ReadCopy& copy) : copy(copy) {}
    s32 read(void* buffer, u32 sizeToRead) override
    {
        const size_t size = copy.bytes->size();
        const size_t amount = std::min(static_cast<size_t>(sizeToRead), size - std::min(position, size));
        if (amount > 0)
            std::memcpy(buffer, copy.bytes->data() + position, amount);
        position += amount;
        return static_cast<s32>(amount);
    }
    bool seek(long finalPos, bool relativeMovement) override
    {
        const long to = relativeMovement ? static_cast<long>(position) + finalPos : finalPos;
        if (to < 0 || to > getSize())
            return false;
        position = static_cast<size_t>(to);
        return true;
    }
    long getSize() const override { return static_cast<long>(copy.bytes->size()); }
    long getPos() const override { return static_cast<long>(position); }
    const io::path& getFileName() const override { return copy.engineName; }

private:
    ReadCopy copy; // keeps the bytes while the engine reads them
    size_t position = 0;
};

} // namespace

// Notes whether the engine logged an error while it lives, passing every event on.
class EngineErrors : public IEventReceiver {
public:
    EngineErrors() : previous(device->getEventReceiver()) { device->setEventReceiver(this); }
    ~EngineErrors() override { device->setEventReceiver(previous); }
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT && event.LogEvent.Level == ELL_ERROR)
            seen = true;
        return previous && previous->OnEvent(event);
    }
    bool seen = false;

private:
    IEventReceiver* previous;
};

// The archive in front of the engine's own: while recording, every file the engine opens is
// opened behind it, copied, and handed over as the copy; while serving, the copies given are
// handed over instead of the files. Names come as the engine asks for them, a file on disk
// also by its real path: `names` maps the real paths of data/'s files back to their names.
class ServedFiles : public io::IFileArchive {
public:
    explicit ServedFiles(io::IFileSystem* files)
        : files(files), list(files->createEmptyFileList("", false, false))
    {
    }
    ~ServedFiles() override { list->drop(); }

    io::IReadFile* createAndOpenFile(const io::path& asked) override
    {
        if (busy)
            return nullptr;
        const std::string name = nameOf(asked);
        const auto copy = served.find(name);
        if (copy != served.end())
            return handOver(name, copy->second);
        if (!recording)
            return nullptr;
        busy = true;
        io::IReadFile* file = files->createAndOpenFile(asked);
        busy = false;
        if (!file)
            return nullptr;
        const io::path engineName = file->getFileName();
        ReadCopy& read = reads[name];
        read = {std::make_shared<const std::vector<char>>(readAll(file)), engineName};
        return handOver(name, read);
    }
    io::IReadFile* createAndOpenFile(u32) override { return nullptr; }
    const io::IFileList* getFileList() const override { return list; }

    void record(std::map<std::string, std::string> realNames)
    {
        names = std::move(realNames);
        reads.clear();
        recording = true;
    }
    Reads stopRecording()
    {
        recording = false;
        return std::move(reads);
    }
    // Hands `copies` over instead of the files of those names (and says they exist); none: off.
    void serve(const Reads& copies)
    {
        served = copies;
        list->drop();
        list = files->createEmptyFileList("", false, false);
        for (const auto& [name, copy] : served)
            list->addItem(name.c_str(), 0, static_cast<u32>(copy.bytes->size()), false);
        list->sort();
    }

private:
    std::string nameOf(const io::path& asked) const
    {
        std::string name = asked.c_str();
        const auto real = names.find(name);
        if (real != names.end())
            return real->second;
        const std::string here = std::string(files->getWorkingDirectory().c_str()) + "/";
        return name.compare(0, here.size(), here) == 0 ? name.substr(here.size()) : name;
    }
    io::IReadFile* handOver(const std::string& name, const ReadCopy& copy)
    {
        if (recording)
            reads[name] = copy;
        return new CopyFile(copy);
    }

    io::IFileSystem* files;
    io::IFileList* list;
    std::map<std::string, std::string> names;
    Reads reads;
    Reads served;
    bool recording = false;
    bool busy = false;
};

DataWatch::DataWatch(const std::string& watched, const Schedule& rows) : folder(watched), schedule(rows)
{
    const auto add = [this](const char* name, std::function<bool()> setUp, std::function<void()> release) {
        User user;
        user.name = name;
        user.setUp = std::move(setUp);
        user.release = std::move(release);
        users.push_back(std::move(user));
    };
    add("text objects", [] {
        createTextObjects();
        return font->loaded;
    }, deleteTextObjects);
    users.back().textObjects = true;
    for (int i = 0; i < schedule.count; ++i) {
        effects.push_back(schedule.rows[i].fx);
        TimelineEntry& row = schedule.rows[i];
        add(row.name, [this, &row, i] {
            row.fx = effects[static_cast<size_t>(i)];
            return initEffect(row, i);
        }, [&row] { releaseEffects(&row, 1); });
    }
    add("finishing pass", [] {
        initFinishPass();
        return finishPassLoaded();
    }, releaseFinishPass);
    known = seen = look();
    setFxProbe(this);
}

DataWatch::~DataWatch()
{
    if (fxProbe() == this)
        setFxProbe(nullptr);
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

// Once the device exists: our archive goes in front of the engine's, and the archive's
// entries are hashed, to tell later which of them a new archive changed.
void DataWatch::attach()
{
    io::IFileSystem* fileSystem = device->getFileSystem();
    files = new ServedFiles(fileSystem);
    fileSystem->addFileArchive(files); // which takes over our reference, and drops it at the end
    fileSystem->moveFileArchive(fileSystem->getFileArchiveCount() - 1,
                                -static_cast<s32>(fileSystem->getFileArchiveCount() - 1));
    changedEntries();
}

void DataWatch::stepDone(const char* step)
{
    const std::string name = step;
    const int last = static_cast<int>(users.size()) - 1;
    if (name == "device") {
        attach();
    } else if (name == "music") {
        startingUp = 0;
        begin();
    } else if (name == "text objects" && startingUp == 0) {
        Attempt done = end(font && font->loaded);
        adopt(users[0], done);
        startingUp = -1;
    } else if (name == "finishing pass" && startingUp == last) {
        Attempt done = end(finishPassLoaded());
        adopt(users[static_cast<size_t>(last)], done);
        startingUp = last + 1;
    }
}

void DataWatch::before(int row, Phase phase)
{
    if (phase != INIT || startingUp > static_cast<int>(users.size()) - 1 || opened)
        return;
    startingUp = row + 1;
    begin();
}

void DataWatch::after(int row, Phase phase)
{
    if (phase == RENDER || phase == FINISH || phase == RELEASE || phase == PREFETCH || startingUp != row + 1 || (phase == INIT && schedule.rows[row].fx))
        return; // a row is done after its prewarm, or after an init that failed
    Attempt done = end(phase == PREWARM);
    adopt(users[static_cast<size_t>(row + 1)], done);
    startingUp = -1;
    if (row == schedule.count - 1) { // the finishing pass is set up next
        startingUp = row + 2;
        begin();
    }
}

void DataWatch::begin()
{
    video::IVideoDriver* driver = device->getVideoDriver();
    for (u32 i = 0; i < driver->getTextureCount(); ++i)
        open.textures.push_back({driver->getTextureByIndex(i), driver->getTextureByIndex(i)->getName().getPath()});
    scene::IMeshCache* meshes = device->getSceneManager()->getMeshCache();
    for (u32 i = 0; i < meshes->getMeshCount(); ++i)
        open.meshes.push_back({meshes->getMeshByIndex(i), meshes->getMeshName(i).getPath()});
    for (const auto& [texture, name] : open.textures)
        driver->renameTexture(texture, io::path(HIDDEN) + name);
    for (const auto& [mesh, name] : open.meshes)
        meshes->renameMesh(mesh, io::path(HIDDEN) + name);
    std::map<std::string, std::string> realNames;
    for (const auto& [path, stamp] : known) {
        std::error_code error;
        const fs::path real = fs::canonical(path, error);
        if (!error)
            realNames[real.generic_string()] = path;
    }
    files->record(std::move(realNames));
    open.errors = std::make_unique<EngineErrors>();
    opened = true;
}

DataWatch::Attempt DataWatch::end(bool setUp)
{
    Attempt attempt;
    attempt.setUp = setUp;
    attempt.engineErrors = open.errors->seen;
    open.errors.reset();
    attempt.reads = files->stopRecording();
    // What is not hidden was put there meanwhile; the hidden get their names back.
    video::IVideoDriver* driver = device->getVideoDriver();
    std::vector<video::ITexture*> textures;
    for (u32 i = 0; i < driver->getTextureCount(); ++i)
        textures.push_back(driver->getTextureByIndex(i));
    for (video::ITexture* texture : textures) {
        const io::path name = texture->getName().getPath();
        if (isHidden(name))
            driver->renameTexture(texture, name.subString(8, name.size() - 8));
        else
            attempt.textures.push_back({texture, name});
    }
    scene::IMeshCache* meshCache = device->getSceneManager()->getMeshCache();
    std::vector<scene::IAnimatedMesh*> meshes;
    for (u32 i = 0; i < meshCache->getMeshCount(); ++i)
        meshes.push_back(meshCache->getMeshByIndex(i));
    for (scene::IAnimatedMesh* mesh : meshes) {
        const io::path name = meshCache->getMeshName(mesh).getPath();
        if (isHidden(name))
            meshCache->renameMesh(mesh, name.subString(8, name.size() - 8));
        else
            attempt.meshes.push_back({mesh, name});
    }
    open = Open();
    opened = false;
    return attempt;
}

DataWatch::Attempt DataWatch::attempt(const std::function<bool()>& setUp)
{
    begin();
    const bool done = setUp();
    return end(done);
}

void DataWatch::adopt(User& user, Attempt& attempt)
{
    for (const auto& [name, copy] : attempt.reads)
        user.files.insert(name);
    if (user.textObjects && font)
        user.files.insert(font->fileName); // read on its own, not through the engine
    user.textures = attempt.textures;
    user.meshes = attempt.meshes;
    if (attempt.ok())
        user.lastGood = std::move(attempt.reads);
}

void DataWatch::forget(const Textures& textures, const Meshes& meshes)
{
    video::IVideoDriver* driver = device->getVideoDriver();
    for (u32 i = driver->getTextureCount(); i-- > 0;) {
        video::ITexture* texture = driver->getTextureByIndex(i);
        for (const Cached<video::ITexture>& gone : textures)
            if (gone.item == texture && gone.name == texture->getName().getPath()) {
                driver->removeTexture(texture);
                break;
            }
    }
    scene::IMeshCache* meshCache = device->getSceneManager()->getMeshCache();
    for (u32 i = meshCache->getMeshCount(); i-- > 0;) {
        scene::IAnimatedMesh* mesh = meshCache->getMeshByIndex(i);
        for (const Cached<scene::IAnimatedMesh>& gone : meshes)
            if (gone.item == mesh && gone.name == meshCache->getMeshName(i).getPath()) {
                meshCache->removeMesh(mesh);
                break;
            }
    }
    // The buffers of the meshes gone; the others' are made again as they are next drawn.
    driver->removeAllHardwareBuffers();
}

// Released, then set up from the files as they are now; where that fails, undone and set up
// from what the last good set-up read. True when the user draws (either way).
bool DataWatch::setUpAgain(User& user)
{
    if (user.textObjects)
        return setUpTextObjectsAgain(user);
    user.release();
    forget(user.textures, user.meshes);
    Attempt fresh = attempt(user.setUp);
    if (fresh.ok()) {
        adopt(user, fresh);
        std::fprintf(stderr, "jubilee: %s set up again\n", user.name.c_str());
        return true;
    }
    if (fresh.setUp)
        user.release();
    forget(fresh.textures, fresh.meshes);
    for (const auto& [name, copy] : fresh.reads)
        user.files.insert(name); // a later write of any of them tries again
    user.textures.clear();
    user.meshes.clear();
    if (user.lastGood.empty()) {
        std::fprintf(stderr, "jubilee: %s does not set up\n", user.name.c_str());
        return false;
    }
    files->serve(user.lastGood);
    Attempt last = attempt(user.setUp);
    files->serve({});
    if (!last.ok()) {
        if (last.setUp)
            user.release();
        forget(last.textures, last.meshes);
        std::fprintf(stderr, "jubilee: %s does not set up, not even as it last did\n", user.name.c_str());
        return false;
    }
    user.textures = last.textures;
    user.meshes = last.meshes;
    std::fprintf(stderr, "jubilee: %s keeps its last good version\n", user.name.c_str());
    return true;
}

// The new quad renderer and font are made beside the old ones, which go once the new font loaded.
bool DataWatch::setUpTextObjectsAgain(User& user)
{
    QuadRenderer* const oldRenderer = quadRenderer;
    BitmapFont* const oldFont = font;
    quadRenderer = nullptr;
    font = nullptr;
    Attempt fresh = attempt(user.setUp);
    if (!fresh.ok()) {
        deleteTextObjects();
        forget(fresh.textures, fresh.meshes);
        quadRenderer = oldRenderer;
        font = oldFont;
        for (const auto& [name, copy] : fresh.reads)
            user.files.insert(name);
        std::fprintf(stderr, "jubilee: %s keep their last good version\n", user.name.c_str());
        return true;
    }
    delete oldFont;
    delete oldRenderer;
    forget(user.textures, user.meshes);
    adopt(user, fresh);
    std::fprintf(stderr, "jubilee: %s set up again\n", user.name.c_str());
    return true;
}

// The entries of the archive on disk that differ from those hashed before (added, changed or
// gone); the hashes are kept for the next time.
std::set<std::string> DataWatch::changedEntries()
{
    std::map<std::string, u64> now;
    io::IFileSystem* fileSystem = device->getFileSystem();
    for (u32 i = 0; i < fileSystem->getArchiveLoaderCount(); ++i) {
        io::IArchiveLoader* loader = fileSystem->getArchiveLoader(i);
        if (!loader->isALoadableFileFormat(io::EFAT_ZIP))
            continue;
        io::IFileArchive* archive = loader->createArchive(ARCHIVE, false, false);
        if (!archive)
            break;
        const io::IFileList* list = archive->getFileList();
        for (u32 e = 0; e < list->getFileCount(); ++e)
            if (!list->isDirectory(e))
                if (io::IReadFile* file = archive->createAndOpenFile(e))
                    now[list->getFullFileName(e).c_str()] = hashOf(readAll(file));
        archive->drop();
        break;
    }
    std::set<std::string> changed;
    for (const auto& [name, hash] : now) {
        const auto before = entries.find(name);
        if (before == entries.end() || before->second != hash)
            changed.insert(name);
    }
    for (const auto& [name, hash] : entries)
        if (!now.count(name))
            changed.insert(name);
    entries = std::move(now);
    return changed;
}

// The mounted archive keeps the replaced file open: it is unmounted before the new one is
// mounted. The engine names it by its real path at mounting, which was a link's target where
// data/ holds links: it is found by its file name.
void DataWatch::mountArchive()
{
    io::IFileSystem* fileSystem = device->getFileSystem();
    for (u32 i = fileSystem->getFileArchiveCount(); i-- > 0;) {
        if (fileSystem->getFileBasename(fileSystem->getFileArchive(i)->getFileList()->getPath()) == "oldies.zip")
            fileSystem->removeFileArchive(i);
    }
    if (!fileSystem->addFileArchive(ARCHIVE, false, false, io::EFAT_ZIP, "", nullptr))
        std::fprintf(stderr, "jubilee: %s does not open as an archive\n", ARCHIVE);
}

void DataWatch::poll(u32 nowMs, int timeMs, bool paused)
{
    if (!files || nowMs - lastLookMs < LOOK_EVERY_MS)
        return;
    lastLookMs = nowMs;
    const std::map<std::string, Stamp> now = look();
    bool track = false;
    std::set<std::string> changed;
    for (const auto& [path, stamp] : now) {
        const auto before = known.find(path);
        const auto last = seen.find(path);
        // Changed since the last reload, and the same as at the last look: written and done.
        if ((before == known.end() || before->second != stamp) && last != seen.end() && !(last->second != stamp)) {
            std::fprintf(stderr, "jubilee: %s changed\n", path.c_str());
            known[path] = stamp;
            if (path == TRACK) {
                track = true;
            } else if (path == ARCHIVE) {
                changed.merge(changedEntries());
                mountArchive();
            } else {
                changed.insert(path);
            }
        }
    }
    seen = now;
    bool any = track;
    for (User& user : users) {
        bool reads = false;
        for (const std::string& name : changed)
            reads = reads || user.files.count(name) > 0;
        if (reads) {
            setUpAgain(user);
            any = true;
        }
    }
    if (track)
        reopenMusic(timeMs / 1000.0, paused);
    if (any)
        std::fprintf(stderr, "jubilee: set up again at %d.%03d s\n", timeMs / 1000, timeMs % 1000);
}

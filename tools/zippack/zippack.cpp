// zippack OUT.zip ROOT FILE...: packs each FILE (a path under ROOT) into OUT.zip under its path
// relative to ROOT ("data/oldies/x.png"), which is how the demo asks the engine for it.
// Entries are sorted and stamped with a fixed time, so the same inputs always give the same
// bytes. Text (scenes, meshes) is deflated; PNG images are stored as they are: deflate wins
// them a few per cent and costs every reader an inflate.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// 2020-01-01 00:00:00 UTC: a fixed stamp so the archive does not depend on when it was built.
constexpr time_t FIXED_MTIME = 1577836800;

int fail(const std::string& what)
{
    std::fprintf(stderr, "zippack: %s\n", what.c_str());
    return 1;
}

bool isPng(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

bool addEntry(zip_t* archive, const std::string& file, const std::string& name)
{
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source)
        return false;
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    const zip_int32_t method = isPng(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    return zip_file_set_mtime(archive, index, FIXED_MTIME, 0) == 0
        && zip_set_file_compression(archive, index, method, method == ZIP_CM_STORE ? 0 : 9) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "zippack: usage: zippack OUT.zip ROOT FILE...\n");
        return 2;
    }
    const std::string out = argv[1];
    std::string root = argv[2];
    if (!root.empty() && root.back() != '/')
        root += '/';

    std::vector<std::string> files(argv + 3, argv + argc);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    std::remove(out.c_str());
    int error = 0;
    zip_t* archive = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return fail("[" + out + "] cannot create the archive");
    for (const std::string& file : files) {
        if (file.compare(0, root.size(), root) != 0) {
            zip_discard(archive);
            return fail("[" + file + "] does not lie under " + root);
        }
        if (!addEntry(archive, file, file.substr(root.size()))) {
            const std::string reason = zip_strerror(archive);
            zip_discard(archive);
            return fail("[" + file + "] " + reason);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        return fail("[" + out + "] " + reason);
    }
    return 0;
}

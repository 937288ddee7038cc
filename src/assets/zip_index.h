// Reading the files stored in a ZIP archive, for the image prefetch (image_prefetch.h): the
// central directory, then each entry's data. Only stored (uncompressed) entries are read, which
// is how tools/zippack packs images; a deflated entry is left out, for the engine's own
// archive reader. Nothing in the archive is trusted: a broken entry ends the reading there.
#pragma once

#include <string>
#include <vector>

struct ArchivedFile {
    std::string name;
    std::string bytes;
};

// The stored entries of the archive `zip` (its bytes) whose names end with `ending`, with their
// bytes, in the archive's order; the entries before a broken one when it is broken, none when
// it is no archive.
std::vector<ArchivedFile> storedFilesInZip(const std::string& zip, const std::string& ending);
// The same from the archive file `path`; none when it cannot be read.
std::vector<ArchivedFile> storedFilesInZipFile(const std::string& path, const std::string& ending);

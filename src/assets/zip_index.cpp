// Reading the stored files of a ZIP archive: see zip_index.h. The records' layout is the ZIP
// format's (APPNOTE 4.3): end of central directory, central directory entries, local headers.
#include "assets/zip_index.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// Files larger than this are left to the engine (no file of the demo comes near).
constexpr size_t LARGEST = 64u << 20;
constexpr uint32_t END_RECORD = 0x06054b50, DIRECTORY_ENTRY = 0x02014b50, LOCAL_HEADER = 0x04034b50;
constexpr size_t END_SIZE = 22, ENTRY_SIZE = 46, LOCAL_SIZE = 30;
// The end record sits in the last END_SIZE bytes plus at most a 64 KiB comment.
constexpr size_t END_SEARCH = END_SIZE + 65535;

uint32_t byteAt(const std::string& s, size_t at)
{
    return static_cast<unsigned char>(s[at]);
}

// Little-endian numbers of the archive's records.
uint32_t le16(const std::string& s, size_t at)
{
    return byteAt(s, at) | byteAt(s, at + 1) << 8;
}

uint32_t le32(const std::string& s, size_t at)
{
    return le16(s, at) | le16(s, at + 2) << 16;
}

bool endsWith(const std::string& name, const std::string& ending)
{
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// One entry at central-directory offset `at`, which moves to the next; false when the archive
// is broken there.
bool readEntry(const std::string& zip, size_t& at, const std::string& ending, std::vector<ArchivedFile>& files)
{
    if (at + ENTRY_SIZE > zip.size() || le32(zip, at) != DIRECTORY_ENTRY)
        return false;
    const uint32_t method = le16(zip, at + 10), packed = le32(zip, at + 20), size = le32(zip, at + 24);
    const uint32_t nameLength = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
    const size_t local = le32(zip, at + 42);
    if (at + ENTRY_SIZE + nameLength > zip.size())
        return false;
    ArchivedFile file{zip.substr(at + ENTRY_SIZE, nameLength), ""};
    at += ENTRY_SIZE + nameLength + extra + comment;
    if (!endsWith(file.name, ending) || method != 0 || packed != size || size > LARGEST)
        return true;
    if (local + LOCAL_SIZE > zip.size() || le32(zip, local) != LOCAL_HEADER)
        return false;
    const size_t data = local + LOCAL_SIZE + le16(zip, local + 26) + le16(zip, local + 28);
    if (data + size > zip.size())
        return false;
    file.bytes = zip.substr(data, size);
    files.push_back(std::move(file));
    return true;
}

} // namespace

std::vector<ArchivedFile> storedFilesInZip(const std::string& zip, const std::string& ending)
{
    std::vector<ArchivedFile> files;
    if (zip.size() < END_SIZE)
        return files;
    const size_t floor = zip.size() > END_SEARCH ? zip.size() - END_SEARCH : 0;
    size_t end = zip.size() - END_SIZE;
    while (le32(zip, end) != END_RECORD) {
        if (end == floor)
            return files;
        --end;
    }
    const uint32_t entries = le16(zip, end + 10);
    size_t at = le32(zip, end + 16);
    for (uint32_t i = 0; i < entries && readEntry(zip, at, ending, files); ++i) {
    }
    return files;
}

std::vector<ArchivedFile> storedFilesInZipFile(const std::string& path, const std::string& ending)
{
    std::ifstream in(path, std::ios::binary);
    return storedFilesInZip(std::string(std::istreambuf_iterator<char>(in), {}), ending);
}

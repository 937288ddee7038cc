// The image prefetch's thread and the images it decoded: see image_prefetch.h.
#include "assets/image_prefetch.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "assets/zip_index.h"

namespace {

struct Prefetched {
    std::string bytes; // the file the pixels came from
    DecodedImage image;
};

// The decoded images, filled by the thread and emptied by takePrefetchedImage.
std::mutex lock;
std::vector<Prefetched> images;

// Joined at the latest when the program exits, whichever way it leaves.
struct Worker {
    std::thread thread;
    ~Worker()
    {
        if (thread.joinable())
            thread.join();
    }
};
Worker worker;

std::vector<ArchivedFile> folderPngFiles(const std::string& folder)
{
    std::vector<ArchivedFile> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({folder + "/" + name, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return files;
}

void decodeAll(const std::string& folder, const std::string& zipFile)
try {
    std::vector<ArchivedFile> files = folderPngFiles(folder);
    for (ArchivedFile& file : storedFilesInZipFile(zipFile, ".png"))
        files.push_back(std::move(file));
    for (ArchivedFile& file : files) {
        Prefetched decoded;
        if (!decodePng(file.bytes, decoded.image))
            continue;
        decoded.bytes = std::move(file.bytes);
        const std::lock_guard<std::mutex> hold(lock);
        images.push_back(std::move(decoded));
    }
} catch (const std::exception&) {
    // Out of memory, most likely: what is not decoded the engine decodes.
}

} // namespace

void startImagePrefetch(const std::string& folder, const std::string& zipFile)
{
    stopImagePrefetch();
    worker.thread = std::thread(decodeAll, folder, zipFile);
}

bool takePrefetchedImage(const std::string& bytes, DecodedImage& image)
{
    const std::lock_guard<std::mutex> hold(lock);
    for (auto it = images.begin(); it != images.end(); ++it) {
        if (it->bytes == bytes) {
            image = std::move(it->image);
            images.erase(it);
            return true;
        }
    }
    return false;
}

void finishImagePrefetch()
{
    if (worker.thread.joinable())
        worker.thread.join();
}

void stopImagePrefetch()
{
    finishImagePrefetch();
    const std::lock_guard<std::mutex> hold(lock);
    images.clear();
}

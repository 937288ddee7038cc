// Decoding PNG images on a thread of their own: see image_prefetch.h.
#include "core/image_prefetch.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

using namespace irr;

namespace {

// Files and images larger than this are left to the engine (no image of the demo comes near).
constexpr size_t LARGEST = 64u << 20;

// --- Reading the archive: its central directory, then each entry's data. ---

uint32_t byteAt(const std::string& s, size_t at)
{
    // Plain char may be signed, so without the cast a byte 0xff would widen to 0xffffffff instead
    // of 255 and spoil the numbers le16 builds from it.
    return static_cast<unsigned char>(s[at]);
}

// Little-endian numbers of the archive's records.
uint32_t le16(const std::string& s, size_t at)
{
    return byteAt(s, at) | byteAt(s, at + 1) << 8;
}

uint32_t le32(const std::string& s, size_t at)
{
    // The lower half comes first: the bytes 50 4b 01 02 give 0x4b50 and 0x0201, together
    // 0x02014b50. Nothing here checks the range, so callers make sure that at + 4 lies within the
    // string.
    return le16(s, at) | le16(s, at + 2) << 16;
}

// Not the engine's hasFileExtension: that one takes "." and ".." for any extension.
bool isPngName(const std::string& name)
{
    const std::string tail = ".png";
    // The length test must come first, as the subtraction would wrap on a shorter name. A bare
    // ".png" is refused, and so is "A.PNG", because the comparison is case-sensitive.
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// Raw deflate data to `size` bytes; false when it does not inflate to exactly that.
bool inflateTo(const char* data, size_t length, size_t size, std::string& out)
{
    out.assign(size, '\0');
    z_stream z{};
    // Negative window bits tell zlib to expect raw deflate data, which is how ZIP stores it,
    // without a zlib header or checksum.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(length);
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(size);
    // One call has to do it all: data that would inflate to more than `size` bytes fills the
    // buffer without reaching Z_STREAM_END, and shorter data fails the total_out test.
    const int status = inflate(&z, Z_FINISH);
    const bool whole = status == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return whole;
}

// One entry at central-directory offset `at`; false when the archive is broken there.
bool readEntry(const std::string& zip, size_t& at, std::vector<ArchivedFile>& files)
{
    if (at + 46 > zip.size() || le32(zip, at) != 0x02014b50)
        return false;
    const uint32_t method = le16(zip, at + 10), packed = le32(zip, at + 20), size = le32(zip, at + 24);
    const uint32_t nameLength = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
    const uint32_t local = le32(zip, at + 42);
    if (at + 46 + nameLength > zip.size())
        return false;
    ArchivedFile file{zip.substr(at + 46, nameLength), ""};
    // Moves on before any decision to skip the entry, so that a true result leaves `at` on the
    // next record. With an 8-byte name, 24 extra bytes and no comment it advances by 46 + 8 + 24 =
    // 78.
    at += 46 + nameLength + extra + comment;
    // Skipping is not an error: the walk goes on after other file types and other compression
    // methods. The size limit also bounds what inflateTo allocates.
    if (!isPngName(file.name) || (method != 0 && method != 8) || size > LARGEST)
        return true;
    if (static_cast<size_t>(local) + 30 > zip.size() || le32(zip, local) != 0x04034b50)
        return false;
    // The name and extra lengths are read again from the local header, since its extra field can
    // differ in length from the one in the central directory.
    const size_t data = static_cast<size_t>(local) + 30 + le16(zip, local + 26) + le16(zip, local + 28);
    if (data + packed > zip.size())
        return false;
    if (method == 0 && packed == size)
        file.bytes = zip.substr(data, size);
    else if (method != 8 || !inflateTo(zip.data() + data, packed, size, file.bytes))
        return true; // left to the engine
    files.push_back(std::move(file));
    return true;
}

// --- Decoding, call for call as the engine's PNG loader. ---

struct Decoded {
    // Kept whole, because the loader recognises a file by comparing its contents, not its name.
    std::string bytes; // the file the pixels came from
    video::ECOLOR_FORMAT format = video::ECF_A8R8G8B8;
    u32 width = 0, height = 0;
    std::vector<u8> pixels;
};

struct Source {
    const std::string* bytes;
    size_t at;
};

void readFromSource(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // png_error does not return: it ends in failDecoding, so the copy below is never reached with
    // too few bytes left.
    if (source->at + length > source->bytes->size())
        png_error(png, "read past the end");
    std::memcpy(data, source->bytes->data() + source->at, length);
    source->at += length;
}

void failDecoding(png_structp png, png_const_charp)
{
    // libpng forbids an error handler to return. This jumps back to the setjmp in decode, which
    // frees the structs and reports failure.
    longjmp(png_jmpbuf(png), 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Asks libpng for 8-bit RGB or RGBA whatever the file holds: a palette image with a tRNS chunk
// becomes RGBA, a 4-bit grey one without it RGB. Must run after png_read_info and before
// png_read_update_info.
void setTransforms(png_structp png, png_infop info)
{
    png_uint_32 w, h;
    int depth, type;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (depth < 8) {
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
        else
            png_set_packing(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (depth == 16)
        png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    int intent;
    double gamma;
    const double screenGamma = 2.2;
    // An sRGB chunk takes precedence over gAMA, and a file with neither is treated as sRGB. As 2.2
    // * 0.45455 is about 1, those pixels keep practically their stored values.
    if (png_get_sRGB(png, info, &intent))
        png_set_gamma(png, screenGamma, 0.45455);
    else if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, screenGamma, gamma);
    else
        png_set_gamma(png, screenGamma, 0.45455);
}

// The pixels of `bytes`; false for anything but a whole PNG image.
bool decode(const std::string& bytes, Decoded& out)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Reading starts at 8 because the signature has already been checked. `source` and `rows` are
    // declared before setjmp so that a jump back finds them alive and they are destroyed normally
    // on return.
    Source source{&bytes, 8};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromSource);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    setTransforms(png, info);
    png_read_update_info(png, info);
    png_uint_32 w, h;
    int depth, type;
    // Read a second time because the type now describes the transformed rows, which decide the
    // format and the pitch below.
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    // A8R8G8B8 lies in little-endian memory as blue, green, red, alpha, hence the swap. R8G8B8
    // keeps the file's byte order.
    if (type == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(png);
    out.format = type == PNG_COLOR_TYPE_RGB_ALPHA ? video::ECF_A8R8G8B8 : video::ECF_R8G8B8;
    out.width = w;
    out.height = h;
    const size_t pitch = static_cast<size_t>(w) * (type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3);
    // Dividing avoids an overflowing product, and h is tested for zero first. An RGBA image of
    // 4096x4096 just passes (16384 against 16384); one row more is refused (16384 against 16379).
    if (pitch == 0 || h == 0 || pitch > LARGEST / h) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    out.pixels.assign(pitch * h, 0);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = out.pixels.data() + y * pitch;
    png_read_image(png, rows.data());
    // Reads on past the pixels to the closing chunk, so a file cut off after its image data also
    // counts as a failure.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// --- The thread, the decoded images and the loader that hands them over. ---

struct Store {
    std::mutex lock;
    // Guarded by `lock`. A slot turns null once its image is handed over, so readers must test for
    // that.
    std::vector<std::unique_ptr<Decoded>> images; // filled by the thread
};

std::vector<ArchivedFile> folderPngFiles(const std::string& folder)
{
    std::vector<ArchivedFile> files;
    std::error_code unread; // a missing folder has no images
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, unread)) {
        const std::string name = entry.path().filename().string();
        if (!isPngName(name))
            continue;
        std::ifstream in(folder + "/" + name, std::ios::binary);
        files.push_back({folder + "/" + name, std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return files;
}

// The body of the thread. The handler spans the whole function because an exception leaving a
// thread would terminate the program; images stored before it remain usable.
void decodeAll(const std::shared_ptr<Store>& store, const std::string& folder, const std::string& zipFile)
try {
    std::vector<ArchivedFile> files = folderPngFiles(folder);
    for (ArchivedFile& file : archivedPngFiles(zipFile))
        files.push_back(std::move(file));
    for (ArchivedFile& file : files) {
        auto image = std::make_unique<Decoded>();
        if (!decode(file.bytes, *image))
            continue;
        image->bytes = std::move(file.bytes);
        // Taken only after decoding, so the loader waits for no more than an append.
        const std::lock_guard<std::mutex> hold(store->lock);
        store->images.push_back(std::move(image));
    }
} catch (const std::exception&) {
    // Out of memory, most likely: what is not decoded the engine decodes.
}

// Holds the store weakly: the driver may keep this loader after stopImagePrefetch, and from then
// on loadImage finds no store and returns null.
class PrefetchedImageLoader : public video::IImageLoader {
public:
    PrefetchedImageLoader(video::IVideoDriver* driver, std::shared_ptr<Store> store)
        : driver(driver), store(std::move(store))
    {
    }
    bool isALoadableFileExtension(const io::path& filename) const override
    {
        return core::hasFileExtension(filename, "png");
    }
    // Claims nothing by content, so files are offered to this loader by their extension alone.
    bool isALoadableFileFormat(io::IReadFile*) const override { return false; }
    video::IImage* loadImage(io::IReadFile* file) const override
    {
        std::shared_ptr<Store> images = store.lock();
        const long size = file ? file->getSize() : 0;
        if (!images || size <= 0)
            return nullptr;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (file->read(&bytes[0], static_cast<u32>(size)) != size)
            return nullptr;
        const std::lock_guard<std::mutex> hold(images->lock);
        for (std::unique_ptr<Decoded>& image : images->images) {
            if (!image || image->bytes != bytes)
                continue;
            // The false argument makes the engine copy the pixels, which is why the decoded image
            // can be freed right after.
            video::IImage* made = driver->createImageFromData(image->format, core::dimension2du(image->width, image->height),
                                                             image->pixels.data(), false, true);
            image.reset(); // handed over: each file is asked for once
            return made;
        }
        return nullptr;
    }

private:
    video::IVideoDriver* driver;
    std::weak_ptr<Store> store;
};

// Joined at the latest when the program exits, whichever way it leaves.
struct Worker {
    std::thread thread;
    ~Worker()
    {
        // Destroying a std::thread that is still joinable would terminate the program.
        if (thread.joinable())
            thread.join();
    }
};

std::shared_ptr<Store> running;
Worker worker;

} // namespace

std::vector<ArchivedFile> archivedPngFiles(const std::string& zipFile)
{
    std::ifstream in(zipFile, std::ios::binary);
    return pngFilesInZip(std::string(std::istreambuf_iterator<char>(in), {}));
}

std::vector<ArchivedFile> pngFilesInZip(const std::string& zip)
{
    std::vector<ArchivedFile> files;
    // The end-of-directory record sits in the last 64 KiB + 22 bytes.
    if (zip.size() < 22)
        return files;
    // The archive comment after the record is at most 65535 bytes long, which bounds the backward
    // search. For 100000 bytes it runs from 99978 down to 34443.
    const size_t floor = zip.size() > 65557 ? zip.size() - 65557 : 0;
    size_t end = zip.size() - 22;
    while (le32(zip, end) != 0x06054b50) {
        if (end == floor)
            return files;
        --end;
    }
    const uint32_t entries = le16(zip, end + 10);
    size_t at = le32(zip, end + 16);
    // Stops at the first broken entry but keeps the files gathered before it.
    for (uint32_t i = 0; i < entries && readEntry(zip, at, files); ++i) {
    }
    return files;
}

void startImagePrefetch(const std::string& folder, const std::string& zipFile)
{
    // An earlier thread must be joined first, as assigning to a joinable std::thread terminates
    // the program.
    stopImagePrefetch();
    running = std::make_shared<Store>();
    worker.thread = std::thread(decodeAll, running, folder, zipFile);
}

void addPrefetchedImageLoader(video::IVideoDriver* driver)
{
    if (!driver || !running)
        return;
    auto* loader = new PrefetchedImageLoader(driver, running);
    driver->addExternalImageLoader(loader);
    // The driver took its own reference when the loader was added, so this gives up the one from
    // `new` and leaves the loader's lifetime to the driver.
    loader->drop();
}

void finishImagePrefetch()
{
    // False when no thread was started or it was already joined, so repeated calls do no harm.
    if (worker.thread.joinable())
        worker.thread.join();
}

void stopImagePrefetch()
{
    // Joining first means the thread's own share of the store is gone, so the reset can free the
    // images.
    finishImagePrefetch();
    running.reset();
}

// Images decoded ahead on their own thread: the very pixels the engine's PNG loader makes, for
// every PNG the demo loads (so every archived PNG is stored, as the archive index reads only
// those); handed over only for a file with exactly the decoded bytes; and a broken or missing
// archive decodes nothing, without a crash.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/image_prefetch.h"
#include "assets/prefetched_image_loader.h"
#include "assets/zip_index.h"
#include "core/demo.h"
#include "test_support.h"

using namespace irr;

namespace {

// Compares the prefetched loader with the engine's own PNG loader, and feeds the archive index
// damaged archives. The fixture runs the prefetch to its end before it registers the new loader,
// so a test can ask either loader for an image by file name through load(). A null from the
// prefetched loader is a result here too: it leaves that file to the engine. The ZipIndex test
// needs no device and calls the index directly.
class ImagePrefetch : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        video::IVideoDriver* driver = device->getVideoDriver();
        // Searched before the prefetched loader is added, so `engine` cannot turn out to be that
        // loader. If several accept the extension, the last one is kept.
        for (u32 i = 0; i < driver->getImageLoaderCount(); ++i) {
            if (driver->getImageLoader(i)->isALoadableFileExtension("a.png"))
                engine = driver->getImageLoader(i);
        }
        ASSERT_NE(engine, nullptr);
        startImagePrefetch("data", "data/oldies.zip");
        finishImagePrefetch();
        addPrefetchedImageLoader(driver);
        // The loader just added is expected at the end of the driver's list; if nothing had been
        // added and the engine's loader were last, the check below would fail.
        prefetched = driver->getImageLoader(driver->getImageLoaderCount() - 1);
        ASSERT_NE(prefetched, engine);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the prefetch ends before the base fixture takes down what it set
        // up.
        stopImagePrefetch();
        ArchiveTest::TearDown();
    }
    // Null means either that the file did not open or that the loader gave no image. The caller
    // owns the image it gets and must drop it.
    video::IImage* load(video::IImageLoader* loader, const char* name)
    {
        io::IReadFile* file = device->getFileSystem()->createAndOpenFile(name);
        if (!file)
            return nullptr;
        video::IImage* image = loader->loadImage(file);
        file->drop();
        return image;
    }

    video::IImageLoader* engine = nullptr;
    video::IImageLoader* prefetched = nullptr;
};

TEST_F(ImagePrefetch, EveryPngIsTheEnginesOwnPixelsAndIsHandedOverOnce)
{
    std::vector<std::string> names = archivedFiles(".png");
    names.push_back("data/orfk110_0.png");
    // Without this floor an empty list would let the loop pass with nothing compared.
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        video::IImage* ours = load(prefetched, name.c_str());
        video::IImage* theirs = load(engine, name.c_str());
        ASSERT_NE(ours, nullptr) << "every PNG the demo loads is decoded ahead";
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours->getColorFormat(), theirs->getColorFormat());
        // These two must stop the test on a mismatch: the memcmp below takes its length from
        // `ours` and would read past the end of a smaller `theirs`.
        ASSERT_EQ(ours->getDimension(), theirs->getDimension());
        ASSERT_EQ(ours->getImageDataSizeInBytes(), theirs->getImageDataSizeInBytes());
        EXPECT_EQ(std::memcmp(ours->lock(), theirs->lock(), ours->getImageDataSizeInBytes()), 0);
        ours->unlock();
        theirs->unlock();
        ours->drop();
        theirs->drop();
        // The file is the same as before, so null here shows that the first request gave the
        // decoded image away.
        EXPECT_EQ(load(prefetched, name.c_str()), nullptr) << "a second request goes to the engine";
    }
}

TEST_F(ImagePrefetch, AFileWithOtherBytesGoesToTheEngine)
{
    // The same name, mounted ahead of the archive, with one byte changed.
    io::IReadFile* original = device->getFileSystem()->createAndOpenFile("data/oldies/trebbopuff.png");
    ASSERT_NE(original, nullptr);
    std::string bytes(static_cast<size_t>(original->getSize()), '\0');
    original->read(&bytes[0], static_cast<u32>(bytes.size()));
    original->drop();
    // XOR with a nonzero value always changes the byte (0x00 becomes 0x55), while name and length
    // stay the same, so the difference lies in the content alone.
    bytes[bytes.size() / 2] ^= 0x55;
    const std::string folder = makeTempFolder();
    ASSERT_EQ(std::system(("mkdir -p " + folder + "/data/oldies").c_str()), 0);
    std::ofstream(folder + "/data/oldies/trebbopuff.png", std::ios::binary) << bytes;
    io::IFileSystem* fs = device->getFileSystem();
    ASSERT_TRUE(fs->addFileArchive((folder + "/").c_str(), false, false, io::EFAT_FOLDER));
    // The folder was added last and has to be searched first. With 3 archives it moves from index
    // 2 by -3; the engine ignores the step beyond the front, so it ends at index 0.
    fs->moveFileArchive(fs->getFileArchiveCount() - 1, -static_cast<s32>(fs->getFileArchiveCount()));
    // The name did open above, so null means that the loader declined the bytes.
    EXPECT_EQ(load(prefetched, "data/oldies/trebbopuff.png"), nullptr);
}

TEST(ZipIndex, ABrokenOrMissingArchiveGivesWhatCanBeReadAndNoCrash)
{
    std::ifstream in("data/oldies.zip", std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(zip.size(), 1000u) << "run from the build folder";
    const size_t whole = storedFilesInZipFile("data/oldies.zip", ".png").size();
    EXPECT_GT(whole, 40u);
    std::string badOffset = zip;
    // An end record without a comment is 22 bytes long and keeps this offset at byte 16, so six
    // from the end is its low byte. Flipping 0x40 shifts the offset by 64.
    badOffset[badOffset.size() - 6] ^= 0x40; // the directory's offset, in the end record
    std::string badEntry = zip;
    // Searching backwards for the signature of a directory entry finds the last entry; the field
    // at byte 42 of it is changed below.
    const size_t directory = zip.rfind(std::string("PK\x01\x02", 4));
    badEntry[directory + 42] ^= 0x7f; // the last entry's local header offset
    struct Case {
        const char* what;
        std::string bytes;
        bool some;
    };
    // With `some` set, the count has to fall below `whole`; otherwise it has to be zero.
    const Case cases[] = {
        {"empty", "", false},
        {"garbage", std::string(5000, '\x5a'), false},
        {"truncated", zip.substr(0, zip.size() / 2), false},
        {"directory offset out of range", badOffset, false},
        {"last entry's data out of range", badEntry, true},
    };
    const std::string folder = makeTempFolder();
    for (const Case& c : cases) {
        const std::string path = folder + "/broken.zip";
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before it is read. Each case replaces the one before it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const size_t read = storedFilesInZipFile(path, ".png").size();
        if (c.some)
            EXPECT_LT(read, whole) << c.what;
        else
            EXPECT_EQ(read, 0u) << c.what;
    }
    EXPECT_TRUE(storedFilesInZipFile(folder + "/missing.zip", ".png").empty());
    // Beside a stored a.png the fixture holds a deflated b.png: that one is the engine's to read.
    const std::vector<ArchivedFile> tiny = storedFilesInZipFile(JUBILEE_SOURCE_DIR "/tests/fixtures/archives/tiny.zip", ".png");
    ASSERT_EQ(tiny.size(), 1u);
    EXPECT_EQ(tiny[0].name, "data/a.png");
}

} // namespace

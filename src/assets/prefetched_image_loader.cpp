// The image loader that hands over prefetched images: see prefetched_image_loader.h.
#include "assets/prefetched_image_loader.h"

#include <string>

#include "assets/image_prefetch.h"

using namespace irr;

namespace {

class PrefetchedImageLoader : public video::IImageLoader {
public:
    explicit PrefetchedImageLoader(video::IVideoDriver* driver) : driver(driver) {}
    bool isALoadableFileExtension(const io::path& filename) const override
    {
        return core::hasFileExtension(filename, "png");
    }
    // Never asked to guess a format: the file's name picks the loader.
    bool isALoadableFileFormat(io::IReadFile*) const override { return false; }
    video::IImage* loadImage(io::IReadFile* file) const override
    {
        const long size = file ? file->getSize() : 0;
        if (size <= 0)
            return nullptr;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (file->read(&bytes[0], static_cast<u32>(size)) != size)
            return nullptr;
        DecodedImage image;
        if (!takePrefetchedImage(bytes, image))
            return nullptr; // the engine's loader reads the file from its start again
        return driver->createImageFromData(image.format, core::dimension2du(image.width, image.height),
                                           image.pixels.data(), false, true);
    }

private:
    video::IVideoDriver* driver;
};

} // namespace

void addPrefetchedImageLoader(video::IVideoDriver* driver)
{
    if (!driver)
        return;
    auto* loader = new PrefetchedImageLoader(driver);
    driver->addExternalImageLoader(loader);
    loader->drop();
}

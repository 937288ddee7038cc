// Decoding the demo's PNG images ahead, on a thread of their own. Start-up otherwise decodes
// every texture on its one busy core, one by one as the scene loader names them, while the
// other core waits. The thread starts before the device is made and decodes every .png in the
// data folder and in its archive; an image loader added to the video driver hands a decoded
// image to the engine for a file whose bytes are exactly those decoded, once the decoding is
// done. Any other file (another archive's, a changed one, one not decoded yet) goes to the
// engine's own loader, as without the thread. The pixels are the engine PNG loader's own: the
// same libpng calls in the same order.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

// The .png entries of the ZIP archive `zipFile` (stored or deflated) with their bytes, in the
// archive's order; empty when the archive cannot be read.
struct ArchivedFile {
    std::string name;
    std::string bytes;
};
std::vector<ArchivedFile> archivedPngFiles(const std::string& zipFile);
// The same from the archive's bytes.
std::vector<ArchivedFile> pngFilesInZip(const std::string& zip);

// Starts the thread on `folder`'s .png files and `zipFile`'s (either may be missing).
void startImagePrefetch(const std::string& folder, const std::string& zipFile);
// Adds the loader that hands over decoded images to `driver`, ahead of the engine's own.
void addPrefetchedImageLoader(irr::video::IVideoDriver* driver);
// Waits until the thread has decoded all it will (for tests: the program never waits).
void finishImagePrefetch();
// Waits for the thread and lets go of what it decoded; the loader answers no more.
void stopImagePrefetch();

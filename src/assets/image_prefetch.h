// Decoding the demo's PNG images ahead, on a thread of their own, while the device is made:
// every .png in the data folder and every stored .png in its archive (zip_index.h), decoded by
// png_decode.h. The engine gets the pixels through the image loader of
// prefetched_image_loader.h, which asks takePrefetchedImage for a file's bytes.
#pragma once

#include <string>

#include "assets/png_decode.h"

// Starts the thread on `folder`'s .png files and `zipFile`'s (either may be missing).
void startImagePrefetch(const std::string& folder, const std::string& zipFile);
// Moves the image decoded from a file of exactly `bytes` into `image` and forgets it: each file
// is handed over once. False when there is none (never prefetched, not decoded yet, taken).
bool takePrefetchedImage(const std::string& bytes, DecodedImage& image);
// Waits until the thread has decoded all it will (for tests: the program never waits).
void finishImagePrefetch();
// Waits for the thread and lets go of what it decoded; nothing is handed over any more.
void stopImagePrefetch();

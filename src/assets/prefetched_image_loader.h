// The hook that hands the image prefetch's pixels (image_prefetch.h) to the engine: an image
// loader, added ahead of the engine's own, that answers for a .png file whose bytes were
// decoded ahead. Any other file (another archive's, a changed one, one not decoded yet) it
// leaves to the engine's PNG loader, as without the prefetch.
#pragma once

#include <irrlicht.h>

// Adds the loader to `driver`, ahead of the engine's own.
void addPrefetchedImageLoader(irr::video::IVideoDriver* driver);

// The engine's XML writer writes wide characters (UTF-32 here) behind a byte-order mark; its
// reader reads plain UTF-8 as well. Converting keeps the generated scenes small and readable.
#pragma once

#include <string>

// Rewrites an XML file the engine wrote: from UTF-32LE or UTF-16LE (with BOM) to UTF-8 without
// BOM, and without the texture attributes of unused layers (written as the file name "0", which
// the loader would then try to open; an absent attribute gives the same empty layer), with
// paths under the working folder made relative to it, as the demo asks for its files.
// False when it cannot be read or written, or holds a bad code point.
bool tidyEngineXml(const std::string& path);

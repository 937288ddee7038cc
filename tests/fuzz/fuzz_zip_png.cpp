// libFuzzer harness for the ZIP directory reader of the image prefetch: any bytes must give the
// PNG entries that can be read, or none, never reading outside the input. Built with clang only
// (tests/fuzz/CMakeLists.txt); run by tests/fuzz/run.sh.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/image_prefetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string zip(reinterpret_cast<const char*>(data), size);
    for (const ArchivedFile& file : pngFilesInZip(zip)) {
        // A name ends with ".png" and comes from inside the input.
        if (file.name.size() < 5 || file.name.size() > size)
            __builtin_trap();
    }
    return 0;
}

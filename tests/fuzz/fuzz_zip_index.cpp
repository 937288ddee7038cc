// libFuzzer harness for the ZIP archive index of the image prefetch: any bytes must give the
// stored entries that can be read, or none, never reading outside the input. Built with clang
// only (tests/fuzz/CMakeLists.txt); run by tests/fuzz/run.sh.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/zip_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string zip(reinterpret_cast<const char*>(data), size);
    for (const ArchivedFile& file : storedFilesInZip(zip, ".png")) {
        // A name ends with ".png", and it and the bytes come from inside the input.
        if (file.name.size() < 5 || file.name.size() + file.bytes.size() > size)
            __builtin_trap();
    }
    return 0;
}

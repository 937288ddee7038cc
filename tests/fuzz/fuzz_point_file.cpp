// libFuzzer harness for the logo's point-file parser: any bytes must parse or fail cleanly,
// never read outside the input nor allocate beyond what its counts can hold. Built with clang
// only (tests/fuzz/CMakeLists.txt); run by tests/fuzz/run.sh.
#include <cstddef>
#include <cstdint>

#include "fx/point_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PointFile file;
    PointFileFault fault;
    const bool ok = parsePointFile(data, size, file, fault);
    // A success leaves no fault; a failure names one and stops inside the input.
    if (ok == (fault.why == nullptr) && fault.at <= size)
        return 0;
    __builtin_trap();
}

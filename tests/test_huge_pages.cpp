// The heap on huge pages: a large block lands on the advised heap, not in a mapping of its own,
// and a user's own word on huge pages leaves everything as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/huge_pages.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZER_HEAP = true;
#else
constexpr bool SANITIZER_HEAP = false;
#endif

// The VmFlags of the mapping that holds `address`, from /proc/self/smaps; empty when none does.
std::string flagsOfMappingHolding(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0;
        uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return "";
}

TEST(HugePages, LargeBlocksLandOnTheAdvisedHeapUnlessTheUserSaidOtherwise)
{
    if (SANITIZER_HEAP)
        GTEST_SKIP() << "the sanitizer's allocator has a heap of its own";
    // The user's word first: this must change nothing, so it comes before the real call.
    EXPECT_FALSE(useHugePagesForHeap("glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0"));
    void* const before = std::malloc(size_t(8) << 20);
    EXPECT_EQ(flagsOfMappingHolding(before).find(" hg"), std::string::npos) << flagsOfMappingHolding(before);
    std::free(before);

    ASSERT_TRUE(useHugePagesForHeap(nullptr));
    void* const block = std::malloc(size_t(8) << 20);
    const std::string flags = flagsOfMappingHolding(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    std::free(block);
}

} // namespace

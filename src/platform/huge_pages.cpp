// The heap on transparent huge pages: see huge_pages.h.
#include "platform/huge_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Address space only: the pages are made when first touched. Start-up peaks near 240 MiB.
constexpr size_t HEAP_RESERVE = size_t(512) << 20;
// glibc's largest threshold for serving a block by a mapping of its own (64-bit).
constexpr int LARGEST_MMAP_THRESHOLD = 32 << 20;
constexpr int DEFAULT_TOP_PAD = 128 * 1024;
// More than the heap has free when main starts, less than the threshold above.
constexpr size_t GROWTH_BLOCK = size_t(16) << 20;

} // namespace

bool useHugePagesForHeap(const char* tunables)
{
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))
        return false;
    // A block over the threshold would get a mapping of its own: fresh small pages, every one
    // faulted in, and returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, LARGEST_MMAP_THRESHOLD);
    // A heap given back and grown again would come back without the advice.
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
    // One growth by the whole reserve: a block larger than the heap's free top, freed at once.
    // The advice covers that free top too, where the next blocks begin.
    char* const start = static_cast<char*>(sbrk(0)) - mallinfo2().keepcost;
    mallopt(M_TOP_PAD, static_cast<int>(HEAP_RESERVE - GROWTH_BLOCK));
    void* volatile block = std::malloc(GROWTH_BLOCK);
    std::free(block);
    mallopt(M_TOP_PAD, DEFAULT_TOP_PAD);
    char* const end = static_cast<char*>(sbrk(0));
    if (end <= start + GROWTH_BLOCK)
        return false;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    char* const from = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(start) & ~(page - 1));
    return madvise(from, static_cast<size_t>(end - from), MADV_HUGEPAGE) == 0;
}

// The Win32 side of huge_pages.h: large pages need a privilege ordinary users lack, so the heap
// stays as the C runtime makes it.
#include "platform/huge_pages.h"

bool useHugePagesForHeap(const char*)
{
    return false;
}

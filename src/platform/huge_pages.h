// Large memory pages for the program's heap. Start-up touches a few hundred MiB of fresh
// memory (the multisampled framebuffers, meshes, textures, the software rasteriser's bins);
// where every page fault is costly, as in a virtual machine, first touches were a third of
// start-up. glibc backs its large allocations with transparent huge pages when its tunable
// "glibc.malloc.hugetlb" says so, and it reads its tunables only when a process starts.
#pragma once

#include <string>

// The GLIBC_TUNABLES value that asks for huge pages, given the present one (null: unset);
// empty when the present one already says something about them (the user's word stands).
std::string tunablesWithHugePages(const char* present);

// Replaces the process by the same program with the same arguments and the tunable added,
// once. Returns only when nothing had to change or the restart failed (then the program runs
// on as it is).
void restartWithHugePages(char** argv);

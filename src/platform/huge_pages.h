// Large memory pages for the program's heap. Start-up touches a few hundred MiB of fresh
// memory (the multisampled framebuffers, meshes, textures, the software rasteriser's bins);
// where every page fault is costly, as in a virtual machine, first touches were a third of
// start-up. Backed by transparent huge pages, the heap takes one fault per 2 MiB.
#pragma once

// Reserves address space for the heap in one piece, asks the kernel for huge pages there
// (madvise) and keeps large blocks on that heap: they are no mappings of their own, and freed
// memory stays to be used again. Does nothing and returns false when `tunables` (the value of
// GLIBC_TUNABLES, null when unset) already says something about huge pages: the user's word
// stands. Also false when the heap could not be reserved. Call it early in main, before the
// loading.
bool useHugePagesForHeap(const char* tunables);

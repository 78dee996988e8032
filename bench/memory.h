#pragma once

#include <cstddef>

namespace Memory {

// Resident set size of this process, from /proc/self/statm.
std::size_t residentBytes();
// Bytes handed out by malloc and not yet freed (arena plus mmapped blocks), from mallinfo2():
// unlike the resident size it goes down again when memory is freed.
std::size_t heapInUseBytes();
// What QPixmapCache's pixmaps cost now, in MB rounded up (its limit is 10 MB by default).
int pixmapCacheMB();

} // namespace Memory

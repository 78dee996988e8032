/*
 * Takes each memory figure afresh when asked, from the kernel, the C library or Qt, and keeps
 * nothing between calls.
 */
#include "memory.h"

#define Q_TEST_QPIXMAPCACHE // totalUsed() is exported, but declared only for Qt's own tests
#include <QPixmapCache>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace Memory {

std::size_t residentBytes()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    // statm counts pages: 500 resident pages of 4096 bytes give 2048000. A failed read gives 0.
    return read == 2 ? resident * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

std::size_t heapInUseBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

int pixmapCacheMB()
{
    return QPixmapCache::totalUsed();
}

} // namespace Memory

#include "engine/core/HeapPages.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEX_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VEX_ADDRESS_SANITIZER 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(VEX_ADDRESS_SANITIZER)
#define VEX_LARGE_HEAP_PAGES 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace engine {

#if defined(VEX_LARGE_HEAP_PAGES)

namespace {

// Requests small enough that glibc serves them from the heap rather than mapping them apart.
constexpr std::size_t GROWTH_REQUEST = std::size_t(64) << 10;
// As many as it takes to use up the room the heap has at its top before it grows (it starts at 132 KB).
constexpr std::size_t MOST_REQUESTS = 64;

bool g_advised = false;

// The heap's mapping, from the process's memory map.
bool FindHeap(std::uintptr_t& start, std::uintptr_t& end)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) return false;
    std::array<char, 512> line{};
    bool found = false;
    while (!found && std::fgets(line.data(), static_cast<int>(line.size()), maps) != nullptr) {
        if (std::strstr(line.data(), "[heap]") == nullptr) continue;
        unsigned long low = 0;
        unsigned long high = 0;
        found = std::sscanf(line.data(), "%lx-%lx", &low, &high) == 2 && low < high;
        start = low;
        end = high;
    }
    std::fclose(maps);
    return found;
}

// Uses up the heap's top until it grows (by the request and the top pad, at once).
void GrowHeap()
{
    std::array<void*, MOST_REQUESTS> blocks{};
    void* before = sbrk(0);
    std::size_t count = 0;
    while (count < blocks.size() && sbrk(0) == before) {
        void* block = std::malloc(GROWTH_REQUEST);
        if (block == nullptr) break;
        // Written, so that the compiler keeps the allocation.
        static_cast<volatile char*>(block)[0] = 0;
        blocks[count++] = block;
    }
    while (count > 0)
        std::free(blocks[--count]);
}

} // namespace

bool UseLargeHeapPages(std::size_t reserve)
{
    if (g_advised || reserve == 0 || reserve > static_cast<std::size_t>(INT_MAX)) return false;
    // glibc grows the heap by what a request needs plus the top pad, and trims it back to the pad: with
    // the reserve as the pad, the heap grows by the reserve at once and keeps it.
    if (mallopt(M_TOP_PAD, static_cast<int>(reserve)) != 1) return false;
    GrowHeap();
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    if (!FindHeap(start, end)) return false;
    if (madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0) return false;
    g_advised = true;
    return true;
}

#else

bool UseLargeHeapPages(std::size_t)
{
    return false;
}

#endif

} // namespace engine

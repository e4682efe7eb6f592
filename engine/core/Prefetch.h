#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Starts loading the cache lines that hold [address, address + bytes) for reading, without waiting for
// them. A walk over records scattered on the heap calls it for the records a few steps ahead, so that
// their loads overlap with the work on the current one instead of each stalling it in turn.
inline void PrefetchLines(const void* address, std::size_t bytes)
{
    constexpr std::uintptr_t LINE = 64;
    std::uintptr_t first = reinterpret_cast<std::uintptr_t>(address) & ~(LINE - 1);
    std::uintptr_t end = reinterpret_cast<std::uintptr_t>(address) + bytes;
    for (std::uintptr_t line = first; line < end; line += LINE)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

} // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Starts loading the cache lines that hold [address, address + bytes) for reading, without waiting for
// them. A walk over records scattered on the heap calls it for the records a few steps ahead, so that
// their loads overlap with the work on the current one instead of each stalling it in turn. Nothing is
// read: the block may be gone or smaller than `bytes`. With `bytes` known where it is called, the loop
// comes down to one instruction a line.
inline void PrefetchLines(const void* address, std::size_t bytes)
{
    constexpr std::size_t LINE = 64;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(address);
    // A line at every 64 bytes from the start, and the line of the last byte.
    for (std::size_t offset = 0; offset < bytes; offset += LINE)
        __builtin_prefetch(reinterpret_cast<const void*>(start + offset));
    __builtin_prefetch(reinterpret_cast<const void*>(start + bytes - 1));
}

} // namespace engine

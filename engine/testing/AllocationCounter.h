#pragma once

#include <cstdint>
#include <type_traits>

namespace engine::testing {

// Counts the heap allocations (every operator new, the nothrow one too, on every thread) that `work`
// makes. A binary that calls it has its global operator new replaced by a counting one.
std::uint64_t CountAllocations(void (*work)(void*), void* context);

template <class Work> std::uint64_t CountAllocations(Work&& work)
{
    return CountAllocations([](void* context) { (*static_cast<std::remove_reference_t<Work>*>(context))(); },
                            &work);
}

} // namespace engine::testing

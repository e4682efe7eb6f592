#include "engine/testing/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> s_counting = false;
std::atomic<std::uint64_t> s_allocations = 0;
} // namespace

// GCC pairs the inlined new with free() and warns, though both ends are these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (s_counting) ++s_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The buffers of the standard algorithms come from this one.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (s_counting) ++s_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace engine::testing {

std::uint64_t CountAllocations(void (*work)(void*), void* context)
{
    s_allocations = 0;
    s_counting = true;
    work(context);
    s_counting = false;
    return s_allocations;
}

} // namespace engine::testing

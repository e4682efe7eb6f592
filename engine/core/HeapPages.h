#pragma once

#include <cstddef>

namespace engine {

// A crowd's objects lie spread over the heap: a zombie's components, records and Bullet bodies fall on
// some fifty to seventy small pages, and a frame of a hundred zombies touches thousands, far more than
// the processor keeps translations for. On large (2 MB) pages a few translations cover all of them.
//
// Grows the main heap by `reserve` bytes now and asks the system to back it with large pages where it
// offers them on request (Linux's transparent huge pages in their "madvise" mode, glibc's allocator).
// The heap then keeps that much room at its top when it is trimmed, so that what it holds stays on
// the advised pages: memory freed below the reserve is kept for reuse rather than handed back. Pages
// are only taken from the system as they are first touched. Call it once, first thing in main, before
// the heap fills; it is not thread-safe. Answers whether the heap was advised: false where the system
// or the allocator offers no such thing (an address-sanitizer build, whose allocator does not use the
// heap, another platform), or when it was advised already.
bool UseLargeHeapPages(std::size_t reserve = std::size_t(256) << 20);

} // namespace engine

#pragma once

#include <cstdint>

namespace vexbench {

// Heap allocations made through the global operator new since the process started. Linking a
// benchmark that calls this replaces the global allocation functions with counting ones.
std::uint64_t AllocationCount();

} // namespace vexbench

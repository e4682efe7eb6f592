/*
 * Hands out process-wide unique tokens counting up from 1, so 0 stays free to mean "no
 * subscription".
 */
#include "engine/core/Event.h"

#include <atomic>

namespace engine::detail {

std::uint64_t NextEventToken()
{
    static std::atomic<std::uint64_t> s_next{1};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine::detail

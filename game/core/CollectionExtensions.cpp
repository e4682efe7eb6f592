/*
 * Wraps an index into a collection's range, rejecting an empty one before the modulo could divide
 * by zero.
 */
#include "game/core/CollectionExtensions.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Vexmoor {

int CollectionsExtensions::GetCircularIndex(std::size_t count, int index)
{
    if (count == 0)
        throw engine::ArgumentException("GetCircularIndex: the collection is empty (index " +
                                        std::to_string(index) + ")");
    const long long n = static_cast<long long>(count);
    // The C++ remainder keeps the dividend's sign, hence the added n: with n = 5, index -7 gives
    // -2, then 3.
    const long long wrapped = ((static_cast<long long>(index) % n) + n) % n;
    return static_cast<int>(wrapped);
}

} // namespace Vexmoor

/*
 * Builds the message for a vector index out of range and throws it.
 */
#include "engine/math/VectorOps.h"

#include <string>

#include "engine/math/MathExceptions.h"

namespace engine::detail {

void ThrowComponentIndex(const char* typeName, int index, std::size_t count)
{
    // Four components read "0 to 3", two read "0 or 1".
    const std::string expected = count == 2 ? "0 or 1" : "0 to " + std::to_string(count - 1);
    throw IndexOutOfRangeException("Invalid " + std::string(typeName) + " index " + std::to_string(index) +
                                   " (expected " + expected + ")");
}

} // namespace engine::detail

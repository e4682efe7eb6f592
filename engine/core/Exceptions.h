#pragma once

#include <string>

// The root of the family (Exception) and the argument and index errors belong to the math module,
// the lowest layer; they are available here under the same names.
#include "engine/math/MathExceptions.h"

namespace engine {

#define ENGINE_DECLARE_EXCEPTION(Name, Base)                                                                 \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(const std::string& message) : Base(message) {}                                         \
    };

// A dead Ref was dereferenced.
ENGINE_DECLARE_EXCEPTION(MissingReferenceException, Exception)
ENGINE_DECLARE_EXCEPTION(NullReferenceException, Exception)
ENGINE_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, Exception)
ENGINE_DECLARE_EXCEPTION(NotSupportedException, Exception)
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, Exception)

#undef ENGINE_DECLARE_EXCEPTION

} // namespace engine

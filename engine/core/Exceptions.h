#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Base of the engine's own exceptions.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

#define ENGINE_DECLARE_EXCEPTION(Name, Base)                                                                 \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        explicit Name(const std::string& message) : Base(message) {}                                         \
    };

// A dead Ref was dereferenced.
ENGINE_DECLARE_EXCEPTION(MissingReferenceException, Exception)
ENGINE_DECLARE_EXCEPTION(NullReferenceException, Exception)
ENGINE_DECLARE_EXCEPTION(ArgumentException, Exception)
ENGINE_DECLARE_EXCEPTION(ArgumentNullException, ArgumentException)
ENGINE_DECLARE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException)
ENGINE_DECLARE_EXCEPTION(InvalidOperationException, Exception)
ENGINE_DECLARE_EXCEPTION(NotSupportedException, Exception)
ENGINE_DECLARE_EXCEPTION(KeyNotFoundException, Exception)
ENGINE_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception)

#undef ENGINE_DECLARE_EXCEPTION

} // namespace engine

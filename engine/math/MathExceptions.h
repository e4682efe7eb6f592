#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The engine's error types that the math module raises itself. They are the root of the engine's
// exceptions: engine/core/Exceptions.h builds the rest of the family on them, under the same names.

// Base of the engine's own exceptions.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// An argument the operation cannot take.
class ArgumentException : public Exception
{
public:
    explicit ArgumentException(const std::string& message) : Exception(message) {}
};

// An argument outside the range the operation accepts (a key index of a curve, ...).
class ArgumentOutOfRangeException : public ArgumentException
{
public:
    explicit ArgumentOutOfRangeException(const std::string& message) : ArgumentException(message) {}
};

// A component or element index outside the value (a vector's [3], a matrix's fifth column, ...).
class IndexOutOfRangeException : public Exception
{
public:
    explicit IndexOutOfRangeException(const std::string& message) : Exception(message) {}
};

} // namespace engine

#pragma once

#include <exception>

namespace Vexmoor {

// Declared for reporting a missing singleton; the message keeps the letter T as written.
template <class T> class SingletonIsNullException : public std::exception
{
public:
    const char* what() const noexcept override { return "T null please create T Instance."; }

protected:
    SingletonIsNullException() = default;
};

} // namespace Vexmoor

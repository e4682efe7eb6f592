#pragma once

#include <utility>

#include "engine/core/Event.h"

namespace Vexmoor {

// A value holder that raises `OnChange` with the new value when `Set` changes it (after storing it).
template <class T> class Observer
{
public:
    explicit Observer(T value) : m_value(std::move(value)) {}

    void Set(T value)
    {
        if (IsEqual(value)) return;
        m_value = std::move(value);
        OnChange.Invoke(m_value);
    }
    const T& Get() const { return m_value; }
    bool IsEqual(const T& value) const { return m_value == value; }

    engine::Event<T> OnChange;

private:
    T m_value;
};

} // namespace Vexmoor

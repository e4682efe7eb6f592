#pragma once

#include <tuple>
#include <utility>

namespace Vexmoor {

// A change detector for one to four values: Evaluate compares every given value with the one seen
// last (by the type's own equality), stores each one that differs, and tells whether any did.
template <class... Ts> class TupleCache
{
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 4, "TupleCache holds one to four values");

public:
    explicit TupleCache(const Ts&... values) : m_values(values...) {}

    bool Evaluate(const Ts&... values) { return EvaluateAll(std::index_sequence_for<Ts...>{}, values...); }

    // The last seen values.
    const std::tuple<Ts...>& values() const { return m_values; }

private:
    template <std::size_t... I> bool EvaluateAll(std::index_sequence<I...>, const Ts&... values)
    {
        bool changed = false;
        // Every value is compared and stored, even after a first difference.
        ((changed |= Store(std::get<I>(m_values), values)), ...);
        return changed;
    }

    template <class T> static bool Store(T& stored, const T& value)
    {
        if (stored == value) return false;
        stored = value;
        return true;
    }

    std::tuple<Ts...> m_values;
};

} // namespace Vexmoor

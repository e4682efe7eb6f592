#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Ref.h"

namespace Vexmoor::MessageSystem {

// Equality of engine objects held by Ref, for hashed sets: the same object, whether or not it still
// lives (for live objects, the engine's equality). Usable as both the hash and the equality of a set.
template <class T> class UEqualityComparer
{
public:
    virtual ~UEqualityComparer() = default;

    virtual bool Equals(const engine::Ref<T>& x, const engine::Ref<T>& y) const
    {
        return x.lifeBlock() == y.lifeBlock();
    }
    virtual std::size_t GetHashCode(const engine::Ref<T>& object) const
    {
        return std::hash<const void*>{}(object.lifeBlock().get());
    }

    bool operator()(const engine::Ref<T>& x, const engine::Ref<T>& y) const { return Equals(x, y); }
    std::size_t operator()(const engine::Ref<T>& object) const { return GetHashCode(object); }
};

} // namespace Vexmoor::MessageSystem

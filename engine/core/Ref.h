#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/core/Prefetch.h"

namespace engine {

namespace detail {
// The engine object behind a pointer to an engine class or to an interface one implements.
template <class T> const Object* ToObject(const T* pointer)
{
    if (pointer == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<const Object*>(pointer);
    else
        return dynamic_cast<const Object*>(pointer);
}
[[noreturn]] void ThrowMissingReference(const std::type_info& type);
[[noreturn]] void ThrowNotAnObject(const std::type_info& type);
} // namespace detail

// A weak reference to an engine object. It compares equal to null once the object is destroyed
// (the engine-aware null); dereferencing a dead Ref throws MissingReferenceException.
// T may be an engine class or an interface implemented by one.
template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* pointer) : m_pointer(pointer)
    {
        if (pointer != nullptr) {
            const Object* object = detail::ToObject(pointer);
            if (object == nullptr) detail::ThrowNotAnObject(typeid(T));
            m_life = object->lifeBlock();
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : m_pointer(other.unsafeGet()), m_life(other.lifeBlock())
    {
    }

    bool alive() const { return m_life && m_life->object != nullptr; }
    explicit operator bool() const { return alive(); }

    // The pointer, or null when the object is gone.
    T* get() const { return alive() ? m_pointer : nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const
    {
        if (!alive()) detail::ThrowMissingReference(typeid(T));
        return *m_pointer;
    }

    // The engine object named, or null when it is gone.
    Object* object() const { return alive() ? m_life->object : nullptr; }
    // The pointer as stored, even when the object is gone: for identity only.
    T* unsafeGet() const { return m_pointer; }
    const std::shared_ptr<detail::ObjectLife>& lifeBlock() const { return m_life; }
    // True when this Ref has never pointed at anything (as opposed to pointing at a destroyed object).
    bool isUnset() const { return m_life == nullptr; }

    void Reset() { *this = Ref(); }

    // Engine equality: two dead or null Refs are equal; otherwise equal when they name one object.
    template <class U> bool operator==(const Ref<U>& other) const
    {
        bool a = alive();
        bool b = other.alive();
        if (!a || !b) return a == b;
        return m_life == other.lifeBlock();
    }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* other) const
    {
        const Object* object = detail::ToObject(other);
        bool a = alive();
        bool b = object != nullptr && object->IsAlive();
        if (!a || !b) return a == b;
        return m_life == object->lifeBlock();
    }

private:
    T* m_pointer = nullptr;
    std::shared_ptr<detail::ObjectLife> m_life;
};

// dynamic_cast between Ref types; null when the object is gone or is not a U.
template <class U, class T> Ref<U> RefCast(const Ref<T>& ref)
{
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

// Starts loading what reading through the Ref reads: its life block and the first `bytes` of what it
// names (engine/core/Prefetch.h). Neither is read, so the Ref may be dead or null.
template <class T> void PrefetchReferent(const Ref<T>& ref, std::size_t bytes = sizeof(T))
{
    PrefetchLines(ref.lifeBlock().get(), sizeof(detail::ObjectLife));
    PrefetchLines(ref.unsafeGet(), bytes);
}

// The engine-aware null test for plain pointers to engine objects or their interfaces.
template <class T> bool IsAlive(const T* pointer)
{
    const Object* object = detail::ToObject(pointer);
    return object != nullptr && object->IsAlive();
}

} // namespace engine

template <class T> struct std::hash<engine::Ref<T>>
{
    std::size_t operator()(const engine::Ref<T>& ref) const noexcept
    {
        return std::hash<const void*>{}(ref.lifeBlock().get());
    }
};

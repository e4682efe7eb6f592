#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/detail/ComponentTraits.h"

namespace engine {

class Component;
class Behaviour;
struct ComponentType;

// Hooks a component type overrides; the frame loop, the application events, a character
// controller's hit reports and an animator's root-motion and IK callbacks call only these, and the
// frame loop asks only the types with HOOK_PREFETCH to prefetch for their hooks.
enum HookFlags : std::uint32_t
{
    HOOK_START = 1u << 0,
    HOOK_FRAME = 1u << 1,
    HOOK_LATE_FRAME = 1u << 2,
    HOOK_PHYSICS_STEP = 1u << 3,
    HOOK_APPLICATION_PAUSE = 1u << 4,
    HOOK_APPLICATION_FOCUS = 1u << 5,
    HOOK_APPLICATION_QUIT = 1u << 6,
    HOOK_CONTROLLER_HIT = 1u << 7,
    HOOK_ANIMATOR_MOVE = 1u << 8,
    HOOK_ANIMATOR_IK = 1u << 9,
    HOOK_PREFETCH = 1u << 10,
    HOOK_ALL = 0x7FFu,
};

// The description of class T, made on first use: one object per class for the whole run.
template <class T> const ComponentType& ComponentTypeOf();

// Sets the script execution order of class T (lower runs first within a phase; default 0). Read
// when a behaviour is queued for its start hook and when it joins the frame loop.
template <class T> void SetExecutionOrder(int order);

// Declare in a component class to have these components added before it:
//   using RequiredComponents = engine::Requires<Rigidbody, Collider>;
template <class... T> struct Requires
{
    // The descriptions of the required classes, in order.
    static std::vector<const ComponentType*> Types() { return {&ComponentTypeOf<T>()...}; }
};

// The engine's description of one component class: how to make one and which hooks it has.
struct ComponentType
{
    const std::type_info* type = nullptr;
    std::string name; // the class name without namespaces
    Component* (*create)() = nullptr;
    std::uint32_t hooks = 0;
    bool disallowMultiple = false;
    std::vector<const ComponentType*> (*required)() = nullptr;
    // True when the component is of this class or derives from it.
    bool (*isInstance)(const Component&) = nullptr;

    // Script execution order of the type (see SetExecutionOrder).
    int executionOrder() const { return m_executionOrder; }

private:
    template <class T> static ComponentType& Of();
    template <class T> friend const ComponentType& ComponentTypeOf();
    template <class T> friend void SetExecutionOrder(int order);

    int m_executionOrder = 0;
};

template <class T> const ComponentType& ComponentTypeOf()
{
    return ComponentType::Of<std::remove_cv_t<T>>();
}

template <class T> void SetExecutionOrder(int order)
{
    ComponentType::Of<std::remove_cv_t<T>>().m_executionOrder = order;
}

template <class T> ComponentType& ComponentType::Of()
{
    static ComponentType s_type = [] {
        ComponentType type;
        type.type = &typeid(T);
        type.name = ShortTypeName(typeid(T));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            type.create = []() -> Component* { return new T(); };
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            if (detail::OverridesOnStart<T>()) type.hooks |= HOOK_START;
            if (detail::OverridesOnFrame<T>()) type.hooks |= HOOK_FRAME;
            if (detail::OverridesOnLateFrame<T>()) type.hooks |= HOOK_LATE_FRAME;
            if (detail::OverridesOnPhysicsStep<T>()) type.hooks |= HOOK_PHYSICS_STEP;
            if (detail::OverridesOnApplicationPause<T>()) type.hooks |= HOOK_APPLICATION_PAUSE;
            if (detail::OverridesOnApplicationFocus<T>()) type.hooks |= HOOK_APPLICATION_FOCUS;
            if (detail::OverridesOnApplicationQuit<T>()) type.hooks |= HOOK_APPLICATION_QUIT;
            if (detail::OverridesOnControllerHit<T>()) type.hooks |= HOOK_CONTROLLER_HIT;
            if (detail::OverridesOnAnimatorMove<T>()) type.hooks |= HOOK_ANIMATOR_MOVE;
            if (detail::OverridesOnAnimatorIK<T>()) type.hooks |= HOOK_ANIMATOR_IK;
            if (detail::OverridesPrefetchHookData<T>()) type.hooks |= HOOK_PREFETCH;
        }
        if constexpr (requires { T::DISALLOW_MULTIPLE; }) type.disallowMultiple = T::DISALLOW_MULTIPLE;
        type.required = &detail::RequiredOf<T>::Type::Types;
        type.isInstance = [](const Component& component) {
            return dynamic_cast<const T*>(&component) != nullptr;
        };
        return type;
    }();
    return s_type;
}

} // namespace engine

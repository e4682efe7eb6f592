#pragma once

// Compile-time facts about component classes, read by ComponentTypeOf<T>(). Implementation
// machinery: include engine/scene/ComponentType.h instead.

#include <cstdint>
#include <type_traits>

namespace engine {
class Behaviour;
enum HookFlags : std::uint32_t;
struct ControllerColliderHit;
template <class... T> struct Requires;
} // namespace engine

namespace engine::detail {

// Whether a behaviour class T overrides one of Behaviour's hooks (the frame-loop hooks and their
// prefetch, the application events, the controller hit and the animator's root-motion and IK
// callbacks). A hook that cannot be named from here (a non-public override) counts as overridden.
template <class Hook, class BehaviourHook = void (Behaviour::*)()> constexpr bool IsOverride()
{
    return !std::is_same_v<Hook, BehaviourHook>;
}
template <class T> constexpr bool OverridesOnStart()
{
    if constexpr (requires { &T::OnStart; })
        return IsOverride<decltype(&T::OnStart)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnFrame()
{
    if constexpr (requires { &T::OnFrame; })
        return IsOverride<decltype(&T::OnFrame)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnLateFrame()
{
    if constexpr (requires { &T::OnLateFrame; })
        return IsOverride<decltype(&T::OnLateFrame)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnPhysicsStep()
{
    if constexpr (requires { &T::OnPhysicsStep; })
        return IsOverride<decltype(&T::OnPhysicsStep)>();
    else
        return true;
}

template <class T> constexpr bool OverridesOnApplicationPause()
{
    if constexpr (requires { &T::OnApplicationPause; })
        return IsOverride<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnApplicationFocus()
{
    if constexpr (requires { &T::OnApplicationFocus; })
        return IsOverride<decltype(&T::OnApplicationFocus), void (Behaviour::*)(bool)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnControllerHit()
{
    if constexpr (requires { &T::OnControllerHit; })
        return IsOverride<decltype(&T::OnControllerHit), void (Behaviour::*)(const ControllerColliderHit&)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnAnimatorMove()
{
    if constexpr (requires { &T::OnAnimatorMove; })
        return IsOverride<decltype(&T::OnAnimatorMove)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnAnimatorIK()
{
    if constexpr (requires { &T::OnAnimatorIK; })
        return IsOverride<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>();
    else
        return true;
}
template <class T> constexpr bool OverridesOnApplicationQuit()
{
    if constexpr (requires { &T::OnApplicationQuit; })
        return IsOverride<decltype(&T::OnApplicationQuit)>();
    else
        return true;
}

template <class T> constexpr bool OverridesPrefetchHookData()
{
    if constexpr (requires { &T::PrefetchHookData; })
        return IsOverride<decltype(&T::PrefetchHookData), void (Behaviour::*)(HookFlags) const>();
    else
        return true;
}

// The components T requires (its `RequiredComponents`), as a Requires<...> list.
template <class T> struct RequiredOf
{
    using Type = Requires<>;
};
template <class T>
requires requires
{
    typename T::RequiredComponents;
}
struct RequiredOf<T>
{
    using Type = typename T::RequiredComponents;
};

} // namespace engine::detail

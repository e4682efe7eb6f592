#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;
class Behaviour;

// Hooks a component type overrides; the frame loop calls only these.
enum HookFlags : std::uint32_t
{
    HOOK_START = 1u << 0,
    HOOK_FRAME = 1u << 1,
    HOOK_LATE_FRAME = 1u << 2,
    HOOK_PHYSICS_STEP = 1u << 3,
    HOOK_ALL = 0xFu,
};

// Declare in a component class to have these components added before it:
//   using RequiredComponents = engine::Requires<Rigidbody, Collider>;
template <class... T> struct Requires
{
};

struct ComponentType;

namespace detail {
template <class T> const ComponentType& ComponentTypeOfImpl();
}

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

    // Script execution order of the type (default 0; lower runs first). Settable by the project.
    int executionOrder() const { return m_executionOrder; }
    void SetExecutionOrder(int order) const { m_executionOrder = order; }

private:
    mutable int m_executionOrder = 0;
};

template <class T> const ComponentType& ComponentTypeOf()
{
    return detail::ComponentTypeOfImpl<std::remove_cv_t<T>>();
}

} // namespace engine

#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A component of which the rest of the code reaches the live instance through `Instance()`.
// The last one created wins: creating a second one moves `Instance()` to it, and destroying the
// older one afterwards leaves it there. `Instance()` is null once its object is destroyed.
// A derived class overriding the hooks calls the base hook first.
template <class T> class Singleton : public Script
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

    // The live instance, or null (engine-aware).
    static T* Instance() { return s_instance.get(); }

protected:
    Singleton() = default;

    void OnCreate() override
    {
        Script::OnCreate();
        s_instance = static_cast<T*>(this);
    }
    void OnDestroyed() override
    {
        if (s_instance.get() == static_cast<T*>(this)) s_instance = nullptr;
        Script::OnDestroyed();
    }

private:
    static inline engine::Ref<T> s_instance;
};

} // namespace Vexmoor

#pragma once

#include <string>

#include "engine/content/PersistentEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/MobileAds.h"

namespace Vexmoor::Services::detail {

// A handler for an ads-SDK event (raised on the SDK's thread) that only posts the raise of the
// component's event to the main thread; nothing happens there when the component has gone meanwhile.
template <class Component>
auto RelayToMainThread(engine::Runtime* runtime, engine::Ref<Component> self,
                       engine::PersistentEvent<> Component::*event)
{
    return [runtime, self, event](const auto&...) {
        runtime->PostToMainThread([self, event] {
            if (Component* component = self.get()) (component->*event).Invoke();
        });
    };
}

// As RelayToMainThread for an event with an error; a debug build first writes `prefix` and the error's
// message to the plain log, on the main thread.
template <class Component>
auto RelayErrorToMainThread(engine::Runtime* runtime, engine::Ref<Component> self,
                            engine::PersistentEvent<> Component::*event, const char* prefix)
{
    return [runtime, self, event, prefix](const engine::AdError& error) {
        runtime->PostToMainThread([self, event, prefix, message = error.message, runtime] {
            if (runtime->isDebugBuild()) engine::Debug::Log(std::string(prefix) + message);
            if (Component* component = self.get()) (component->*event).Invoke();
        });
    };
}

} // namespace Vexmoor::Services::detail

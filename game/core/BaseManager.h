#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/ComponentType.h"
#include "game/core/MessageListener.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// Base of the managers that talk over the message bus through the endpoint on their own object.
// The endpoint is the scene's stored value ("m_listener"); when the scene did not set it, the
// creation hook takes the MessageListener on the same object. Derived managers that attach their
// handlers in their creation hook call this one first.
class BaseManager : public Script
{
public:
    using RequiredComponents = engine::Requires<MessageListener>;

    ~BaseManager() override;

    MessageListener* Listener() const { return m_listener.get(); }

    // Takes the MessageListener found on the same object.
    virtual void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    BaseManager();
    void OnCreate() override;

    engine::Ref<MessageListener> m_listener;
};

} // namespace Vexmoor

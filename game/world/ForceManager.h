#pragma once

#include <cstddef>
#include <vector>

#include "game/core/BaseManager.h"
#include "game/world/ForceMessage.h"

namespace Vexmoor::GamePhysics {

// Applies the rigidbody pushes that arrive on the message bus (GameEvent::ApplyRigidbodyForce with a
// ForceMessage; any other payload is dropped). The bus delivers at the end of a frame; each arrival is
// queued and the next physics step adds every queued push, in order, as a continuous force (the engine's
// default force mode) of amount x direction. The push's kind, position, mode and clear flag are not
// applied. A push whose body is gone is dropped. Main thread only.
class ForceManager final : public BaseManager
{
public:
    static constexpr std::size_t START_CAPACITY = 32;

    ForceManager();
    ~ForceManager() override;

    // The handler of ApplyRigidbodyForce: queues a ForceMessage.
    void OnApplyForce(IMessageData* message);
    // Pushes waiting for the next physics step.
    int QueuedCount() const { return static_cast<int>(m_messages.size()); }

    void OnPhysicsStep() override;

protected:
    // Attaches OnApplyForce through the object's message listener.
    void OnCreate() override;

private:
    std::vector<ForceMessage> m_messages;
};

} // namespace Vexmoor::GamePhysics

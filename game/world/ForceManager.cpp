/*
 * Collects force requests between physics steps and applies them in one pass, with m_messages as
 * the only link between the two handlers.
 */
#include "game/world/ForceManager.h"

namespace Vexmoor::GamePhysics {

ForceManager::ForceManager()
{
    m_messages.reserve(START_CAPACITY);
}

ForceManager::~ForceManager() = default;

void ForceManager::OnCreate()
{
    BaseManager::OnCreate();
    if (MessageListener* listener = Listener())
        listener->AttachListener(GameEvent::ApplyRigidbodyForce, this, &ForceManager::OnApplyForce);
}

void ForceManager::OnApplyForce(IMessageData* message)
{
    // Stored by copy, so the queue does not depend on how long the message lives.
    if (const auto* push = dynamic_cast<const ForceMessage*>(message)) m_messages.push_back(*push);
}

void ForceManager::OnPhysicsStep()
{
    for (const ForceMessage& message : m_messages)
        if (engine::Rigidbody* body = message.rigidbody.get())
            body->AddForce(static_cast<engine::Vector3>(message.force));
    // Emptied so that a second step in the same frame does not add the same forces again.
    m_messages.clear();
}

} // namespace Vexmoor::GamePhysics

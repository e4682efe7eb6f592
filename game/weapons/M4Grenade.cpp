#include "game/weapons/M4Grenade.h"

#include "engine/scene/GameObject.h"
#include "game/core/LayersAndTags.h"

namespace Vexmoor::Weapons {

void M4Grenade::OnCreate()
{
    Script::OnCreate();
    m_rigidBody = GetComponent<engine::Rigidbody>();
}

void M4Grenade::OnActivate()
{
    Script::OnActivate();
    m_isThrow = false;
    m_isFalling = false;
}

void M4Grenade::Throw(const engine::Vector3& impulse)
{
    gameObject()->SetLayer(LayersAndTags::Layers::GRENADE);
    m_impulse = impulse;
    m_isThrow = true;
}

void M4Grenade::OnPhysicsStep()
{
    if (!m_isThrow) return;
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetIsKinematic(false);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        body->AddForce(m_impulse, engine::ForceMode::Impulse);
    }
    m_isThrow = false;
    m_isFalling = true;
}

} // namespace Vexmoor::Weapons

#pragma once

#include <memory>

#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentType.h"
#include "game/core/MessageListener.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
struct Collision;
} // namespace engine

namespace Vexmoor::GamePhysics {
struct ForceMessage;
}

namespace Vexmoor::Weapons {

// The plasma gun's pooled ball. Its launch push travels through the message bus (ApplyRigidbodyForce,
// through the endpoint on its object) to the force manager, which applies it in the physics step after
// the bus's delivery at the end of the frame, so the ball leaves the muzzle one step later.
//
// Every contact uses up one of m_health: a contact with an attackable deals a HitDamage of the shot's
// damage and force (the gun as aggressor, ragdoll as m_enableRagdoll) and spends the ball at once
// (onDamage, then onDead, once); any other contact is a bounce (onHitWall) and the last one spends it
// (onDead). A spent ball goes back to its pool. A hit whose aggressor was given and is gone deals nothing.
//
// Each activation is a fresh life: no aggressor, no damage or force, all contacts left, the body at
// rest; Initialize then arms it for a shot.
class PlasmaMissile final : public Script
{
public:
    using RequiredComponents = engine::Requires<MessageListener>;

    static constexpr int DEFAULT_HEALTH = 3;

    PlasmaMissile();
    ~PlasmaMissile() override;

    // Arms the ball for a shot: the aggressor, force and damage stored, every contact left, the body at
    // rest, the push of `throwForce` along `direction` sent, then onThrow.
    void Initialize(const engine::Vector3& direction, float throwForce, float damage, float force,
                    Script* aggressor);
    // Sends the force manager a push of `amount` along `direction` for this ball's body (impulse mode,
    // clearing set). Nothing without a body or an endpoint; the message is dropped without a pump.
    void ApplyForce(const engine::Vector3& direction, float amount);

    int CurrentHealth() const { return m_currentHealth; }
    int Health() const { return m_health; }
    float Damage() const { return m_damage; }
    float PushForce() const { return m_force; }
    Script* Aggressor() const { return m_aggressor.get(); }

    // The authored reactions (effects and sounds bound in content).
    engine::PersistentEvent<>& OnThrow() { return m_onThrow; }
    engine::PersistentEvent<>& OnDeadEvent() { return m_onDead; }
    engine::PersistentEvent<>& OnDamage() { return m_onDamage; }
    engine::PersistentEvent<>& OnHitWall() { return m_onHitWall; }

    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the endpoint, the sphere collider and the rigidbody found on the object when the content did
    // not give them.
    void OnCreate() override;
    void OnActivate() override;

private:
    void Spend();
    void ClearRigidbody();

    engine::Ref<MessageListener> m_listener;
    engine::Ref<engine::SphereCollider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    bool m_enableRagdoll = true;
    int m_health = DEFAULT_HEALTH;
    engine::PersistentEvent<> m_onThrow;
    engine::PersistentEvent<> m_onDead;
    engine::PersistentEvent<> m_onDamage;
    engine::PersistentEvent<> m_onHitWall;
    engine::Ref<Script> m_aggressor;
    float m_force = 0.0f;
    float m_damage = 0.0f;
    int m_currentHealth = 0;
    // The push message, reused shot after shot once the bus has let go of it.
    std::shared_ptr<GamePhysics::ForceMessage> m_push;
};

} // namespace Vexmoor::Weapons

/*
 * Takes a ball through one life: OnActivate wipes the last shot's values, Initialize arms it and
 * sends its push, and OnContactEnter counts contacts down until Spend deactivates the object. The
 * launch clears the body's velocity but never sets one; the motion comes from the message sent in
 * ApplyForce. Without a listener or a body the ball is armed but gets no push.
 */
#include "game/weapons/PlasmaMissile.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/GameObject.h"
#include "game/core/Force.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/world/ForceMessage.h"

namespace Vexmoor::Weapons {

PlasmaMissile::PlasmaMissile() = default;
PlasmaMissile::~PlasmaMissile() = default;

void PlasmaMissile::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_listener", m_listener);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_enableRagdoll", m_enableRagdoll);
    engine::Field(visitor, "m_health", m_health);
    engine::Field(visitor, "m_onThrow", m_onThrow);
    engine::Field(visitor, "m_onDead", m_onDead);
    engine::Field(visitor, "m_onDamage", m_onDamage);
    engine::Field(visitor, "m_onHitWall", m_onHitWall);
}

void PlasmaMissile::OnCreate()
{
    Script::OnCreate();
    // isUnset is true only for a reference that was never given, so one filled by content is kept
    // even if its object is gone.
    if (m_listener.isUnset()) m_listener = GetComponent<MessageListener>();
    if (m_collider.isUnset()) m_collider = GetComponent<engine::SphereCollider>();
    if (m_rigidbody.isUnset()) m_rigidbody = GetComponent<engine::Rigidbody>();
}

void PlasmaMissile::OnActivate()
{
    Script::OnActivate();
    m_aggressor = engine::Ref<Script>();
    m_force = 0.0f;
    m_damage = 0.0f;
    m_currentHealth = m_health;
    ClearRigidbody();
}

void PlasmaMissile::ClearRigidbody()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

void PlasmaMissile::Initialize(const engine::Vector3& direction, float throwForce, float damage, float force,
                               Script* aggressor)
{
    m_aggressor = aggressor;
    m_force = force;
    m_damage = damage;
    m_currentHealth = m_health;
    ClearRigidbody();
    ApplyForce(direction, throwForce);
    m_onThrow.Invoke();
}

void PlasmaMissile::ApplyForce(const engine::Vector3& direction, float amount)
{
    engine::Rigidbody* body = m_rigidbody.get();
    MessageListener* listener = m_listener.get();
    if (body == nullptr || listener == nullptr) return;
    const Force push(amount, direction, engine::ForceMode::Impulse, true);
    // A message the bus still holds (not delivered yet) is left alone; otherwise the last one is reused.
    if (m_push == nullptr || m_push.use_count() > 1)
        m_push = std::make_shared<GamePhysics::ForceMessage>(body, push);
    else
        *m_push = GamePhysics::ForceMessage(body, push);
    // m_push keeps its own reference after sending, so a use count of 1 at the next call shows
    // that the bus has let go.
    listener->SendMessage(GameEvent::ApplyRigidbodyForce, m_push);
}

void PlasmaMissile::OnContactEnter(const engine::Collision& collision)
{
    // Contacts may still be reported after Spend has deactivated the ball; dropping them here
    // keeps one shot from dealing damage or raising onDead twice.
    if (!isActiveAndEnabled()) return;
    // With 3 contacts, wall hits leave 2, 1 and then 0, and the third spends the ball. A hit on an
    // attackable spends it whatever the count.
    --m_currentHealth;
    engine::Collider* other = collision.collider;
    if (IAttackable* target = other != nullptr ? other->GetComponent<IAttackable>() : nullptr) {
        // A shot given no aggressor still deals damage, with a null one; a shot whose aggressor
        // was set and has since been destroyed deals none, yet the ball is spent either way.
        const bool ownerGone = !m_aggressor.isUnset() && !m_aggressor;
        if (!ownerGone)
            target->ApplyDamage(HitDamage(m_damage, m_force, other, m_aggressor.get(), m_enableRagdoll));
        // Spent at once, whatever contacts are left: finished once.
        Spend();
        m_onDamage.Invoke();
        m_onDead.Invoke();
        return;
    }
    m_onHitWall.Invoke();
    // Tested as at most 0, so a ball authored with a health of 0 or less ends at its first wall
    // contact.
    if (m_currentHealth <= 0) {
        Spend();
        m_onDead.Invoke();
    }
}

void PlasmaMissile::Spend()
{
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

/*
 * Runs one life of a pooled knife, from launch through flight to sticking or dropping as a pickup.
 * Throw only records the impulse; the physics step applies it and then keeps the latest velocities
 * for the contact handler. Timer expiry, sleep and the loss of a target all lead to DisableKnife,
 * which deactivates the object. Since the object is reused, activation and deactivation both clear
 * the target subscription and the timer.
 */
#include "game/weapons/KnifeThrowing.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/detail/ThrownBody.h"
#include "game/world/ItemSettings.h"
#include "game/world/ItemUtility.h"

namespace Vexmoor::Weapons {

namespace {
// A knife's pickup lands within this distance of it.
constexpr float PICKUP_RADIUS = 1.0f;

} // namespace

KnifeThrowing::KnifeThrowing() = default;
KnifeThrowing::~KnifeThrowing() = default;

void KnifeThrowing::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_followController", m_followController);
    engine::Field(visitor, "m_angularVelocity", m_angularVelocity);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_force", m_force);
    engine::Field(visitor, "m_activeRagdoll", m_activeRagdoll);
    engine::Field(visitor, "m_maxSpawnTime", m_maxSpawnTime);
    engine::Field(visitor, "m_knifeItem", m_knifeItem);
}

void KnifeThrowing::OnCreate()
{
    Actor::OnCreate();
    // References already set are kept; the component lookup only fills the empty ones.
    if (!m_rigidbody) m_rigidbody = GetComponent<engine::Rigidbody>();
    if (!m_collider) m_collider = GetComponent<engine::BoxCollider>();
    if (!m_followController) m_followController = GetComponent<FollowTarget>();
    m_timer.duration = m_maxSpawnTime;
    m_timer.autoReset = false;
    // Subscribed once per object here, not per life, because a reused knife would otherwise gather
    // one more handler with each activation.
    m_timer.OnElapsed.Add(this, &KnifeThrowing::DisableKnife);
}

void KnifeThrowing::OnActivate()
{
    Actor::OnActivate();
    ReleaseTarget();
    m_timer.Stop();
    m_isThrow = false;
    m_impulse = engine::Vector3::zero();
    m_currentVelocity = engine::Vector3::zero();
    m_currentAngularVelocity = engine::Vector3::zero();
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetDetectCollisions(true);
        body->SetIsKinematic(false);
    }
    if (engine::BoxCollider* collider = m_collider.get()) collider->SetEnabled(true);
}

void KnifeThrowing::OnDeactivate()
{
    ReleaseTarget();
    m_timer.Stop();
    Actor::OnDeactivate();
}

void KnifeThrowing::OnDestroyed()
{
    ReleaseTarget();
    Actor::OnDestroyed();
}

IAttackable* KnifeThrowing::Target() const
{
    return dynamic_cast<IAttackable*>(m_target.get());
}

// The object must be activated before this call, since OnActivate stops the timer and drops a
// pending impulse.
void KnifeThrowing::Throw(const engine::Vector3& impulse)
{
    m_timer.Start(m_maxSpawnTime);
    detail::LeaveHand(*gameObject(), LayersAndTags::Layers::GRENADE);
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetDetectCollisions(true);
    }
    if (engine::BoxCollider* collider = m_collider.get()) collider->SetEnabled(true);
    m_impulse = impulse;
    m_isThrow = true;
}

void KnifeThrowing::OnFrame()
{
    // m_hasTarget stays true when the target's component is destroyed while the reference reads as
    // null, and that difference is what reveals the loss.
    Actor::OnFrame();
    // A target destroyed without dying leaves nothing to follow: the knife falls off it.
    if (m_hasTarget && !m_target) {
        ReleaseTarget();
        DisableKnife();
        return;
    }
    m_timer.Update(engine::Time::deltaTime());
}

void KnifeThrowing::OnPhysicsStep()
{
    engine::Rigidbody* body = m_rigidbody.get();
    if (body == nullptr) return;
    if (m_isThrow) {
        // Speed left from an earlier life is removed first, so the launch depends on the impulse
        // alone. The spin is stored in the knife's own axes and turned into world axes by its
        // rotation.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(transform()->rotation() * m_angularVelocity);
        body->AddForce(m_impulse, engine::ForceMode::Impulse);
        m_isThrow = false;
    }
    // A stuck knife has collision detection off, so this test keeps it from being dropped as a
    // body at rest.
    if (body->detectCollisions() && body->IsSleeping()) {
        OnSleeping();
        return;
    }
    m_currentVelocity = body->velocity();
    m_currentAngularVelocity = body->angularVelocity();
}

void KnifeThrowing::OnContactEnter(const engine::Collision& collision)
{
    // A knife that already has a target ignores further contacts, so it sticks in one attackable
    // at a time.
    if (m_hasTarget || !gameObject()->activeInHierarchy()) return;
    IAttackable* attackable = detail::AttackableOf(collision);
    if (collision.gameObject != nullptr && collision.gameObject->CompareTag(LayersAndTags::Tags::GLASS)) {
        if (attackable != nullptr) attackable->Kill();
        if (engine::Rigidbody* body = m_rigidbody.get()) {
            // Writing back the velocities saved in the last physics step cancels the slowdown and
            // deflection caused by hitting the pane.
            body->SetVelocity(m_currentVelocity);
            body->SetAngularVelocity(m_currentAngularVelocity);
        }
        return;
    }
    if (attackable == nullptr) return;
    // Sticking comes before the damage so that the OnDead subscription already exists if this very
    // hit kills the target; the other way round, the knife would miss that death and stay
    // attached.
    if (attackable->IsPenetrable()) Stick(*attackable);
    attackable->ApplyDamage(HitDamage(m_damage, m_force, collision.collider, this, m_activeRagdoll));
}

void KnifeThrowing::Stick(IAttackable& attackable)
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetDetectCollisions(false);
        body->SetIsKinematic(true);
    }
    if (engine::BoxCollider* collider = m_collider.get()) collider->SetEnabled(false);
    engine::Transform* target = attackable.transform();
    const engine::Vector3 position = transform()->position();
    const engine::Quaternion rotation = engine::Quaternion::FromToRotation(
        engine::Vector3::up(), (target->position() - position).normalized());
    transform()->SetRotation(rotation);
    if (FollowTarget* follow = m_followController.get()) {
        follow->SetTarget(target);
        follow->SetLocalPositionAndRotation(position, rotation);
        follow->SetEnabled(true);
    }
    // The component reference notices destruction, while the token kept below lets ReleaseTarget
    // remove exactly this subscription.
    m_target = &attackable.component();
    m_hasTarget = true;
    m_targetDead = attackable.OnDead.Add([this](IMortal&) { OnTargetDead(); });
    // A stuck knife no longer expires by time; only the target's death or destruction, or a
    // deactivation, ends its stay.
    m_timer.Stop();
}

void KnifeThrowing::OnTargetDead()
{
    ReleaseTarget();
    DisableKnife();
}

void KnifeThrowing::ReleaseTarget()
{
    // Target() is null for a destroyed attackable, so nothing is unsubscribed from an object that
    // is gone. Calling this again with no target just repeats the cleared state, which is why
    // several life-cycle methods can call it freely.
    if (IAttackable* target = Target()) target->OnDead.Remove(m_targetDead);
    m_targetDead = {};
    m_target = nullptr;
    m_hasTarget = false;
    if (FollowTarget* follow = m_followController.get()) {
        follow->SetTarget(nullptr);
        follow->SetEnabled(false);
    }
}

void KnifeThrowing::DisableKnife()
{
    // Several endings can arrive for the same life; the first deactivates the object, and later
    // calls return here without leaving a second pickup.
    if (!gameObject()->activeSelf()) return;
    if (ItemSettings* item = m_knifeItem.get())
        ItemUtility::Drop(item, *transform(), *transform(), PICKUP_RADIUS);
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Actor.h"
#include "game/core/FollowTarget.h"
#include "game/core/Timer.h"
#include "game/weapons/IThrowable.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class IAttackable;
class IMortal;
class ItemSettings;
} // namespace Vexmoor

namespace Vexmoor::Weapons {

// A thrown knife (the knife weapon's pool). Throw starts its life: up to m_maxSpawnTime seconds on the
// GRENADE layer, the launch impulse and a spin about its own right axis applied in its next physics step.
//
// - A contact with glass breaks it (its attackable is killed) and the knife flies on with the velocities
//   of the step before.
// - A contact with an attackable deals a HitDamage of m_damage and m_force (ragdoll m_activeRagdoll). A
//   penetrable one (a character's hit volume) also takes the knife: it stops colliding, turns its up
//   axis towards the target and follows it (FollowTarget) until the target dies; its timer stops.
// - The knife ends (DisableKnife) when its time runs out, when it comes to rest, when the target it is
//   stuck in dies or is destroyed: it leaves m_knifeItem as a pickup beside it (which gives the knife
//   weapon a knife back) and goes back to its pool.
// Each life from the pool starts fresh: no impulse pending, the timer stopped, no target, not following,
// colliding, its collider on.
class KnifeThrowing final : public Actor, public IThrowable
{
public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    KnifeThrowing();
    ~KnifeThrowing() override;

    // Starts the life: timer, active scene, GRENADE layer (with the renderers' objects), collisions and
    // collider on, the impulse pending.
    void Throw(const engine::Vector3& impulse) override;
    // Nothing: a knife never goes back to the hand.
    void Restore(engine::Transform* /*throwPosition*/) override {}
    // Leaves the pickup and goes back to the pool (once a life).
    void DisableKnife();
    // The body went to sleep.
    void OnSleeping() { DisableKnife(); }

    bool IsThrow() const { return m_isThrow; }
    // The attackable it is stuck in (null when none, or when it was destroyed).
    IAttackable* Target() const;
    const Timer& timer() const { return m_timer; }
    FollowTarget* Follower() const { return m_followController.get(); }

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    void Stick(IAttackable& attackable);
    void OnTargetDead();
    // Unsubscribes from the target (when it still exists) and stops following.
    void ReleaseTarget();

    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::BoxCollider> m_collider;
    engine::Ref<FollowTarget> m_followController;
    engine::Vector3 m_angularVelocity{25.0f, 0.0f, 0.0f};
    float m_damage = 50.0f;
    float m_force = 4000.0f;
    bool m_activeRagdoll = true;
    float m_maxSpawnTime = 20.0f;
    engine::Ref<ItemSettings> m_knifeItem;
    // The attackable stuck in, through its component (so that a destroyed one is seen as gone).
    engine::Ref<engine::Component> m_target;
    bool m_hasTarget = false;
    engine::EventToken m_targetDead;
    Timer m_timer;
    engine::Vector3 m_currentVelocity;
    engine::Vector3 m_currentAngularVelocity;
    engine::Vector3 m_impulse;
    bool m_isThrow = false;
};

} // namespace Vexmoor::Weapons

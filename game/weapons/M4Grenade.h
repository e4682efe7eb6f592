#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Script.h"
#include "game/weapons/IThrowable.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// The rifle's under-barrel grenade, as its launcher throws it: Throw puts it on the GRENADE layer and
// hands it the launch impulse, which its next physics step applies (velocities zeroed, the body made
// dynamic with discrete collision detection); from then on it falls.
//
// While it falls, each physics step (the launch's included) sweeps its box collider along its forward
// axis over the distance its speed covers in a step, against PHYSICS_M4_GRENADE: the box is centred on
// the collider's centre (turned with the body), of half the collider's size, turned as the body. Whatever
// the sweep reaches, or any contact, sets it off (Exploit): an explosion of `damage`, explosionForce and
// explosionRadio is queued with the explosion manager, "Weapons" / "7-M4" / "Grenade Explosion" plays,
// explosionParticle shows and the grenade goes back to the launcher's pool. It explodes once a life.
// Each activation (a new life from the launcher's pool) starts with no impulse pending and not falling.
class M4Grenade final : public Script, public IThrowable
{
public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    engine::Ref<ParticleSettings> explosionParticle;
    float damage = 50.0f;
    float explosionRadio = 5.0f;
    float explosionForce = 100.0f;

    void Throw(const engine::Vector3& impulse) override;
    // Back on the launcher: local zero pose, WEAPON layer, kinematic, discrete, not falling.
    void Restore(engine::Transform* throwPosition) override;
    void Exploit();

    bool IsThrow() const { return m_isThrow; }
    bool IsFalling() const { return m_isFalling; }
    const engine::Vector3& Impulse() const { return m_impulse; }

    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;

private:
    // The sweep of one physics step reached something.
    bool Sweep() const;

    engine::Vector3 m_impulse;
    bool m_isThrow = false;
    bool m_isFalling = false;
    engine::Ref<engine::BoxCollider> m_collider;
    engine::Ref<engine::Rigidbody> m_rigidBody;
};

} // namespace Vexmoor::Weapons

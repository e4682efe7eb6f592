#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/core/FAudioClip.h"
#include "game/core/MinMax.h"
#include "game/core/Script.h"
#include "game/weapons/IThrowable.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// The body of a thrown hand grenade (the hand and the practice grenades pool it). A kill it deals counts
// for the hand grenade's record, whichever weapon is held by then.
//
// In the hand (Restore) it sits kinematic on the WEAPON layer; Throw sends it off on the GRENADE layer and
// lights the fuse, and the next physics step applies the impulse with a random spin. detonateTime
// seconds after the throw (landed or not) it explodes: an explosion of `damage`, a push drawn from
// explosionForce and radius explosionRadio is queued with the explosion manager (the damage by distance
// is each receiver's), explosionAudio plays, explosionParticle shows, and the body goes back to its pool.
// Every contact after the throw plays bounceAudio; glass it hits breaks and the grenade flies on with the
// velocities of the frame before; an attackable it hits takes a HitDamage of impactDamage and
// impactForce (ragdoll impactRagdoll) when a roll of 0..1 beats impactPovavility.
// Each life from the pool starts with the fuse off and at 0, no impulse pending and no velocity recorded.
class SingleFragmentationGrenade final : public Script, public IThrowable
{
public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;
    // The grenade mesh's scale while the body is in play.
    static constexpr float MESH_SCALE = 4.0f;
    // The spin of a throw: each axis r rad/s, r uniform in -20..20.
    static constexpr float MAX_SPIN = 20.0f;

    float damage = 50.0f;
    float detonateTime = 3.0f;
    float explosionRadio = 5.0f;
    MinMax explosionForce;
    engine::Ref<FAudioClip> explosionAudio;
    engine::Ref<FAudioClip> bounceAudio;
    engine::Ref<ParticleSettings> explosionParticle;
    float impactDamage = 5.0f;
    float impactForce = 2000.0f;
    bool impactRagdoll = true;
    float impactPovavility = 0.5f;

    SingleFragmentationGrenade();
    ~SingleFragmentationGrenade() override;

    void Restore(engine::Transform* hand) override;
    void Throw(const engine::Vector3& impulse) override;
    // Goes off now (a level object may set it off early); nothing for a body not in play.
    void Explode();

    bool IsFuseActivated() const { return m_fuseActivated; }
    bool IsThrow() const { return m_isThrow; }
    float CurrentDetonateTime() const { return m_currentDetonateTime; }

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivate() override;

private:
    void SetMeshScale();

    engine::Ref<engine::Rigidbody> m_rigidBody;
    engine::Vector3 m_impulse;
    bool m_fuseActivated = false;
    bool m_isThrow = false;
    float m_currentDetonateTime = 0.0f;
    engine::Vector3 m_velocity;
    engine::Vector3 m_angularVelocity;
    engine::Ref<engine::Renderer> m_grenadeMesh;
};

} // namespace Vexmoor::Weapons

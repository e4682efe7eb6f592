#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/FAudioClip.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"
#include "game/weapons/IThrowable.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// A C4 charge (one per ammunition kind of the C4 weapon). A kill it (or a kind derived from it) deals
// counts for the C4's record, whichever weapon is held by then.
//
// In the hand (Restore) it sits kinematic on the WEAPON layer, which neither shots nor explosions reach.
// Thrown, it takes the DINAMYC_OBJECT layer at m_throwScale, and its next physics step applies the
// impulse; it then lies where physics leaves it (IsInGround). Its first contact after each throw plays
// floorImpact. Any damage sets it off, as its weapon's detonation does (Explode): an explosion of
// `damage`, explosionForce and explosionRadio is queued with the explosion manager, explosionParticle
// shows, "Weapons" / "12-C4" / "Explosion" plays at it, and it goes inactive and raises OnDead. Only an
// active charge explodes. It never collides with the player's character controller.
class C4Bomb : public Script, public IThrowable, public IAttackable
{
public:
    using RequiredComponents = engine::Requires<engine::Rigidbody>;

    float m_throwScale = 1.25f;
    float explosionRadio = 5.0f;
    float damage = 50.0f;
    float explosionForce = 100.0f;
    engine::Ref<FAudioClip> floorImpact;
    engine::Ref<ParticleSettings> explosionParticle;

    C4Bomb();
    ~C4Bomb() override;

    void Restore(engine::Transform* hand) override;
    void Throw(const engine::Vector3& impulse) override;
    void Explode();

    // True from the throw until it explodes or goes back to the hand.
    bool IsInGround() const { return m_isInGround; }
    bool IsThrow() const { return m_isThrow; }
    bool FloorImpactTriggered() const { return floorImpactTriggered; }

    // IAttackable: any damage sets it off.
    void ApplyDamage(const IDamage& damage) override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    bool IsDead() const override { return false; }
    void Kill() override {}

    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Ref<engine::Rigidbody> m_rigidBody;
    engine::Vector3 m_impulse;
    bool m_isThrow = false;
    bool floorImpactTriggered = false;
    bool m_isInGround = false;
};

} // namespace Vexmoor::Weapons

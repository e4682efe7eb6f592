#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/FAudioClip.h"
#include "game/core/Timer.h"
#include "game/world/AttackablePhysicProp.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ParticleSettings;

// An explosive barrel: pushed and worn down by shots and explosions, it catches fire at or below
// igniteDamageLevel and blows up igniteExplodeTime seconds later, or at once when its health reaches 0.
// Melee hits do nothing to it; an arrow pushes it but takes no health. Its explosion is queued with the
// explosion manager (so barrels in each other's radius chain over later frames), shows explosionParticle
// and plays "event:/Sounds/Ambient/" + explosionSound's sound at the barrel; then the barrel hides its
// renderer and disables itself (it ignores every later damage and stops its timers), or, without a
// renderer, deactivates its object. It explodes once.
class ExplosiveObject final : public AttackablePhysicProp
{
public:
    static constexpr float DEAD_HEALTH = 0.000001f;

    float health = 50.0f;
    float explosionRadio = 5.0f;
    float damage = 50.0f;
    float explosionForce = 3500.0f;
    float igniteDamageLevel = 40.0f;
    float igniteExplodeTime = 5.0f;
    engine::Ref<FAudioClip> explosionSound;
    engine::Ref<ParticleSettings> explosionParticle;
    engine::Ref<ParticleSettings> missingShotParticle;

    ExplosiveObject();
    ~ExplosiveObject() override;

    float Health() const { return m_health; }
    // The fire plays (the countdown runs).
    bool IsBurning() const;

    // Ignores the damage while the barrel is not active and enabled, and melee damage; otherwise pushes
    // (as every attackable prop), and, unless an arrow dealt it, shows missingShotParticle at the damage's
    // position along its direction, takes the amount, ignites and explodes as the health says.
    void ApplyDamage(const IDamage& damage) override;
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    // Explodes.
    void Kill() override { Explode(); }
    void Explode();

    // The base reset; tag "Explosive", a kinematic rigidbody, no auto-disable.
    void OnEditorReset() override;

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // The base creation, the health and the one-shot ignition countdown.
    void OnCreate() override;
    // Loads explosionParticle and missingShotParticle.
    void OnStart() override;

private:
    void Ignite();

    engine::Ref<engine::ParticleSystem> m_fire;
    engine::Ref<engine::MeshRenderer> m_renderer;
    float m_health = 0.0f;
    Timer m_ignitionExplodeTime;
};

} // namespace Vexmoor

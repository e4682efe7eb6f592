#pragma once

#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/core/Actor.h"
#include "game/core/FAudioClip.h"
#include "game/core/IDamage.h"
#include "game/core/IHealthbarTarget.h"
#include "game/core/IHittable.h"
#include "game/core/Timer.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class DestructibleProp;
class ParticleSettings;
class StaticHitMesh;

// A car that burns and blows up. Damage reaches it through its mesh hit volume (a StaticHitMesh among its
// children). A hit that is not an explosion shows m_missedShootParticle at the hit. Below m_ignitionHealth
// each hit restarts the countdown of m_time seconds and lights the fire system nearest the first such hit;
// the car explodes when the countdown ends or its health runs out. The explosion (once): m_explosionParticle,
// "event:/Sounds/Ambient/" + m_explosionAudio's sound, an explosion queued with the manager, one step of the
// games-service achievement "The Fury" (its destroyed cars), the wreck material on every renderer, the hit
// volume and its collider off, the fire systems, the child breakable props and m_disableObjecte hidden, the
// legacy animation played. A wreck takes no further damage. The countdown runs whatever the game status.
class ExplosiveCar final : public Actor, public virtual IHittable<IDamage>, public virtual IHealthbarTarget
{
public:
    static constexpr float DEAD_HEALTH = 0.000001f;
    // A hit effect is shown this far along the hit's direction from its point.
    static constexpr float HIT_EFFECT_OFFSET = 0.01f;

    ExplosiveCar();
    ~ExplosiveCar() override;

    void OnHit(const IDamage& damage) override;
    bool IsDead() const override { return m_currentHealth < DEAD_HEALTH; }
    // Raises OnDead, then explodes.
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    float MaxHealth() const override { return m_health; }
    float Health() const override { return m_currentHealth; }
    float MinHealth() const override { return 0.0f; }

    bool IsFire() const { return m_isFire; }
    bool IsExploded() const { return m_exploit; }
    // The explosion, once; later calls do nothing.
    void Exploit();

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Finds the hit volume, the child breakable props and the legacy animation; builds the countdown; the
    // health at its maximum; every fire system lasts m_time.
    void OnCreate() override;
    // Loads m_missedShootParticle.
    void OnStart() override;

private:
    void LightFireNear(const engine::Vector3& point);

    std::vector<engine::Ref<engine::Renderer>> m_renderer;
    std::vector<engine::Ref<engine::GameObject>> m_disableObjecte;
    engine::Ref<engine::Material> m_destroyMaterial;
    float m_health = 100.0f;
    float m_ignitionHealth = 70.0f;
    float m_damage = 50.0f;
    float m_radius = 5.0f;
    float m_force = 20000.0f;
    float m_time = 2.5f;
    engine::Ref<ParticleSettings> m_missedShootParticle;
    engine::Ref<engine::ParticleSystem> m_explosionParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> m_fireParticles;
    engine::Ref<FAudioClip> m_explosionAudio;

    float m_currentHealth = 0.0f;
    bool m_isFire = false;
    bool m_exploit = false;
    Timer m_exploitTimer;
    engine::Ref<StaticHitMesh> m_hitCollider;
    std::vector<engine::Ref<DestructibleProp>> m_destructibleProps;
    engine::Ref<engine::Animation> m_animation;
};

} // namespace Vexmoor

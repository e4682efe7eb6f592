#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/FAudioClip.h"
#include "game/core/IAttackable.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ParticleSettings;

// A breakable prop (a crate, a window, a plank door). Each hit takes its amount; a hit that leaves health
// shows the damage material, m_shotParticle at the hit along its direction and the damage sound
// ("event:/Sounds/" + folder + "/" + sound, at the prop). The hit that takes the health below 1e-6 breaks it
// instead: collider and renderer off, m_destroyParticle played, OnDead raised, a damage sound still playing
// cut, explosionSound played at the prop. A broken prop takes no further damage.
class DestructibleProp final : public Script, public virtual IAttackable
{
public:
    static constexpr float DEAD_HEALTH = 0.000001f;

    engine::Ref<FAudioClip> damageSound;
    engine::Ref<FAudioClip> explosionSound;

    DestructibleProp();
    ~DestructibleProp() override;

    float Health() const { return m_health; }

    void ApplyDamage(const IDamage& damage) override;
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Caches the collider and the damage sound's path.
    void OnCreate() override;
    // Loads m_shotParticle.
    void OnStart() override;

private:
    void PlayDamageSound();

    engine::Ref<engine::MeshRenderer> m_renderer;
    float m_health = 60.0f;
    engine::Ref<engine::ParticleSystem> m_destroyParticle;
    engine::Ref<ParticleSettings> m_shotParticle;
    engine::Ref<engine::Material> m_damageMaterial;
    std::string m_damageSoundPath;
    engine::EventInstance eventDamageSound;
    engine::PlaybackState eventStateChecker = engine::PlaybackState::Stopped;
    engine::Ref<engine::Collider> m_collider;
    bool m_broken = false;
};

} // namespace Vexmoor

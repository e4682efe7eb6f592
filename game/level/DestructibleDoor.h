#pragma once

#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/core/IAttackable.h"
#include "game/core/IHealthbarTarget.h"
#include "game/level/BaseActionTrigger.h"

namespace engine {
class MeshRenderer;
class NavMeshObstacle;
} // namespace engine

namespace Vexmoor {

class ParticleSettings;

// A door the player must break (step DestroyDoor). Every hit shows its damage particle (loaded at its
// start) at the damage's position, along the damage's direction. Before its step it takes no damage; after
// it, the damage of enemies (and of the player when m_isAttackbleByPlayer) wears it down, and at 0 it
// switches off its renderer, its solid box and its navigation obstacle, raises m_onDead and OnDead and sends
// the completion signal of its step. It breaks once.
class DestructibleDoor final : public BaseActionTrigger,
                               public virtual IAttackable,
                               public virtual IHealthbarTarget
{
public:
    static constexpr float DEAD_HEALTH = 1e-6f;

    void ApplyDamage(const IDamage& damage) override;
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }

    float MaxHealth() const override { return m_maxHealth; }
    float Health() const override { return m_health; }
    float MinHealth() const override { return 0.0f; }

    void ReceiveAction(const LevelAction& action) override;
    bool IsActive() const { return m_isActive; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    bool ExpectsTrigger() const override { return false; }
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Ref<engine::MeshRenderer> m_renderer;
    float m_maxHealth = 100.0f;
    bool m_isAttackbleByPlayer = false;
    engine::Ref<ParticleSettings> m_damageParticle;
    engine::PersistentEvent<> m_onDead;
    float m_health = 0.0f;
    engine::Ref<engine::NavMeshObstacle> m_obstacle;
    bool m_isActive = false;
    bool m_broken = false;
};

} // namespace Vexmoor

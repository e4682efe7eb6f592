#pragma once

#include <vector>

#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ai/ITarget.h"
#include "game/core/Actor.h"
#include "game/core/IAttackable.h"
#include "game/core/IHealthbarTarget.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"

namespace engine {
class Canvas;
class MeshRenderer;
} // namespace engine

namespace Vexmoor {

class ActionTarget;

// An objective that enemies attack and the player must defend; the level fails when it is
// destroyed. Its AttackObjective step takes the player out of the attack-target registry and registers
// the objective instead, or its ActionTarget children (each then registering itself while enabled).
// Its health is full again at each activation. Damage dealt by the player's weapons (a Weapon as the
// aggressor) never hurts it; once destroyed it takes no more damage.
class ActionAttackObjective : public Actor,
                              public virtual IAttackable,
                              public virtual ITarget,
                              public virtual IActionObject,
                              public virtual IActionListener,
                              public virtual IHealthbarTarget
{
public:
    static constexpr float DEAD_HEALTH = 1e-6f;
    static constexpr const char* DEAD_REASON = "Action Attack Object is Dead.";

    // IAttackable / IMortal.
    void ApplyDamage(const IDamage& damage) override;
    bool IsDead() const override { return m_health < DEAD_HEALTH; }
    // Switches off its renderers and canvases (as authored), raises m_onDie and OnDead, and ends the
    // level failed.
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return false; }

    // ITarget.
    float GetRadius() const override { return m_radius; }
    TargetType GetTargetType() const override { return TargetType::Object; }

    // IHealthbarTarget.
    float MaxHealth() const override { return static_cast<float>(m_maxHealth); }
    float Health() const override { return m_health; }
    float MinHealth() const override { return 0.0f; }

    // Acts only on an AttackObjective step.
    void ReceiveAction(const LevelAction& action) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDestroyed() override;

private:
    void OnTargetEnabled(ActionTarget& target);
    void OnTargetDisabled(ActionTarget& target);

    int m_maxHealth = 100;
    float m_radius = 0.5f;
    bool m_disableRenderersOnDie = true;
    bool m_disableCanvasOnDie = true;
    engine::PersistentEvent<> m_onDie;
    std::vector<engine::Ref<engine::MeshRenderer>> m_renderers;
    std::vector<engine::Ref<engine::Canvas>> m_canvas;
    std::vector<engine::Ref<ActionTarget>> m_targets;
    float m_health = 0.0f;
    bool m_killed = false;
};

} // namespace Vexmoor

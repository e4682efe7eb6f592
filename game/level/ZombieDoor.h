#pragma once

#include "engine/core/FieldVisitor.h"
#include "game/ai/ITarget.h"
#include "game/core/IHealthbarTarget.h"
#include "game/level/BaseActionTrigger.h"

namespace Vexmoor {

// A door zombies head for: its AttackObjective step registers it as a target that enemies walk to
// without attacking it and takes the player out of the registry. From then on every zombie that
// walks into it is taken out of play and counted (the door's count and the level's objective
// counter); the level fails when the count equals m_maxZombies. Its health bar fills with the
// zombies that got through.
class ZombieDoor final : public BaseActionTrigger, public virtual ITarget, public virtual IHealthbarTarget
{
public:
    bool IsDead() const override { return false; }
    float GetRadius() const override { return m_radius; }
    TargetType GetTargetType() const override { return TargetType::NoAttackableObect; }

    float MaxHealth() const override { return static_cast<float>(m_maxZombies); }
    float Health() const override { return static_cast<float>(m_count); }
    float MinHealth() const override { return 0.0f; }

    void ReceiveAction(const LevelAction& action) override;
    bool IsActive() const { return m_isActive; }
    int Count() const { return m_count; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnZoneEnter(engine::Collider& other) override;
    void OnDestroyed() override;

private:
    float m_radius = 0.5f;
    int m_maxZombies = 30;
    int m_count = 0;
    bool m_isActive = false;
};

} // namespace Vexmoor

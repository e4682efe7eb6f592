#pragma once

#include <vector>

#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ai/ITarget.h"
#include "game/level/BaseActionTrigger.h"

namespace Vexmoor {

class SpawnPoint;

// An enemy zone: once its EnemyHunt step has armed it (registering its ActionTarget children as
// attack targets and taking the step's maxCounter as its limit), every enemy of its own spawn points
// that walks into it is taken out of play at once and counted: the zone's own count and the level's
// objective counter gain one, onEnterEnemy is raised, and when the zone's count reaches its limit
// the level fails. Enemies of other spawn points, and every enemy before the step, pass unnoticed.
class ActionEnemyTrigger final : public BaseActionTrigger, public virtual ITarget
{
public:
    static constexpr float TARGET_RADIUS = 0.5f;

    bool IsDead() const override { return false; }
    float GetRadius() const override { return TARGET_RADIUS; }
    TargetType GetTargetType() const override { return TargetType::Object; }

    void ReceiveAction(const LevelAction& action) override;

    bool IsHunting() const { return m_isHunting; }
    int Count() const { return m_count; }
    int MaxCount() const { return m_maxCount; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnZoneEnter(engine::Collider& other) override;

private:
    bool IsWatched(int spawnPointId) const;

    std::vector<engine::Ref<SpawnPoint>> m_spawnsPoints;
    engine::PersistentEvent<> onEnterEnemy;
    int m_maxCount = 0;
    int m_count = 0;
    bool m_isHunting = false;
};

} // namespace Vexmoor

#pragma once

#include <vector>

#include "engine/content/PersistentEvent.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "game/ai/ITarget.h"
#include "game/level/BaseActionTrigger.h"

namespace Vexmoor {

class SpawnPoint;

// An enemy zone: every enemy of its own spawn points that walks into it, from the start of the scene
// and whether or not a step armed it, is taken out of play at once and counted on the level's
// objective counter; onEnterEnemy is raised, and when that counter is at least the zone's limit the
// level fails. The counter is the level director's, which other steps and zones change too. The limit
// is 0 until an EnemyHunt step sets it (the step also registers the zone's ActionTarget children as
// attack targets), so a watched enemy that arrives before the hunt fails the level. Enemies of other
// spawn points pass unnoticed.
class ActionEnemyTrigger final : public BaseActionTrigger, public virtual ITarget
{
public:
    static constexpr float TARGET_RADIUS = 0.5f;

    bool IsDead() const override { return false; }
    float GetRadius() const override { return TARGET_RADIUS; }
    TargetType GetTargetType() const override { return TargetType::Object; }

    void ReceiveAction(const LevelAction& action) override;

    int MaxCount() const { return m_maxCount; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnZoneEnter(engine::Collider& other) override;

private:
    bool IsWatched(int spawnPointId) const;

    std::vector<engine::Ref<SpawnPoint>> m_spawnsPoints;
    engine::PersistentEvent<> onEnterEnemy;
    int m_maxCount = 0;
};

} // namespace Vexmoor

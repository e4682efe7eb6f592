#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

class EnemySpawner;
class LevelSettings;
class ZombieShield;

// The AI state that the two armoured police zombies' blackboards share (ZombiePolice): the settings, the
// head and body hit volumes, the spawn's records, the shield, the health, whether the kill report has run,
// and the flags of the attack, the fury and the shield, and the last state tag of the animator. S is the
// kind's settings asset. Each kind's blackboard adds its own and decides what its refresh clears beyond
// ClearLife.
template <class S> class ZombiePoliceBlackboard : public Blackboard
{
public:
    engine::Ref<S> settings;
    engine::Ref<IHitCollider<IDamage>> headCollider;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;
    engine::Ref<EnemySpawner> spawner;
    engine::Ref<LevelSettings> levelSettings;
    engine::Ref<ZombieShield> shield;
    float health = 0.0f;
    // The kill report has run.
    bool isDead = false;
    bool isAttack = false;
    // In the fury that follows a stagger: no new stagger until it ends.
    bool isFury = false;
    bool isShieldActive = true;
    bool isRotateToTarget = false;
    // Tag hash of the layer-0 state entered last.
    std::int32_t animatorCurrentTag = 0;

protected:
    ZombiePoliceBlackboard() = default;

    // What every life starts without: health 0; isDead, isFury and isRotateToTarget false; isShieldActive
    // true; no settings, spawner or level. The hit volumes, the shield, isAttack and animatorCurrentTag
    // stay.
    void ClearLife()
    {
        health = 0.0f;
        isDead = false;
        isFury = false;
        isRotateToTarget = false;
        isShieldActive = true;
        settings = nullptr;
        spawner = nullptr;
        levelSettings = nullptr;
    }
};

} // namespace Vexmoor

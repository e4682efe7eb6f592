#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/enemies/ZombiePoliceBlackboard.h"

namespace Vexmoor {

class ZombiePoliceStrongSettings;
class ZombieShield;

// The AI state of one strong police zombie (the police kinds' fields, ZombiePoliceBlackboard, and its
// own) and its animator commands. Made when the zombie is created and refreshed at every activation
// (Refresh).
class ZombiePoliceStrongBlackboard final : public ZombiePoliceBlackboard<ZombiePoliceStrongSettings>
{
public:
    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t ATTACK_RANDOM = engine::StringToHash("attack-random");
        static constexpr std::int32_t WALK_TYPE = engine::StringToHash("walk-type");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t DEFENSE = engine::StringToHash("defense");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t HIT_RANDOM = engine::StringToHash("hit-random");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t WALK = engine::StringToHash("WALK");
        static constexpr std::int32_t DEFENSE = engine::StringToHash("DEFENSE");
        static constexpr std::int32_t ATTACK_IDLE = engine::StringToHash("ATTACK_IDLE");
        static constexpr std::int32_t DIED = engine::StringToHash("DIED");
        static constexpr std::int32_t HIT = engine::StringToHash("HIT");
    };

    // The attack and hit variants the controller holds.
    static constexpr int ATTACK_VARIANTS = 3;
    static constexpr int HIT_VARIANTS = 2;

    ZombiePoliceStrongBlackboard();
    ~ZombiePoliceStrongBlackboard() override;

    engine::Ref<ZombieShield> helmmet;
    // Seconds left of the walk behind the shield, counted down by aiRefershTime at each tick.
    float shieldTime = 0.0f;
    float damage = 0.0f;
    std::int32_t spawnPointID = -1;

    // Back to a fresh activation: the base refresh, ClearLife; shieldTime and damage 0; spawnPointID -1.
    // The hit volumes, the armour, isAttack and animatorCurrentTag stay: the volumes are built once, with
    // the zombie, and every life's spawn shows them again.
    void Refresh() override;

    // "walk" on, "walk-type" 0.
    void AnimatorGoToWalk();
    // "walk" on, "walk-type" 1: the walk behind the shield.
    void AnimatorGotToWalkShield();
    // "walk" off, "attack-random" 1..3, fires "attack".
    void AnimatorGoToAttack();
    // "walk" off, "hit-random" 1..2, fires "hit".
    void AnimatorGoToHit();
    // "walk" off, fires "defense".
    void AnimatorGoToDenfese();
    // "walk" off, resets "attack", "defense" and "hit", fires "died".
    void AnimatorGoToDead();
};

} // namespace Vexmoor

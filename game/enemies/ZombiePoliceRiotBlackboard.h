#pragma once

#include <cstdint>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombiePoliceBlackboard.h"

namespace Vexmoor {

class ZombiePoliceRiotSettings;

// The AI state of one riot police zombie (the police kinds' fields, ZombiePoliceBlackboard, whose shield
// this kind does not use, and its own) and its animator commands. Made when the zombie is created and
// refreshed at every activation (Refresh).
class ZombiePoliceRiotBlackboard final : public ZombiePoliceBlackboard<ZombiePoliceRiotSettings>
{
public:
    enum class WalkType : std::int32_t
    {
        Walk = 0,
        FastWalk = 1,
    };

    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t SHIELD = engine::StringToHash("shield");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t DASH = engine::StringToHash("dash");
        static constexpr std::int32_t DASH_PLAYER_HIT = engine::StringToHash("dash-player-hit");
        static constexpr std::int32_t DASH_HIT = engine::StringToHash("dash-hit");
        static constexpr std::int32_t HIT_ID = engine::StringToHash("hit-id");
        static constexpr std::int32_t DIE_ID = engine::StringToHash("die-id");
        static constexpr std::int32_t ATTACK_ID = engine::StringToHash("attack-id");
        // Read, never written: the number of attack animations the controller offers.
        static constexpr std::int32_t ATTACK_COUNT = engine::StringToHash("attack-count");
        static constexpr std::int32_t WALK_TYPE = engine::StringToHash("walk-type");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t ATTACK = engine::StringToHash("ATTACK");
        static constexpr std::int32_t WALK = engine::StringToHash("WALK");
        static constexpr std::int32_t DIED = engine::StringToHash("DIED");
        static constexpr std::int32_t HIT = engine::StringToHash("HIT");
        static constexpr std::int32_t DASH = engine::StringToHash("DASH");
    };

    // The hit and death variants the controller holds.
    static constexpr int HIT_VARIANTS = 3;
    static constexpr int DIE_VARIANTS = 2;

    ZombiePoliceRiotBlackboard();
    ~ZombiePoliceRiotBlackboard() override;

    // The copy of the last spawn's record.
    SpawnInfo spawnInfo;
    WalkType walkType = WalkType::Walk;
    // The damage summed since the last dash.
    float dashDamage = 0.0f;
    bool isDash = false;
    // The dash blow has landed.
    bool isDashDamageApply = false;
    // The dash is reloaded.
    bool isDashAviable = false;

    // Back to a fresh activation: the base refresh, ClearLife; isDash, isDashDamageApply and isDashAviable
    // false; dashDamage 0. The hit volumes, the spawn record, the walk type, isAttack and
    // animatorCurrentTag stay.
    void Refresh() override;

    // bool "shield".
    void AnimatorSetShield(bool value);
    // "walk-type" = walkType, "walk" on.
    void AnimatorGoToWalk();
    // "walk" off, "attack-id" a random 0..n−1 of n = "attack-count" (0 when n is 0 or less), fires
    // "attack".
    void AnimatorGoToAttack();
    // "walk" off, "hit-id" 0..2, fires "hit".
    void AnimatorGoToHit();
    // "walk" off, resets "attack" and "hit", "die-id" 0..1, fires "died".
    void AnimatorGoToDead();
    // Resets "attack" and "hit", "walk" off, fires "dash".
    void AnimatorGoToDash();
    // Resets "attack", "hit" and "dash", "walk" off, fires "dash-player-hit".
    void AnimatorGoToDashPlayerHit();
    // Resets "attack", "hit" and "dash", "walk" off, fires "dash-hit".
    void AnimatorGoToDashHit();

private:
    void EndDash(std::int32_t trigger);
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::ZombiePoliceRiotBlackboard::WalkType>
{
    static constexpr EnumEntry entries[] = {{"Walk", 0}, {"FastWalk", 1}};
};

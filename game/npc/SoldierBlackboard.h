#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "game/npc/ArmedBlackboard.h"

namespace Vexmoor {

// The AI state of one soldier, shared by the soldier and its state machine: what the armed characters'
// blackboards hold (ArmedBlackboard: its health, whether it faces its target, its body hit volume, the
// animator names both animators hold), the health it comes back with, and the animator names of its
// own. Made when the soldier is created and refreshed at every activation.
class SoldierBlackboard final : public ArmedBlackboard
{
public:
    // The animator's hashes of the parameter names: the armed characters' and the soldier's own.
    struct AnimatorParameters : ArmedBlackboard::AnimatorParameters
    {
        static constexpr std::int32_t IS_M4 = engine::StringToHash("is-m4");
        static constexpr std::int32_t IS_SHOTGUN = engine::StringToHash("is-shotgun");
        static constexpr std::int32_t IS_CROUCH = engine::StringToHash("is-crouch");
        static constexpr std::int32_t IS_MIDDLE = engine::StringToHash("is-middle");
        static constexpr std::int32_t RELOAD_SPEED = engine::StringToHash("reload-speed");
    };

    // The animator's hashes of the state tags: the armed characters' and the soldier's own.
    struct AnimatorTags : ArmedBlackboard::AnimatorTags
    {
        static constexpr std::int32_t SHOOT = engine::StringToHash("SHOOT");
    };

    // A stance is taken when a draw in [0, 1] exceeds this.
    static constexpr float STANCE_CHANCE = 0.5f;

    SoldierBlackboard();
    ~SoldierBlackboard() override;

    // The health every activation gives back: the soldier's m_maxHealth (a wave's spawn then sets its own).
    float maxHealth = 0.0f;

    // Back to a fresh activation: the base refresh, no facing, the health back to maxHealth, and the
    // animator's life values (AnimatorStartLife).
    void Refresh() override;
    // The animator values a life starts with: the four speeds 1 and a stance drawn anew ("is-crouch" and
    // "is-middle" each set when a draw of the engine's random source exceeds 0.5). Nothing without an
    // animator.
    void AnimatorStartLife();
};

} // namespace Vexmoor

#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// The AI state of one soldier, shared by the soldier and its state machine: its health, whether it
// faces its target, its body hit volume, and the animator names it drives. Made when the soldier is
// created and refreshed at every activation.
class SoldierBlackboard final : public Blackboard
{
public:
    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t IS_M4 = engine::StringToHash("is-m4");
        static constexpr std::int32_t IS_SHOTGUN = engine::StringToHash("is-shotgun");
        static constexpr std::int32_t IS_CROUCH = engine::StringToHash("is-crouch");
        static constexpr std::int32_t IS_MIDDLE = engine::StringToHash("is-middle");
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t SHOT = engine::StringToHash("shot");
        static constexpr std::int32_t AGGRESSIVE = engine::StringToHash("aggressive");
        static constexpr std::int32_t ATTACK = engine::StringToHash("attack");
        static constexpr std::int32_t RELOAD = engine::StringToHash("reload");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
        static constexpr std::int32_t ATTACK_SPEED = engine::StringToHash("attack-speed");
        static constexpr std::int32_t SHOT_SPEED = engine::StringToHash("shot-speed");
        static constexpr std::int32_t RELOAD_SPEED = engine::StringToHash("reload-speed");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t SHOOT = engine::StringToHash("SHOOT");
        static constexpr std::int32_t RELOAD = engine::StringToHash("RELOAD");
    };

    // A stance is taken when a draw in [0, 1] exceeds this.
    static constexpr float STANCE_CHANCE = 0.5f;

    SoldierBlackboard();
    ~SoldierBlackboard() override;

    float health = 0.0f;
    // The health every activation gives back: the soldier's m_maxHealth (a wave's spawn then sets its own).
    float maxHealth = 0.0f;
    // Face the target while the rotation is overridden.
    bool isRotateToTarget = false;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;

    // Back to a fresh activation: the base refresh, no facing, the health back to maxHealth, and the
    // animator's life values (AnimatorStartLife).
    void Refresh() override;
    // The animator values a life starts with: the four speeds 1 and a stance drawn anew ("is-crouch" and
    // "is-middle" each set when a draw of the engine's random source exceeds 0.5). Nothing without an
    // animator.
    void AnimatorStartLife();
};

} // namespace Vexmoor

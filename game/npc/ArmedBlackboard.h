#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// What the blackboards of the two armed characters (the soldier's and the companion's) share: the
// health, whether the character faces its target, its body hit volume, and the names of the animator
// parameters and tags both animators hold (each blackboard's AnimatorParameters extends them).
class ArmedBlackboard : public Blackboard
{
public:
    // The animator's hashes of the parameter names both animators hold.
    struct AnimatorParameters
    {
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
    };

    // The animator's hashes of the state tags both animators hold.
    struct AnimatorTags
    {
        static constexpr std::int32_t RELOAD = engine::StringToHash("RELOAD");
    };

    ~ArmedBlackboard() override;

    float health = 0.0f;
    // Face the target while the rotation is overridden.
    bool isRotateToTarget = false;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;

protected:
    ArmedBlackboard();

    // The base refresh and no facing.
    void Refresh() override;
    // The animator's "walk-speed", "attack-speed" and "shot-speed" 1. Nothing without an animator.
    void ResetSpeeds() const;
};

} // namespace Vexmoor

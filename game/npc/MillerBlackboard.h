#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// The AI state of the companion, shared by Miller and its state machine: its health, whether it faces
// its target, its body hit volume, and the animator names it drives. Made when Miller is created and
// refreshed at every activation (the health is not touched).
class MillerBlackboard final : public Blackboard
{
public:
    // The animator's hashes of the parameter names.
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

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t RELOAD = engine::StringToHash("RELOAD");
    };

    MillerBlackboard();
    ~MillerBlackboard() override;

    float health = 0.0f;
    // Face the target while the rotation is overridden.
    bool isRotateToTarget = false;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;

    // The base refresh, no facing, and the animator's "walk-speed", "attack-speed" and "shot-speed" 1.
    void Refresh() override;
};

} // namespace Vexmoor

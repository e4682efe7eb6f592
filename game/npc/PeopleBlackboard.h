#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

class RandomController;

// The AI state of one civilian: its health and body hit volume, and the animator commands of its walk,
// hits and death. Made when the civilian is created and refreshed at every activation.
class PeopleBlackboard final : public Blackboard
{
public:
    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t HIT = engine::StringToHash("hit");
        static constexpr std::int32_t HIT_ID = engine::StringToHash("hit-id");
        static constexpr std::int32_t DIED = engine::StringToHash("died");
        static constexpr std::int32_t DIE_ID = engine::StringToHash("die-id");
        static constexpr std::int32_t WALK_ID = engine::StringToHash("walk-id");
    };

    // The hit and death animations come in this many variants.
    static constexpr int ANIMATION_VARIANTS = 2;

    PeopleBlackboard();
    ~PeopleBlackboard() override;

    float health = 0.0f;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;

    // The animator commands; nothing without an animator. Walk: "walk" on. Idle: "walk" off.
    void AnimatorGoToWalk();
    void AnimatorGoToIdle();
    // "hit-id" a random 0 or 1 of `random`, then the "hit" trigger.
    void AnimatorGoToHit(RandomController& random);
    // "walk" off, the "hit" trigger reset, "die-id" a random 0 or 1, the "died" trigger; the rotation is
    // overridden from now on, so the body no longer turns along its path.
    void AnimatorGoToDead(RandomController& random);
};

} // namespace Vexmoor

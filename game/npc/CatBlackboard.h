#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/ai/Blackboard.h"
#include "game/core/IDamage.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

// The AI state of the cat: its health and the health every activation gives back, its body hit volume,
// and the animator commands of its walk and death. Made when the cat is created (the health and its
// maximum from the cat's m_maxHealth) and refreshed at every activation.
class CatBlackboard final : public Blackboard
{
public:
    // The animator's hashes of the parameter names.
    struct AnimatorParameters
    {
        static constexpr std::int32_t WALK = engine::StringToHash("walk");
        static constexpr std::int32_t DEATH = engine::StringToHash("death");
        static constexpr std::int32_t WALK_SPEED = engine::StringToHash("walk-speed");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t WALK = engine::StringToHash("WALK");
    };

    CatBlackboard();
    ~CatBlackboard() override;

    float health = 0.0f;
    float maxHealth = 0.0f;
    engine::Ref<IHitCollider<IDamage>> bodyCollider;

    // The base refresh, then the health back to maxHealth.
    void Refresh() override;

    // The animator commands; nothing without an animator. Walk: "walk" on. Idle: "walk" off. Death:
    // the "death" trigger.
    void AnimatorGoToWalk();
    void AnimatorGoToIdle();
    void AnimatorGoToDeath();
};

} // namespace Vexmoor

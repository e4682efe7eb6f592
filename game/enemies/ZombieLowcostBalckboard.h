#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "engine/core/Ref.h"
#include "game/enemies/BaseZombieBlackboard.h"

namespace Vexmoor {

class IZombieHitCollider;
class ZombieLowcostSettings;

// The AI state of one low-cost zombie, shared by the zombie and its state machine: stats and head health,
// the records of the last spawn, the mood and damage flags, its two hit volumes, and the animator commands
// (the shared gait animator's, and the knock-back flight's and the death's of its own). Made by the zombie
// when it is created and refreshed at every activation.
class ZombieLowcostBalckboard final : public BaseZombieBlackboard
{
public:
    enum class FlyType
    {
        Backward = 1,
        Forward = 2,
    };

    // The animator's hashes of the parameter names: the shared ones and the low-cost zombie's own.
    struct AnimatorParameters : BaseZombieBlackboard::AnimatorParameters
    {
        static constexpr std::int32_t START_FLY = engine::StringToHash("start-fly");
        static constexpr std::int32_t END_FLY = engine::StringToHash("end-fly");
        static constexpr std::int32_t FLY_TYPE = engine::StringToHash("fly-type");
        static constexpr std::int32_t DEATH = engine::StringToHash("death");
        static constexpr std::int32_t DEATH_TYPE = engine::StringToHash("death-type");
    };

    ZombieLowcostBalckboard();
    ~ZombieLowcostBalckboard() override;

    engine::Ref<ZombieLowcostSettings> settings;
    float headHealth = 0.0f;
    bool isForcePeaseful = false;
    bool isForceAggresive = false;
    // The spawn point's id of the last spawn; -1 before the first.
    std::int32_t spawnPointID = -1;
    engine::Ref<IZombieHitCollider> bodyCollider;
    engine::Ref<IZombieHitCollider> headCollider;

    // Back to a fresh activation: the base refresh, the settings none, headHealth 0, the forced moods
    // false, spawnPointID -1; the two hit volumes stay.
    void Refresh() override;

    // Fires "start-fly" with "fly-type" = type; clears "end-fly".
    void AnimatorBeginFly(FlyType type);
    // "end-fly" on.
    void AnimatorEndFly();
    // Fires "death" with "death-type" 1..4.
    void AnimatorGoToDead();

protected:
    // Settings minHitDuration (0 without settings).
    float MinHitDuration() const override;
};

} // namespace Vexmoor

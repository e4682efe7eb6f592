#pragma once

#include <cstdint>

#include "engine/core/Hash.h"
#include "game/enemies/SpecialZombieBlackboard.h"
#include "game/enemies/ZombieSpecialKamikazeAnimationManager.h"

namespace Vexmoor::Enemies::SpecialKamikaze {

class ZombieSpecialKamikazeSettings;

// The AI state of one kamikaze zombie (SpecialZombieBlackboard's, `damage` being the blast's), its run
// style and the animator commands. Made by the kamikaze when it is created and refreshed at every
// activation.
class ZombieSpecialKamikazeBlackboard final : public SpecialZombieBlackboard<ZombieSpecialKamikazeSettings>
{
public:
    // The animator's hashes of the parameter names: "speed" (float), "run" (bool), "run-mode" (int: the
    // run style).
    struct AnimatorParameters
    {
        static constexpr std::int32_t SPEED = engine::StringToHash("speed");
        static constexpr std::int32_t RUN = engine::StringToHash("run");
        static constexpr std::int32_t RUN_MODE = engine::StringToHash("run-mode");
    };

    // The animator's hashes of the state tags.
    struct AnimatorTags
    {
        static constexpr std::int32_t IDLE = engine::StringToHash("IDLE");
        static constexpr std::int32_t RUN = engine::StringToHash("RUN");
    };

    ZombieSpecialKamikazeBlackboard();
    ~ZombieSpecialKamikazeBlackboard() override;

    SpecialKamikazeRunMode runMode = SpecialKamikazeRunMode::Default;

    // isDead false, health and damage 0, spawnPointID -1. The base blackboard's fields, the spawn's
    // records and the run style stay as they are (a spawn sets them).
    void Refresh() override;

    // "run-mode" = runMode, "run" true.
    void AnimatorGoToRun();
    // "run" false.
    void AnimatorGoToIdle();
};

} // namespace Vexmoor::Enemies::SpecialKamikaze

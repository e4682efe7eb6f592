#pragma once

#include "game/core/Timer.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The Desert Eagle's single form: each shot sets the integer "shot-counter" to the count of shots
// since the last reset, and the fourth of shots less than RESET_TIME apart sets the bool
// "block-shot-animation", which stays until a pause of RESET_TIME (the reset timer, advanced by the
// driver's frames while the game plays) or a rise resets the count.
class DesertEagleAnimator final : public SemiAutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_SHOT_COUNTER = engine::StringToHash("shot-counter");
    static constexpr std::int32_t ID_BLOCK_SHOT_ANIMATION = engine::StringToHash("block-shot-animation");
    static constexpr float RESET_TIME = 3.0f;
    static constexpr int FREE_SHOTS = 3;

    DesertEagleAnimator();

    void Shoot() override;
    // The count reset, then the raise.
    void Rise() override;
    // Count and "shot-counter" 0, "block-shot-animation" cleared.
    void ResetCounter();
    void OnFrame() override;

    int ShotCounter() const { return m_shotCounter; }

private:
    Timer m_resetTimer;
    int m_shotCounter = 0;
};

} // namespace Vexmoor::Weapons::Animations

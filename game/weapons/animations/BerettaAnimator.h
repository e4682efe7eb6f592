#pragma once

#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The Beretta's single form: three shot animations in turn, chosen by the integer "shoot-id"
// (0, 1, 2, 0, ...).
class BerettaAnimator final : public SemiAutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_SHOOT_ID = engine::StringToHash("shoot-id");
    static constexpr int SHOT_ANIMATIONS = 3;

    void Shoot() override;

private:
    int m_shotIndex = 0;
};

} // namespace Vexmoor::Weapons::Animations

#pragma once

#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The plasma gun's driver: three shot animations in turn, chosen by the integer "shot-id", which each
// shot moves on first (1, 2, 0, 1, ...).
class PlasmaAnimator final : public SemiAutoGunAnimator
{
public:
    static constexpr std::int32_t ID_RANDOM_SHOT = engine::StringToHash("shot-id");
    static constexpr int SHOT_ANIMATIONS = 3;

    void Shoot() override;
    int ShotId() const { return m_shotID; }

private:
    int m_shotID = 0;
};

} // namespace Vexmoor::Weapons::Animations

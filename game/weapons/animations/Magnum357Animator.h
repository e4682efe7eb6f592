#pragma once

#include "game/weapons/animations/RevolverCartridges.h"
#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The revolver's single form: three shot animations in turn, chosen by the integer "shot-id"
// (0, 1, 2, 0, ...), and the loose cartridges, shown while the animator plays a state tagged "RELOAD"
// (any layer) and hidden otherwise and at each activation. The state changes come from the
// AnimatorCallbacks on the model; a model without one never shows its cartridges.
class Magnum357Animator final : public SemiAutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_SHOT_ID = engine::StringToHash("shot-id");
    static constexpr int SHOT_ANIMATIONS = 3;

    void Shoot() override;
    void OnStateChange(engine::AnimatorStateInfo state, int layer);

    const RevolverCartridges& Cartridges() const { return m_cartridges; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnActivate() override;

private:
    RevolverCartridges m_cartridges;
    int m_shotIndex = 0;
};

} // namespace Vexmoor::Weapons::Animations

#pragma once

#include "game/weapons/animations/SemiAutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The sniper rifle's driver: no shot animation while reloading scoped (nor, as for every
// semi-automatic driver, during a scope transition), no scope change while reloading, and the tests of
// its shot state (tagged "SHOOT") and of its scope states (tagged "SCOPE_IN" or "SCOPE_OUT", whether
// or not the controller declares "is-scope").
class AWMAnimator final : public SemiAutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_TAG_SHOOT = engine::StringToHash("SHOOT");

    void Shoot() override;
    void Scope(bool enable) override;
    // Layer 0 is in (or moving to) the shot state.
    bool IsShot() const;
    // Layer 0 is in (or moving to) a scope state.
    bool IsScopeState() const;
};

} // namespace Vexmoor::Weapons::Animations

#pragma once

#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons::Animations {

// The M4's driver: the reloadable automatic gun's, and the under-barrel grenade launcher: the trigger
// "throw-grenade", the bools "reload-greande" (the launcher's reload is due) and "is-m203-enabled"
// (the launcher is fitted), and the state tags "THROW_GRENADE" and "RELOAD_GRENADE".
class M4Animator final : public AutoGunRelodableAnimator
{
public:
    static constexpr std::int32_t ID_THROW_GRENADE = engine::StringToHash("throw-grenade");
    static constexpr std::int32_t ID_RELOAD_GRENADE = engine::StringToHash("reload-greande");
    static constexpr std::int32_t ID_IS_M203_ENABLED = engine::StringToHash("is-m203-enabled");
    static constexpr std::int32_t ID_TAG_THROW_GRENADE = engine::StringToHash("THROW_GRENADE");
    static constexpr std::int32_t ID_TAG_RELOAD_GRENADE = engine::StringToHash("RELOAD_GRENADE");

    // Fires "throw-grenade".
    void ThrowGrenade();
    // "reload-greande".
    void ReloadGrenade(bool status);
    // "is-m203-enabled".
    void SetM203Enabled(bool status);
    // Layer 0 is in (or moving to) a state tagged THROW_GRENADE or RELOAD_GRENADE.
    bool IsReloadingOrThrowGrenade() const;
    // Neither launching nor reloading a grenade, nor shooting, nor reloading the magazine.
    bool AbleToLaunchGrenade() const;
};

} // namespace Vexmoor::Weapons::Animations

#pragma once

#include "game/weapons/animations/GunAnimator.h"

namespace Vexmoor::Weapons {
class SemiAutoGunRelodable;
}

namespace Vexmoor::Weapons::Animations {

// The driver of semi-automatic guns: no shot animation during a scope transition, nor while reloading
// scoped (the gun still fires).
class SemiAutoGunAnimator : public GunAnimator
{
public:
    void Shoot() override;
};

// With a magazine: the reload request passes the gun's capacity to "MagazineCapacity" (when declared),
// fires "Reload" and leaves the scope when scoped. The gun is found among the model's parents at
// creation.
class SemiAutoGunRelodableAnimator : public SemiAutoGunAnimator
{
public:
    static constexpr std::int32_t ID_RELOAD = engine::StringToHash("Reload");

    virtual void Reload();

protected:
    void OnCreate() override;

    engine::Ref<engine::Component> m_autogun;
};

} // namespace Vexmoor::Weapons::Animations

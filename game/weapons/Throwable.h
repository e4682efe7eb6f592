#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/weapons/IThrowableWeapon.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Weapons {

// A weapon that throws a body (the grenades, the C4). It keeps the throw position; the throw itself is
// each kind's.
//
// A throw leaves along the weapon's forward axis raised by throwableWeaponSettings.launchAngle degrees,
// with throwImpulse times the power: clamp((now - the power's start) / maxPowerTime, 0.3, 1) + 0.05 x the
// forward component of the player's velocity in the player's own axes (walking backwards takes power away;
// the sum is not clamped).
class Throwable : public Weapon, public IThrowableWeapon
{
public:
    static constexpr float MIN_POWER = 0.3f;
    static constexpr float MAX_POWER = 1.0f;
    static constexpr float VELOCITY_POWER = 0.05f;

    engine::Transform* GetThrowPosition() const override { return throwPosition.get(); }
    void SetThrowPosition(engine::Transform* position) override { throwPosition = position; }

    // The throw direction (unit) and the impulse of a throw whose power counts from `powerTime` (game time).
    engine::Vector3 ThrowDirection() const;
    float ThrowPower(float powerTime) const;
    engine::Vector3 ThrowImpulse(float powerTime) const;

protected:
    Throwable() = default;

    engine::Ref<engine::Transform> throwPosition;
};

} // namespace Vexmoor::Weapons

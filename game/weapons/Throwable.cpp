/*
 * Works out how a throw leaves the hand: ThrowImpulse scales the unit ThrowDirection by
 * throwImpulse and ThrowPower. Without weaponSettings the impulse is zero.
 */
#include "game/weapons/Throwable.h"

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Weapons {

engine::Vector3 Throwable::ThrowDirection() const
{
    const float angle = weaponSettings ? weaponSettings->throwableWeaponSettings.launchAngle : 0.0f;
    // Negative because a positive turn about the right axis tips forward downwards.
    return engine::Quaternion::AngleAxis(-angle, transform()->right()) * transform()->forward();
}

float Throwable::ThrowPower(float powerTime) const
{
    const float maxPowerTime = weaponSettings ? weaponSettings->throwableWeaponSettings.maxPowerTime : 0.0f;
    const float held = engine::Time::time() - powerTime;
    // Holding 1 s of a maxPowerTime of 2 gives 0.5; walking forward at 4 then makes the power 0.5
    // + 0.05 x 4 = 0.7.
    const float charge =
        maxPowerTime > 0.0f ? std::clamp(held / maxPowerTime, MIN_POWER, MAX_POWER) : MAX_POWER;
    float walk = 0.0f;
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        walk = player->transform()->InverseTransformDirection(player->Velocity()).z;
    return charge + VELOCITY_POWER * walk;
}

engine::Vector3 Throwable::ThrowImpulse(float powerTime) const
{
    const float impulse = weaponSettings ? weaponSettings->throwableWeaponSettings.throwImpulse : 0.0f;
    return ThrowDirection() * (impulse * ThrowPower(powerTime));
}

} // namespace Vexmoor::Weapons

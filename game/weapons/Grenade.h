#pragma once

#include "game/weapons/Throwable.h"
#include "game/weapons/detail/GrenadeHand.h"

namespace Vexmoor::Weapons {

// The hand grenade: the player's grenade control takes it in hand (power counts from then), the release
// (ReleaseShoot) plays the throw ("Throw" true), whose clip event ThrowGrenade (StartThrow) sends off a
// pooled SingleFragmentationGrenade and spends one grenade; the end of the throw state (EndThrow) shows the
// held grenade again. Each scene rebuilds the pool of 16 bodies (a definition without the body's template
// is logged naming the field, and the grenade then throws nothing).
class Grenade final : public Throwable
{
public:
    void Initialize() override;
    void Shoot() override {}
    void ReleaseShoot() override;
    void Rise() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;

    void StartThrow() override;
    void EndThrow() override;
    bool IsThrowing() const override { return m_isThorwing; }

    float PowerTime() const { return m_powerTime; }
    const detail::GrenadeHand& Hand() const { return m_hand; }

protected:
    void OnActivate() override;

private:
    float m_powerTime = 0.0f;
    bool m_isThorwing = false;
    detail::GrenadeHand m_hand;
};

// The practice grenade (the practice range's): the press starts the hold ("Throw" true, power counting,
// the player's power bar for maxPowerTime), the release lets the animation go on into the throw ("Throw"
// false). Its throw clip calls StartThrow through its driver (the relay's ThrowGrenade is the hand
// grenade's only), which throws as the hand grenade does, stops the power bar and records one unsuccessful
// shot.
class GrenadePractice final : public Throwable
{
public:
    void Initialize() override;
    void Shoot() override;
    void ReleaseShoot() override;
    void Rise() override;
    engine::Routine ResetWeapon(SceneSettings* scene) override;

    void StartThrow() override;
    void EndThrow() override;
    bool IsThrowing() const override { return m_isThorwing; }
    // Called when the throw state starts: nothing.
    void ThrowGrenade() {}

    float PowerTime() const { return m_powerTime; }
    const detail::GrenadeHand& Hand() const { return m_hand; }

private:
    float m_powerTime = 0.0f;
    bool m_isThorwing = false;
    detail::GrenadeHand m_hand;
};

} // namespace Vexmoor::Weapons

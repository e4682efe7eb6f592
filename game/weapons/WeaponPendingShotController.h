#pragma once

#include "engine/core/Event.h"
#include "game/core/Timer.h"
#include "game/weapons/WeaponComponent.h"

namespace Vexmoor::Weapons {

// The fire-rate gate of the semi-automatic weapons. After a shot the gate stays closed for WaitTime;
// one press made while it is closed is remembered and fired the moment it reopens (OnShoot), so no
// more than one extra shot can queue. The gate starts closed; its owner opens it when the weapon is
// raised (ForceEnabledShoot).
//
// Timing: the gate's timer counts up by each frame's time while the weapon's object is active; the
// first frame that finds it past the wait pauses it and reopens the gate without adding that frame's
// time, so the gate reopens on the frame after the wait has passed. A press fired from OnShoot finds
// the gate open, closes it again and restarts the timer; the pending mark is cleared after OnShoot.
class WeaponPendingShotController final : public WeaponComponent
{
public:
    float WaitTime() const { return m_waitTime; }
    // Also sets the running timer's duration: a change takes effect at the next closing, and for a
    // running wait at once.
    void SetWaitTime(float time);

    bool IsShotEnable() const { return m_isShotEnable; }
    void SetIsShotEnable(bool enable) { m_isShotEnable = enable; }
    bool IsShotDisable() const { return !m_isShotEnable; }
    bool IsPendingShot() const { return m_isPendingShot; }
    void SetIsPendingShot(bool pending) { m_isPendingShot = pending; }
    const Timer* timer() const { return m_timer.get(); }

    // Makes the timer (duration WaitTime, no auto-reset).
    void Intialize() override;
    // Closes the gate and starts the timer from 0 unless it is already running (a running wait is not
    // extended).
    void DisableShot();
    // One press waits for the gate.
    void EnablePendingShoot() { m_isPendingShot = true; }
    // Opens the gate, drops the pending press and stops the timer.
    void ForceEnabledShoot();

    // Raised when the gate reopens with a press pending.
    engine::Event<> OnShoot;

    void OnFrame() override;

private:
    void OnShotEnableTimer();

    float m_waitTime = 0.0f;
    std::unique_ptr<Timer> m_timer;
    bool m_isShotEnable = false;
    bool m_isPendingShot = false;
};

} // namespace Vexmoor::Weapons

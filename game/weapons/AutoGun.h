#pragma once

#include "engine/core/Event.h"
#include "game/core/Timer.h"
#include "game/weapons/Gun.h"

namespace Vexmoor::Weapons {

namespace Animations {
class AutoGunAnimator;
}

// A gun that keeps firing while its trigger is held: one real shot per tick of a repeating shot timer
// of 1 / shotsPerSecond (the automatic-fire block of the definition).
//
// A press with the re-press gate open and a bullet available closes the gate (it reopens
// 1 / shotsPerSecond after that press, whatever the trigger does meanwhile), asks the animation driver
// for the first shot and, unless the kind spins up first (m_enableFirstShot off: the minigun), fires
// the first shot at once with the single-shot sound and one flash; the shot timer then starts, its
// first interval at least MIN_CLICK_DURATION, so that a tap fires exactly one bullet. The second shot
// of a burst starts the continuous mode: looping flashes and lights, the fire loop sound and the
// driver's shot loop; later shots only tick. A release stops the timer, the loop sound and the
// looping effects. A press while the trigger is held is ignored.
//
// An empty press sounds "Ammo Missing" (not while the reload animation plays); the third empty press
// in a row changes the weapon, with or without unlimited ammunition.
//
// The timers advance in the frame hook, by the scaled frame time, once the gun is initialised.
// Initialize throws engine::ContentException naming the definition and
// "fields.autoGunSettings.shotsPerSecond" for a fire rate that is not a positive number.
class AutoGun : public Gun
{
public:
    static constexpr float MIN_CLICK_DURATION = 0.12f;

    // After every real shot.
    engine::Event<> OnBeginRealShot;

    // The gun core's initialisation, then the fire rate and the two timers.
    void Initialize() override;
    // The weapon's rise; the re-press gate opens and the empty presses are forgotten.
    void Rise() override;
    // The weapon's lower (which releases the trigger), then the fire loop ends.
    void Lower() override;
    // The press.
    void Shoot() override;
    // The release: the driver's shot out, the shot timer stopped, the aim pose, the looping effects
    // and the fire loop ended. The re-press gate is left as it is.
    void ReleaseShoot() override;
    // One real shot (from the press, the shot timer or an animator state): nothing without a bullet;
    // else the resolver at the recoil spread (none without m_enableRecoil), noise, record (successful
    // without a missed shot), impacts, bullet spent with recoil, the continuous mode from the second
    // shot of a burst, one shell, OnBeginRealShot, and the last bullet's handling.
    void BeginRealShoot() override;
    void OnFrame() override;

    // The re-press gate is open.
    virtual bool IsShotEnabled() const { return m_isShotEnabled; }
    // The single shot ("/ShootSingle", "Silenced" appended when suppressed).
    virtual void PlayShootSound();
    // The fire loop starts ("/ShootLoop"), then a single shot still playing fades out.
    virtual void StartAudioGunLoop();
    // The fire loop ends (its tail plays when it was running).
    virtual void EndAudioGunLoop();
    // The first shot's sound: the single shot.
    virtual void PlaySingleShotAudio();

    // Closes the re-press gate and starts its timer unless it runs already.
    void DisableShot();

    float ShotsPerSecond() const { return m_shotsPerSecond; }
    int MissingShots() const { return m_missingShots; }
    bool IsShotPress() const { return m_isShotPress; }
    bool IsPlayShotLoop() const { return m_isPlayShotLoop; }
    const Timer& ShotTimer() const { return m_shotTimer; }

protected:
    AutoGun();

    // The animation driver as an automatic gun's, or null.
    Animations::AutoGunAnimator* AutoAnimator() const;

    int m_missingShots = 0;
    float m_shotsPerSecond = 0.0f;
    bool m_enableFirstShot = true;
    bool m_enableRecoil = true;
    Timer m_shotTimer;
    bool m_isFirstShot = false;
    bool m_isPlayShotLoop = false;
    bool m_isShotPress = false;
    bool m_isShotEnabled = false;
    Timer m_shotEnabledTimer;

private:
    void OpenShot() { m_isShotEnabled = true; }
    void OnShotTimer() { BeginRealShoot(); }
    void EmptyPress();
};

} // namespace Vexmoor::Weapons

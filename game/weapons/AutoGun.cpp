/*
 * Turns trigger presses and releases into single shots and sustained fire. Shoot closes the
 * re-press gate, may fire at once through BeginRealShoot, and starts the shot timer, whose ticks
 * call BeginRealShoot again until ReleaseShoot stops it. Two timers stay separate: one paces shots
 * while the trigger is held, the other reopens the gate however early the trigger was let go. Both
 * take their durations from Initialize, and the gate stays closed until the first Rise.
 */
#include "game/weapons/AutoGun.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentException.h"
#include "engine/runtime/Time.h"
#include "game/core/AudioManager.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/AutoGunAnimator.h"

namespace Vexmoor::Weapons {

namespace {

// The empty press that changes the weapon: the third in a row.
constexpr int CHANGE_WEAPON_MISSING_SHOTS = 2;

} // namespace

AutoGun::AutoGun()
{
    m_shotTimer.autoReset = true;
    m_shotTimer.OnElapsed.Add(this, &AutoGun::OnShotTimer);
    m_shotEnabledTimer.autoReset = false;
    m_shotEnabledTimer.OnElapsed.Add(this, &AutoGun::OpenShot);
}

Animations::AutoGunAnimator* AutoGun::AutoAnimator() const
{
    return dynamic_cast<Animations::AutoGunAnimator*>(AnimatorController());
}

void AutoGun::Initialize()
{
    Gun::Initialize();
    m_shotsPerSecond = weaponSettings ? weaponSettings->autoGunSettings.shotsPerSecond : 0.0f;
    // Written as a negated comparison so that NaN fails too. Infinity would otherwise pass and
    // give both timers an interval of 0.
    if (!(m_shotsPerSecond > 0.0f) || !std::isfinite(m_shotsPerSecond))
        throw engine::ContentException(weaponSettings ? weaponSettings->assetPath() : std::string(),
                                       "fields.autoGunSettings.shotsPerSecond",
                                       "an automatic gun needs a fire rate above 0 shots per second");
    const float interval = 1.0f / m_shotsPerSecond;
    m_shotEnabledTimer.duration = interval;
    m_shotTimer.duration = interval;
}

void AutoGun::OnFrame()
{
    if (!m_isInitialized) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->AutoGunPause(engine::Time::timeScale() == 0.0f);
    const float delta = engine::Time::deltaTime();
    m_shotTimer.Update(delta);
    m_shotEnabledTimer.Update(delta);
}

void AutoGun::DisableShot()
{
    m_isShotEnabled = false;
    // A running countdown is not restarted, so repeated calls cannot push the reopening further
    // away.
    if (!m_shotEnabledTimer.IsActive()) m_shotEnabledTimer.Start();
}

void AutoGun::Shoot()
{
    if (!IsShotEnabled() || m_isShotPress) return;
    // Set before the ammunition test, so holding the trigger on an empty gun counts as one empty
    // press until it is released.
    m_isShotPress = true;
    if (!BulletsAreAvailableToShoot()) {
        EmptyPress();
        return;
    }
    m_missingShots = 0;
    DisableShot();
    if (Animations::AutoGunAnimator* animator = AutoAnimator()) animator->Shoot();
    m_isFirstShot = true;
    m_isPlayShotLoop = false;
    if (m_enableFirstShot) {
        // At 10 shots per second the regular interval is 0.1, so the first gap becomes 0.12; at 5
        // it is already 0.2 and stays.
        m_shotTimer.duration = std::max(MIN_CLICK_DURATION, 1.0f / m_shotsPerSecond);
        PlaySingleShotAudio();
        ExecuteShootParticle();
        BeginRealShoot();
    }
    // The first shot may have been the magazine's last, which released the trigger for the reload:
    // the timer then stays stopped, or it would fire the refilled magazine with nobody pressing.
    if (m_isShotPress) m_shotTimer.Start();
}

void AutoGun::EmptyPress()
{
    const auto* reloadable = dynamic_cast<const Animations::AutoGunRelodableAnimator*>(AnimatorController());
    if (reloadable == nullptr || !reloadable->IsReloading())
        if (AudioManager* audio = AudioManager::Instance()) audio->Play("Weapons", "", "Ammo Missing");
    // Tested before the increment: counts 0 and 1 pass, and the third press finds 2. A successful
    // shot or a rise sets the count back to 0.
    if (m_missingShots >= CHANGE_WEAPON_MISSING_SHOTS)
        if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->ChangeWeapon(true);
    ++m_missingShots;
}

void AutoGun::BeginRealShoot()
{
    if (!BulletsAreAvailableToShoot()) return;
    ResolveShot(m_enableRecoil ? m_recoil * RecoilValue() : 0.0f);
    // Recorded after ResolveShot, as an empty list of missed shots is what marks the shot
    // successful.
    RecordShot(m_missedShots.empty());
    BulletFired();
    UpdateWeaponBulletsCountHud();
    // The first shot of a burst skips this block, the second enters it and restores the regular
    // interval that the first gap may have stretched, and later ones are held out by
    // m_isPlayShotLoop.
    if (!m_isFirstShot && !m_isPlayShotLoop) {
        m_isPlayShotLoop = true;
        m_shotTimer.duration = 1.0f / m_shotsPerSecond;
        PlayShotParticles();
        StartAudioGunLoop();
        if (Animations::AutoGunAnimator* animator = AutoAnimator()) animator->GoToShotLoop();
    }
    ThrowShell();
    OnBeginRealShot.Invoke();
    // Kept behind the loop start: this call may release the trigger, and starting the loop sound
    // after that would leave it running.
    if (!BulletsAreAvailableToShoot()) LastBulletFired();
    m_isFirstShot = false;
}

void AutoGun::ReleaseShoot()
{
    m_isShotPress = false;
    if (Animations::AutoGunAnimator* animator = AutoAnimator()) animator->ShootOut();
    m_shotTimer.Stop();
    StartAimAnimation();
    StopShotParticles();
    EndAudioGunLoop();
}

void AutoGun::Rise()
{
    Gun::Rise();
    m_isShotEnabled = true;
    // A leftover countdown would reopen the gate too soon after the next press, because
    // DisableShot does not restart it.
    m_shotEnabledTimer.Stop();
    m_missingShots = 0;
}

void AutoGun::Lower()
{
    Gun::Lower();
    EndAudioGunLoop();
}

void AutoGun::PlayShootSound()
{
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && weaponSettings)
        audio->Shoot(weaponSettings->name(), IsSuppressed());
}

void AutoGun::PlaySingleShotAudio()
{
    PlayShootSound();
}

void AutoGun::StartAudioGunLoop()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !weaponSettings) return;
    audio->AutoGunLoop(weaponSettings->name(), true, IsSuppressed());
    audio->ShootSingleStop();
}

void AutoGun::EndAudioGunLoop()
{
    if (AudioManager* audio = AudioManager::Instance(); audio != nullptr && weaponSettings)
        audio->AutoGunLoop(weaponSettings->name(), false, IsSuppressed());
}

} // namespace Vexmoor::Weapons

// The player controller's weapon side: the usable list, the full swap, cycling, the dry-gun fallback,
// the grenade and C4 throws with the power timer, the attachment black list, and the physics step's
// laser sight and auto-shot.

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "game/core/AudioManager.h"
#include "game/core/CollectionExtensions.h"
#include "game/core/LayersAndTags.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/data/WeaponData.h"
#include "game/level/Game.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/AttachmentIDUtility.h"
#include "game/weapons/AutoGun.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace Vexmoor::Player {

using Weapons::BulletType;
using Weapons::Weapon;
using Weapons::WeaponSettings;
using Weapons::WeaponType;

namespace {

constexpr std::string_view WEAPONS_FOLDER = "Weapons";
constexpr std::string_view SWAP_SOUND = "Weapon Change";
constexpr Weapons::AttachmentId M4_GRENADE_LAUNCHER = Weapons::AttachmentId::M4GrenadeLauncher;

bool IsThrowable(WeaponType type)
{
    return type == WeaponType::C4 || type == WeaponType::FragmentationGrenade;
}

// The weapons that are never the saved choice or the revival weapon.
bool IsNotRemembered(WeaponType type)
{
    // Turret is in this set but not in IsThrowable, so cycling and the auto-shot treat it like an
    // ordinary weapon while the saved choice and the revival weapon ignore it.
    return IsThrowable(type) || type == WeaponType::Turret;
}

// No weapon and a weapon without settings both read as None, so callers can compare or look up the
// result without a null test of their own.
WeaponType TypeOf(const Weapon* weapon)
{
    return weapon != nullptr && weapon->weaponSettings ? weapon->weaponSettings->type : WeaponType::None;
}

std::string TypeName(WeaponType type)
{
    return std::string(engine::EnumName(type));
}

} // namespace

// ---- The usable list ------------------------------------------------------------------------------

bool PlayerHandler::IsWeaponEnable(WeaponType type) const
{
    return std::find(m_enableWeapons.begin(), m_enableWeapons.end(), type) != m_enableWeapons.end();
}

// Null is ignored. A type already listed keeps its place, so this call adds no duplicate; a new
// one goes to the end. The order of adding is therefore the order in which cycling walks the
// weapons.
void PlayerHandler::AddEnableWeapon(WeaponSettings* weapon, bool checkUnlock)
{
    if (weapon == nullptr || IsWeaponEnable(weapon->type)) return;
    if (checkUnlock && weapon->IsLock()) return;
    m_enableWeapons.push_back(weapon->type);
}

// Stricter than the pointer overload: absent settings or an unlisted type throw here instead of
// being skipped. A locked weapon is still left out without an error when checkUnlock is set.
void PlayerHandler::AddEnableWeapon(WeaponType weapon, bool checkUnlock)
{
    WeaponSettings* settings = m_settings ? m_settings->GetWeaponSettings(weapon) : nullptr;
    if (settings == nullptr)
        throw engine::KeyNotFoundException("PlayerHandler: the player settings list no weapon of type " +
                                           TypeName(weapon));
    AddEnableWeapon(settings, checkUnlock);
}

// Only the list changes. If the removed weapon is in hand it stays there, and IndexOfEnableWeapon
// then returns -1 for it.
void PlayerHandler::RemoveEnableWeapon(WeaponSettings* weapon)
{
    if (weapon != nullptr) std::erase(m_enableWeapons, weapon->type);
}

void PlayerHandler::ClearEnableWeapons()
{
    m_enableWeapons.clear();
}

int PlayerHandler::IndexOfEnableWeapon(WeaponType type) const
{
    const auto found = std::find(m_enableWeapons.begin(), m_enableWeapons.end(), type);
    return found != m_enableWeapons.end() ? static_cast<int>(found - m_enableWeapons.begin()) : -1;
}

// ---- Held weapon queries --------------------------------------------------------------------------

Weapon* PlayerHandler::GetWeapon(WeaponType type) const
{
    const WeaponEntry* entry = FindWeapon(type);
    return entry != nullptr ? entry->weapon.get() : nullptr;
}

Weapon& PlayerHandler::RequireWeapon(WeaponType type) const
{
    Weapon* weapon = GetWeapon(type);
    if (weapon == nullptr)
        throw engine::KeyNotFoundException("PlayerHandler: the player has no weapon of type " +
                                           TypeName(type));
    return *weapon;
}

// The separate test of m_currentWeapon matters because TypeOf turns null into None: without it, a
// list containing None would match empty hands.
bool PlayerHandler::CurrentWeaponIs(std::initializer_list<WeaponType> weapons) const
{
    const WeaponType held = TypeOf(m_currentWeapon.get());
    return m_currentWeapon && std::find(weapons.begin(), weapons.end(), held) != weapons.end();
}

bool PlayerHandler::IsWeaponType(const WeaponSettings& weapon, std::initializer_list<WeaponType> types)
{
    return std::find(types.begin(), types.end(), weapon.type) != types.end();
}

// The count comes from the game data, not from the weapon object. Without game data the answer is
// false, which sends the dry-gun fallback on to the melee weapons.
bool PlayerHandler::HasDefaultAmmo(WeaponType type) const
{
    Data::GameData* game = Data::GameData::Instance();
    return game != nullptr && game->GetWeapon(type).GetBullets(BulletType::Default) > 0;
}

// A list entry that cycling may stop at: not a throwable, with a weapon object that accepts cycling.
bool PlayerHandler::IsSelectable(WeaponType type) const
{
    // Ammo plays no part here, so cycling can stop at an empty gun that the dry-gun fallback would
    // pass over.
    const Weapon* weapon = GetWeapon(type);
    return !IsThrowable(type) && weapon != nullptr && !weapon->DisableChangeToNext();
}

// ---- The full swap --------------------------------------------------------------------------------

void PlayerHandler::ChangeWeapon(WeaponType type, bool enableSwapSound, bool rememberWeapon)
{
    // RequireWeapon throws before the swap begins, so an unknown type leaves the held weapon up
    // and the state unchanged.
    ChangeWeapon(RequireWeapon(type), enableSwapSound, rememberWeapon);
}

// The other ChangeWeapon overloads and both throws end here. The old weapon is put down before
// m_currentWeapon is replaced, and OnChangeWeapon fires last, so its listeners find the crosshair,
// the revival weapon and the cameras already set for the new weapon.
void PlayerHandler::ChangeWeapon(Weapon& weapon, bool enableSwapSound, bool rememberWeapon)
{
    engine::Ref<Weapon> next = &weapon;
    // 1. The held weapon goes down.
    if (Weapon* held = m_currentWeapon.get()) {
        const WeaponType heldType = TypeOf(held);
        // A grenade does not overwrite m_prevWeapon, so the weapon held before it survives the
        // throw: going from the M4 to a grenade stores M4, and going back leaves M4 stored.
        if (heldType != WeaponType::FragmentationGrenade) m_prevWeapon = heldType;
        // Lower runs before the object is switched off, and Rise below runs after the new object
        // is switched on, so neither swap call follows a deactivation of its own object.
        held->Lower();
        held->gameObject()->SetActive(false);
    }
    // 2. The new one comes up.
    next->gameObject()->SetActive(true);
    next->Rise();
    // 3. The auto-shot starts over; nobody holds the new weapon's trigger.
    m_autoshotTime = 0.0f;
    // If these flags stayed set, UpdateAutoShot could send ReleaseShoot to a weapon that never
    // received Shoot. m_executeAutoShot is left as it is, so a pending arming carries over, but
    // m_autoshotTime has to build up again from zero.
    m_autoShotIsShooting = false;
    m_autoShotPressed = false;
    m_isPlayerShooting = false;
    // 4.
    m_currentWeapon = next;
    if (PlayerCameraAnimation* bob = m_cameraAnimation.get()) bob->SetCurrentWeapon(next.get());
    const WeaponType type = TypeOf(next.get());
    const WeaponSettings* definition = next->weaponSettings.get();
    UI::Hud::HudMenu* hud = m_hud.get();
    // 5. The crosshair.
    m_isLaser = next->IsLaser();
    // Only the HUD calls depend on this test. Without a HUD the sizes, the remembered weapon, the
    // cameras, the sound and the event are still handled.
    if (hud != nullptr) {
        if (m_isLaser)
            hud->SetCrosshair(m_settings ? m_settings->hudLaserSprite.get() : nullptr, nullptr,
                              next->CrosshairRotation());
        else
            hud->SetCrosshair(next->CrosshairSprite(), next->StaticCrosshairSprite(),
                              next->CrosshairRotation());
        hud->SetCrosshairColor(m_isLaser ? engine::Color::red() : engine::Color::white());
        // 6. The secondary and tertiary fire icons.
        hud->SetSecondaryShotIcon(definition != nullptr && next->IsSecondaryShootEnable()
                                      ? definition->hudSecondaryShotIcon.get()
                                      : nullptr);
        // The call is made on each swap, with null when the new weapon has no such fire, so the
        // HUD is never left out when the icon should change.
        hud->SetTertiaryShotIcon(definition != nullptr && next->IsTertiaryShootEnable()
                                     ? definition->hudTertiaryShotIcon.get()
                                     : nullptr);
        // 7. The M4's grenades.
        Data::GameData* game = Data::GameData::Instance();
        if (type == WeaponType::M4 && game != nullptr &&
            game->GetWeapon(WeaponType::M4).IsEnableAttachment(M4_GRENADE_LAUNCHER))
            hud->SetSecondaryBulletCount(game->GetWeapon(WeaponType::M4).GetBullets(BulletType::Grenade));
    }
    // 8. The crosshair's sizes and recoil stock.
    m_crosshairInitialSize = next->CrosshairInitialSize();
    m_crosshairFinalSize = next->CrosshairFinalSize();
    m_crosshairTimer.duration = next->CrosshairReturnSizeTime();
    // Stopped so that a size return begun under the old weapon does not run on with the new
    // weapon's duration.
    m_crosshairTimer.Stop();
    // 9. The saved choice and the revival weapon.
    if (!IsNotRemembered(type)) {
        if (rememberWeapon)
            if (Data::GameData* game = Data::GameData::Instance()) game->ChangeWeapon(type);
        // Set whatever rememberWeapon says: that flag governs only the choice stored in the game
        // data.
        m_resurrectWeapon = type;
    }
    // 10. The cameras.
    ConfigCameras();
    // 11. The swap sound.
    if (enableSwapSound)
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->Play(WEAPONS_FOLDER, "", SWAP_SOUND);
            audio->StopWeaponInstance();
        }
    // 12.
    OnChangeWeapon.Invoke(next.get());
}

void PlayerHandler::ConfigCameras()
{
    if (engine::Camera* view = MainCamera()) m_cameraSettings.ConfigSceneCamera(*view);
    if (engine::Camera* weaponCamera = WeaponCamera()) {
        m_cameraSettings.ConfigWeaponCamera(*weaponCamera);
        // Comes after the camera settings are applied, so m_isWeaponCameraEnable has the last word
        // on whether the weapon camera draws.
        weaponCamera->SetEnabled(m_isWeaponCameraEnable);
    }
}

// ---- Fallback and cycling -------------------------------------------------------------------------

void PlayerHandler::ChangeWeapon(bool enableSwapSound)
{
    // The dry-gun fallback looks for a gun with default ammo, starting at the held weapon's own
    // place, and turns to melee only when that search fails. An empty list has no entry to index,
    // so the search is skipped; the melee loop then finds nothing either, because it asks the same
    // list.
    const int count = static_cast<int>(m_enableWeapons.size());
    if (count > 0) {
        const int start = IndexOfEnableWeapon(TypeOf(m_currentWeapon.get()));
        const int tries = static_cast<int>(m_weapons.size());
        for (int i = 0; i < tries; ++i) {
            const WeaponType type = m_enableWeapons[static_cast<std::size_t>(
                CollectionsExtensions::GetCircularIndex(m_enableWeapons, start + i))];
            // The held weapon is the first candidate when it is listed, so it is chosen again if
            // it still has default ammo. Throwables are passed over even when stocked.
            if (IsThrowable(type) || GetWeapon(type) == nullptr || !HasDefaultAmmo(type)) continue;
            ChangeWeapon(type, enableSwapSound, true);
            return;
        }
    }
    // The order is the preference: Katana wins when both are usable. Neither is asked for ammo.
    for (WeaponType melee : {WeaponType::Katana, WeaponType::Knife}) {
        if (IsWeaponEnable(melee) && GetWeapon(melee) != nullptr) {
            ChangeWeapon(melee, true, true);
            return;
        }
    }
    // Nothing usable to change to: the held weapon stays.
}

void PlayerHandler::ChangeNextWeapon()
{
    // The position is looked up from the held weapon at each call, so no stored index can go stale
    // when the list changes. An unlisted weapon gives -1, and one step forward from there is 0,
    // the first entry.
    ChangeWeapon(IndexOfEnableWeapon(TypeOf(m_currentWeapon.get())), 1);
}

void PlayerHandler::ChangePrevWeapon()
{
    ChangeWeapon(IndexOfEnableWeapon(TypeOf(m_currentWeapon.get())), -1);
}

// The index moves before it is tested, so the starting entry comes last. With three entries, index
// 1 and direction 1, the order is 2, 0, 1. The first selectable entry ends the walk.
void PlayerHandler::ChangeWeapon(int currentIndex, int direction)
{
    const int count = static_cast<int>(m_enableWeapons.size());
    if (count == 0 || direction == 0) return;
    for (int step = 0; step < count; ++step) {
        currentIndex = CollectionsExtensions::GetCircularIndex(m_enableWeapons, currentIndex + direction);
        const WeaponType type = m_enableWeapons[static_cast<std::size_t>(currentIndex)];
        if (!IsSelectable(type)) continue;
        if (UI::Hud::HudMenu* hud = m_hud.get()) {
            // The HUD receives the current list before it is told which entry to move to, so the
            // announced type is one it has just been given.
            hud->SetEnableWeapons(m_enableWeapons);
            hud->ChangeWeapon(type, direction > 0 ? UI::Hud::ChangeWeaponDirection::Left
                                                  : UI::Hud::ChangeWeaponDirection::Right);
        }
        ChangeWeapon(type, true, true);
        return;
    }
    // No other entry qualifies: the held weapon stays.
}

void PlayerHandler::RestorePrevWeapon()
{
    // The type is passed by value. That matters because the swap may overwrite m_prevWeapon while
    // it runs: going back from C4 to the M4 stores C4 there, yet the target stays M4.
    if (m_prevWeapon != WeaponType::None) ChangeWeapon(m_prevWeapon, false, true);
}

// ---- Throws ---------------------------------------------------------------------------------------

void PlayerHandler::ThrowGrenade()
{
    const WeaponType grenade = WeaponType::FragmentationGrenade;
    if (!IsWeaponEnable(grenade) || ThrowableAmmo(grenade) <= 0) return;
    // A throwable already in hand blocks the throw. Otherwise a held C4 would be stored as the
    // weapon to go back to, and a held grenade would have its power timer restarted.
    if (CurrentWeaponIs({WeaponType::C4, grenade})) return;
    Weapon* weapon = GetWeapon(grenade);
    if (weapon == nullptr) return;
    // The last argument asks for the choice to be remembered, but IsNotRemembered filters grenades
    // out, so the saved choice and the revival weapon stay as they were.
    ChangeWeapon(*weapon, false, true);
    StartPowerTimer(weapon->weaponSettings ? weapon->weaponSettings->throwableWeaponSettings.maxPowerTime
                                           : 0.0f);
}

void PlayerHandler::ThrowC4()
{
    const WeaponType c4 = WeaponType::C4;
    if (!IsWeaponEnable(c4) || ThrowableAmmo(c4) <= 0) return;
    // With C4 in hand a further call fires it directly, with no swap and no new power timer. A
    // held grenade does not block C4: the swap skips it when storing m_prevWeapon, so the weapon
    // from before the grenade is still the one restored.
    if (CurrentWeaponIs({c4})) {
        m_currentWeapon->Shoot();
        return;
    }
    Weapon* weapon = GetWeapon(c4);
    if (weapon == nullptr) return;
    ChangeWeapon(*weapon, false, true);
    StartPowerTimer(weapon->weaponSettings ? weapon->weaponSettings->throwableWeaponSettings.maxPowerTime
                                           : 0.0f);
}

void PlayerHandler::ReleaseThrow()
{
    // The release goes to whichever weapon is held at this moment, and no swap back happens here.
    StopPowerTimer();
    if (Weapon* weapon = m_currentWeapon.get()) weapon->ReleaseShoot();
}

void PlayerHandler::CancelThrow()
{
    // Unlike ReleaseThrow, this sends no ReleaseShoot; the throwable is only put down by the swap,
    // if there is a previous weapon to restore.
    StopPowerTimer();
    RestorePrevWeapon();
}

void PlayerHandler::StartPowerTimer(float duration)
{
    m_powerTimer.Start(duration);
}

void PlayerHandler::StopPowerTimer()
{
    m_powerTimer.Stop();
}

// ---- Attachments ----------------------------------------------------------------------------------

void PlayerHandler::SetAttachmentBlackList(const std::vector<Weapons::AttachmentId>& attachments)
{
    for (const Weapons::AttachmentId& id : attachments) {
        // Ids may belong to different weapons, so each is routed alone as a span of one element.
        // An id whose weapon the player lacks throws, and the ids handled before it stay applied.
        Weapon& weapon = RequireWeapon(Weapons::AttachmentIDUtility::IdToWeaponType(id));
        weapon.AddAttachmentToBlackList(std::span<const Weapons::AttachmentId>(&id, 1));
    }
}

// ---- Physics step: laser and auto-shot ------------------------------------------------------------

void PlayerHandler::OnPhysicsStep()
{
    // UpdateLaser and UpdateAutoShot dereference m_settings and m_currentWeapon without testing
    // them, so these checks must come first. Both then share one ray through the centre of the
    // view.
    if (!Game::IsPlaying() || !m_settings || !m_currentWeapon) return;
    const engine::Camera* view = MainCamera();
    if (view == nullptr) return;
    const engine::Ray sight = view->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    UpdateLaser(sight);
    UpdateAutoShot(sight, engine::Time::fixedDeltaTime());
}

void PlayerHandler::UpdateLaser(const engine::Ray& sight)
{
    if (!m_isLaser) return;
    engine::RaycastHit hit;
    UI::Hud::HudMenu* hud = m_hud.get();
    if (hud != nullptr &&
        engine::Physics::Raycast(sight, hit, engine::Physics::Infinity, LayersAndTags::Mask::RAYCAST)) {
        const MinMax& range = m_settings->hudLaserSize;
        // The scale falls with distance: 1 at LASER_SCALE_DISTANCE, 0.5 at twice that, before the
        // clamp to the settings' range. When the ray hits nothing, the last scale stays.
        const float scale = LASER_SCALE_DISTANCE / hit.distance;
        hud->SetCrosshairScale(std::min(std::max(scale, range.Min()), range.Max()));
    }
    // Notices a laser switched off without a swap, and scaling ends with the next step. The
    // reverse is not noticed here, since a false flag returns at the top; ChangeWeapon sets it
    // again.
    if (!m_currentWeapon->IsLaser()) m_isLaser = false;
}

void PlayerHandler::UpdateAutoShot(const engine::Ray& sight, float deltaTime)
{
    Weapon& weapon = *m_currentWeapon;
    // Returning here also skips the timer update at the end, so a reload freezes the hit time, the
    // flags and this step's timer progress.
    if (!Data::GameData::AutoShot() || weapon.IsRealoading() || IsThrowable(TypeOf(&weapon))) return;
    const Data::PlayerSettings& settings = *m_settings;
    const bool melee = dynamic_cast<const Weapons::MeleeWeapon*>(&weapon) != nullptr;
    engine::RaycastHit hit;
    const bool hits = engine::Physics::SphereCast(sight, settings.autoShotRaycastRadius, hit,
                                                  melee ? settings.autoShotRaycastDistanceMelee
                                                        : settings.autoShotRaycastDistance,
                                                  LayersAndTags::Mask::AUTO_SHOT);

    if (dynamic_cast<const Weapons::AutoGun*>(&weapon) != nullptr) {
        // The trigger is held while the probe keeps hitting, released at the first miss.
        if (hits) {
            m_autoshotTime += deltaTime;
            // The comparison is strict. With a delay of 0.25 and steps of 0.125, the sums are
            // 0.125, 0.25 and 0.375, so the third hit in a row fires.
            if (m_autoshotTime > AUTO_SHOT_DELAY) {
                // A trigger the player already holds is not pressed a second time, and
                // m_autoShotIsShooting then stays false, so the later miss does not release it.
                if (!m_autoShotIsShooting && !m_isPlayerShooting) {
                    weapon.Shoot();
                    m_autoShotIsShooting = true;
                }
                m_executeAutoShot = false;
            }
        } else {
            m_autoshotTime = 0.0f;
            if (m_autoShotIsShooting) {
                m_autoShotIsShooting = false;
                if (!m_isPlayerShooting) weapon.ReleaseShoot();
            }
        }
    } else if (m_executeAutoShot) {
        // One press per arming once the probe has kept hitting.
        if (hits) {
            // The hit time is not cleared by the shot. After a rearm the next hit can therefore
            // fire at once; a miss while armed, or a swap, restarts the wait.
            m_autoshotTime += deltaTime;
            if (m_autoshotTime > AUTO_SHOT_DELAY) {
                weapon.Shoot();
                m_autoShotPressed = true;
                m_executeAutoShot = false;
            }
        } else {
            m_autoshotTime = 0.0f;
        }
    } else if (m_autoShotPressed) {
        // Its own press is released; a trigger the player holds stays held.
        m_autoShotPressed = false;
        if (!m_isPlayerShooting) weapon.ReleaseShoot();
    }
    // Runs after the branches, so whatever it changes is first acted on in the next physics step.
    m_autoShotTimer.Update(deltaTime);
}

void PlayerHandler::OnAutoShotRearm()
{
    // Arms one press for weapons that are not an AutoGun; UpdateAutoShot clears the flag when it
    // uses it.
    m_executeAutoShot = true;
}

} // namespace Vexmoor::Player

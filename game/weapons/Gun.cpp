/*
 * Carries out what firearms share around a shot: effects, recoil, ammunition and impacts.
 * Initialize finds named points on the models and fills one effect list per side and ammunition
 * kind; later commands pick a list by the current bullet and pass through ExecuteFX, which skips
 * instances that are not executable. For a shot, ResolveShot fills m_missedShots and broadcasts
 * the noise, and RecordShot then turns that list into impacts, so the two must run in that order.
 * BulletFired spends the bullet and raises the recoil, which OnPhysicsStep drains.
 */
#include "game/weapons/Gun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/TypeName.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/ai/SoundInfo.h"
#include "game/core/Hermes.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/BulletShellParticle.h"
#include "game/weapons/BulletShotParticle.h"
#include "game/weapons/IDoubleWeaponAnimator.h"
#include "game/weapons/IRaycaster.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/WeaponAnimation.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor::Weapons {

namespace {

constexpr std::string_view RIGHT_SIDE = "_r";
constexpr std::string_view LEFT_SIDE = "_l";

// Joins prefix and side, so "ep_muzzle" and "_r" look for names containing "ep_muzzle_r".
// "ep_up_muzzle_r" does not contain that text, which keeps the plain and suppressed points apart.
std::vector<engine::Transform*> FindPoints(const engine::GameObject& model, std::string_view prefix,
                                           std::string_view side)
{
    std::string name(prefix);
    name += side;
    return ObjectExtensions::GetTransformsContainsName(model, name, StringComparison::OrdinalIgnoreCase);
}

// Null when the controller does not drive two guns; ExecuteShootParticle and ThrowShell then send
// the command to both sides.
IDoubleWeaponAnimator* DoubleDriverOf(const Weapon& weapon)
{
    return dynamic_cast<IDoubleWeaponAnimator*>(weapon.AnimatorController());
}

} // namespace

Gun::Gun()
{
    // clear() keeps the capacity, so shots with up to 64 misses append without allocating.
    m_missedShots.reserve(MISSED_SHOTS_CAPACITY);
}

Gun::~Gun() = default;

int Gun::BulletsCount()
{
    const BulletSettings* bullet = CurrentBullet();
    return bullet != nullptr && weaponSettings ? weaponSettings->GetBullets(bullet->type) : 0;
}

IRaycaster* Gun::Raycaster() const
{
    return m_currentWeapon ? m_currentWeapon->raycaster.get() : nullptr;
}

float Gun::RecoilValue() const
{
    // The negated comparison also turns away a NaN duration, which "duration <= 0" would let
    // through.
    if (!(m_recoilTimer.duration > 0.0f)) return 0.0f;
    return std::clamp(m_recoilTimer.GetNormalizedTime(), 0.0f, 1.0f);
}

// ---- Initialisation -----------------------------------------------------------------------------

ReferencesConfig Gun::FindReferences(const InnerWeapon* variant, std::string_view side)
{
    ReferencesConfig references;
    // A gun without this variant gets empty lists, and LoadFX creates nothing for an empty list.
    if (variant == nullptr || !variant->model) return references;
    const engine::GameObject& model = *variant->model;
    references.muzzle = FindPoints(model, "ep_muzzle", side);
    references.muzzleLight = FindPoints(model, "ep_light", side);
    references.suppressedMuzzle = FindPoints(model, "ep_up_muzzle", side);
    references.suppressedMuzzleLight = FindPoints(model, "ep_up_light", side);
    references.shell = FindPoints(model, "ep_shell", side);
    return references;
}

void Gun::Initialize()
{
    Weapon::Initialize();
    // LoadFX appends, so without this a repeated Initialize would keep the entries of the earlier
    // run.
    for (FXMap* map : {&m_muzzleLightsRight, &m_muzzleLightsLeft, &m_muzzleEffectParticlesRight,
                       &m_muzzleEffectParticlesLeft, &m_shellEffectParticlesRight,
                       &m_shellEffectParticlesLeft, &m_bulletParticles})
        map->clear();

    // The single model is searched for right-hand points only, so the left lists hold nothing but
    // instances of the dual-wield model.
    const ReferencesConfig single = FindReferences(m_singleWeapon.get(), RIGHT_SIDE);
    const ReferencesConfig doubleRight = FindReferences(m_doubleWeapon.get(), RIGHT_SIDE);
    const ReferencesConfig doubleLeft = FindReferences(m_doubleWeapon.get(), LEFT_SIDE);
    if (weaponSettings) {
        for (std::size_t i = 0; i < weaponSettings->bullets.size(); ++i) {
            const BulletSettings& bullet = weaponSettings->bullets[i];
            InitializeBullet(i, bullet, single, doubleRight, doubleLeft);
            ParticleManager::Load(bullet.missingShotParticle.get());
        }
    }

    m_recoilTimer.duration = weaponSettings ? weaponSettings->gunSettings.recoilRecoveryTime : 0.0f;
    m_recoilTimer.autoReset = false;
    m_recoilTimer.Start();
    m_recoil = weaponSettings ? weaponSettings->gunSettings.recoil : 0.0f;
    if (weaponSettings) SetBullets(&weaponSettings->bullets);
}

void Gun::InitializeBullet(std::size_t index, const BulletSettings& bullet, const ReferencesConfig& single,
                           const ReferencesConfig& doubleRight, const ReferencesConfig& doubleLeft)
{
    const BulletType type = bullet.type;
    // operator[] creates the entry even when no effect is loaded for this kind. Two definitions
    // with the same type would share these lists, the second adding to the first.
    FXList& lightsRight = m_muzzleLightsRight[type];
    FXList& lightsLeft = m_muzzleLightsLeft[type];
    FXList& flashesRight = m_muzzleEffectParticlesRight[type];
    FXList& flashesLeft = m_muzzleEffectParticlesLeft[type];
    FXList& shellsRight = m_shellEffectParticlesRight[type];
    FXList& shellsLeft = m_shellEffectParticlesLeft[type];
    m_bulletParticles[type];

    // Names the definition's field for the error in LoadFX: index 2 gives
    // "fields.bullets[2].muzzleLight".
    const std::string field = "fields.bullets[" + std::to_string(index) + "].";
    const engine::Template* light = bullet.muzzleLight.get();
    // The two flags are isDouble and isSuppressed, and they must agree with the point list passed
    // beside them. One right-hand list holds up to four groups: single and dual-wield, each plain
    // and suppressed.
    LoadFX<IWeaponFX>(lightsRight, light, single.muzzleLight, false, false, field + "muzzleLight");
    LoadFX<IWeaponFX>(lightsRight, light, single.suppressedMuzzleLight, false, true, field + "muzzleLight");
    LoadFX<IWeaponFX>(lightsRight, light, doubleRight.muzzleLight, true, false, field + "muzzleLight");
    LoadFX<IWeaponFX>(lightsRight, light, doubleRight.suppressedMuzzleLight, true, true,
                      field + "muzzleLight");
    LoadFX<IWeaponFX>(lightsLeft, light, doubleLeft.muzzleLight, true, false, field + "muzzleLight");
    LoadFX<IWeaponFX>(lightsLeft, light, doubleLeft.suppressedMuzzleLight, true, true, field + "muzzleLight");

    const engine::Template* flash = bullet.shotParticle.get();
    const std::string flashField = field + "shotParticle";
    LoadFX<BulletShotParticle>(flashesRight, flash, single.muzzle, false, false, flashField);
    LoadFX<BulletShotParticle>(flashesRight, flash, single.suppressedMuzzle, false, true, flashField);
    LoadFX<BulletShotParticle>(flashesRight, flash, doubleRight.muzzle, true, false, flashField);
    LoadFX<BulletShotParticle>(flashesRight, flash, doubleRight.suppressedMuzzle, true, true, flashField);
    LoadFX<BulletShotParticle>(flashesLeft, flash, doubleLeft.muzzle, true, false, flashField);
    LoadFX<BulletShotParticle>(flashesLeft, flash, doubleLeft.suppressedMuzzle, true, true, flashField);

    const engine::Template* shell = bullet.shellParticle.get();
    const std::string shellField = field + "shellParticle";
    // Shell points have no suppressed set, so these instances are made with isSuppressed false.
    LoadFX<BulletShellParticle>(shellsRight, shell, single.shell, false, false, shellField);
    LoadFX<BulletShellParticle>(shellsRight, shell, doubleRight.shell, true, false, shellField);
    LoadFX<BulletShellParticle>(shellsLeft, shell, doubleLeft.shell, true, false, shellField);
}

// Makes one instance of the template under each point and appends its component to the list. A
// missing template or an empty point list is valid and adds nothing.
template <class Component>
void Gun::LoadFX(FXList& list, const engine::Template* prefab, const std::vector<engine::Transform*>& points,
                 bool isDouble, bool isSuppressed, const std::string& field)
{
    if (prefab == nullptr || points.empty()) return;
    for (engine::Transform* point : points) {
        engine::GameObject* copy = engine::Instantiate(*prefab, point, false);
        // Pose and scale are reset so that the effect sits exactly on its point, whatever
        // transform the template carries.
        copy->transform()->SetLocalPositionAndRotation(engine::Vector3::zero(),
                                                       engine::Quaternion::identity());
        copy->transform()->SetLocalScale(engine::Vector3::one());
        Component* fx = copy->GetComponent<Component>();
        if (fx == nullptr) {
            // The copy is already attached to the model, so it is switched off and destroyed
            // before the exception leaves.
            copy->SetActive(false);
            engine::Destroy(copy);
            // weaponSettings can be dereferenced here because Initialize loads bullets only when
            // it is set.
            throw engine::ContentException(weaponSettings->assetPath(), field,
                                           "the effect template " + prefab->name() + " carries no " +
                                               engine::ShortTypeName(typeid(Component)));
        }
        // Initialised before it joins the list, so ExecuteFX does not meet an instance that lacks
        // its gun and form flags.
        fx->Initialize(this, isDouble, isSuppressed);
        list.emplace_back(fx);
    }
}

// ---- Recoil and ammunition ----------------------------------------------------------------------

void Gun::OnPhysicsStep()
{
    // The fixed step makes the drain independent of the frame rate.
    if (m_isInitialized) m_recoilTimer.Update(engine::Time::fixedDeltaTime());
}

void Gun::BulletFired()
{
    BulletDiscount();
    CroshairReaction();
    RecoilAction();
}

// With a player present the player's answer is final; the level's flag is read only when there is
// none.
bool Gun::IsUnlimitedAmmo() const
{
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        return player->IsUnlimitedAmmo();
    const GameManager* director = GameManager::Instance();
    const LevelSettings* level = director != nullptr ? director->CurrentLevel() : nullptr;
    return level != nullptr && level->unlimitedAmmo;
}

void Gun::BulletDiscount()
{
    if (IsUnlimitedAmmo()) return;
    if (const BulletSettings* bullet = CurrentBullet()) weaponSettings->DiscountBullets(bullet->type, 1);
}

// With shotRecoil 0.4, a level of 0.3 rises to 0.7. A second shot at once would bring it to 1.1,
// which RecoilValue reports as 1. The crosshair is set last so that it shows the raised level.
void Gun::RecoilAction()
{
    if (weaponSettings) m_recoilTimer.AddNormalizedTime(weaponSettings->gunSettings.shotRecoil);
    m_recoilTimer.UnPause();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetCrosshairNormalizedTime(RecoilValue());
}

// ---- The shared steps of a shot -----------------------------------------------------------------

void Gun::ResolveShot(float spread)
{
    // The resolver only appends, so misses left from the previous shot would otherwise get their
    // impacts again.
    m_missedShots.clear();
    if (IRaycaster* raycaster = Raycaster()) {
        const Vexmoor::CameraController* cameras = CameraController();
        raycaster->Raycast(spread, cameras != nullptr ? cameras->SceneCamera() : nullptr, m_missedShots);
    }
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    const engine::Vector3 position =
        player != nullptr ? player->transform()->position() : transform()->position();
    // Sent whether or not a resolver was found, so the noise does not depend on the shot hitting
    // anything.
    Hermes::Broadcast(
        HermesEvent::OnSpawnSound,
        SoundInfo(NOISE_RADIUS, IsSuppressed() ? SUPPRESSED_NOISE_SCALE : NOISE_SCALE, position, this));
}

void Gun::RecordShot(bool successful)
{
    if (weaponSettings) weaponSettings->AddShot(successful);
    // The list is the one left by the last ResolveShot, while the impact effect comes from the
    // bullet current now. The ammunition kind must therefore not change between the two calls.
    for (const MissedShot& shot : m_missedShots)
        SpawnMissedShot(shot);
}

void Gun::SpawnMissedShot(const MissedShot& shot)
{
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr || !bullet->missingShotParticle) return;
    try {
        // A hit at (2, 0, 5) on a floor with normal (0, 1, 0) spawns at (2, 0.01, 5), which keeps
        // a flat effect from flickering against the surface.
        ParticleManager::Spawn(bullet->missingShotParticle.get(), shot.point + shot.normal * IMPACT_OFFSET,
                               engine::Quaternion::LookRotation(shot.normal));
    } catch (const std::exception& error) {
        // Caught for each impact, so one failure does not stop RecordShot's loop over the
        // remaining misses.
        Log::Error(error.what());
    }
}

// ---- Effects ------------------------------------------------------------------------------------

void Gun::ExecuteFX(const FXList& list, ExecuteFXType type)
{
    // Entries whose reference yields null are skipped.
    for (const engine::Ref<IWeaponFX>& entry : list)
        if (IWeaponFX* fx = entry.get()) ExecuteFX(*fx, type);
}

void Gun::ExecuteFX(IWeaponFX& fx, ExecuteFXType type)
{
    // Asked on every command, Stop included. Continuous effects must be stopped before the gun
    // changes form, or the old form's instances will no longer take the Stop.
    if (!fx.IsExecutable()) return;
    switch (type) {
    case ExecuteFXType::Emit:
        fx.Emit();
        break;
    case ExecuteFXType::Stop:
        fx.Stop();
        break;
    case ExecuteFXType::Play:
        fx.Play();
        break;
    }
}

void Gun::ExecuteFX(const FXMap& map, BulletType bullet, ExecuteFXType type) const
{
    // find() leaves the map unchanged, as this const method requires; a kind that was not loaded
    // does nothing.
    auto found = map.find(bullet);
    if (found != map.end()) ExecuteFX(found->second, type);
}

void Gun::EmitSide(bool right, BulletType bullet)
{
    ExecuteFX(right ? m_muzzleEffectParticlesRight : m_muzzleEffectParticlesLeft, bullet,
              ExecuteFXType::Emit);
    ExecuteFX(right ? m_muzzleLightsRight : m_muzzleLightsLeft, bullet, ExecuteFXType::Emit);
}

void Gun::ExecuteShootParticle()
{
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr) return;
    if (IsDouble()) {
        if (IDoubleWeaponAnimator* driver = DoubleDriverOf(*this)) {
            // Asked once per flash and stored, because the driver may name the other hand by the
            // time ThrowShell runs.
            m_isRightWeapon = driver->NextShootIsRight();
            EmitSide(m_isRightWeapon, bullet->type);
            return;
        }
    }
    // Reached by single guns and by dual-wield forms without a double driver. For a single gun the
    // left lists hold only dual-wield instances, which ExecuteFX filters out.
    EmitSide(true, bullet->type);
    EmitSide(false, bullet->type);
}

void Gun::PlayShotParticles()
{
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr) return;
    ExecuteFX(m_muzzleEffectParticlesRight, bullet->type, ExecuteFXType::Play);
    ExecuteFX(m_muzzleLightsRight, bullet->type, ExecuteFXType::Play);
    ExecuteFX(m_muzzleEffectParticlesLeft, bullet->type, ExecuteFXType::Play);
    ExecuteFX(m_muzzleLightsLeft, bullet->type, ExecuteFXType::Play);
}

// Works on the bullet current at the time of the call, so it must run before a change of
// ammunition; afterwards it would address the new kind's lists and leave the old ones playing.
void Gun::StopShotParticles()
{
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr) return;
    ExecuteFX(m_muzzleEffectParticlesRight, bullet->type, ExecuteFXType::Stop);
    ExecuteFX(m_muzzleLightsRight, bullet->type, ExecuteFXType::Stop);
    ExecuteFX(m_muzzleEffectParticlesLeft, bullet->type, ExecuteFXType::Stop);
    ExecuteFX(m_muzzleLightsLeft, bullet->type, ExecuteFXType::Stop);
}

void Gun::ThrowShell()
{
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr) return;
    if (IsDouble() && DoubleDriverOf(*this) != nullptr) {
        // Follows the side stored by ExecuteShootParticle, so the flash must come first. The flag
        // starts false, so a shell thrown before the first flash comes from the left.
        ExecuteFX(m_isRightWeapon ? m_shellEffectParticlesRight : m_shellEffectParticlesLeft, bullet->type,
                  ExecuteFXType::Emit);
        return;
    }
    ExecuteFX(m_shellEffectParticlesRight, bullet->type, ExecuteFXType::Emit);
    ExecuteFX(m_shellEffectParticlesLeft, bullet->type, ExecuteFXType::Emit);
}

void Gun::ClearShellParticle()
{
    // Only shells of the current ammunition kind are stopped; those of another kind stay in
    // flight.
    const BulletSettings* bullet = CurrentBullet();
    if (bullet == nullptr) return;
    ExecuteFX(m_shellEffectParticlesRight, bullet->type, ExecuteFXType::Stop);
    ExecuteFX(m_shellEffectParticlesLeft, bullet->type, ExecuteFXType::Stop);
}

} // namespace Vexmoor::Weapons

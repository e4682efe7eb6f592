/*
 * Implements the rifle's fitted extras on top of the automatic gun: grenade launcher, sights,
 * laser, suppressor and magazine. Input methods check the attachments and the animator, then
 * change state and tell the animator; ScopeIn, ScopeOut and RealGrenadeReload do the follow-up
 * work when they are called later. m_scopeActive records the requested scope state and feeds the
 * recoil sum, while the cameras change separately. Initialize must run before a sight is used,
 * because it saves the weapon camera's normal field of view. ResetWeapon must run before a grenade
 * can be launched, because it builds the pool.
 */
#include "game/weapons/M4.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Log.h"
#include "game/level/SceneSettings.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/M4Grenade.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/M4Animator.h"

namespace Vexmoor::Weapons {

namespace {

constexpr float PERCENT = 100.0f;

} // namespace

M4::M4() = default;

M4::~M4() = default;

// Null when there is no animator or it is of another kind, so each caller tests the result.
Animations::M4Animator* M4::Driver() const
{
    return dynamic_cast<Animations::M4Animator*>(AnimatorController());
}

void M4::Initialize()
{
    AutoGunRelodable::Initialize();
    m_damageInfo = UseSingleRay({RagdollBones::None});
    const Vexmoor::CameraController* cameras =
        m_singleWeapon ? m_singleWeapon->cameraController.get() : nullptr;
    // Read before any sight has altered the camera; RestoreFieldsOfView later returns to this
    // value. It stays 0 if the single model has no weapon camera.
    if (cameras != nullptr && cameras->WeaponCamera() != nullptr)
        m_initialWeaponFieldOfView = cameras->WeaponCamera()->fieldOfView();
    SetDoubleWeapon(false);
}

void M4::InitializeAttachments()
{
    AutoGunRelodable::InitializeAttachments();
    BindAttachment(AttachmentId::M4GrenadeLauncher, this, &M4::OnEnableGrenadeLauncher,
                   &M4::OnDisableGrenadeLauncher);
    BindAttachment(AttachmentId::M4Suppressor, this, &M4::OnEnableSuppressor, &M4::OnDisableSuppressor);
    BindAttachment(AttachmentId::M4ExtendedMag, this, &M4::OnEnableExtendedMag, &M4::OnDisableExtendedMag);
    // Both sights share one handler, so removing either one ends scoping and resets the cameras.
    for (AttachmentId sight : {AttachmentId::M4Scope, AttachmentId::M4HoloSight})
        if (AttachmentComponent* component = GetAttachment(sight))
            component->OnAttachmentDisable.Add(this, &M4::OnDisableScope);
}

void M4::Lower()
{
    AutoGunRelodable::Lower();
    m_scopeActive = false;
}

bool M4::IsLaser() const
{
    return IsAttachmentEnabled(AttachmentId::M4LaserSight);
}

bool M4::IsSuppressed() const
{
    return IsAttachmentEnabled(AttachmentId::M4Suppressor);
}

bool M4::IsSecondaryShootEnable() const
{
    return IsAttachmentEnabled(AttachmentId::M4GrenadeLauncher);
}

bool M4::IsTertiaryShootEnable() const
{
    return IsAttachmentEnabled(AttachmentId::M4Scope) || IsAttachmentEnabled(AttachmentId::M4HoloSight);
}

int M4::GrenadeCount() const
{
    return weaponSettings ? weaponSettings->GetBullets(BulletType::Grenade) : 0;
}

void M4::RecallAttachments()
{
    AutoGunRelodable::RecallAttachments();
    // Scoping is cleared before the recoil is computed, so the scope's recoilFall is not counted
    // here while a fitted laser's still is.
    OnDisableScope();
    CalculateRecoil();
    FoldIronSights();
}

void M4::FoldIronSights()
{
    // The angle is written in both cases, so the same pass folds the sights for the scope and
    // raises them again, at 0 degrees, once it is gone. The holographic sight leaves them upright.
    const float angle = IsAttachmentEnabled(AttachmentId::M4Scope) ? FOLDED_SIGHT_ANGLE : 0.0f;
    for (const AttachmentSettings& part : weaponSettings->defaultAttachments) {
        if (part.type != AttachmentType::Sight) continue;
        // Definition parts and their renderers are matched by slot, and every renderer of a
        // matching slot is shown and turned.
        for (const auto& [slot, renderers] : m_defaultAttachments) {
            if (slot != part.slot) continue;
            for (const engine::Ref<engine::Renderer>& renderer : renderers)
                if (engine::Renderer* sight = renderer.get()) {
                    sight->gameObject()->SetActive(true);
                    sight->transform()->SetLocalEulerAngles({angle, 0.0f, 0.0f});
                }
        }
    }
}

// ---- Fire ---------------------------------------------------------------------------------------

void M4::Shoot()
{
    if (const Animations::M4Animator* driver = Driver();
        driver != nullptr && driver->IsReloadingOrThrowGrenade())
        return;
    AutoGunRelodable::Shoot();
}

void M4::SecondaryShoot()
{
    const AttachmentComponent* launcher = GetAttachment(AttachmentId::M4GrenadeLauncher);
    if (launcher == nullptr || launcher->Renderers().empty()) return;
    const engine::Transform* model = launcher->Renderers().front().get();
    Animations::M4Animator* driver = Driver();
    // All conditions are checked before the bullet is spent, so a refused launch changes nothing.
    // The pool is among them because BuildGrenades leaves it null when the template cannot be
    // used.
    if (model == nullptr || !model->gameObject()->activeInHierarchy() || GrenadeCount() <= 0 ||
        driver == nullptr || !driver->AbleToLaunchGrenade() || !m_grenades)
        return;
    weaponSettings->DiscountBullets(BulletType::Grenade, 1);
    // The count is read after the discount: firing the last grenade takes it from 1 to 0 and
    // passes false, while firing with 2 saved passes true.
    driver->ReloadGrenade(GrenadeCount() > 0);
    M4Grenade* grenade = m_grenades->Get();
    // The grenade takes its place and rotation from the launcher model, but its direction of
    // flight from the weapon's forward axis.
    grenade->transform()->SetPositionAndRotation(model->position(), model->rotation());
    grenade->Throw(transform()->forward() * launcher->Settings().throwerSettings.impulse);
    driver->ThrowGrenade();
}

void M4::RealGrenadeReload()
{
    if (Animations::M4Animator* driver = Driver()) driver->ReloadGrenade(false);
}

engine::Routine M4::ResetWeapon(SceneSettings* scene)
{
    co_await AutoGunRelodable::ResetWeapon(scene);
    BuildGrenades(scene);
    co_await engine::NextFrame();
}

void M4::BuildGrenades(SceneSettings* scene)
{
    // The pool goes before the object it was built from, and both go before a new one is made, so
    // a repeated reset leaves no old copies behind.
    if (m_grenades) m_grenades->Clear();
    m_grenades.reset();
    if (M4Grenade* old = m_grenadePrefab.get()) engine::Destroy(old->gameObject());
    m_grenadePrefab = nullptr;

    const std::vector<AttachmentSettings>& attachments = weaponSettings->attachments;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        if (attachments[i].id != AttachmentId::M4GrenadeLauncher) continue;
        // The path names the exact entry for the log: a launcher at index 2 gives
        // "fields.attachments[2].throwerSettings.bullets[0].bulletPrefab".
        const std::string field =
            "fields.attachments[" + std::to_string(i) + "].throwerSettings.bullets[0].bulletPrefab";
        const std::vector<BulletSettings>& bullets = attachments[i].throwerSettings.bullets;
        const engine::Template* prefab = bullets.empty() ? nullptr : bullets.front().bulletPrefab.get();
        if (prefab == nullptr) {
            Log::Error(engine::ContentException(weaponSettings->assetPath(), field,
                                                "the grenade launcher names no grenade template")
                           .what());
            return;
        }
        engine::GameObject* object = engine::Instantiate(*prefab);
        // This instance serves only as the pool's source and is never thrown itself, so it is kept
        // inactive.
        object->SetActive(false);
        M4Grenade* grenade = object->GetComponent<M4Grenade>();
        if (grenade == nullptr) {
            engine::Destroy(object);
            Log::Error(
                engine::ContentException(weaponSettings->assetPath(), field,
                                         "the grenade template " + prefab->name() + " has no M4Grenade")
                    .what());
            return;
        }
        if (scene != nullptr) scene->MoveGameObject(object);
        m_grenadePrefab = grenade;
        m_grenades = std::make_unique<Pool<M4Grenade>>(
            *grenade, GRENADE_POOL_SIZE, scene != nullptr ? scene->Instance() : engine::Scene());
        // Only the first launcher entry in the definition is used; the failure branches above also
        // stop the search.
        return;
    }
}

// ---- Sights -------------------------------------------------------------------------------------

void M4::TertiaryShoot()
{
    if (IsTertiaryShootEnable()) SwitchScope();
}

void M4::SwitchScope()
{
    // Refused while shooting, so the scope state, the animation and the recoil change together
    // between shots.
    if (const Animations::M4Animator* driver = Driver(); driver != nullptr && driver->IsShooting()) return;
    m_scopeActive = !m_scopeActive;
    if (Animations::M4Animator* driver = Driver()) driver->Scope(m_scopeActive);
    CalculateRecoil();
}

const SightSettings* M4::ActiveSight() const
{
    // The order of this list is the priority: with both sights enabled, the scope's settings win.
    for (AttachmentId sight : {AttachmentId::M4Scope, AttachmentId::M4HoloSight})
        if (IsAttachmentEnabled(sight))
            if (const AttachmentSettings* settings = weaponSettings->GetAttachmentByID(sight))
                return &settings->sightSettings;
    return nullptr;
}

void M4::ScopeIn()
{
    const SightSettings* sight = ActiveSight();
    const Vexmoor::CameraController* cameras = CameraController();
    // Without a sight or a camera controller nothing changes, the mask included.
    if (sight == nullptr || cameras == nullptr) return;
    if (engine::Camera* scene = cameras->SceneCamera()) scene->SetFieldOfView(sight->scopePlayerFov);
    if (engine::Camera* weapon = cameras->WeaponCamera()) weapon->SetFieldOfView(sight->scopeWeaponFov);
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->EnableScopeMask(sight->scopeImage.get(), sight->scopeBackground.get(), sight->scopeHudRadius);
}

void M4::ScopeOut()
{
    // The mask is hidden first and does not depend on the cameras, so it goes away even when there
    // is no camera controller.
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->DisableScopeMask();
    RestoreFieldsOfView();
}

void M4::OnDisableScope()
{
    RestoreFieldsOfView();
    m_scopeActive = false;
}

void M4::RestoreFieldsOfView()
{
    const Vexmoor::CameraController* cameras = CameraController();
    if (cameras == nullptr) return;
    // The scene camera needs the player for its normal value and is left alone without one; the
    // weapon camera uses the saved value and is restored either way.
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (engine::Camera* scene = cameras->SceneCamera())
            scene->SetFieldOfView(player->CameraFieldOfView());
    if (engine::Camera* weapon = cameras->WeaponCamera()) weapon->SetFieldOfView(m_initialWeaponFieldOfView);
}

void M4::CalculateRecoil()
{
    // Falls are percentages that add up before being applied: recoil 2 with falls of 30 and 20
    // gives 2 x (1 - 50 / 100) = 1. Starting from the definition's recoil each time keeps repeated
    // calls from compounding the reduction.
    int fall = 0;
    if (m_scopeActive)
        if (const AttachmentSettings* scope = weaponSettings->GetAttachmentByID(AttachmentId::M4Scope))
            fall += scope->sightSettings.recoilFall;
    if (IsLaser())
        if (const AttachmentSettings* laser = weaponSettings->GetAttachmentByID(AttachmentId::M4LaserSight))
            fall += laser->laserSettings.recoilFall;
    m_recoil = weaponSettings->gunSettings.recoil * (1.0f - static_cast<float>(fall) / PERCENT);
}

// ---- Attachment handlers ------------------------------------------------------------------------

void M4::OnEnableGrenadeLauncher()
{
    if (Animations::M4Animator* driver = Driver()) driver->SetM203Enabled(true);
}

void M4::OnDisableGrenadeLauncher()
{
    if (Animations::M4Animator* driver = Driver()) driver->SetM203Enabled(false);
}

// The capacity is looked up at each fitting, and OnDisableExtendedMag undoes it, so the two
// handlers must stay a pair.
void M4::OnEnableExtendedMag()
{
    SetMagazineCapacity(AttachmentCapacity(AttachmentId::M4ExtendedMag));
}

void M4::OnDisableExtendedMag()
{
    RestoreDefaultCapacity();
}

} // namespace Vexmoor::Weapons

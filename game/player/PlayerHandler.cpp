// The player controller's core: creation, the boot and the game start, the frame order, movement, the
// HUD feed, the control mask, the services of other subsystems and the pushes of what it walks into.
// The input side is in PlayerHandlerInput.cpp, health and buffs in PlayerHandlerHealth.cpp, the weapon
// side in PlayerHandlerWeapons.cpp.

#include "game/player/PlayerHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "game/ai/BaseAIController.h"
#include "game/ai/TargetManager.h"
#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/Hermes.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Log.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/data/WeaponData.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/MasterSequenceManager.h"
#include "game/level/Scoreboard.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerRadar.h"
#include "game/player/PlayerWeaponCameraAnimation.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/Knife.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/PhysicProp.h"

namespace Vexmoor::Player {

using Weapons::BulletType;
using Weapons::Weapon;
using Weapons::WeaponSettings;
using Weapons::WeaponType;

namespace {

constexpr std::string_view PLAYER_FOLDER = "Player";
constexpr std::string_view FULL_MESSAGE = "FULL";
// The M4's grenade launcher (its saved state shows the M4's secondary count).
constexpr Weapons::AttachmentId M4_GRENADE_LAUNCHER = Weapons::AttachmentId::M4GrenadeLauncher;

// Null while no game data exists; callers that can run then have to check the result.
Data::GameData* CurrentGame()
{
    return Data::GameData::Instance();
}

// The horizontal unit direction from one point to another (zero when they are above each other).
engine::Vector3 HorizontalDirection(const engine::Vector3& from, const engine::Vector3& to)
{
    // The height is dropped before normalising, so the length is 1 in the plane: from (0, 0, 0) to
    // (3, 2, 4) the result is (0.6, 0, 0.8).
    engine::Vector3 offset = to - from;
    offset.y = 0.0f;
    return offset.normalized();
}

} // namespace

PlayerHandler::PlayerHandler() = default;
PlayerHandler::~PlayerHandler() = default;

void PlayerHandler::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<PlayerHandler>::VisitFields(visitor);
    engine::Field(visitor, "m_head", m_head);
    engine::Field(visitor, "m_cameraOscillation", m_cameraOscillation);
    engine::Field(visitor, "m_settings", m_settings);
    engine::Field(visitor, "m_radar", m_radar);
    engine::Field(visitor, "m_deadHeadCollider", m_deadHeadCollider);
    engine::Field(visitor, "m_deadHeadRigidbody", m_deadHeadRigidbody);
}

// ---- Creation -------------------------------------------------------------------------------------

void PlayerHandler::OnCreate()
{
    Singleton<PlayerHandler>::OnCreate();
    m_cameraAnimation = GetComponentInChildren<PlayerCameraAnimation>(true);
    m_weaponCameraAnimation = GetComponentInChildren<PlayerWeaponCameraAnimation>(true);
    m_controller = GetComponent<engine::CharacterController>();

    m_powerTimer.autoReset = false;
    m_autoShotTimer.duration = AUTO_SHOT_REARM;
    m_autoShotTimer.autoReset = true;
    m_autoShotTimer.OnElapsed.Add(this, &PlayerHandler::OnAutoShotRearm);
    m_autoShotTimer.Start();
    m_crosshairTimer.autoReset = false;
    m_audioStepsTimer.autoReset = false;
    m_hitsTimer.duration = HIT_WINDOW;
    m_hitsTimer.autoReset = false;
    m_hitsTimer.OnElapsed.Add(this, &PlayerHandler::OnHitWindowElapsed);
    // Room is taken once here, so adding buffs does not reallocate until a list outgrows
    // BUFF_CAPACITY.
    m_buffsSpeedMultiplier.reserve(BUFF_CAPACITY);
    m_buffsDamage.reserve(BUFF_CAPACITY);

    m_crosshairInitialSize = 1.0f;
    m_crosshairFinalSize = 1.0f;
    PutDeadHeadToRest();
    // UpdateMove skips a disabled controller, so the player cannot walk or fall until GameStart
    // enables it.
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(false);
}

void PlayerHandler::OnActivate()
{
    Singleton<PlayerHandler>::OnActivate();
    BindActions();
}

void PlayerHandler::OnDeactivate()
{
    UnbindActions();
    Singleton<PlayerHandler>::OnDeactivate();
}

void PlayerHandler::OnDestroyed()
{
    // OnDeactivate calls this too, so UnbindActions has to cope with bindings that are already
    // gone.
    UnbindActions();
    Singleton<PlayerHandler>::OnDestroyed();
}

void PlayerHandler::SetHud(UI::Hud::HudMenu* hud)
{
    m_hud = hud;
}

// ---- Boot -----------------------------------------------------------------------------------------

namespace {

// One weapon object of a definition as the boot builds it, or null when the definition cannot be built
// (the content error is logged with the definition's name).
Weapon* BuildWeapon(WeaponSettings& definition, engine::Transform* parent, PlayerCameraAnimation* bob,
                    PlayerWeaponCameraAnimation* sway)
{
    // Only content errors cost a single weapon; an exception of another kind passes through and
    // ends the boot.
    try {
        return definition.CreateWeapon(CurrentGame(), parent, bob, sway);
    } catch (const engine::ContentException& error) {
        Log::Error("Player: the weapon ", definition.name(), " is left out: ", error.what());
        return nullptr;
    }
}

// Initialises a built weapon; a content error is logged and the weapon's object destroyed.
bool InitializeWeapon(WeaponSettings& definition, Weapon& weapon)
{
    try {
        weapon.Initialize();
        return true;
    } catch (const engine::ContentException& error) {
        Log::Error("Player: the weapon ", definition.name(), " is left out: ", error.what());
        // The weapon's object is gone when this returns false, so the caller must drop the weapon
        // and not file it.
        engine::DestroyImmediate(weapon.gameObject());
        return false;
    }
}

} // namespace

engine::Routine PlayerHandler::Initialize()
{
    Data::PlayerSettings* settings = m_settings.get();
    if (settings == nullptr)
        throw engine::InvalidOperationException("PlayerHandler: " + gameObject()->name() +
                                                " has no player settings (m_settings)");
    // Filing starts from an empty list because FileWeapon throws on a type that is already there.
    m_weapons.clear();
    m_weapons.reserve(settings->weapons.size());
    co_await engine::NextFrame();
    // The loop suspends between steps, so it indexes and rereads the size; iterators would break
    // if the list changed meanwhile.
    for (std::size_t i = 0; i < settings->weapons.size(); ++i) {
        WeaponSettings* definition = settings->weapons[i].get();
        if (definition == nullptr) continue;
        Weapon* built = BuildWeapon(*definition, m_cameraOscillation.get(), m_cameraAnimation.get(),
                                    m_weaponCameraAnimation.get());
        if (built == nullptr) continue;
        // A Ref instead of the raw pointer, because the weapon's object may be destroyed during
        // the two frames waited before its initialisation.
        engine::Ref<Weapon> weapon = built;
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        // Skips a weapon that vanished during the wait as well as one that failed to initialise;
        // neither is filed, and the boot goes on with the next definition.
        if (!weapon || !InitializeWeapon(*definition, *weapon)) continue;
        // Built weapons wait inactive in the list until one is equipped.
        weapon->gameObject()->SetActive(false);
        FileWeapon(definition->type, *weapon);
        co_await engine::NextFrame();
        co_await engine::NextFrame();
    }
    // Reached after the last definition, even when some weapons were left out.
    settings->Initialize();
}

// Keeps the types in m_weapons unique, so that FindWeapon has one answer. The boot calls this
// outside the content-error handlers, so a second definition of the same type ends the boot
// instead of being skipped.
void PlayerHandler::FileWeapon(WeaponType type, Weapon& weapon)
{
    if (FindWeapon(type) != nullptr)
        throw engine::ArgumentException("PlayerHandler: a weapon of type " +
                                        std::string(engine::EnumName(type)) + " is filed already");
    m_weapons.push_back({type, engine::Ref<Weapon>(&weapon)});
}

// A linear search. The pointer leads into m_weapons and is invalid once the vector is cleared or
// reallocated, so it must not be kept across a boot.
PlayerHandler::WeaponEntry* PlayerHandler::FindWeapon(WeaponType type)
{
    for (WeaponEntry& entry : m_weapons)
        if (entry.type == type) return &entry;
    return nullptr;
}

const PlayerHandler::WeaponEntry* PlayerHandler::FindWeapon(WeaponType type) const
{
    for (const WeaponEntry& entry : m_weapons)
        if (entry.type == type) return &entry;
    return nullptr;
}

// ---- Game start -----------------------------------------------------------------------------------

engine::Routine PlayerHandler::GameStart(int health, int shield, bool isChangeScene, engine::Vector3 position,
                                         engine::Quaternion rotation, LevelSettings* levelSettings,
                                         SceneSettings* currentScene)
{
    if (!m_settings)
        throw engine::InvalidOperationException("PlayerHandler: " + gameObject()->name() +
                                                " has no player settings (m_settings)");
    // The arguments are raw pointers and this routine suspends several times, so both are held as
    // Refs, which read as null if the object is destroyed in between.
    engine::Ref<LevelSettings> level = levelSettings;
    engine::Ref<SceneSettings> scene = currentScene;

    // 1. The HUD of the level, loaded beside the level scene.
    std::shared_ptr<engine::AsyncOperation> hudLoad =
        MenuManager::Push<UI::Hud::HudMenu, UI::Hud::HudMenuData>(UI::Hud::HudMenuData(level.get()),
                                                                  engine::LoadSceneMode::Additive);
    // Without a load operation there is nothing to await, so one frame passes before the HUD is
    // searched for.
    if (hudLoad)
        co_await *hudLoad;
    else
        co_await engine::NextFrame();

    // 2. The player placed, the weapons reset for the scene.
    m_hud = engine::FindObjectOfType<UI::Hud::HudMenu>();
    // What a previous game may have left behind is cleared before the player is placed: buffs,
    // unlimited ammunition, sensitivity and the running hit count.
    ClearBuffs();
    m_isUnlimitedAmmo = false;
    m_weaponSensivility = 1.0f;
    m_hitsCounter = 0;
    m_hitsTimer.Stop();
    PlacePlayer(position, rotation);
    m_currentLevel = level;
    m_isWeaponCameraEnable = true;
    // The director's current scene decides the camera settings, then the scene passed in, then the
    // defaults. The weapon reset below uses the scene passed in regardless.
    const GameManager* director = GameManager::Instance();
    const SceneSettings* playing = director != nullptr ? director->GetCurrentScene() : nullptr;
    if (playing == nullptr) playing = scene.get();
    m_cameraSettings = playing != nullptr ? playing->Camera() : SceneSettings::CameraSettings();
    // Each weapon's reset may take several frames. Equipping has to wait for it, or the held
    // weapon would be reset after it was drawn.
    co_await ResetWeapons(scene.get());

    // 3. Armed and ready.
    EquipLevelWeapon(level.get());
    PointArrowAtPracticeCourse();
    // Undoes the disabling in PlacePlayer; only from here on can UpdateMove move the player.
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(true);
    PutDeadHeadToRest();
    // Stick and rotation input gathered during the loading frames is dropped, so the player does
    // not start off moving or turning.
    m_stickAmmount = engine::Vector2::zero();
    m_rotationAmmount = engine::Vector2::zero();
    m_inputRotationRoll = 0.0f;
    m_god = false;
    m_health = health;
    m_shield = shield;
    const Data::PlayerSettings& settings = *m_settings;
    if (PlayerRadar* radar = m_radar.get()) {
        // The radar takes the HUD found above and is initialised whether or not it is then shown;
        // it is enabled only if game data exists and has the radar prop enabled.
        radar->Initialize(m_hud.get(), EnemySpawner::Instance(), settings.hudRadarRadius,
                          settings.hudRadarRefresh);
        Data::GameData* game = CurrentGame();
        radar->SetEnabled(game != nullptr && game->IsEnableProp(Data::PropType::Radar));
    }
    // Needs the health and shield assigned above and the HUD found in step 2.
    ShowHealth();
    ResetHead();
    if (engine::Transform* oscillation = m_cameraOscillation.get())
        oscillation->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    if (PlayerCameraAnimation* bob = m_cameraAnimation.get()) {
        // Disabled and rewound together with the pose reset above: a bob left running would
        // overwrite that neutral pose in its next late frame.
        bob->SetEnabled(false);
        bob->Initialize();
    }
    // The step time is given here because UpdateFootsteps later restarts the timer without a
    // duration. The pause holds it until then.
    m_audioStepsTimer.Start(settings.stepsTime);
    m_audioStepsTimer.Pause();
    // Comes after the HUD and the weapon are in place, since it shows or hides the stick and
    // releases the held weapon's triggers.
    ApplyLevelControls(level.get());
    TargetManager::Add(this);
    // Sent once the player is placed, armed and registered as a target, so listeners find a
    // complete player. The HUD is cleared after they have run.
    Hermes::Broadcast(HermesEvent::GameStart);
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->ClearHud(isChangeScene);
}

engine::Routine PlayerHandler::ResetWeapons(SceneSettings* scene)
{
    engine::Ref<SceneSettings> kept = scene;
    for (std::size_t i = 0; i < m_weapons.size(); ++i) {
        // Copied from the entry, because the list may change while the weapon's reset is
        // suspended.
        engine::Ref<Weapon> weapon = m_weapons[i].weapon;
        if (!weapon) continue;
        co_await weapon->ResetWeapon(kept.get());
    }
}

void PlayerHandler::PlacePlayer(engine::Vector3 position, engine::Quaternion rotation)
{
    // Stays off until GameStart's last step, which keeps UpdateMove from shifting the player off
    // this position while the weapons are reset.
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(false);
    transform()->SetPositionAndRotation(position, rotation);
}

void PlayerHandler::EquipLevelWeapon(LevelSettings* level)
{
    // Only the first entry counts: if it is null, the player's selected weapon is used even when
    // later entries are filled. With neither a level weapon nor game data, nothing is equipped.
    if (level != nullptr && !level->weapons.empty() && level->weapons.front()) {
        ChangeWeapon(level->weapons.front()->type, true, true);
        return;
    }
    if (Data::GameData* game = CurrentGame()) ChangeWeapon(game->SelectedWeapon(), true, true);
}

void PlayerHandler::PointArrowAtPracticeCourse()
{
    const MasterSequenceManager* course = engine::FindObjectOfType<MasterSequenceManager>();
    if (course == nullptr) return;
    const TargetSequenceManager* range = course->CurrentTargetSequenceManager();
    // When there is no range or it has no trigger, the arrow is left as it was, not hidden.
    if (range != nullptr && range->sequencerTrigger) SetArrowTarget(range->sequencerTrigger->transform());
}

void PlayerHandler::ApplyLevelControls(LevelSettings* level)
{
    const PlayerControls disabled = level != nullptr ? level->disableControlls : PlayerControls::None;
    // Without the override a level can only take channels away; those disabled earlier stay
    // disabled. The call is made even for None, as it also releases the triggers and clears the
    // input.
    DisableInput(disabled, false);
    UI::Hud::HudMenu* hud = m_hud.get();
    if (hud == nullptr) return;
    // Tests the level's own mask, not m_enableControls. Move and Rotate together are 128 + 256 =
    // 384, and 384 & 128 is not zero, so the stick is hidden; Rotate alone gives 0 and the stick
    // is shown.
    if ((static_cast<std::int32_t>(disabled) & static_cast<std::int32_t>(PlayerControls::Move)) != 0)
        hud->StickHide();
    else
        hud->StickShow();
}

void PlayerHandler::PutDeadHeadToRest()
{
    // A kinematic body is not moved by forces or gravity, so the head follows its parent; its
    // collisions and collider are off as well.
    if (engine::Rigidbody* body = m_deadHeadRigidbody.get()) {
        body->SetDetectCollisions(false);
        body->SetIsKinematic(true);
    }
    if (engine::CapsuleCollider* collider = m_deadHeadCollider.get()) collider->SetEnabled(false);
}

void PlayerHandler::ResetHead()
{
    engine::Transform* head = m_head.get();
    if (head == nullptr) return;
    // Without settings the head sits at the player's origin, at height 0.
    const float height = m_settings ? m_settings->height : 0.0f;
    head->SetLocalPositionAndRotation({0.0f, height, 0.0f}, engine::Quaternion::identity());
}

void PlayerHandler::GameFinish()
{
    Weapon* weapon = m_currentWeapon.get();
    if (weapon == nullptr) return;
    // The weapon is lowered while its object is still active. It remains m_currentWeapon, so the
    // queries below still answer from it after the game has ended.
    weapon->Lower();
    weapon->gameObject()->SetActive(false);
}

// ---- Control mask ---------------------------------------------------------------------------------

void PlayerHandler::DisableInput(std::int32_t controls, bool overrideData)
{
    // The override enables every channel not named. With 6 (PrimaryShot and Grenade) enabled,
    // disabling 2 leaves 4; with the override the result is ~2, which is everything except
    // PrimaryShot, whatever was enabled before.
    m_enableControls = overrideData ? ~controls : (m_enableControls & ~controls);
    // Input already under way is ended too: a trigger held at this moment would otherwise stay
    // pressed, and the last stick value would keep moving the player in UpdateMove.
    ReleaseAllShoots();
    m_stickAmmount = engine::Vector2::zero();
    m_rotationAmmount = engine::Vector2::zero();
    m_dampRotationAmount = engine::Vector2::zero();
    m_powerTimer.Stop();
}

void PlayerHandler::EnableInput(std::int32_t controls, bool overrideData)
{
    m_stickAmmount = engine::Vector2::zero();
    m_rotationAmmount = engine::Vector2::zero();
    // With 4 enabled, enabling 2 gives 6; with the override it gives 2, which turns Grenade off.
    m_enableControls = overrideData ? controls : (m_enableControls | controls);
}

void PlayerHandler::PushControlls()
{
    // The whole mask is saved, so pushes can be nested and each pop returns to the mask of its own
    // push.
    m_saveControls.push_back(m_enableControls);
}

void PlayerHandler::PopControlls()
{
    // A pop without a push leaves the mask alone. A pop that does restore one changes only the
    // mask: unlike DisableInput it neither releases triggers nor clears the stick, even if the
    // restored mask has fewer channels.
    if (m_saveControls.empty()) return;
    m_enableControls = m_saveControls.back();
    m_saveControls.pop_back();
}

void PlayerHandler::ClearControlls()
{
    // Only the saved masks go; the one in force stays.
    m_saveControls.clear();
}

bool PlayerHandler::IsControllEnable(PlayerControls control) const
{
    // One shared bit is enough, so a combined value passes if any of its channels is enabled, and
    // None never passes.
    return (static_cast<std::int32_t>(control) & m_enableControls) != 0;
}

void PlayerHandler::ReleaseAllShoots()
{
    // Cleared even without a weapon, so a weapon equipped later does not inherit a held trigger.
    m_isPlayerShooting = false;
    Weapon* weapon = m_currentWeapon.get();
    if (weapon == nullptr) return;
    weapon->ReleaseShoot();
    weapon->ReleaseSecondaryShoot();
    weapon->ReleaseTertiaryShoot();
}

// ---- Queries --------------------------------------------------------------------------------------

engine::Camera* PlayerHandler::MainCamera() const
{
    // The view belongs to the held weapon, so the answer changes with each weapon switch and is
    // null with empty hands. Callers should ask again and not keep the pointer.
    const Weapon* weapon = m_currentWeapon.get();
    const CameraController* cameras = weapon != nullptr ? weapon->CameraController() : nullptr;
    return cameras != nullptr ? cameras->SceneCamera() : nullptr;
}

engine::Camera* PlayerHandler::WeaponCamera() const
{
    const Weapon* weapon = m_currentWeapon.get();
    const CameraController* cameras = weapon != nullptr ? weapon->CameraController() : nullptr;
    return cameras != nullptr ? cameras->WeaponCamera() : nullptr;
}

engine::Vector3 PlayerHandler::Velocity() const
{
    const engine::CharacterController* controller = m_controller.get();
    return controller != nullptr ? controller->velocity() : engine::Vector3::zero();
}

float PlayerHandler::GetRadius() const
{
    const engine::CharacterController* controller = m_controller.get();
    return controller != nullptr ? controller->radius() : 0.0f;
}

// The reference leads into the settings object and lasts no longer than it does. Without settings
// there is no table to refer to, hence the exception.
const std::vector<int>& PlayerHandler::GetExperienceTable() const
{
    if (!m_settings) throw engine::InvalidOperationException("PlayerHandler: no player settings");
    return m_settings->experienceTable;
}

bool PlayerHandler::IsUnlimitedAmmo() const
{
    // The player's own flag wins. Otherwise the level decides: the one GameStart recorded or, if
    // that is absent, the director's current level.
    if (m_isUnlimitedAmmo) return true;
    const LevelSettings* level = m_currentLevel.get();
    if (level == nullptr) {
        const GameManager* director = GameManager::Instance();
        level = director != nullptr ? director->CurrentLevel() : nullptr;
    }
    return level != nullptr && level->unlimitedAmmo;
}

// ---- Services -------------------------------------------------------------------------------------

void PlayerHandler::AddMoney(int money)
{
    // Zero and negative amounts are ignored, so this cannot take money away. The scoreboard and
    // the HUD are served independently; a missing one does not stop the other.
    if (money <= 0) return;
    if (LevelSettings* level = m_currentLevel.get(); level != nullptr && level->scoreboard)
        level->scoreboard->AddCoins(money);
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->AddMessageMoney(money);
}

void PlayerHandler::AddBullet(WeaponSettings& weapon, BulletType bullet, int ammount)
{
    if (ammount > 0) {
        weapon.AddBullets(bullet, ammount);
        if (UI::Hud::HudMenu* hud = m_hud.get()) {
            // Asked after the bullets were added, so a pickup that fills the weapon shows the full
            // message. Otherwise the amount passed in is shown.
            if (weapon.IsFullAmmo(bullet))
                hud->AddMessageBullet(weapon.type, FULL_MESSAGE);
            else
                hud->AddMessageBullet(weapon.type, ammount);
        }
    }
    // The box is counted even when it held no bullets.
    if (LevelSettings* level = m_currentLevel.get(); level != nullptr && level->scoreboard)
        level->scoreboard->AddBox();
}

void PlayerHandler::SetArrowTarget(engine::Transform* target)
{
    UI::Hud::HudMenu* hud = m_hud.get();
    if (hud == nullptr) return;
    // A null target switches the arrow off and leaves its previous target set.
    hud->ActiveArrow(target != nullptr);
    if (target != nullptr) hud->SetArrowTarget(target, m_head.get(), transform());
}

void PlayerHandler::SetWeaponCameraEanble(bool status)
{
    // The wish is recorded even when no weapon camera exists to apply it to.
    m_isWeaponCameraEnable = status;
    if (engine::Camera* camera = WeaponCamera()) camera->SetEnabled(status);
}

void PlayerHandler::EnableScopeMask(engine::Sprite* scope, engine::Sprite* backgroud, float radius)
{
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->EnableScopeMask(scope, backgroud, radius);
    // A null scope still reaches the HUD but leaves the weapon camera as it is; with a scope, the
    // arms and the weapon are no longer drawn.
    if (scope != nullptr)
        if (engine::Camera* camera = WeaponCamera()) camera->SetEnabled(false);
}

void PlayerHandler::DisableScopeMask()
{
    engine::Camera* camera = WeaponCamera();
    if (camera == nullptr) return;
    camera->SetEnabled(true);
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->DisableScopeMask();
}

void PlayerHandler::SetCrosshairNormalizedTime(float value)
{
    // Moves the crosshair along its blend, where 0 is the initial size and 1 the final one.
    // Unpausing lets OnFrame carry on from there.
    m_crosshairTimer.SetNormalizedTime(value);
    m_crosshairTimer.UnPause();
}

void PlayerHandler::AddForce(const engine::Vector3& force)
{
    // Pushes add up until UpdateMove has let them fade. The sum acts as a world-space speed, since
    // UpdateMove multiplies it by the frame time.
    m_force += force / FORCE_DIVISOR;
}

void PlayerHandler::ShowHealth()
{
    UI::Hud::HudMenu* hud = m_hud.get();
    if (hud == nullptr || !m_settings) return;
    hud->SetPlayerHealth(m_health, m_shield, m_settings->health, m_settings->maxShield);
}

void PlayerHandler::PlayPlayerSound(const engine::Ref<FAudioClip>& clip) const
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !clip) return;
    audio->Play(PLAYER_FOLDER, "", clip->sound);
}

// ---- Frame work -----------------------------------------------------------------------------------

void PlayerHandler::OnFrame()
{
    // The settings check here covers the helpers below: UpdateMove reads m_settings without a
    // check of its own.
    if (!Game::IsPlaying() || !m_settings) return;
    const float deltaTime = engine::Time::deltaTime();
    UpdateView(deltaTime);
    UpdateBuffs(deltaTime);
    // Order matters from here on: UpdateMove uses the vertical speed set by UpdateGravity,
    // UpdateHud shows the timers as they stood before this frame's step, and UpdateFootsteps
    // depends on the rate that UpdateWalkingRate has just smoothed.
    UpdateGravity(deltaTime);
    UpdateMove(deltaTime);
    UpdateHud();
    m_crosshairTimer.Update(deltaTime);
    m_powerTimer.Update(deltaTime);
    m_hitsTimer.Update(deltaTime);
    UpdateAmmunitionHud();
    UpdateSecondaryHud();
    UpdateWalkingRate(deltaTime);
    UpdateWeaponSway();
    UpdateFootsteps(deltaTime);
}

void PlayerHandler::UpdateGravity(float deltaTime)
{
    const engine::CharacterController* controller = m_controller.get();
    if (controller == nullptr) return;
    // In the air the speed builds up: with a gravity of -10 and a frame of 0.02 s it changes by
    // -0.2. On the ground a falling or resting speed is replaced by a fixed one, so falls do not
    // accumulate, while an upward speed is left to play out.
    if (!controller->isGrounded())
        m_gravityVelocity += deltaTime * engine::Physics::gravity().y;
    else if (m_gravityVelocity <= 0.0f)
        m_gravityVelocity = GROUNDED_VERTICAL_SPEED;
}

void PlayerHandler::UpdateMove(float deltaTime)
{
    // Copied before the decay, so a push acts at full strength in its first frame.
    const engine::Vector3 push = m_force;
    // Takes off a share in proportion to the frame time: at a decay of 5 and a frame of 0.02 s,
    // 90% remains. This runs before the controller check, so a push fades even while the player
    // cannot move.
    m_force -= m_force * (FORCE_DECAY * deltaTime);
    engine::CharacterController* controller = m_controller.get();
    if (controller == nullptr || !controller->enabled() || !controller->gameObject()->activeInHierarchy())
        return;
    const float speed = m_settings->speed;
    // Scales the whole local vector, the vertical part included. With no weapon held the
    // multiplier is 0, so the push alone moves the player.
    const float k = VelocityMultiplier() * m_speedFactor;
    const engine::Vector3 local(m_stickAmmount.x * speed, m_gravityVelocity, m_stickAmmount.y * speed);
    // Stick input is relative to the player and has to be turned into world space; the push is in
    // world space already and is added unrotated.
    const engine::Vector3 walk = transform()->rotation() * local * k;
    controller->Move((push + walk) * deltaTime);
}

float PlayerHandler::VelocityMultiplier() const
{
    const Weapon* weapon = m_currentWeapon.get();
    return weapon != nullptr && weapon->weaponSettings ? weapon->weaponSettings->velocityMultiplier : 0.0f;
}

int PlayerHandler::ThrowableAmmo(WeaponType type) const
{
    // A disabled throwable shows as 0 even if the game data still holds bullets for it.
    if (!IsWeaponEnable(type)) return 0;
    Data::GameData* game = CurrentGame();
    return game != nullptr ? game->GetWeapon(type).GetBullets(BulletType::Default) : 0;
}

void PlayerHandler::UpdateHud()
{
    UI::Hud::HudMenu* hud = m_hud.get();
    if (hud == nullptr) return;
    hud->SetGrenades(ThrowableAmmo(WeaponType::FragmentationGrenade));
    hud->SetC4(ThrowableAmmo(WeaponType::C4));
    // While the laser is on, the crosshair keeps its last scale.
    if (!m_isLaser) {
        float scale = 0.0f;
        // A size of 0 at either end hides the crosshair outright instead of blending from or to
        // nothing. Otherwise sizes 1 and 2 at time 0.25 give 1.25. A NaN time counts as 0, since
        // Lerp would pass it on to the HUD.
        if (m_crosshairInitialSize != 0.0f && m_crosshairFinalSize != 0.0f) {
            const float t = m_crosshairTimer.GetNormalizedTime();
            scale =
                engine::Mathf::Lerp(m_crosshairInitialSize, m_crosshairFinalSize, std::isnan(t) ? 0.0f : t);
        }
        hud->SetCrosshairScale(scale);
    }
    // The same NaN guard, so that the bar shows empty.
    const float power = m_powerTimer.GetNormalizedTime();
    hud->SetPowerBarAmmount(std::isnan(power) ? 0.0f : power);
}

void PlayerHandler::UpdateAmmunitionHud()
{
    UI::Hud::HudMenu* hud = m_hud.get();
    Weapon* weapon = m_currentWeapon.get();
    if (hud == nullptr || weapon == nullptr || !weapon->weaponSettings) return;
    const Weapons::BulletSettings* bullet = weapon->CurrentBullet();
    if (bullet == nullptr) {
        // A weapon without a current bullet clears the counter, so the previous weapon's numbers
        // do not linger.
        hud->SetBulletCount(nullptr);
        return;
    }
    const int carried = weapon->weaponSettings->GetBullets(bullet->type);
    if (const auto* magazine = dynamic_cast<const Weapons::IRelodableWeapon*>(weapon)) {
        const int loaded = magazine->MagazineBullets();
        // The carried count includes the loaded bullets, so they are subtracted for the reserve:
        // 90 carried with 30 loaded shows 30 and 60.
        hud->SetBulletCount(bullet->hudBulletIcon.get(), loaded, carried - loaded, bullet->maxAmmo);
    } else {
        hud->SetBulletCount(bullet->hudBulletIcon.get(), carried, bullet->maxAmmo);
    }
}

void PlayerHandler::UpdateSecondaryHud()
{
    UI::Hud::HudMenu* hud = m_hud.get();
    Weapon* weapon = m_currentWeapon.get();
    if (hud == nullptr || weapon == nullptr || !weapon->weaponSettings) return;
    const WeaponType held = weapon->weaponSettings->type;
    if (held == WeaponType::M4) {
        Data::GameData* game = CurrentGame();
        // The launcher's state and bullets come from the game data's M4 entry, not from the held
        // weapon object.
        if (game != nullptr && game->GetWeapon(WeaponType::M4).IsEnableAttachment(M4_GRENADE_LAUNCHER))
            hud->SetSecondaryBulletCount(game->GetWeapon(WeaponType::M4).GetBullets(BulletType::Grenade));
    } else if (held == WeaponType::Knife) {
        // Set on each frame the knife is held; null takes the icon away while the secondary attack
        // is unavailable.
        hud->SetSecondaryShotIcon(
            weapon->IsSecondaryShootEnable() ? weapon->weaponSettings->hudSecondaryShotIcon.get() : nullptr);
        if (const auto* knife = dynamic_cast<const Weapons::Knife*>(weapon))
            hud->SetSecondaryBulletCount(knife->GetAmmo());
    }
}

void PlayerHandler::UpdateWalkingRate(float deltaTime)
{
    // Smooths the walking rate towards the stick's deflection times the weapon's multiplier. From
    // 0 towards 1 with a step of 0.1 it reads 0.1, then 0.19, so starting and stopping are
    // gradual. The weapon receives the smoothed value.
    const float target = m_stickAmmount.magnitude() * VelocityMultiplier();
    m_playerVelocity = engine::Mathf::Lerp(m_playerVelocity, target, VELOCITY_DAMP * deltaTime);
    if (Weapon* weapon = m_currentWeapon.get()) weapon->SetPlayerVelocity(m_playerVelocity);
}

void PlayerHandler::UpdateWeaponSway()
{
    PlayerWeaponCameraAnimation* sway = m_weaponCameraAnimation.get();
    const Weapon* weapon = m_currentWeapon.get();
    if (sway == nullptr || weapon == nullptr) return;
    // The double variant is used only if the weapon is in double mode and that variant exists;
    // otherwise the single one is. If this is null as well, the sway gets a null offset, so it
    // does not keep the previous weapon's.
    const std::shared_ptr<Weapons::InnerWeapon>& variant =
        weapon->IsDouble() && weapon->DoubleWeapon() ? weapon->DoubleWeapon() : weapon->SingleWeapon();
    sway->SetCameraOffsetTransform(variant ? variant->weaponCameraOffset.get() : nullptr);
}

void PlayerHandler::UpdateFootsteps(float deltaTime)
{
    // Time runs at the walking rate: at a rate of 0.5 the steps come half as often.
    m_audioStepsTimer.Update(deltaTime * m_playerVelocity);
    if (m_playerVelocity > STEPS_MIN_VELOCITY) {
        // The timer is inactive after a stop, so the first step sounds as soon as the rate passes
        // the minimum; later steps wait until it has run out.
        if (!m_audioStepsTimer.IsActive()) {
            m_audioStepsTimer.Start();
            OnFootstep();
        }
    } else {
        // Drops the unfinished step, so the next walk begins with a sound and not with the
        // remainder of an old interval.
        m_audioStepsTimer.Stop();
    }
}

void PlayerHandler::OnFootstep()
{
    if (m_settings) PlayPlayerSound(m_settings->stepsAudios);
}

void PlayerHandler::OnHitWindowElapsed()
{
    // Hits count as one series only within the window; once it elapses, the next hit starts from
    // zero.
    m_hitsCounter = 0;
}

// ---- Walking into things --------------------------------------------------------------------------

void PlayerHandler::OnControllerHit(const engine::ControllerColliderHit& hit)
{
    engine::Collider* collider = hit.collider;
    if (collider == nullptr || !m_settings) return;
    const engine::Vector3 position = transform()->position();
    const bool civil = collider->CompareTag(LayersAndTags::Tags::CIVIL);
    if (civil || collider->CompareTag(LayersAndTags::Tags::ZOMBIE)) {
        // Looked up on the collider's own object; a tagged collider without the controller there
        // is not pushed.
        BaseAIController* character = collider->GetComponent<BaseAIController>();
        if (character == nullptr) return;
        const float force = civil ? m_settings->pushPeopleForece : m_settings->pushZombieForce;
        // Characters are pushed in the horizontal plane only, so bumping into them cannot lift
        // them. One straight above or below gets no push, as the direction is then zero.
        character->AddForce(HorizontalDirection(position, character->transform()->position()) * force);
    } else if (collider->CompareTag(LayersAndTags::Tags::EXPLOSIVE)) {
        // Props receive the full offset, height included and not normalised here, so its length
        // grows with the distance between the two origins.
        if (PhysicProp* prop = collider->GetComponent<PhysicProp>())
            prop->AddForce(m_settings->pushPropsForce, prop->transform()->position() - position);
    }
}

} // namespace Vexmoor::Player

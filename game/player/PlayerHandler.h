#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/InputAction.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Routine.h"
#include "game/ai/ITarget.h"
#include "game/core/Buff.h"
#include "game/core/BuffHolder.h"
#include "game/core/IAttackable.h"
#include "game/core/IBuffable.h"
#include "game/core/Singleton.h"
#include "game/core/Timer.h"
#include "game/core/TimerKeeper.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerControls.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Camera;
class CapsuleCollider;
class CharacterController;
class Rigidbody;
class Sprite;
class Transform;
struct ControllerColliderHit;
} // namespace engine

namespace Vexmoor {
class FAudioClip;
class LevelSettings;
class PlayerCameraAnimation;
class PlayerWeaponCameraAnimation;
} // namespace Vexmoor

namespace Vexmoor::Data {
class PlayerSettings;
}

namespace Vexmoor::UI::Hud {
class HudMenu;
}

namespace Vexmoor::Weapons {
class Weapon;
class WeaponSettings;
} // namespace Vexmoor::Weapons

namespace Vexmoor::Player {

class PlayerRadar;

// The first-person player: one component on the persistent player object (with the engine's character
// controller), reached through Instance(). The boot screen creates it from its template and waits for
// Initialize, which builds one weapon object per weapon definition of the settings; the level director
// then runs GameStart at the start of every level and after every scene change.
//
// While the game status is Play, each frame in this order: the view (exactly one of head levelling,
// half turn, scripted look-at or manual look), the buffs, gravity, the push and the move, the HUD feed
// (throwable counters, crosshair, power bar, ammunition, secondary counters), the timers, the walking
// rate, the weapon camera sway's offset and the footsteps; each physics step the laser sight and the
// auto-shot. Everything is driven by the HUD's touch controls and the input actions (the Touch... and
// On... families), the level director, the weapons and the enemies, and gated by the control mask
// (EnableControls, PlayerControls bits; -1 is every channel).
//
// Movement: each frame the controller moves by dt x (push + R x (stick x speed, vertical speed, stick y
// x speed) x k), R the body's rotation, k the held weapon's velocityMultiplier times the buffs' speed
// factor. The vertical speed grows by gravity while the controller is not grounded and is held at
// GROUNDED_VERTICAL_SPEED while it is (a jump overwrites it), so that falls do not add up over a run.
//
// Health: ApplyDamage is the one door of every hit (god mode and death drop hits; a hit window lets
// maxHitsBySecond - 1 hits through per window; the shield takes damage first; explosions count
// explosionDamageRatio of their amount; a push moves the body away from the aggressor). A blow takes the
// whole part of its amount, so one of any size kills (an amount that is not a number takes nothing), and
// pick-ups of any size stop at the maxima. Kill saves the control mask and clears it, drops the head as
// a rigidbody and tells the HUD; Resurrect undoes it.
//
// Weapons: the usable list of the level (in insertion order), the full swap (lower, raise, HUD, cameras,
// saved choice), cycling, the dry-gun fallback, the grenade and C4 throws with the power timer and the
// attachment black list. Cycling and the fallback never select C4 or the grenade; with nothing to
// select they keep the held weapon.
//
// Auto-shot (saved setting): a sphere cast from the view's centre against AUTO_SHOT; after more than
// AUTO_SHOT_DELAY of hits an automatic gun's trigger is held until the first miss, any other weapon is
// pressed once per arming (every AUTO_SHOT_REARM) and released at the next step that is not armed. It
// releases only a trigger it pressed itself: never one the player holds.
//
// Main thread only.
class PlayerHandler : public Singleton<PlayerHandler>,
                      public virtual IAttackable,
                      public virtual ITarget,
                      public virtual IBuffable
{
public:
    // Which fire control of the held weapon a fire button or action drives.
    enum class ShootType : std::int32_t
    {
        Primary = 0,
        Secondary = 1,
        Tertiary = 2,
    };

    // One damage-over-time effect: every `time` seconds the target takes a BuffDamage of `damage`.
    class BuffDamageController
    {
    public:
        BuffDamageController(float damage, float time) : m_time(time), m_damage(damage) {}
        // Adds the time; when it now exceeds the period, one tick of damage and the count restarts.
        void Update(IAttackable& target, float deltaTime);

    private:
        float m_time = 0.0f;
        float m_damage = 0.0f;
        float m_currentTime = 0.0f;
    };

    // The vertical speed held while the controller is grounded (metres per second, downwards), so that
    // the move keeps touching the ground and a later fall starts from it.
    static constexpr float GROUNDED_VERTICAL_SPEED = -2.0f;
    // The push velocity is the force divided by this.
    static constexpr float FORCE_DIVISOR = 80.0f;
    // Share of the push velocity lost per second.
    static constexpr float FORCE_DECAY = 5.0f;
    // Rate of the walking-rate smoothing and of the touch look smoothing.
    static constexpr float VELOCITY_DAMP = 5.0f;
    static constexpr float LOOK_DAMP = 15.0f;
    // The saved sensitivity is scaled by this.
    static constexpr float LOOK_SENSITIVITY_SCALE = 1.4f;
    static constexpr float MAX_HEAD_PITCH = 90.0f;
    // The head levelling ends when the x component of the head's rotation is this small.
    static constexpr float HEAD_LEVEL_TOLERANCE = 0.001f;
    // A half turn and a look-at end when their parameter reaches this.
    static constexpr float TURN_END = 1.000001f;
    // Walking rates above this play footsteps.
    static constexpr float STEPS_MIN_VELOCITY = 0.1f;
    // Amounts below this count as nothing (damage, pushes).
    static constexpr float EPSILON = 0.000001f;
    static constexpr float HIT_WINDOW = 1.0f;
    static constexpr float GOD_TIME = 5.0f;
    static constexpr float AUTO_SHOT_REARM = 0.2f;
    static constexpr float AUTO_SHOT_DELAY = 0.3f;
    // The laser crosshair's scale is this over the distance of the laser's hit.
    static constexpr float LASER_SCALE_DISTANCE = 3.5f;
    // Tutorial thresholds of the stick and the look input.
    static constexpr float TUTORIAL_MOVE_LENGTH = 0.5f;
    static constexpr float TUTORIAL_LOOK_LENGTH = 0.3f;
    // Look factors of the input actions.
    static constexpr float MOUSE_LOOK_FACTOR = 0.1f;
    static constexpr float GAMEPAD_LOOK_FACTOR = 1.5f;
    static constexpr std::size_t BUFF_CAPACITY = 4;
    // The input action map whose actions the player binds (On<ActionName> handlers).
    static constexpr std::string_view ACTION_MAP = "Player";

    PlayerHandler();
    ~PlayerHandler() override;

    // ---- Life cycle ------------------------------------------------------------------------------
    // The boot: one frame, then for each weapon definition of the settings, in order: the weapon built
    // by its factory, two frames, initialised, deactivated and filed by type, two frames; then the
    // settings' coin relay starts. A definition that cannot be built is logged (the content error names
    // it) and skipped. Without settings the routine ends at its start with an
    // engine::InvalidOperationException (logged where the routine runs).
    engine::Routine Initialize();
    // Places the player for a level or a new scene of it: pushes the "Hud" menu additively and waits
    // for it, finds the HUD, clears the buffs and the hit window, places the body, resets every weapon
    // for the scene, equips the level's first weapon (or the saved selected one), sets health and
    // shield, starts the radar, clears the level's disableControlls, joins the target registry,
    // broadcasts GameStart and clears the HUD (which sets the status to Play). Without settings it ends
    // at its start as Initialize does; equipping a weapon type without an object ends it with
    // engine::KeyNotFoundException.
    virtual engine::Routine GameStart(int health, int shield, bool isChangeScene, engine::Vector3 position,
                                      engine::Quaternion rotation, LevelSettings* levelSettings,
                                      SceneSettings* currentScene);
    // Each weapon's ResetWeapon, one after the other, in filing order.
    engine::Routine ResetWeapons(SceneSettings* scene);
    // Lowers the held weapon and deactivates its object; nothing without one.
    void GameFinish();

    // ---- Control mask ----------------------------------------------------------------------------
    PlayerControls EnableControls() const { return static_cast<PlayerControls>(m_enableControls); }
    void SetEnableControls(PlayerControls controls)
    {
        m_enableControls = static_cast<std::int32_t>(controls);
    }
    // Override: every channel but `controls`; else the bits of `controls` are cleared. Then the held
    // weapon's three fire controls are released, stick, look and smoothed look are zeroed and the power
    // timer stops.
    virtual void DisableInput(std::int32_t controls, bool overrideData);
    void DisableInput(PlayerControls controls, bool overrideData)
    {
        DisableInput(static_cast<std::int32_t>(controls), overrideData);
    }
    // Stick and look zeroed; then override: exactly `controls`; else the bits are added.
    virtual void EnableInput(std::int32_t controls, bool overrideData);
    void EnableInput(PlayerControls controls, bool overrideData)
    {
        EnableInput(static_cast<std::int32_t>(controls), overrideData);
    }
    // The stack of saved masks: push the mask; pop restores the top (nothing when empty); clear.
    virtual void PushControlls();
    virtual void PopControlls();
    virtual void ClearControlls();
    // The control shares a bit with the mask / it does not.
    bool IsControllEnable(PlayerControls control) const;
    bool IsControllDisable(PlayerControls control) const { return !IsControllEnable(control); }

    // ---- Queries ---------------------------------------------------------------------------------
    virtual float Health() const { return static_cast<float>(m_health); }
    virtual float Shield() const { return static_cast<float>(m_shield); }
    // The held weapon, or null.
    Weapons::Weapon* CurrentWeapon() const { return m_currentWeapon.get(); }
    // The held weapon's scene camera (the view) and weapon camera; null without a held weapon.
    engine::Camera* MainCamera() const;
    engine::Camera* WeaponCamera() const;
    // The current scene's configured field of view.
    float CameraFieldOfView() const { return m_cameraSettings.fieldOfView; }
    // The character controller's velocity (zero without one).
    engine::Vector3 Velocity() const;
    engine::Transform* GetHeadTransform() const { return m_head.get(); }
    // The HUD that the game start opened (null before the first game start).
    UI::Hud::HudMenu* Hud() const { return m_hud.get(); }
    Data::PlayerSettings* Settings() const { return m_settings.get(); }
    const std::vector<int>& GetExperienceTable() const;
    // The running level's unlimitedAmmo or the flag set by SetUnlimitedAmmo (cleared by every game
    // start).
    virtual bool IsUnlimitedAmmo() const;
    void SetUnlimitedAmmo(bool unlimited) { m_isUnlimitedAmmo = unlimited; }
    // The look sensitivity factor of the held weapon (scopes); 1 from every game start.
    float WeaponSensivility() const { return m_weaponSensivility; }
    void SetWeaponSensivility(float value) { m_weaponSensivility = value; }
    bool IsGod() const { return m_god; }
    // The view state: head pitch in degrees, stick and look input, the smoothed walking rate.
    float HeadPitch() const { return m_inputRotationRoll; }
    engine::Vector2 StickAmount() const { return m_stickAmmount; }
    engine::Vector2 LookAmount() const { return m_rotationAmmount; }
    float PlayerVelocity() const { return m_playerVelocity; }
    float VerticalSpeed() const { return m_gravityVelocity; }
    const engine::Vector3& PushVelocity() const { return m_force; }
    bool IsFlip() const { return m_isFlip; }
    bool IsLookAt() const { return m_isLookAt; }
    bool IsViewToFront() const { return m_isViewToFront; }
    bool IsLaser() const { return m_isLaser; }
    const Timer& PowerTimer() const { return m_powerTimer; }
    int HitsCounter() const { return m_hitsCounter; }
    Weapons::WeaponType PrevWeapon() const { return m_prevWeapon; }
    Weapons::WeaponType ResurrectWeapon() const { return m_resurrectWeapon; }

    // ITarget: the player, with the controller's radius.
    float GetRadius() const override;
    TargetType GetTargetType() const override { return TargetType::Player; }

    // ---- Services --------------------------------------------------------------------------------
    // A positive amount goes to the running level's scoreboard and a HUD coin message; else nothing.
    void AddMoney(int money);
    // A positive amount is added to the weapon's saved ammunition with a HUD message ("FULL" when now
    // full, else the amount); in every case one ammunition box is counted in the level's scoreboard.
    void AddBullet(Weapons::WeaponSettings& weapon, Weapons::BulletType bullet, int ammount);
    // With a target the HUD's guide arrow shows and points at it from the head; null hides it.
    virtual void SetArrowTarget(engine::Transform* target);
    // Remembers the state and shows or hides the held weapon's weapon camera.
    virtual void SetWeaponCameraEanble(bool status);
    // The HUD's scope mask; with a scope sprite the weapon camera is hidden (the remembered state stays).
    void EnableScopeMask(engine::Sprite* scope, engine::Sprite* backgroud, float radius);
    // Shows the weapon camera again and hides the HUD's scope mask; nothing without a weapon camera.
    virtual void DisableScopeMask();
    // The crosshair's recoil level, clamped to 0..1, left to drain.
    virtual void SetCrosshairNormalizedTime(float value);
    // Adds force / 80 to the push velocity.
    void AddForce(const engine::Vector3& force);

    // ---- Input: touch operations (each tests its channel first) -----------------------------------
    void TouchMove(engine::Vector2 ammount);
    void TouchLook(engine::Vector2 delta, float multiply);
    void TouchShoot(ShootType shoot, PlayerControls control, bool isPress, bool isRelease, bool isMove,
                    engine::Vector2 delta);
    void TouchReload();
    void TouchChangeWeapon(float direction);
    void TouchFlip(float direction);
    void TouchThrowGrenade(bool isPress, bool isRelease, bool isMove, engine::Vector2 delta);
    void TouchThrowC4(bool isPress, bool isRelease, bool isMove, engine::Vector2 delta);
    // The jump follows the C4 channel: a press while grounded sets the vertical speed to jumpSpeed.
    void TouchJump(bool isPress);
    void TouchPause();

    // ---- Input: action handlers (nothing while not playing or while the cursor is free) ------------
    using CallbackContext = engine::InputAction::CallbackContext;
    void OnMove(const CallbackContext& context);
    void OnLook(const CallbackContext& context);
    void OnPrimraryShoot(const CallbackContext& context);
    void OnSecondaryShoot(const CallbackContext& context);
    void OnTertiaryShoot(const CallbackContext& context);
    void OnReload(const CallbackContext& context);
    void OnWeaponChange(const CallbackContext& context);
    void OnFlip(const CallbackContext& context);
    void OnThrowGrenade(const CallbackContext& context);
    void OnThrowC4(const CallbackContext& context);
    void OnJump(const CallbackContext& context);
    void OnPause(const CallbackContext& context);
    void OnUnlockCursor(const CallbackContext& context);
    // The fire actions: nothing while not playing; with the cursor locked, Shoot(type, control,
    // context); then, in every case, LockCursor (a click on a free cursor only locks it).
    void SetShootControll(ShootType type, PlayerControls control, const CallbackContext& context);
    void Shoot(ShootType type, PlayerControls control, const CallbackContext& context);

    // Device and cursor tests.
    static bool IsTouch();
    static bool IsMouse();
    static bool IsGamepad();
    static bool IsKeyboard();
    static bool IsActionPress(const CallbackContext& context);
    static bool IsActionRelease(const CallbackContext& context) { return !IsActionPress(context); }
    // With a keyboard or mouse in use, whether the cursor is locked; otherwise true.
    static bool IsCursorLocked();
    static bool IsCursorUnlocked() { return !IsCursorLocked(); }
    // Locks and hides the cursor when it is not locked and the game plays.
    static void LockCursor();
    // The game status is not Play.
    static bool IsPause();

    // ---- View ------------------------------------------------------------------------------------
    // Starts a half turn towards the body's back, the way `direction` (degrees) starts it; 0 does nothing.
    void SetFlip(float direction);
    // Turns body and head towards the target at `speed` (per unscaled second; at once when not
    // animated), then raises OnCompleteLookAt once, which calls `onComplete`.
    virtual void LookAt(engine::Transform* target, bool animated, float speed,
                        std::function<void()> onComplete);
    // Places the body at the target's position and rotation (the controller off meanwhile) and zeroes
    // stick, look, smoothed look and head pitch.
    virtual void Teleport(engine::Transform* target);
    // Starts the head levelling.
    void AlignViewToFront() { m_isViewToFront = true; }

    // ---- Health ----------------------------------------------------------------------------------
    void ApplyDamage(const IDamage& damageInfo) override;
    bool IsDead() const override { return m_health <= 0; }
    void Kill() override;
    bool IsCriticalDamageEnable() const override { return false; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    // Adds positive amounts within the maxima, with HUD messages ("FULL" at the maximum), then refreshes
    // the HUD's health display.
    void AddHealthAndShield(int health, int shield);
    // Full health, no shield, the revival weapon, the HUD's feedback cleared, the head at rest, the
    // controller on, the mask saved at death restored and GOD_TIME of invulnerability.
    void Resurrect();
    // Invulnerable until the next game start.
    void ConvertInGod() { m_god = true; }
    // Invulnerable for GOD_TIME seconds of game time.
    engine::Routine GodCoroutine();

    // ---- Buffs -----------------------------------------------------------------------------------
    // An active buff of the same type only restarts its timer (the buff is not kept); otherwise the buff
    // applies, the HUD shows its effect and a timer of its duration removes it when it runs out. The
    // player shares the buff it applied until it has left; throws engine::ArgumentNullException for null.
    void AddBuff(std::shared_ptr<IBuff> buff) override;
    // The buff's Remove, its type queued to leave the table at the next frame, the HUD's effect hidden.
    void RemoveBuff(IBuff& buff);
    // Drops every buff and effect at once, without Remove and without the HUD.
    void ClearBuffs() override;
    // Throws engine::ArgumentException for a type already present.
    void ApplySpeedEffect(BuffType type, float speed) override;
    void RemoveSpeedEffect(BuffType type) override;
    void ApplyDamageEffect(BuffType type, float damage, float time) override;
    void RemoveDamageEffect(BuffType type) override;
    // The product of the speed effects (1 with none), as of the last frame's buff step.
    float SpeedFactor() const { return m_speedFactor; }
    bool HasBuff(BuffType type) const { return m_buffs.Contains(type); }

    // ---- Weapons ---------------------------------------------------------------------------------
    bool IsWeaponEnable(Weapons::WeaponType type) const;
    bool IsWeaponDisable(Weapons::WeaponType type) const { return !IsWeaponEnable(type); }
    const std::vector<Weapons::WeaponType>& EnableWeapons() const { return m_enableWeapons; }
    // Appends the type unless it is listed or, with checkUnlock, the weapon is locked. The type form
    // throws engine::KeyNotFoundException for a type the settings do not list.
    virtual void AddEnableWeapon(Weapons::WeaponSettings* weapon, bool checkUnlock);
    virtual void AddEnableWeapon(Weapons::WeaponType weapon, bool checkUnlock);
    virtual void RemoveEnableWeapon(Weapons::WeaponSettings* weapon);
    virtual void ClearEnableWeapons();
    // The weapon object of the type, or null.
    Weapons::Weapon* GetWeapon(Weapons::WeaponType type) const;
    // Files a weapon object under its type, after the others (the boot files one per definition);
    // throws engine::ArgumentException for a type filed already.
    void FileWeapon(Weapons::WeaponType type, Weapons::Weapon& weapon);
    bool CurrentWeaponIs(std::initializer_list<Weapons::WeaponType> weapons) const;
    bool CurrentWeaponIsNot(std::initializer_list<Weapons::WeaponType> weapons) const
    {
        return !CurrentWeaponIs(weapons);
    }
    static bool IsWeaponType(const Weapons::WeaponSettings& weapon,
                             std::initializer_list<Weapons::WeaponType> types);

    // The full swap (a swap to the held weapon lowers and raises it again).
    void ChangeWeapon(Weapons::Weapon& weapon, bool enableSwapSound, bool rememberWeapon);
    // The full swap to the weapon filed under the type; throws engine::KeyNotFoundException when none is.
    virtual void ChangeWeapon(Weapons::WeaponType type, bool enableSwapSound, bool rememberWeapon);
    // The dry-gun fallback: from the held weapon's place in the usable list, the first usable weapon with
    // Default ammunition (not C4 or the grenade), else the katana, else the knife, when usable; else the
    // held weapon stays.
    virtual void ChangeWeapon(bool enableSwapSound);
    // One step through the usable list, forwards or backwards, skipping C4, the grenade and the weapons
    // that refuse cycling; nothing when no other entry qualifies.
    void ChangeNextWeapon();
    void ChangePrevWeapon();
    void ChangeWeapon(int currentIndex, int direction);
    // The full swap, without sound and remembered, to the last weapon held before (not the grenade).
    virtual void RestorePrevWeapon();

    // Throws: the grenade or C4 is selected and the power timer started (the C4's own Shoot when it is
    // already held); a release stops the timer and throws; a cancel returns to the previous weapon.
    void ThrowGrenade();
    void ThrowC4();
    void ReleaseThrow();
    void CancelThrow();
    void StartPowerTimer(float duration);
    void StopPowerTimer();

    // Black-lists each id on the weapon of its block; throws engine::KeyNotFoundException for an id whose
    // weapon has no object.
    virtual void SetAttachmentBlackList(const std::vector<Weapons::AttachmentId>& attachments);

    // ---- Events ----------------------------------------------------------------------------------
    engine::Event<Weapons::Weapon*> OnChangeWeapon;
    engine::Event<> OnCompleteLookAt;

    // ---- Hooks -----------------------------------------------------------------------------------
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnControllerHit(const engine::ControllerColliderHit& hit) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // For test doubles and the game start: the HUD of the running level.
    void SetHud(UI::Hud::HudMenu* hud);

private:
    struct WeaponEntry
    {
        Weapons::WeaponType type;
        engine::Ref<Weapons::Weapon> weapon;
    };
    struct ActionBinding
    {
        engine::InputAction* action = nullptr;
        void (PlayerHandler::*handler)(const CallbackContext&) = nullptr;
    };

    // Frame steps.
    void UpdateView(float deltaTime);
    void UpdateHeadLevelling(float deltaTime);
    void UpdateFlip(float deltaTime);
    void UpdateLookAt();
    void UpdateManualLook(float deltaTime);
    void UpdateBuffs(float deltaTime);
    void UpdateGravity(float deltaTime);
    void UpdateMove(float deltaTime);
    void UpdateHud();
    void UpdateAmmunitionHud();
    void UpdateSecondaryHud();
    void UpdateWalkingRate(float deltaTime);
    void UpdateWeaponSway();
    void UpdateFootsteps(float deltaTime);
    // Physics-step steps.
    void UpdateLaser(const engine::Ray& sight);
    void UpdateAutoShot(const engine::Ray& sight, float deltaTime);

    void PlacePlayer(engine::Vector3 position, engine::Quaternion rotation);
    void EquipLevelWeapon(LevelSettings* level);
    void PointArrowAtPracticeCourse();
    void ApplyLevelControls(LevelSettings* level);
    void PutDeadHeadToRest();
    void ResetHead();
    void PlayPlayerSound(const engine::Ref<FAudioClip>& clip) const;
    float VelocityMultiplier() const;
    void ConfigCameras();
    void ReleaseAllShoots();
    void OnFootstep();
    void OnHitWindowElapsed();
    void OnAutoShotRearm();
    void BindActions();
    void UnbindActions();
    // The HUD's health display with the current values.
    void ShowHealth();
    int IndexOfEnableWeapon(Weapons::WeaponType type) const;
    bool IsSelectable(Weapons::WeaponType type) const;
    bool HasDefaultAmmo(Weapons::WeaponType type) const;
    int ThrowableAmmo(Weapons::WeaponType type) const;
    WeaponEntry* FindWeapon(Weapons::WeaponType type);
    const WeaponEntry* FindWeapon(Weapons::WeaponType type) const;
    Weapons::Weapon& RequireWeapon(Weapons::WeaponType type) const;

    // Authored.
    engine::Ref<engine::Transform> m_head;
    engine::Ref<engine::Transform> m_cameraOscillation;
    engine::Ref<Data::PlayerSettings> m_settings;
    engine::Ref<PlayerRadar> m_radar;
    engine::Ref<engine::CapsuleCollider> m_deadHeadCollider;
    engine::Ref<engine::Rigidbody> m_deadHeadRigidbody;

    engine::Ref<UI::Hud::HudMenu> m_hud;
    engine::Ref<engine::CharacterController> m_controller;
    engine::Vector3 m_force;
    int m_health = 0;
    int m_shield = 0;
    engine::Vector2 m_rotationAmmount;
    engine::Vector2 m_stickAmmount;
    float m_gravityVelocity = 0.0f;
    engine::Vector2 m_dampRotationAmount;
    float m_inputRotationRoll = 0.0f;
    engine::Ref<PlayerCameraAnimation> m_cameraAnimation;
    engine::Ref<PlayerWeaponCameraAnimation> m_weaponCameraAnimation;
    bool m_isFlip = false;
    bool m_isViewToFront = false;
    float m_flipTime = 0.0f;
    engine::Quaternion m_flipStartRotation;
    engine::Quaternion m_flipEndRotation;
    float m_playerVelocity = 0.0f;
    std::vector<WeaponEntry> m_weapons;
    engine::Ref<Weapons::Weapon> m_currentWeapon;
    std::vector<Weapons::WeaponType> m_enableWeapons;
    Weapons::WeaponType m_prevWeapon = Weapons::WeaponType::None;
    SceneSettings::CameraSettings m_cameraSettings;
    float m_crosshairInitialSize = 1.0f;
    float m_crosshairFinalSize = 1.0f;
    bool m_executeAutoShot = false;
    Timer m_powerTimer;
    Timer m_autoShotTimer;
    float m_autoshotTime = 0.0f;
    bool m_autoShotIsShooting = false;
    // The auto-shot pressed a non-automatic weapon's trigger and has not released it yet.
    bool m_autoShotPressed = false;
    // The player holds the held weapon's primary trigger.
    bool m_isPlayerShooting = false;
    bool m_isUnlimitedAmmo = false;
    bool m_isWeaponCameraEnable = true;
    TimerKeeper m_crosshairTimer;
    std::vector<std::int32_t> m_saveControls;
    bool m_isLaser = false;
    Timer m_audioStepsTimer;
    Timer m_hitsTimer;
    int m_hitsCounter = 0;
    bool m_god = false;
    engine::Ref<LevelSettings> m_currentLevel;
    bool m_isLookAt = false;
    engine::Quaternion m_lookAtBodyRotation;
    engine::Quaternion m_lookAtHeadRotation;
    float m_LookAtTime = 0.0f;
    float m_lookAtSpeed = 0.0f;
    Weapons::WeaponType m_resurrectWeapon = Weapons::WeaponType::None;
    // The buffs with their timers and the removal queue; a buff whose time runs out is removed as
    // RemoveBuff removes it.
    BuffHolder m_buffs{[this](IBuff& buff) { RemoveBuff(buff); }};
    std::unordered_map<BuffType, float> m_buffsSpeedMultiplier;
    std::unordered_map<BuffType, BuffDamageController> m_buffsDamage;
    float m_speedFactor = 1.0f;
    std::int32_t m_enableControls = 0;
    float m_weaponSensivility = 0.0f;
    std::vector<ActionBinding> m_actions;
};

} // namespace Vexmoor::Player

template <> struct engine::EnumNames<Vexmoor::Player::PlayerHandler::ShootType>
{
    static constexpr EnumEntry entries[] = {{"Primary", 0}, {"Secondary", 1}, {"Tertiary", 2}};
};

// The player controller's input side: the touch operations of the HUD's controls, the handlers of the
// input actions, the device and cursor tests, and the view rotation (head levelling, half turn,
// scripted look-at, manual look).

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/player/CursorController.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Player {

namespace {

// The actions of the player's map and their handlers.
struct ActionHandler
{
    // Looked up as text, so it has to match the action's spelling in the map exactly. BindActions
    // skips a row whose name finds no action, without a message.
    std::string_view name;
    void (PlayerHandler::*handler)(const PlayerHandler::CallbackContext&);
};

// A new player action needs a row here and a handler of the same signature. BindActions is driven
// by this table, and UnbindActions by the list that BindActions fills from it.
constexpr ActionHandler ACTION_HANDLERS[] = {
    {"Move", &PlayerHandler::OnMove},
    {"Look", &PlayerHandler::OnLook},
    {"PrimraryShoot", &PlayerHandler::OnPrimraryShoot},
    {"SecondaryShoot", &PlayerHandler::OnSecondaryShoot},
    {"TertiaryShoot", &PlayerHandler::OnTertiaryShoot},
    {"Reload", &PlayerHandler::OnReload},
    {"WeaponChange", &PlayerHandler::OnWeaponChange},
    {"Flip", &PlayerHandler::OnFlip},
    {"ThrowGrenade", &PlayerHandler::OnThrowGrenade},
    {"ThrowC4", &PlayerHandler::OnThrowC4},
    {"Jump", &PlayerHandler::OnJump},
    {"Pause", &PlayerHandler::OnPause},
    {"UnlockCursor", &PlayerHandler::OnUnlockCursor},
};

// Reports a finished tutorial step. Outside the tutorial, or with no GameManager, it does nothing,
// so the touch operations can call it on ordinary input without testing first.
void CompleteTutorial(TutorialAction action)
{
    if (!Game::IsTutorial()) return;
    if (GameManager* director = GameManager::Instance()) director->CompletedTutorialAction(action);
}

// A device that is absent and one that is present but idle both count as not in use. The device
// tests below thus tell what the player is touching now, not what is plugged in.
bool DeviceInUse(engine::InputDeviceKind kind)
{
    const engine::InputDevice* device = engine::Input::GetDevice(kind);
    return device != nullptr && device->actuated;
}

// The yaw part (0, y, 0, w) or the pitch part (x, 0, 0, w) of a rotation, renormalised.
engine::Quaternion YawPart(const engine::Quaternion& rotation)
{
    // For a yaw followed by a pitch, y is sin(yaw/2)·cos(pitch/2) and w is
    // cos(yaw/2)·cos(pitch/2). Dropping x and z and renormalising divides out the shared
    // cos(pitch/2), which leaves the yaw alone.
    return engine::Quaternion(0.0f, rotation.y, 0.0f, rotation.w).normalized();
}

// Works like YawPart with the roles swapped: x and w share the factor cos(yaw/2), which the
// renormalising divides out wherever it is not 0.
engine::Quaternion PitchPart(const engine::Quaternion& rotation)
{
    return engine::Quaternion(rotation.x, 0.0f, 0.0f, rotation.w).normalized();
}

} // namespace

// ---- Action bindings ------------------------------------------------------------------------------

// The handlers hear an action's performed and canceled callbacks: a button once when pressed and once
// when released, a value at each change and when it returns to rest.
void PlayerHandler::BindActions()
{
    // Takes off earlier bindings first, so that a repeated call does not register a handler twice
    // and run it twice per callback.
    UnbindActions();
    for (const ActionHandler& entry : ACTION_HANDLERS) {
        const std::string path = std::string(ACTION_MAP) + "/" + std::string(entry.name);
        engine::InputAction* action = engine::Input::FindAction(path);
        if (action == nullptr) continue;
        action->OnPerformed.Add(this, entry.handler);
        action->OnCanceled.Add(this, entry.handler);
        action->Enable();
        // Only what was really registered is kept, with its handler, because UnbindActions must
        // hand the same pair back to Remove.
        m_actions.push_back({action, entry.handler});
    }
}

// Takes the handlers off but leaves the actions enabled. With an empty list it does nothing, so it
// may be called before the first BindActions and more than once.
void PlayerHandler::UnbindActions()
{
    for (const ActionBinding& binding : m_actions) {
        binding.action->OnPerformed.Remove(this, binding.handler);
        binding.action->OnCanceled.Remove(this, binding.handler);
    }
    m_actions.clear();
}

// ---- Touch operations -----------------------------------------------------------------------------

void PlayerHandler::TouchMove(engine::Vector2 ammount)
{
    // The amount is stored as state and stays until the next call; the callback sent when the
    // stick returns to rest is what brings it back to zero.
    if (IsControllEnable(PlayerControls::Move)) m_stickAmmount = ammount;
    if (m_stickAmmount.magnitude() > TUTORIAL_MOVE_LENGTH) CompleteTutorial(TutorialAction::MoveCharacter);
}

// Stores the scaled delta for UpdateManualLook, which reads it on each frame it runs and does not
// clear it. The tutorial threshold is tested against the scaled amount, so the device factor
// passed by OnLook counts towards it.
void PlayerHandler::TouchLook(engine::Vector2 delta, float multiply)
{
    if (IsControllEnable(PlayerControls::Rotate)) m_rotationAmmount = delta * multiply;
    if (m_rotationAmmount.magnitude() > TUTORIAL_LOOK_LENGTH) CompleteTutorial(TutorialAction::MoveCamera);
}

// Shared by the three triggers. Press, release and move are separate flags, so one call may carry
// several, handled in that order. Only the primary trigger keeps the shooting state; the other two
// just forward to the weapon.
void PlayerHandler::TouchShoot(ShootType shoot, PlayerControls control, bool isPress, bool isRelease,
                               bool isMove, engine::Vector2 delta)
{
    if (!IsControllEnable(control)) return;
    Weapons::Weapon* weapon = m_currentWeapon.get();
    if (isPress) {
        if (weapon != nullptr) {
            switch (shoot) {
            case ShootType::Primary:
                m_isPlayerShooting = true;
                weapon->Shoot();
                break;
            case ShootType::Secondary:
                weapon->SecondaryShoot();
                break;
            case ShootType::Tertiary:
                weapon->TertiaryShoot();
                break;
            }
        }
        // Outside the weapon test, so a press counts for the tutorial even with no weapon in hand.
        CompleteTutorial(TutorialAction::Shot);
    }
    if (isRelease && weapon != nullptr) {
        switch (shoot) {
        case ShootType::Primary:
            m_isPlayerShooting = false;
            // The trigger is up: an auto-shot that held or pressed it holds nothing any more.
            m_autoShotIsShooting = false;
            m_autoShotPressed = false;
            weapon->ReleaseShoot();
            break;
        case ShootType::Secondary:
            weapon->ReleaseSecondaryShoot();
            break;
        case ShootType::Tertiary:
            weapon->ReleaseTertiaryShoot();
            break;
        }
    }
    // The finger that holds the trigger can also turn the view. TouchLook makes its own test of
    // the Rotate control, so shooting may be allowed while turning is not.
    if (isMove) TouchLook(delta, 1.0f);
}

void PlayerHandler::TouchReload()
{
    // Comes before the control test, so the tutorial step completes on the request itself, whether
    // or not a reload follows.
    CompleteTutorial(TutorialAction::Reload);
    if (!IsControllEnable(PlayerControls::Reload)) return;
    // The cast gives null both for no weapon and for a weapon that has no magazine to reload, and
    // either case is ignored.
    if (auto* magazine = dynamic_cast<Weapons::IRelodableWeapon*>(m_currentWeapon.get())) magazine->Reload();
}

// Only the sign chooses the way, and 0 changes nothing. Each way has its own control, so one can
// be disabled while the other still works.
void PlayerHandler::TouchChangeWeapon(float direction)
{
    if (direction > 0.0f && IsControllEnable(PlayerControls::NextWeapon))
        ChangeNextWeapon();
    else if (direction < 0.0f && IsControllEnable(PlayerControls::PrevWeapon))
        ChangePrevWeapon();
}

// The sign picks the control to test, but the whole value goes on to SetFlip, where its size
// becomes a yaw offset in degrees.
void PlayerHandler::TouchFlip(float direction)
{
    if ((direction > 0.0f && IsControllEnable(PlayerControls::FlipRight)) ||
        (direction < 0.0f && IsControllEnable(PlayerControls::FlipLeft)))
        SetFlip(direction);
}

void PlayerHandler::TouchThrowGrenade(bool isPress, bool isRelease, bool isMove, engine::Vector2 delta)
{
    if (!IsControllEnable(PlayerControls::Grenade)) return;
    if (isPress) ThrowGrenade();
    // Grenade and C4 share ReleaseThrow; only the press tells them apart.
    if (isRelease) ReleaseThrow();
    if (isMove) TouchLook(delta, 1.0f);
}

void PlayerHandler::TouchThrowC4(bool isPress, bool isRelease, bool isMove, engine::Vector2 delta)
{
    if (!IsControllEnable(PlayerControls::C4)) return;
    if (isPress) ThrowC4();
    if (isRelease) ReleaseThrow();
    if (isMove) TouchLook(delta, 1.0f);
}

void PlayerHandler::TouchJump(bool isPress)
{
    if (!IsControllEnable(PlayerControls::C4) || !isPress || !m_settings) return;
    const engine::CharacterController* controller = m_controller.get();
    // Only a grounded controller jumps, so a press in the air is no second jump. The jump speed
    // replaces the gravity velocity instead of adding to it.
    if (controller != nullptr && controller->isGrounded()) m_gravityVelocity = m_settings->jumpSpeed;
}

void PlayerHandler::TouchPause()
{
    if (!IsControllEnable(PlayerControls::Pause)) return;
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->OpenPause();
}

// ---- Input-action handlers ------------------------------------------------------------------------

void PlayerHandler::OnMove(const CallbackContext& context)
{
    // The action handlers drop input outside play and while the cursor is unlocked; the shot
    // handlers test the cursor in SetShootControll instead. The touch operations make neither
    // test, so a direct call to them passes this gate by.
    if (IsPause() || IsCursorUnlocked()) return;
    TouchMove(context.ReadValue<engine::Vector2>());
}

void PlayerHandler::OnLook(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    // The mouse is tested first, so its factor wins when mouse and gamepad are in use together.
    // With neither in use the value passes unscaled.
    const float factor = IsMouse() ? MOUSE_LOOK_FACTOR : (IsGamepad() ? GAMEPAD_LOOK_FACTOR : 1.0f);
    TouchLook(context.ReadValue<engine::Vector2>(), factor);
}

void PlayerHandler::OnPrimraryShoot(const CallbackContext& context)
{
    SetShootControll(ShootType::Primary, PlayerControls::PrimaryShot, context);
}

void PlayerHandler::OnSecondaryShoot(const CallbackContext& context)
{
    SetShootControll(ShootType::Secondary, PlayerControls::SecondaryShot, context);
}

void PlayerHandler::OnTertiaryShoot(const CallbackContext& context)
{
    SetShootControll(ShootType::Tertiary, PlayerControls::TertiaryShot, context);
}

void PlayerHandler::OnReload(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    // The handler also hears the release, which this test drops, so that one press asks for one
    // reload.
    if (IsActionPress(context)) TouchReload();
}

void PlayerHandler::OnWeaponChange(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    if (IsActionPress(context)) TouchChangeWeapon(context.ReadValue<float>());
}

void PlayerHandler::OnFlip(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    if (IsActionPress(context)) TouchFlip(context.ReadValue<float>());
}

void PlayerHandler::OnThrowGrenade(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    const bool pressed = IsActionPress(context);
    // Any callback that is not a press counts as the release. The move flag stays false because
    // the view has its own Look action.
    TouchThrowGrenade(pressed, !pressed, false, engine::Vector2::zero());
}

void PlayerHandler::OnThrowC4(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    const bool pressed = IsActionPress(context);
    TouchThrowC4(pressed, !pressed, false, engine::Vector2::zero());
}

void PlayerHandler::OnJump(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    TouchJump(IsActionPress(context));
}

void PlayerHandler::OnPause(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    if (IsActionRelease(context)) TouchPause();
}

void PlayerHandler::OnUnlockCursor(const CallbackContext& context)
{
    if (IsPause() || IsCursorUnlocked()) return;
    if (IsActionPress(context)) CursorController::ApplyCursorState(CursorState::Unlock);
}

// With a free cursor, a click made with keyboard or mouse only captures the cursor. The lock must
// come after the test: locking first would turn that same click into a shot.
void PlayerHandler::SetShootControll(ShootType type, PlayerControls control, const CallbackContext& context)
{
    if (IsPause()) return;
    if (IsCursorLocked()) Shoot(type, control, context);
    LockCursor();
}

void PlayerHandler::Shoot(ShootType type, PlayerControls control, const CallbackContext& context)
{
    const bool pressed = IsActionPress(context);
    TouchShoot(type, control, pressed, !pressed, false, engine::Vector2::zero());
}

// ---- Devices and cursor ---------------------------------------------------------------------------

bool PlayerHandler::IsTouch()
{
    return DeviceInUse(engine::InputDeviceKind::Touchscreen);
}

bool PlayerHandler::IsMouse()
{
    return DeviceInUse(engine::InputDeviceKind::Mouse);
}

bool PlayerHandler::IsGamepad()
{
    return DeviceInUse(engine::InputDeviceKind::Gamepad);
}

bool PlayerHandler::IsKeyboard()
{
    return DeviceInUse(engine::InputDeviceKind::Keyboard);
}

bool PlayerHandler::IsActionPress(const CallbackContext& context)
{
    return context.ReadValueAsButton();
}

// The lock matters only while keyboard or mouse is in use. For touch or gamepad alone it counts as
// locked, so that shooting does not depend on a cursor.
bool PlayerHandler::IsCursorLocked()
{
    if (IsKeyboard() || IsMouse()) return engine::Cursor::lockState() == engine::CursorLockMode::Locked;
    return true;
}

void PlayerHandler::LockCursor()
{
    if (engine::Cursor::lockState() != engine::CursorLockMode::Locked && Game::IsPlaying())
        CursorController::ApplyCursorState(CursorState::Lock);
}

// Any status other than Play counts as a pause, not just an open pause menu.
bool PlayerHandler::IsPause()
{
    return Game::Status() != GameStatus::Play;
}

// ---- View operations ------------------------------------------------------------------------------

void PlayerHandler::SetFlip(float direction)
{
    if (direction == 0.0f) return;
    engine::Transform* body = transform();
    m_isFlip = true;
    m_flipTime = 0.0f;
    // Start and end are fixed here, and UpdateFlip blends between them. An exact half turn is
    // equally long both ways, so the start is nudged by direction degrees: from yaw 0 with
    // direction 1, it runs from 1 to 180, which is 179 degrees one way and 181 the other.
    m_flipEndRotation = engine::Quaternion::LookRotation(-body->forward());
    m_flipStartRotation = body->localRotation() * engine::Quaternion::Euler(0.0f, direction, 0.0f);
}

void PlayerHandler::LookAt(engine::Transform* target, bool animated, float speed,
                           std::function<void()> onComplete)
{
    if (target == nullptr) {
        // Nothing to turn to: the look-at is over at once.
        if (onComplete) onComplete();
        return;
    }
    // The target's position is read once, so a target that moves afterwards is not followed. Body
    // and head get separate rotations because the eyes sit at a different point from the body's
    // origin.
    const engine::Vector3 aim = target->position();
    const engine::Transform* head = m_head.get();
    const engine::Vector3 eye = head != nullptr ? head->position() : transform()->position();
    m_lookAtBodyRotation = engine::Quaternion::LookRotation(aim - transform()->position());
    m_lookAtHeadRotation = engine::Quaternion::LookRotation(aim - eye);
    m_lookAtSpeed = speed;
    // Without animation the time starts at its end, so the next UpdateLookAt puts the view on the
    // target in a single step. The callback still runs from there, not from this call.
    m_LookAtTime = animated ? 0.0f : 1.0f;
    m_isLookAt = true;
    if (onComplete) OnCompleteLookAt.Add(std::move(onComplete));
}

void PlayerHandler::Teleport(engine::Transform* target)
{
    if (target == nullptr) return;
    engine::CharacterController* controller = m_controller.get();
    // The controller is off while the transform is written and then returns to its earlier state,
    // so one that was already disabled, as after Kill, is not switched on by a teleport.
    const bool wasEnabled = controller != nullptr && controller->enabled();
    if (controller != nullptr) controller->SetEnabled(false);
    transform()->SetPositionAndRotation(target->position(), target->rotation());
    // Movement and look input from before the jump is dropped, so that it does not carry on at the
    // new place.
    m_stickAmmount = engine::Vector2::zero();
    m_rotationAmmount = engine::Vector2::zero();
    m_dampRotationAmount = engine::Vector2::zero();
    m_inputRotationRoll = 0.0f;
    if (controller != nullptr) controller->SetEnabled(wasEnabled);
}

// ---- View rotation (the first step of the frame work) ---------------------------------------------

void PlayerHandler::UpdateView(float deltaTime)
{
    // One mode runs per frame, in this order of priority. A lower one keeps its flag and waits: a
    // flip asked for during levelling starts from time 0 once the head is level. Manual look runs
    // only when no other mode is active. Apart from the look-at, the modes read m_settings
    // untested, so it must be set.
    if (m_isViewToFront)
        UpdateHeadLevelling(deltaTime);
    else if (m_isFlip)
        UpdateFlip(deltaTime);
    else if (m_isLookAt)
        UpdateLookAt();
    else
        UpdateManualLook(deltaTime);
}

void PlayerHandler::UpdateHeadLevelling(float deltaTime)
{
    engine::Transform* head = m_head.get();
    m_inputRotationRoll = 0.0f;
    if (head == nullptr) {
        // Without a head there is nothing to level; leaving the flag set would keep the other
        // modes from ever running.
        m_isViewToFront = false;
        return;
    }
    // Each frame covers a share of the way that is left: at 0.02 s and speed 5, a tenth of it. The
    // steps shrink and do not land exactly on level, so the mode ends within a tolerance on x, the
    // sine of half the pitch.
    const engine::Quaternion levelled =
        engine::Quaternion::SlerpUnclamped(head->localRotation(), engine::Quaternion::identity(),
                                           deltaTime * m_settings->automaticRotationHeadSpeed);
    head->SetLocalRotation(levelled);
    m_isViewToFront = std::abs(levelled.x) > HEAD_LEVEL_TOLERANCE;
}

// The last frame stops at the end: the time past 1 would turn the body beyond it.
void PlayerHandler::UpdateFlip(float deltaTime)
{
    // The speed is in flips per second, so at speed 2 the time reaches 1 after half a second.
    m_flipTime += deltaTime * m_settings->rotationFlipSpeed;
    transform()->SetLocalRotation(engine::Quaternion::SlerpUnclamped(m_flipStartRotation, m_flipEndRotation,
                                                                     std::min(m_flipTime, 1.0f)));
    m_isFlip = m_flipTime < TURN_END;
}

// The head takes the pitch part of the way to its target as it is, so that it turns up towards a target
// above the eyes and down towards one below them. The last frame stops at the targets: the time past 1
// would turn beyond them.
void PlayerHandler::UpdateLookAt()
{
    // Runs on unscaled time, so a changed time scale does not slow the turn. The blend starts from
    // the current rotation each frame with a growing t, so the turn is not an even one.
    m_LookAtTime += engine::Time::unscaledDeltaTime() * m_lookAtSpeed;
    const float t = std::min(m_LookAtTime, 1.0f);
    engine::Transform* body = transform();
    body->SetLocalRotation(
        YawPart(engine::Quaternion::SlerpUnclamped(body->rotation(), m_lookAtBodyRotation, t)));
    if (engine::Transform* head = m_head.get())
        head->SetLocalRotation(
            PitchPart(engine::Quaternion::SlerpUnclamped(body->rotation(), m_lookAtHeadRotation, t)));
    m_inputRotationRoll = 0.0f;
    // Cleared on every frame of the turn, so that look input arriving meanwhile does not swing the
    // view when manual look resumes.
    m_rotationAmmount = engine::Vector2::zero();
    m_dampRotationAmount = engine::Vector2::zero();
    if (m_LookAtTime < TURN_END) return;
    m_isLookAt = false;
    OnCompleteLookAt.Invoke();
    // The callbacks serve one look-at only; left in place, they would run again at the end of the
    // next.
    OnCompleteLookAt.Clear();
}

void PlayerHandler::UpdateManualLook(float deltaTime)
{
    const float sensitivity = Data::GameData::Sensibility() * m_weaponSensivility * LOOK_SENSITIVITY_SCALE;
    if (IsTouch())
        m_dampRotationAmount += (m_rotationAmmount - m_dampRotationAmount) * (LOOK_DAMP * deltaTime);
    else
        m_dampRotationAmount = m_rotationAmmount;
    const engine::Vector2 lookSpeed = m_settings->lookSpeed;
    // The pitch is kept as a clamped number and the head's rotation is rebuilt from it below, so
    // the limit holds and no error builds up. Yaw has no limit and is added to the body's rotation
    // instead.
    m_inputRotationRoll = std::clamp(m_inputRotationRoll + sensitivity * lookSpeed.y * m_dampRotationAmount.y,
                                     -MAX_HEAD_PITCH, MAX_HEAD_PITCH);
    engine::Transform* body = transform();
    body->SetLocalRotation(body->localRotation() *
                           engine::Quaternion::AngleAxis(sensitivity * lookSpeed.x * m_dampRotationAmount.x,
                                                         engine::Vector3::up()));
    if (engine::Transform* head = m_head.get())
        head->SetLocalRotation(engine::Quaternion::AngleAxis(m_inputRotationRoll, engine::Vector3::left()));
}

} // namespace Vexmoor::Player

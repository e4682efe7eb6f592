/*
 * Steers the player by feeding mouse moves, clicks and key presses into the engine's input, one
 * decision a frame. OnFrame first ends the last frame's click and taps, prints changes through
 * Report, then picks either an enemy or, with none about, an objective. Aim and GoFor both turn
 * the view with TurnTowards and shoot or walk only once it answers that the angle is small enough.
 * During play, key changes go through Hold, which keeps m_held in step with what the input was
 * told; OnDestroyed uses that record to let go of what is still down.
 */
#include "app/vexmoor/ScriptedDriver.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

#include "app/vexmoor/RunLog.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/BaseActionTrigger.h"
#include "game/level/DestructibleDoor.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"

namespace vexmoor {

using Vexmoor::Player::PlayerHandler;
using Vexmoor::Weapons::WeaponType;

namespace {

engine::Vector3 Flat(engine::Vector3 vector)
{
    vector.y = 0.0f;
    return vector;
}

// The pitch of a direction in degrees, positive upwards.
float Pitch(const engine::Vector3& direction)
{
    // atan2 also copes with a direction straight up or down, where the level part is 0: the result
    // is then 90 or -90. One metre up at one metre away gives 45.
    return std::atan2(direction.y, Flat(direction).magnitude()) * engine::Mathf::Rad2Deg;
}

std::string WeaponName(WeaponType type)
{
    switch (type) {
    case WeaponType::Beretta:
        return "pistol";
    case WeaponType::Shotgun:
        return "shotgun";
    default:
        return std::string(engine::EnumName(type));
    }
}

WeaponType HeldType(const PlayerHandler& player)
{
    const Vexmoor::Weapons::Weapon* weapon = player.CurrentWeapon();
    return weapon != nullptr && weapon->weaponSettings != nullptr ? weapon->weaponSettings->type
                                                                  : WeaponType::None;
}

std::uint64_t Bit(engine::KeyCode key)
{
    // The one is 64 bits wide because a plain int could not be shifted past bit 31. Codes must
    // stay below 64, since a larger shift is undefined.
    return std::uint64_t{1} << static_cast<int>(key);
}

} // namespace

void ScriptedDriver::OnFrame()
{
    if (m_clicked) {
        m_input.MouseButtonUp(engine::MouseButton::Left);
        m_clicked = false;
    }
    // These are the keys that get passed to Tap. Another tapped key has to join this list, or it
    // stays down, because m_tapped is cleared right after.
    for (engine::KeyCode key : {engine::KeyCode::E, engine::KeyCode::R})
        if ((m_tapped & Bit(key)) != 0) Hold(key, false);
    m_tapped = 0;
    // Comes before the early returns, so that kills, waves and weapon changes are still printed
    // while the player is dead, the game is not playing or the score is open.
    Report();
    PlayerHandler* body = player.get();
    const Vexmoor::UI::Hud::HudMenu* hud = body != nullptr ? body->Hud() : nullptr;
    if (body == nullptr || !Vexmoor::Game::IsPlaying() || body->IsDead() ||
        (hud != nullptr && hud->IsScoreOpened())) {
        Hold(engine::KeyCode::S, false);
        Hold(engine::KeyCode::W, false);
        Hold(engine::KeyCode::D, false);
        return;
    }

    // The view, the moves and the weapon keys act on a locked cursor; a click on a free one locks it.
    if (!PlayerHandler::IsCursorLocked()) {
        Click();
        return;
    }

    float distance = 0.0f;
    Vexmoor::IEnemy* enemy = NearestEnemy(distance);
    // Objectives are looked for only without an enemy, so one frame runs either GoFor or Aim, and
    // just one of them moves the mouse.
    Vexmoor::BaseActionTrigger* objective = enemy == nullptr ? NearestObjective() : nullptr;
    const bool tooClose = enemy != nullptr && distance < BACK_OFF_RANGE;
    if (tooClose && !Held(engine::KeyCode::S))
        fmt::print("{} the player backs away from a zombie {:.1f} m off\n", Now(), distance);
    Hold(engine::KeyCode::S, tooClose);
    // Between waves with nothing to do it strafes along the yard; under attack it steps aside while
    // backing off.
    Hold(engine::KeyCode::D, tooClose || (enemy == nullptr && objective == nullptr));
    // A half-spent magazine is topped up only when nothing is to be shot at.
    ReloadIfNeeded(enemy == nullptr && dynamic_cast<Vexmoor::DestructibleDoor*>(objective) == nullptr);
    // An enemy's arrival makes the objective null and stores that, so the same objective is
    // announced again once the fight is over.
    if (objective != m_objective.get()) {
        m_objective = objective;
        if (objective != nullptr)
            fmt::print(
                "{} the player {} the {} ({:.1f} m off)\n", Now(),
                dynamic_cast<Vexmoor::DestructibleDoor*>(objective) != nullptr ? "shoots at" : "heads for",
                objective->gameObject()->name(),
                Flat(objective->transform()->position() - player->transform()->position()).magnitude());
    }
    if (objective != nullptr)
        GoFor(*objective);
    else
        Hold(engine::KeyCode::W, false);
    if (enemy != nullptr) Aim(*enemy, distance);
}

// Measures ground distance to the enabled triggers and keeps the smallest; on a tie the one found
// first stays. Kinds other than the four listed are passed over, since GoFor can only walk and
// shoot.
Vexmoor::BaseActionTrigger* ScriptedDriver::NearestObjective() const
{
    Vexmoor::BaseActionTrigger* nearest = nullptr;
    float nearestDistance = 0.0f;
    const engine::Vector3 here = player->transform()->position();
    for (Vexmoor::BaseActionTrigger* trigger : engine::FindObjectsOfType<Vexmoor::BaseActionTrigger>()) {
        if (!trigger->IsEnable()) continue;
        switch (trigger->ActionKind()) {
        case Vexmoor::ActionType::Pick:
        case Vexmoor::ActionType::Open:
        case Vexmoor::ActionType::MultiPick:
            break;
        case Vexmoor::ActionType::DestroyDoor:
            if (const auto* door = dynamic_cast<const Vexmoor::DestructibleDoor*>(trigger);
                door == nullptr || door->IsDead())
                continue;
            break;
        default:
            continue;
        }
        const float d = Flat(trigger->transform()->position() - here).magnitude();
        if (nearest == nullptr || d < nearestDistance) {
            nearest = trigger;
            nearestDistance = d;
        }
    }
    return nearest;
}

// Shoots a door from the spot with the pistol, at whatever distance, and walks to anything else. W
// is held only while the target lies within WALK_TOLERANCE, so with the objective behind it the
// player first turns in place and then sets off.
void ScriptedDriver::GoFor(Vexmoor::BaseActionTrigger& objective)
{
    if (dynamic_cast<Vexmoor::DestructibleDoor*>(&objective) != nullptr) {
        Hold(engine::KeyCode::W, false);
        Take(WeaponType::Beretta);
        if (TurnTowards(objective.transform()->position(), AIM_TOLERANCE)) Click();
        return;
    }
    // Level with the eyes: the view stays on the horizon while it walks.
    engine::Vector3 target = objective.transform()->position();
    const engine::Transform* head = player->GetHeadTransform();
    target.y = (head != nullptr ? head : player->transform())->position().y;
    Hold(engine::KeyCode::W, TurnTowards(target, WALK_TOLERANCE));
}

Vexmoor::IEnemy* ScriptedDriver::NearestEnemy(float& distance) const
{
    const Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance();
    if (spawner == nullptr) return nullptr;
    // One reference captured: the walk's function then holds it in place, without a heap copy.
    struct Search
    {
        engine::Vector3 here;
        Vexmoor::IEnemy* nearest = nullptr;
        float distance = 0.0f;
    } search{player->transform()->position()};
    spawner->ForEach([&search](Vexmoor::IEnemy& enemy) {
        if (enemy.IsDead() || !enemy.gameObject()->activeInHierarchy()) return;
        const float d = Flat(enemy.transform()->position() - search.here).magnitude();
        if (search.nearest == nullptr || d < search.distance) {
            search.nearest = &enemy;
            search.distance = d;
        }
    });
    distance = search.distance;
    return search.nearest;
}

// Multiplies the sensitivity setting by the player's look factors, so that TurnTowards can convert
// an angle to pixels. The product has to match what the player applies to mouse motion, or turns
// come out too long or too short. Without settings the look speed counts as 1.
engine::Vector2 ScriptedDriver::DegreesPerPixel() const
{
    const Vexmoor::Data::PlayerSettings* settings = player->Settings();
    const engine::Vector2 lookSpeed = settings != nullptr ? settings->lookSpeed : engine::Vector2(1.0f, 1.0f);
    const float scale = Vexmoor::Data::GameData::Sensibility() * PlayerHandler::LOOK_SENSITIVITY_SCALE *
                        PlayerHandler::MOUSE_LOOK_FACTOR;
    return {scale * lookSpeed.x, scale * lookSpeed.y};
}

void ScriptedDriver::Aim(Vexmoor::IEnemy& enemy, float distance)
{
    const bool onTarget =
        TurnTowards(enemy.transform()->position() + engine::Vector3(0.0f, AIM_HEIGHT, 0.0f), AIM_TOLERANCE);
    Take(distance < SHOTGUN_RANGE ? WeaponType::Shotgun : WeaponType::Beretta);
    if (onTarget) Click();
}

// The yaw error is taken from the body's forward, the pitch error from the head's, or from the
// body's when there is no head. The answer is for the angles before this call's move, so a target
// reached by this move counts from the next frame.
bool ScriptedDriver::TurnTowards(const engine::Vector3& target, float tolerance)
{
    engine::Transform* body = player->transform();
    const engine::Transform* head = player->GetHeadTransform();
    const engine::Vector3 eyes = head != nullptr ? head->position() : body->position();
    const float yaw =
        engine::Vector3::SignedAngle(Flat(body->forward()), Flat(target - eyes), engine::Vector3::up());
    const float pitch = Pitch(target - eyes) - Pitch(head != nullptr ? head->forward() : body->forward());
    const engine::Vector2 perPixel = DegreesPerPixel();
    // The clamp spreads a large turn over several frames: 90 degrees at 0.1 degrees a pixel would
    // be 900 pixels, is cut to 40, and so turns 4 degrees this frame. m_mouse is the running sum
    // of the moves, because MoveMouse is handed a position and not a step.
    m_mouse.x += std::clamp(yaw / perPixel.x, -MAX_TURN_PIXELS, MAX_TURN_PIXELS);
    m_mouse.y += std::clamp(pitch / perPixel.y, -MAX_TURN_PIXELS, MAX_TURN_PIXELS);
    m_input.MoveMouse(m_mouse);
    return std::fabs(yaw) < tolerance && std::fabs(pitch) < tolerance;
}

void ScriptedDriver::Click()
{
    m_input.MouseButtonDown(engine::MouseButton::Left);
    m_clicked = true;
}

void ScriptedDriver::Take(WeaponType wanted)
{
    if (HeldType(*player) == wanted || Held(engine::KeyCode::E)) return;
    const std::vector<WeaponType>& usable = player->EnableWeapons();
    // A gun outside the usable list is not asked for; otherwise E would be tapped frame after
    // frame for it.
    if (std::find(usable.begin(), usable.end(), wanted) == usable.end()) return;
    fmt::print("{} the player takes the {}\n", Now(), WeaponName(wanted));
    Tap(engine::KeyCode::E);
}

void ScriptedDriver::ReloadIfNeeded(bool idle)
{
    Vexmoor::Weapons::Weapon* weapon = player->CurrentWeapon();
    auto* magazine = dynamic_cast<Vexmoor::Weapons::IRelodableWeapon*>(weapon);
    // A null weapon casts to a null magazine, so the first check covers both empty hands and guns
    // without a magazine, and it has to come before weapon is used.
    if (magazine == nullptr || weapon->IsRealoading() || Held(engine::KeyCode::R)) return;
    const int bullets = magazine->MagazineBullets();
    // Doubling the count avoids integer division: with a capacity of 7, 3 bullets make 6 and pass
    // when idle, 4 make 8 and do not. An empty magazine passes whatever `idle` says.
    if (bullets > 0 && !(idle && bullets * 2 <= magazine->MagazineCapacity())) return;
    // A request that left the magazine as it was (no bullets left to load) is not repeated.
    if (weapon == m_reloaded.get() && bullets == m_reloadedBullets) return;
    m_reloaded = weapon;
    m_reloadedBullets = bullets;
    fmt::print("{} the player reloads the {} ({} in the magazine)\n", Now(), WeaponName(HeldType(*player)),
               bullets);
    Tap(engine::KeyCode::R);
}

void ScriptedDriver::OnDestroyed()
{
    // The input it holds goes with it: the next driver starts on released keys and button.
    for (int code = 0; code < 64; ++code)
        if ((m_held & (std::uint64_t{1} << code)) != 0) m_input.KeyUp(static_cast<engine::KeyCode>(code));
    m_held = 0;
    if (m_clicked) m_input.MouseButtonUp(engine::MouseButton::Left);
    m_clicked = false;
    Vexmoor::Script::OnDestroyed();
}

bool ScriptedDriver::Held(engine::KeyCode key) const
{
    return (m_held & Bit(key)) != 0;
}

// Sends only changes, so OnFrame can state the wanted position of a key in each frame without
// repeating the press or release.
void ScriptedDriver::Hold(engine::KeyCode key, bool down)
{
    if (Held(key) == down) return;
    if (down) {
        m_input.KeyDown(key);
        m_held |= Bit(key);
    } else {
        m_input.KeyUp(key);
        m_held &= ~Bit(key);
    }
}

void ScriptedDriver::Tap(engine::KeyCode key)
{
    Hold(key, true);
    m_tapped |= Bit(key);
}

void ScriptedDriver::Report()
{
    const std::string now = Now();
    Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance();
    // A different spawner starts from "off and not completed", so one that is already active is
    // reported as a wave just switched on.
    if (spawner != m_spawner.get()) {
        m_spawner = spawner;
        m_spawning = false;
        m_waveCompleted = false;
    }
    if (spawner != nullptr) {
        if (spawner->IsActive() != m_spawning) {
            m_spawning = spawner->IsActive();
            const Vexmoor::Wave* wave = spawner->GetWaveSettings();
            if (m_spawning && wave != nullptr)
                fmt::print("{} wave on: {} zombies, at most {} at once\n", now, wave->count, wave->max);
            else if (!m_spawning)
                fmt::print("{} spawning off\n", now);
        }
        if (spawner->IsCompleted() && !m_waveCompleted) fmt::print("{} wave completed\n", now);
        m_waveCompleted = spawner->IsCompleted();
    }
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    const Vexmoor::LevelSettings* level = manager != nullptr ? manager->CurrentLevel() : nullptr;
    const Vexmoor::Scoreboard* board = level != nullptr ? level->scoreboard.get() : nullptr;
    if (board != nullptr && board->stats().kills != m_kills) {
        m_kills = board->stats().kills;
        fmt::print("{} kill {} ({} shots, {} hits)\n", now, m_kills, board->stats().shots,
                   board->stats().succesfulshots);
    }
    const PlayerHandler* body = player.get();
    const WeaponType held = body != nullptr ? HeldType(*body) : WeaponType::None;
    // None is stored but not printed, so taking up the same gun again after empty hands gives a
    // new line.
    if (held != m_weapon && held != WeaponType::None)
        fmt::print("{} the player holds the {}\n", now, WeaponName(held));
    m_weapon = held;
}

} // namespace vexmoor

#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Vector2.h"
#include "game/core/Script.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {
class BaseActionTrigger;
class EnemySpawner;
class IEnemy;
namespace Player {
class PlayerHandler;
}
namespace Weapons {
class Weapon;
}
} // namespace Vexmoor

namespace vexmoor {

// Plays a level over the engine's input and the player's "Player" action map as a player would: it
// moves the mouse to turn towards the nearest zombie and pitch at its chest, holds the shotgun for the
// close ones and the pistol for the others (the weapon-change keys step through the usable weapons),
// clicks when the aim is on (a first click locks the cursor, as on a desktop), reloads an empty magazine (and
// a half-spent one between waves), and backs away (strafing) from a zombie at arm's length. With no zombie
// about it goes for the level's objective: the nearest level object armed by a step the player completes by
// reaching it (a pick-up, an opening, one of several pick-ups) it turns to and walks into; one armed to be
// destroyed (a door) it shoots from where it stands; with none it strafes. It prints what the level's
// spawner, scoreboard and player do as it happens: waves switched on and off, waves completed, kills, the
// weapon taken, the objective it heads for.
class ScriptedDriver final : public Vexmoor::Script
{
public:
    static constexpr float AIM_TOLERANCE = 3.0f; // degrees off the target's centre a shot is taken
    static constexpr float SHOTGUN_RANGE = 8.0f;
    static constexpr float BACK_OFF_RANGE = 3.5f;
    static constexpr float MAX_TURN_PIXELS = 40.0f;
    // The height above a zombie's feet that the driver aims at.
    static constexpr float AIM_HEIGHT = 1.2f;
    // Degrees off the objective's bearing within which the player walks on towards it.
    static constexpr float WALK_TOLERANCE = 20.0f;

    engine::Ref<Vexmoor::Player::PlayerHandler> player;

protected:
    void OnFrame() override;
    // Releases the keys and the mouse button it holds.
    void OnDestroyed() override;

private:
    Vexmoor::IEnemy* NearestEnemy(float& distance) const;
    // The nearest armed level object the player reaches or breaks, or null.
    Vexmoor::BaseActionTrigger* NearestObjective() const;
    void Aim(Vexmoor::IEnemy& enemy, float distance);
    // Walks into the objective, or shoots it when it is to be destroyed.
    void GoFor(Vexmoor::BaseActionTrigger& objective);
    // Moves the mouse to turn the view towards the point; answers whether the aim is on it (within
    // `tolerance` degrees on both axes).
    bool TurnTowards(const engine::Vector3& target, float tolerance);
    // Presses the weapon-change key towards `wanted` when it is usable and not held.
    void Take(Vexmoor::Weapons::WeaponType wanted);
    // Presses the reload key when the held gun's magazine is empty, or half spent and `idle`.
    void ReloadIfNeeded(bool idle);
    // The degrees the view turns per pixel of mouse motion, on each axis.
    engine::Vector2 DegreesPerPixel() const;
    void Hold(engine::KeyCode key, bool down);
    // Presses `key` this frame (released the next).
    void Tap(engine::KeyCode key);
    bool Held(engine::KeyCode key) const;
    // Presses the left mouse button this frame (released the next).
    void Click();
    void Report();

    engine::InputDriver m_input;
    engine::Vector2 m_mouse;
    bool m_clicked = false;
    // Keys held now, by key code (a bit per code below 64), and those tapped this frame.
    std::uint64_t m_held = 0;
    std::uint64_t m_tapped = 0;
    engine::Ref<Vexmoor::EnemySpawner> m_spawner;
    bool m_spawning = false;
    bool m_waveCompleted = false;
    int m_kills = 0;
    engine::Ref<Vexmoor::BaseActionTrigger> m_objective;
    // The gun and magazine count of the last reload request.
    engine::Ref<Vexmoor::Weapons::Weapon> m_reloaded;
    int m_reloadedBullets = -1;
    Vexmoor::Weapons::WeaponType m_weapon = Vexmoor::Weapons::WeaponType::None;
};

} // namespace vexmoor

#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Vector2.h"
#include "game/core/Script.h"

namespace Vexmoor {
class EnemySpawner;
class IEnemy;
} // namespace Vexmoor

namespace vexmoor {

class StandInPlayer;

// Plays a level over the engine's input as a player would: it turns the mouse towards the nearest
// zombie, holds the shotgun for the close ones and the pistol for the others, clicks when the aim is
// on, and backs away (strafing) from a zombie at arm's length. It prints what the level's spawner and
// scoreboard do as it happens: waves switched on and off, waves completed, kills.
class ScriptedDriver final : public Vexmoor::Script
{
public:
    static constexpr float AIM_TOLERANCE = 3.0f;
    static constexpr float SHOTGUN_RANGE = 6.0f;
    static constexpr float BACK_OFF_RANGE = 3.5f;
    static constexpr float MAX_TURN_PIXELS = 40.0f;

    engine::Ref<StandInPlayer> player;

protected:
    void OnFrame() override;

private:
    Vexmoor::IEnemy* NearestEnemy(float& distance) const;
    void Aim(Vexmoor::IEnemy& enemy, float distance);
    void Hold(engine::KeyCode key, bool down);
    void Report();

    engine::InputDriver m_input;
    engine::Vector2 m_mouse;
    bool m_clicked = false;
    // Keys held now, by key code (a bit per code below 64).
    std::uint64_t m_held = 0;
    engine::Ref<Vexmoor::EnemySpawner> m_spawner;
    bool m_spawning = false;
    bool m_waveCompleted = false;
    int m_kills = 0;
};

} // namespace vexmoor

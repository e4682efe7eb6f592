#include "app/vexmoor/ScriptedDriver.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/vexmoor/StandIns.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"

namespace vexmoor {

namespace {
engine::Vector3 Flat(engine::Vector3 vector)
{
    vector.y = 0.0f;
    return vector;
}
} // namespace

void ScriptedDriver::OnFrame()
{
    if (m_clicked) {
        m_input.MouseButtonUp(engine::MouseButton::Left);
        m_clicked = false;
    }
    Hold(engine::KeyCode::Alpha1, false);
    Hold(engine::KeyCode::Alpha2, false);
    Report();
    StandInPlayer* body = player.get();
    if (body == nullptr || !Vexmoor::Game::IsPlaying() || body->IsDead()) return;

    float distance = 0.0f;
    Vexmoor::IEnemy* enemy = NearestEnemy(distance);
    const bool tooClose = enemy != nullptr && distance < BACK_OFF_RANGE;
    if (tooClose && (m_held & (std::uint64_t{1} << static_cast<int>(engine::KeyCode::S))) == 0)
        fmt::print("[{:6.2f} s] the player backs away from a zombie {:.1f} m off\n", engine::Time::time(),
                   distance);
    Hold(engine::KeyCode::S, tooClose);
    // Between waves it strafes along the yard; under attack it steps aside while backing off.
    Hold(engine::KeyCode::D, tooClose || enemy == nullptr);
    if (enemy != nullptr) Aim(*enemy, distance);
}

Vexmoor::IEnemy* ScriptedDriver::NearestEnemy(float& distance) const
{
    Vexmoor::IEnemy* nearest = nullptr;
    const Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance();
    if (spawner == nullptr) return nullptr;
    const engine::Vector3 here = player->transform()->position();
    spawner->ForEach([&](Vexmoor::IEnemy& enemy) {
        if (enemy.IsDead() || !enemy.gameObject()->activeInHierarchy()) return;
        const float d = Flat(enemy.transform()->position() - here).magnitude();
        if (nearest == nullptr || d < distance) {
            nearest = &enemy;
            distance = d;
        }
    });
    return nearest;
}

void ScriptedDriver::Aim(Vexmoor::IEnemy& enemy, float distance)
{
    const engine::Vector3 forward = Flat(player->transform()->forward());
    const engine::Vector3 toEnemy = Flat(enemy.transform()->position() - player->transform()->position());
    const float angle = engine::Vector3::SignedAngle(forward, toEnemy, engine::Vector3::up());
    const float pixels = std::clamp(angle / StandInPlayer::TURN_PER_PIXEL, -MAX_TURN_PIXELS, MAX_TURN_PIXELS);
    m_mouse.x += pixels;
    m_input.MoveMouse(m_mouse);

    const StandInPlayer::Gun wanted =
        distance < SHOTGUN_RANGE ? StandInPlayer::Gun::Shotgun : StandInPlayer::Gun::Pistol;
    if (player->Held() != wanted) {
        fmt::print("[{:6.2f} s] the player takes the {}\n", engine::Time::time(),
                   wanted == StandInPlayer::Gun::Shotgun ? "shotgun" : "pistol");
        Hold(wanted == StandInPlayer::Gun::Shotgun ? engine::KeyCode::Alpha2 : engine::KeyCode::Alpha1, true);
    }
    if (std::fabs(angle) < AIM_TOLERANCE) {
        m_input.MouseButtonDown(engine::MouseButton::Left);
        m_clicked = true;
    }
}

void ScriptedDriver::Hold(engine::KeyCode key, bool down)
{
    const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(key);
    const bool held = (m_held & bit) != 0;
    if (held == down) return;
    if (down) {
        m_input.KeyDown(key);
        m_held |= bit;
    } else {
        m_input.KeyUp(key);
        m_held &= ~bit;
    }
}

void ScriptedDriver::Report()
{
    const std::string now = fmt::format("[{:6.2f} s]", engine::Time::time());
    Vexmoor::EnemySpawner* spawner = Vexmoor::EnemySpawner::Instance();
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
}

} // namespace vexmoor

#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"

namespace Vexmoor {

// The state of the running game: playing, paused (a level loads, another menu covers the HUD), or in
// the menus.
enum class GameStatus : std::int32_t
{
    Play = 0,
    Pause = 1,
    Menu = 2,
};

// The static game status that the world's per-frame work tests: characters, the enemy spawner and
// the player stand still unless the status is Play. Main thread only.
class Game
{
public:
    Game() = delete;

    static GameStatus Status() { return s_status; }
    // Storing the current value again does nothing; a new value is stored, then OnChangeStatus is
    // raised with it (an exception from a handler reaches the caller, the value stays stored).
    static void SetStatus(GameStatus status);
    // True exactly while the status is Play.
    static bool IsPlaying() { return s_status == GameStatus::Play; }

    // True while the running level is a tutorial.
    static bool IsTutorial() { return s_isTutorial; }
    static void SetIsTutorial(bool isTutorial) { s_isTutorial = isTutorial; }

    // Sets the stored status to Menu without raising the event.
    static void Init() { s_status = GameStatus::Menu; }

    // Raised after each change of the status, with the new value.
    static inline engine::Event<GameStatus> OnChangeStatus;

private:
    static inline GameStatus s_status = GameStatus::Menu;
    static inline bool s_isTutorial = false;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::GameStatus>
{
    static constexpr EnumEntry entries[] = {{"Play", 0}, {"Pause", 1}, {"Menu", 2}};
};

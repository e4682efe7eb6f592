#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Runtime;
} // namespace engine

namespace Vexmoor {
class GameManager;
class IntroMenu;
class LevelSettings;
class MenuManager;
class ServicesManager;
namespace Data {
class GameData;
}
namespace Player {
class PlayerHandler;
}
} // namespace Vexmoor

namespace vexmoor {

class HudConsole;
class MenuDriver;
class ScriptedDriver;

// A game session on the first scene's objects: the level director, the services, the game data, the
// menu stack and the boot screen are those of the boot scene (one set, made by the content); the
// session adds the driver that walks the screens (MenuDriver) and plays the levels, and the printing
// listener of the HUD. The boot screen does its work in the frames that follow: the privacy policy, the
// services' start-up, the player, the home map; the driver then takes the level through the level
// selector, and after its end, with a next level, goes through the score screen and the store to the
// next level, leaves it by the pause menu and quits from the home map.
class Session final
{
public:
    // The input action maps, by their path in the content folder.
    static constexpr const char* CONTROLS = "input/Controls.inputactions.json";

    // Takes the persistent managers and the boot screen of the active scene (the runtime's first
    // scene), binds the input's action maps, loads the level and the next level (their content paths;
    // an empty next level is none) and makes the menu driver; runs no frame. Throws the
    // ContentException of content that does not load, and one naming the scene's file when it lacks the
    // level director, the services, the game data, the menu stack or the boot screen. Without
    // `autoplay` no driver is made: the screens wait for input that never comes.
    void Create(engine::Runtime& runtime, const std::string& levelPath, const std::string& nextLevelPath = {},
                bool autoplay = true);

    // The boot is over and the level started.
    bool Started() const;
    // The level's end has started (the HUD the player's game start pushed heard it).
    bool LevelEnded() const;
    // The printing listener of the HUD of the running level.
    HudConsole* Hud() const { return hudConsole; }
    // What stopped the boot or the level (the level director's content error), or empty.
    std::string ContentError() const;
    // What stopped the boot screen, or empty.
    std::string BootError() const;
    // The run has nothing more to do: the boot stopped on an error; or the level was started and its
    // routine is over (ended, or failed on a content error) and, with a next level and no content
    // error, the driver tapped the game's quit and the quit was asked for; and every save asked for is
    // written. A session without
    // a driver finishes only on the boot's error.
    bool Finished() const;

    // The player and its driver, once the boot made them (null before).
    Vexmoor::Player::PlayerHandler* Player() const;
    ScriptedDriver* Driver() const;

    Vexmoor::GameManager* manager = nullptr;
    Vexmoor::ServicesManager* services = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
    Vexmoor::LevelSettings* nextLevel = nullptr; // null: none
    Vexmoor::MenuManager* menus = nullptr;
    Vexmoor::IntroMenu* bootScreen = nullptr;
    MenuDriver* driver = nullptr;
    HudConsole* hudConsole = nullptr;

private:
    engine::Ref<Vexmoor::IntroMenu> m_boot;
};

} // namespace vexmoor

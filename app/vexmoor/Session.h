#pragma once

#include <string>

namespace engine {
class Runtime;
} // namespace engine

namespace Vexmoor {
class GameManager;
class LevelSettings;
class ServicesManager;
namespace Data {
class GameData;
}
namespace Player {
class PlayerHandler;
}
} // namespace Vexmoor

namespace vexmoor {

class HeadlessBoot;
class HeadlessMenus;
class ScriptedDriver;

// A game session on the first scene's persistent objects: the level director, the services and the
// game data are those of the boot scene (one set, made by the content); the session adds the stand-ins
// of what is not built yet (the menu stack with the HUD, the boot screen) and the level to play. The
// boot screen's stand-in does its work in the frames that follow (see HeadlessBoot): the services'
// start-up, the player, and the level's start.
class Session final
{
public:
    static constexpr const char* PLAYER_TEMPLATE = "templates/player/Player.template.json";
    // The input action maps, by their path in the content folder.
    static constexpr const char* CONTROLS = "input/Controls.inputactions.json";

    // Takes the persistent managers of the active scene (the runtime's first scene), binds the input's
    // action maps, loads the level (its content path) and makes the stand-ins; runs no frame. Throws the
    // ContentException of content that does not load, and one naming the scene's file when it lacks
    // the level director, the services or the game data.
    void Create(engine::Runtime& runtime, const std::string& levelPath);

    // The boot is over and the level started.
    bool Started() const;
    // The level's end was shown (the HUD exists once the player's game start pushed it).
    bool LevelEnded() const;
    // What stopped the boot or the level (the level director's content error), or empty.
    std::string ContentError() const;
    // The run has nothing more to do: the boot stopped on an error, or the level was started and its
    // routine is over (ended, or failed on a content error) and every save asked for is written.
    bool Finished() const;

    // The player and its driver, once the boot made them (null before).
    Vexmoor::Player::PlayerHandler* Player() const;
    ScriptedDriver* Driver() const;

    Vexmoor::GameManager* manager = nullptr;
    Vexmoor::ServicesManager* services = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
    HeadlessMenus* menus = nullptr;
    HeadlessBoot* boot = nullptr;
};

} // namespace vexmoor

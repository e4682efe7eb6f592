#pragma once

namespace engine {
class ManualClock;
class Runtime;
} // namespace engine

namespace Vexmoor {
class GameManager;
class LevelSettings;
namespace Player {
class PlayerHandler;
}
} // namespace Vexmoor

namespace vexmoor {

class ConsoleHud;
class HeadlessMenus;
class ScriptedDriver;

// The persistent objects of a game session, as the boot scene will hold them: the managers with a new
// game from the start settings, the level director, the headless menu stack, the player made from its
// template and booted over the input's action maps (its weapons built from its settings), and the scripted
// driver that plays it.
class Session final
{
public:
    static constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";
    static constexpr const char* START_SETTINGS = "settings/levels/Start Game Settings.asset.json";
    static constexpr const char* PLAYER_TEMPLATE = "templates/player/Player.template.json";
    // The input action maps, by their path in the content folder.
    static constexpr const char* CONTROLS = "input/Controls.inputactions.json";
    // Frames the player's boot and the remote-configuration defaults may each take.
    static constexpr int SETUP_FRAMES = 120;

    // Makes the objects on the runtime's current content and runs the frames of the player's boot, each
    // one frame of `frameRate` on `clock`. Throws the ContentException of broken content, and
    // std::runtime_error when the player's boot does not end within SETUP_FRAMES frames.
    void Create(engine::Runtime& runtime, engine::ManualClock& clock, double frameRate);

    // The remote-configuration start-up's stand-in: sets the normal difficulty's multipliers, all 1, over
    // at most SETUP_FRAMES frames. False when they were not set.
    static bool SetSampleDefaults(engine::Runtime& runtime, engine::ManualClock& clock, double frameRate);

    // The store's stand-in: buys each weapon of the level that the game does not own yet (which gives it
    // the bullets of a purchase), printing what it bought.
    static void BuyLevelWeapons(Vexmoor::LevelSettings& level);

    // The level's end was shown (the HUD exists once the player's game start pushed it).
    bool LevelEnded() const;

    Vexmoor::GameManager* manager = nullptr;
    HeadlessMenus* menus = nullptr;
    Vexmoor::Player::PlayerHandler* player = nullptr;
    ScriptedDriver* driver = nullptr;
};

} // namespace vexmoor

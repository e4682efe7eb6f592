#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputDriver.h"
#include "game/core/Script.h"

namespace engine {
class RectTransform;
}

namespace Vexmoor {
class IntroMenu;
class LevelSettings;
} // namespace Vexmoor

namespace vexmoor {

class ScriptedDriver;

// Walks the screens of a headless run to the level, by taps of one finger over the engine's input, as
// a player would: it accepts the privacy policy when the boot screen asks; prints the game the
// services' start-up gave (continued or new: coins, rank, weapons owned, levels open with their best
// scores); on the home map, stands in for the store (each weapon of `level` not owned yet is given with
// a purchase's shells, and the game saved as after a purchase), then taps the level's button (a level
// the map has no button for is opened in the level selector as its button would); on the level
// selector, taps play. Then it makes the scripted driver that plays the level. It prints a line per
// screen it meets.
class MenuDriver final : public Vexmoor::Script
{
public:
    engine::Ref<Vexmoor::LevelSettings> level;
    // The boot screen of the run (its error stops the walk).
    engine::Ref<Vexmoor::IntroMenu> boot;

    // Play was tapped: the level director has the level.
    bool Started() const { return m_started; }
    // The names of the weapon settings the store stand-in gave.
    const std::vector<std::string>& Bought() const { return m_bought; }
    ScriptedDriver* Driver() const { return m_driver.get(); }

protected:
    void OnFrame() override;

private:
    // Presses the finger at the middle of the rectangle (released the next frame).
    void Tap(const engine::RectTransform& target);
    void OnHomeMap();
    void OnLevelSelector();
    void ReportStartUp();
    void BuyLevelWeapons();
    void StartDriver();

    engine::InputDriver m_input;
    int m_finger = -1;
    bool m_startUpReported = false;
    bool m_policyShown = false;
    bool m_storeDone = false;
    bool m_selectorAsked = false;
    bool m_playTapped = false;
    bool m_started = false;
    std::vector<std::string> m_bought;
    engine::Ref<ScriptedDriver> m_driver;
};

} // namespace vexmoor

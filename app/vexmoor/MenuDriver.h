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
class StoreGunMenu;
class StoreMenu;
namespace Weapons {
class WeaponSettings;
}
} // namespace Vexmoor

namespace vexmoor {

class ScriptedDriver;

// Walks the screens of a headless run to the level, by taps of one finger over the engine's input, as
// a player would: it accepts the privacy policy when the boot screen asks; prints the game the
// services' start-up gave (continued or new: coins, rank, weapons owned, levels open with their best
// scores); on the home map, when a weapon of `level` is not owned yet, taps the store and, on its guns
// tab, pages to each such weapon and buys it when its purchase button takes the tap and the wallet holds
// its price, else rents it by the tab's rewarded video, then goes back to the home map; there it taps
// the level's button (a level the map has no button for is opened in the level selector as its button
// would); on the level selector, taps play. Then it makes the scripted driver that plays the level. Asked
// to play the level again (Retry), it waits for the score screen of the level's end to roll its rewards
// up; when a weapon of the level is not owned (a rental over) or carries less than half its most bullets,
// it taps the screen's store and, on the guns tab, gets the weapon again or buys bullets while the wallet
// holds their price, and goes back; then it taps retry, and the scripted driver plays the new start. It
// prints a line per screen it meets.
class MenuDriver final : public Vexmoor::Script
{
public:
    engine::Ref<Vexmoor::LevelSettings> level;
    // The boot screen of the run (its error stops the walk).
    engine::Ref<Vexmoor::IntroMenu> boot;

    // Play was tapped: the level director has the level.
    bool Started() const { return m_started; }
    // The names of the weapon settings the store sold or rented.
    const std::vector<std::string>& Bought() const { return m_bought; }
    ScriptedDriver* Driver() const { return m_driver.get(); }
    // Plays the level again from its score screen, as the player's retry does (nothing before the level
    // started). Retrying() holds from the call until the level director runs the level again.
    void Retry();
    bool Retrying() const { return m_retry != RetryStep::None; }

protected:
    void OnFrame() override;

private:
    // Presses the finger at the middle of the rectangle (released the next frame).
    void Tap(const engine::RectTransform& target);
    void OnHomeMap();
    void OnStore(const Vexmoor::StoreMenu& store);
    void OnLevelSelector();
    void OnScore();
    // The level's weapon carries less than half the most bullets of its default ammunition.
    static bool LowOnBullets(const Vexmoor::Weapons::WeaponSettings& weapon);
    // On the guns tab showing `weapon` (unlocked): taps its default ammunition's purchase, or gives the
    // weapon up when the store does not sell it or the wallet lacks the price.
    void BuyBullets(const Vexmoor::StoreGunMenu& page, Vexmoor::Weapons::WeaponSettings& weapon);
    void ReportStartUp();
    // The first weapon of the level not owned yet (or, on the way to a retry, low on bullets) that the
    // store has not given up on, or null.
    Vexmoor::Weapons::WeaponSettings* WantedWeapon() const;
    // Leaves the store for the home map.
    void LeaveStore(const Vexmoor::StoreMenu& store);
    void StartDriver();

    engine::InputDriver m_input;
    int m_finger = -1;
    bool m_startUpReported = false;
    bool m_policyShown = false;
    bool m_storeDone = false;
    bool m_storeAsked = false;
    // The weapon the store works on, what the driver did last for it and the frames it has waited.
    const Vexmoor::Weapons::WeaponSettings* m_storeWeapon = nullptr;
    bool m_storeWeaponLocked = false;
    int m_storeSteps = 0;
    bool m_rentalAsked = false;
    std::vector<const Vexmoor::Weapons::WeaponSettings*> m_givenUp;
    bool m_selectorAsked = false;
    bool m_playTapped = false;
    bool m_started = false;
    enum class RetryStep
    {
        None,
        Asked,  // waiting for the score screen
        Tapped, // retry tapped: waiting for the level to run
    };
    RetryStep m_retry = RetryStep::None;
    // The score screen's store is being walked for the retry; it was, for this retry.
    bool m_restock = false;
    bool m_restocked = false;
    std::vector<std::string> m_bought;
    engine::Ref<ScriptedDriver> m_driver;
};

} // namespace vexmoor

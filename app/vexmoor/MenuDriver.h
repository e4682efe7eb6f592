#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputTypes.h"
#include "game/core/Script.h"
#include "game/weapons/BulletType.h"

namespace engine {
class RectTransform;
}

namespace Vexmoor {
class IntroMenu;
class IMenu;
class LevelSettings;
class ScoreMenu;
class StoreGunMenu;
class StoreMenu;
namespace Weapons {
class WeaponSettings;
}
} // namespace Vexmoor

namespace vexmoor {

class ScriptedDriver;

// Walks the screens of a headless run, by taps of one finger and the back key over the engine's input,
// as a player would. To a level: it accepts the privacy policy when the boot screen asks; prints the game
// the services' start-up gave (continued or new: coins, rank, weapons owned, levels open with their best
// scores); on the home map, when a weapon of the level is not owned yet, taps the store and, on its guns
// tab, pages to each such weapon and buys it when its purchase button takes the tap and the wallet holds
// its price, else rents it by the tab's rewarded video, then goes back to the home map; there it taps the
// level's button (a level the map has no button for is opened in the level selector as its button
// would); on the level selector, taps play. Then it makes the scripted driver that plays the level.
//
// `level` is played to its end. With a `nextLevel`, the walk goes on: on the score screen the level end
// pushes, once its roll-up is over, it reads the result, score, coins and rank the screen shows and taps
// the store; there it buys one thing the wallet can pay for (ammunition of an owned gun, or a gun) on the
// guns tab and taps back, which reopens the score screen; it taps continue, walks to `nextLevel` as
// above, and PLAY_BEFORE_PAUSE seconds into it presses the back key, which opens the pause menu, and taps
// its home; on the home map it presses the back key and taps the quit of the popup that asks.
//
// Asked to play `level` again (Retry), it waits for the score screen of the level's end to roll its
// rewards up; when a weapon of the level is not owned (a rental over) or carries less than half its most
// bullets, it taps the screen's store and, on the guns tab (by the same walk as on the way to a level),
// gets the weapon again or buys bullets while the wallet holds their price, and goes back; then it taps
// retry and makes the scripted driver of the new start. It prints a line per screen it meets.
class MenuDriver final : public Vexmoor::Script
{
public:
    // Seconds of the next level played before the driver pauses it.
    static constexpr float PLAY_BEFORE_PAUSE = 6.0f;

    // What the score screen showed once its roll-up was over: its texts as they stand.
    struct ScoreShown
    {
        std::string result;
        std::string time;
        std::string score; // the experience the level gave
        std::string rewardCoins;
        std::string coins; // the wallet
        std::string rank;
    };

    // One purchase of the store.
    struct Purchase
    {
        std::string item;
        int price = 0;
        int coinsBefore = 0;
        int coinsAfter = 0;
    };

    engine::Ref<Vexmoor::LevelSettings> level;
    engine::Ref<Vexmoor::LevelSettings> nextLevel;
    // The boot screen of the run (its error stops the walk).
    engine::Ref<Vexmoor::IntroMenu> boot;

    // Play was tapped for `level`: the level director has it.
    bool Started() const { return m_started; }
    // The names of the weapon settings the store sold or rented on the way to a level.
    const std::vector<std::string>& Bought() const { return m_bought; }
    // The score screen of `level`'s end, once read.
    const std::optional<ScoreShown>& ScoreScreen() const { return m_scoreShown; }
    // What the store sold after the score screen.
    const std::optional<Purchase>& StorePurchase() const { return m_purchase; }
    // Play was tapped for `nextLevel`: the level director has it.
    bool NextStarted() const { return m_nextStarted; }
    // The pause menu's home was tapped in `nextLevel`.
    bool LeftByPause() const { return m_leftByPause; }
    // The quit of the home map's popup was tapped: the game quits.
    bool QuitTapped() const { return m_phase == Phase::Done; }
    // Plays `level` again from its score screen, as the player's retry does (nothing before the level
    // started, nor once the walk has gone past its score screen). Retrying() holds from the call until
    // the level director runs the level again.
    void Retry();
    bool Retrying() const { return m_retryAsked; }
    // The scripted driver of the level in play (null before the first and between levels).
    ScriptedDriver* Driver() const { return m_driver.get(); }

protected:
    void OnFrame() override;

private:
    enum class Phase
    {
        ToLevel,     // to `level`, which it then plays
        Playing,     // `level` in play, until its score screen
        Ended,       // the score screen of `level` without a next level: a retry may come
        Retry,       // the score screen of `level` asked to retry: the store's restock, then retry
        Restocking,  // the store opened from the score screen for the retry
        Retried,     // retry tapped: until the level director runs the level again
        Score,       // the score screen of `level`: read, then the store
        Shopping,    // the store opened from the score screen
        ScoreAgain,  // the score screen reopened by the store's back: continue
        ToNextLevel, // to `nextLevel` from the home map
        PlayingNext, // `nextLevel` in play, until the pause
        Paused,      // the pause menu: home
        Quitting,    // the home map: the back key, then the popup's quit
        Done,
    };

    // The walk to one level: the store visit for its weapons, the level selector, play.
    struct Walk
    {
        bool storeDone = false;
        bool storeAsked = false;
        // The weapon the store works on, whether it was locked then, its looks at it and whether a
        // rental was asked.
        const Vexmoor::Weapons::WeaponSettings* storeWeapon = nullptr;
        bool storeWeaponLocked = false;
        int storeSteps = 0;
        bool rentalAsked = false;
        std::vector<const Vexmoor::Weapons::WeaponSettings*> givenUp;
        bool selectorAsked = false;
        bool playTapped = false;
    };

    // Presses the finger at the middle of the rectangle (released the next frame).
    void Tap(const engine::RectTransform& target);
    // Presses the key (released the next frame).
    void Press(engine::KeyCode key);
    Vexmoor::LevelSettings* Target() const;
    void WalkTo(Vexmoor::IMenu* top);
    void OnHomeMap();
    void OnStore(const Vexmoor::StoreMenu& store);
    void OnLevelSelector();
    void OnScore(Vexmoor::ScoreMenu& score);
    void OnRetry(Vexmoor::ScoreMenu& score);
    void Shop(const Vexmoor::StoreMenu& store);
    // On the guns tab showing the owned `weapon`: taps the first purchase of its bullets (of `kind` only,
    // when given) that is for sale, not full and within the wallet's `coins`, and answers what it tapped
    // ("<count> bullets of the <weapon>") and the price, or nothing when the page offers none.
    std::optional<Purchase> BuyBullets(const Vexmoor::StoreGunMenu& page,
                                       const Vexmoor::Weapons::WeaponSettings& weapon, int coins,
                                       std::optional<Vexmoor::Weapons::BulletType> kind = std::nullopt);
    void ReportStartUp();
    // The first weapon of the level walked to not owned yet (or, on the way to a retry, low on bullets)
    // that the store has not given up on, or null.
    Vexmoor::Weapons::WeaponSettings* WantedWeapon() const;
    // Taps the store's back.
    void LeaveStore(const Vexmoor::StoreMenu& store);
    void StartDriver();
    void StopDriver();

    engine::InputDriver m_input;
    int m_finger = -1;
    std::optional<engine::KeyCode> m_key;
    int m_settle = 0;
    Phase m_phase = Phase::ToLevel;
    Walk m_walk;
    bool m_startUpReported = false;
    bool m_policyShown = false;
    bool m_started = false;
    bool m_nextStarted = false;
    bool m_leftByPause = false;
    bool m_retryAsked = false;
    // The retry's store visit is over (or was not needed).
    bool m_restocked = false;
    float m_nextStartTime = 0.0f;
    std::vector<std::string> m_bought;
    // The store's shopping: the pages looked at and the purchase tapped, its coins before.
    int m_shopPages = 0;
    std::optional<Purchase> m_tappedPurchase;
    std::optional<ScoreShown> m_scoreShown;
    std::optional<Purchase> m_purchase;
    bool m_backPressed = false;
    engine::Ref<ScriptedDriver> m_driver;
};

} // namespace vexmoor

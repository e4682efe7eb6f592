/*
 * Drives the game's menus as a state machine that takes at most one step a frame. OnFrame first
 * finishes a pending tap or key press and lets the screen settle, then hands the menu on top to
 * the handler of the current phase. The handlers look the screen over afresh, tap one thing and
 * return, so progress lives in m_phase and in m_walk, which holds the state of the current walk to
 * a level and its store visit. Two store routines exist: OnStore collects the weapons a level
 * needs, while Shop makes one purchase after the score screen. StartDriver and StopDriver bracket
 * the stretches in which a ScriptedDriver plays.
 */
#include "app/vexmoor/MenuDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include "app/vexmoor/RunLog.h"
#include "app/vexmoor/ScriptedDriver.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/HomeLevelButton.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/ui/store/StoreMenu.h"
#include "game/ui/store/StorePurchase.h"
#include "game/weapons/WeaponSettings.h"

namespace vexmoor {

namespace {

// Frames the driver lets pass after a tap, for the screen to answer it.
constexpr int SETTLE_FRAMES = 5;
// The store's looks at one weapon (each after a tap has settled, or a frame of waiting for the video)
// before the driver gives up on it.
constexpr int STORE_STEPS = 300;

// The player's wallet, rank, weapons and levels, as a line of the run.
std::string DescribeGame(const Vexmoor::Data::GameData& game)
{
    const Vexmoor::Data::InternalGameData& data = game.data();
    std::string weapons;
    // Owned weapons are joined with ", ", and the separator is left out while the string is still
    // empty, so two weapons read "A, B".
    for (const Vexmoor::Data::WeaponData& weapon : data.weapons)
        if (weapon.IsUnlock())
            weapons += (weapons.empty() ? "" : ", ") + std::string(engine::EnumName(weapon.ID()));
    // Unlocks, completion and best scores are all asked for this one difficulty, so a level open
    // only at another difficulty is left out of the line.
    const Vexmoor::Data::GameDifficulty difficulty = Vexmoor::Data::GameData::Difficulty();
    std::string levels;
    for (const Vexmoor::Data::LevelData& level : data.levels) {
        if (!level.IsUnlock(difficulty)) continue;
        levels += (levels.empty() ? "" : ", ") + level.ID();
        // The record stays null unless TryGetDifficulty fills it, and it is read only after both
        // conditions below hold.
        const Vexmoor::Data::DifficultyData* record = nullptr;
        if (level.IsCompleted(difficulty) && level.TryGetDifficulty(difficulty, record))
            levels += fmt::format(" (completed, best {})", record->GetBestScore().first);
    }
    return fmt::format("{} coins, rank {}, {:.0f} experience; weapons owned: {}; levels open: {}",
                       game.Player().Money(), game.Player().Level(), game.Player().TotalExperience(),
                       weapons.empty() ? "none" : weapons, levels.empty() ? "none" : levels);
}

// Answers 0 while no game data exists, so a caller comparing it with a positive price finds
// nothing affordable instead of meeting a null pointer.
int WalletCoins()
{
    const Vexmoor::Data::GameData* game = Vexmoor::Data::GameData::Instance();
    return game != nullptr ? game->Player().Money() : 0;
}

// Converts to fractional seconds, so a span of 1500 ms gives 1.5 and the printed time keeps its
// decimal.
double Seconds(Vexmoor::TimeSpan time)
{
    return std::chrono::duration<double>(time).count();
}

engine::Vector2 Middle(const engine::RectTransform& rect)
{
    std::array<engine::Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and (300,
    // 90) give (200, 70). The result goes unchanged to both Raycast and PressFinger, so the point
    // tested is the point tapped.
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// Whether a tap at the middle of the rectangle reaches it (or what lies on it): nothing covers it and
// it is on the screen.
bool Reachable(const engine::RectTransform& target)
{
    engine::RaycastResult hit;
    if (!engine::EventSystem::current().Raycast(Middle(target), hit)) return false;
    // The ray often hits a child such as a button's label, so the search climbs from the hit
    // object through its parents until it meets the target. A hit on something outside the
    // target's subtree runs out of parents and answers false.
    for (const engine::Transform* at = hit.gameObject ? hit.gameObject->transform() : nullptr; at != nullptr;
         at = at->parent())
        if (at == &target) return true;
    return false;
}

// The rectangle of a component's object, or null.
const engine::RectTransform* RectOf(const engine::Component* component)
{
    return component != nullptr ? dynamic_cast<const engine::RectTransform*>(component->transform())
                                : nullptr;
}

// The rectangle of the menu's descendant of that path (the scene's button), or null.
const engine::RectTransform* Child(const Vexmoor::IMenu& menu, std::string_view path)
{
    // The path is looked up from the menu's own transform, so equal names in other menus do not
    // interfere. Callers must handle null, which also covers an object whose transform is not a
    // RectTransform.
    const engine::Transform* found = menu.transform()->Find(path);
    return found != nullptr ? dynamic_cast<const engine::RectTransform*>(found) : nullptr;
}

// The weapon carries less than half the most bullets of its default ammunition.
bool LowOnBullets(const Vexmoor::Weapons::WeaponSettings& weapon)
{
    const Vexmoor::Weapons::BulletSettings* bullets =
        weapon.GetBulletByType(Vexmoor::Weapons::BulletType::Default);
    // Doubling the count avoids the rounding of an integer half: with a maximum of 61, 30 bullets
    // are low (60 < 61) and 31 are not. A weapon without default ammunition is never low, so no
    // restock is tried for it.
    return bullets != nullptr &&
           weapon.GetBullets(Vexmoor::Weapons::BulletType::Default) * 2 < bullets->maxAmmo;
}

// The text the menu's descendant of that path shows, or "?".
std::string TextOf(const Vexmoor::IMenu& menu, std::string_view path)
{
    const engine::Transform* found = menu.transform()->Find(path);
    const engine::Text* text = found != nullptr ? found->GetComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : std::string("?");
}

} // namespace

// The order of the checks matters: input still held is let go first, then the settle frames run
// out, and only then is a screen looked at. A tap on frame N is released on N+1, frames N+2 to N+6
// count the settle down from 5 to 0, and the next look comes on N+7.
void MenuDriver::OnFrame()
{
    // A finger number of -1 means none is down. The release takes a frame of its own, so the press
    // and the release reach the input on different frames.
    if (m_finger >= 0) {
        m_input.ReleaseFinger(m_finger);
        m_finger = -1;
        m_settle = SETTLE_FRAMES;
        return;
    }
    // Keys follow the same press, release and settle cycle as the finger.
    if (m_key) {
        m_input.KeyUp(*m_key);
        m_key.reset();
        m_settle = SETTLE_FRAMES;
        return;
    }
    if (m_settle > 0) {
        --m_settle;
        return;
    }
    // Runs ahead of the boot screen checks, so the start-up line can be printed while that screen
    // is still up.
    ReportStartUp();
    if (Vexmoor::IntroMenu* intro = boot.get()) {
        // An error on the boot screen ends the frame here each time, so no phase moves on while it
        // stands.
        if (!intro->Error().empty()) return;
        const engine::GameObject* policy = intro->Policy();
        if (policy != nullptr && policy->activeInHierarchy()) {
            if (!m_policyShown)
                fmt::print("{} the boot screen asks to accept the privacy policy: the driver accepts it\n",
                           Now());
            // The flag only keeps the message from repeating; the tap below is tried again on
            // later looks for as long as the policy stays active.
            m_policyShown = true;
            if (const engine::Transform* accept = policy->transform()->Find("Privacy Accept"))
                if (const auto* rect = dynamic_cast<const engine::RectTransform*>(accept)) Tap(*rect);
            return;
        }
    }
    const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
    // While a menu loads, the top of the stack may be about to change, so nothing is looked at or
    // tapped until loading ends.
    if (menus == nullptr || menus->IsLoading()) return;
    Vexmoor::IMenu* top = menus->Top();
    switch (m_phase) {
    case Phase::ToLevel:
    case Phase::ToNextLevel:
        WalkTo(top);
        return;
    case Phase::Playing:
        if (auto* score = dynamic_cast<Vexmoor::ScoreMenu*>(top)) {
            // The scripted driver goes as soon as the score screen is on top, before the phase
            // moves on. OnScore then runs in the same frame, so a retry asked for during play is
            // taken up at once.
            StopDriver();
            m_phase = nextLevel ? Phase::Score : Phase::Ended;
            OnScore(*score);
        }
        return;
    case Phase::Ended:
    case Phase::Score:
    case Phase::ScoreAgain:
        // These phases share OnScore, which tells them apart by m_phase: Ended only reads the
        // screen, Score goes on to the store, and ScoreAgain taps continue.
        if (auto* score = dynamic_cast<Vexmoor::ScoreMenu*>(top)) OnScore(*score);
        return;
    case Phase::Retry:
        if (auto* score = dynamic_cast<Vexmoor::ScoreMenu*>(top)) OnRetry(*score);
        return;
    case Phase::Restocking:
        if (const auto* store = dynamic_cast<const Vexmoor::StoreMenu*>(top)) OnStore(*store);
        return;
    case Phase::Retried:
        // Both conditions are needed: the director must hold this level and also be running it.
        // StartDriver then takes its branch for `level`, because the phase is not ToNextLevel.
        if (const Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
            director != nullptr && director->IsLevelRunning() && director->CurrentLevel() == level.get())
            StartDriver();
        return;
    case Phase::Shopping:
        if (const auto* store = dynamic_cast<const Vexmoor::StoreMenu*>(top)) Shop(*store);
        return;
    case Phase::PlayingNext:
        // Waiting for the HUD on top and for the game to be playing keeps the back key from going
        // to some other menu. The time counts from StartDriver, so a start at 40.0 allows the key
        // from 46.0 on.
        if (dynamic_cast<Vexmoor::UI::Hud::HudMenu*>(top) != nullptr && Vexmoor::Game::IsPlaying() &&
            engine::Time::time() >= m_nextStartTime + PLAY_BEFORE_PAUSE) {
            fmt::print("{} {} seconds into {}: the driver presses the back key\n", Now(), PLAY_BEFORE_PAUSE,
                       nextLevel->name());
            m_phase = Phase::Paused;
            Press(engine::KeyCode::Escape);
        }
        return;
    case Phase::Paused:
        if (const auto* pause = dynamic_cast<const Vexmoor::PauseMenu*>(top)) {
            const engine::RectTransform* home = Child(*pause, "Pause Home");
            // A button that is missing or still covered leaves the phase as it is, so the next
            // frame looks again.
            if (home == nullptr || !Reachable(*home)) return;
            fmt::print("{} pause menu: the driver taps home\n", Now());
            // The scripted driver is removed before the tap, so it no longer plays while the level
            // is being left.
            StopDriver();
            m_leftByPause = true;
            m_phase = Phase::Quitting;
            Tap(*home);
        }
        return;
    case Phase::Quitting:
        // The home map can stay on top for some frames after the key, and m_backPressed keeps it
        // from being pressed again while the popup is awaited.
        if (dynamic_cast<Vexmoor::HomeMapMenu*>(top) != nullptr && !m_backPressed) {
            fmt::print("{} home map: the driver presses the back key\n", Now());
            m_backPressed = true;
            Press(engine::KeyCode::Escape);
        } else if (const auto* popup = dynamic_cast<const Vexmoor::PopupMenu*>(top)) {
            const engine::RectTransform* quit = Child(*popup, "Red Button");
            if (quit == nullptr || !Reachable(*quit)) return;
            fmt::print("{} the popup asks \"{}\": the driver taps \"{}\"\n", Now(), popup->data().text,
                       popup->data().redButtonText);
            // QuitTapped() holds from here on, although the finger is released only on the next
            // frame.
            m_phase = Phase::Done;
            Tap(*quit);
        }
        return;
    case Phase::Done:
        return;
    }
}

void MenuDriver::Tap(const engine::RectTransform& target)
{
    // There is room for one finger only, so a caller must return after a tap; a second tap before
    // OnFrame's release would overwrite the number needed to lift the first.
    m_finger = m_input.PressFinger(Middle(target));
}

void MenuDriver::Press(engine::KeyCode key)
{
    m_input.KeyDown(key);
    m_key = key;
}

// Answers `nextLevel` in the ToNextLevel phase alone. In PlayingNext it is `level` again, so code
// that changes the phase must ask for the target beforehand.
Vexmoor::LevelSettings* MenuDriver::Target() const
{
    return m_phase == Phase::ToNextLevel ? nextLevel.get() : level.get();
}

void MenuDriver::WalkTo(Vexmoor::IMenu* top)
{
    Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
    // The arrival check comes before the menus, since the top menu need not be one the walk knows
    // by then. Asking for playTapped keeps a director that already holds the target from starting
    // the driver before this walk has tapped play.
    if (m_walk.playTapped && director != nullptr && director->CurrentLevel() == Target()) {
        StartDriver();
        return;
    }
    if (dynamic_cast<Vexmoor::HomeMapMenu*>(top) != nullptr)
        OnHomeMap();
    else if (const auto* store = dynamic_cast<const Vexmoor::StoreMenu*>(top))
        OnStore(*store);
    else if (dynamic_cast<Vexmoor::LevelSelectorMenu*>(top) != nullptr)
        OnLevelSelector();
}

void MenuDriver::ReportStartUp()
{
    // Prints once per run, on the first look at which the services exist, the game data exists and
    // start-up is done; until then it returns and tries again.
    if (m_startUpReported) return;
    const Vexmoor::ServicesManager* services = Vexmoor::ServicesManager::Instance();
    const Vexmoor::Data::GameData* game = Vexmoor::Data::GameData::Instance();
    if (services == nullptr || game == nullptr || !services->isStartUpDone()) return;
    m_startUpReported = true;
    if (game->IsLoaded())
        fmt::print("{} start-up continues the saved game ({:.1f} s played): {}\n", Now(),
                   Seconds(game->PlayedTime()), DescribeGame(*game));
    else
        fmt::print("{} start-up found no saved game it could read: a new game with the start grant: {}\n",
                   Now(), DescribeGame(*game));
}

void MenuDriver::OnHomeMap()
{
    Vexmoor::LevelSettings* target = Target();
    // The store visit comes first, and the level button waits for storeDone. OnStore sets that
    // flag when it leaves the store; it is set here when nothing is wanted or the store button
    // cannot be tapped.
    if (!m_walk.storeDone) {
        // The store was tapped but has not opened yet, so the driver waits and does not tap it
        // twice.
        if (m_walk.storeAsked) return;
        fmt::print("{} home map\n", Now());
        const engine::RectTransform* store = Child(*Vexmoor::MenuManager::Instance()->Top(), "Store");
        if (WantedWeapon() != nullptr && store != nullptr && Reachable(*store)) {
            fmt::print("{} the driver taps the store for the weapons of {} not owned yet\n", Now(),
                       target->name());
            m_walk.storeAsked = true;
            Tap(*store);
            return;
        }
        m_walk.storeDone = true;
    }
    if (m_walk.selectorAsked) return;
    // Set before the search, so one walk makes a single attempt, whether by the map's button or by
    // the push below.
    m_walk.selectorAsked = true;
    for (const Vexmoor::HomeLevelButton* button : engine::FindObjectsOfType<Vexmoor::HomeLevelButton>()) {
        const engine::RectTransform* rect = button->rectTransform();
        // A button that is covered or off the screen counts as no button, and the level is then
        // opened through the selector.
        if (button->Level() != target || rect == nullptr || !Reachable(*rect)) continue;
        fmt::print("{} the driver taps the button of {}\n", Now(), target->name());
        Tap(*rect);
        return;
    }
    fmt::print("{} the home map shows no button of {}: the driver opens it in the level selector\n", Now(),
               target->name());
    Vexmoor::MenuManager::Push<Vexmoor::LevelSelectorMenu, Vexmoor::LevelSelectorSettings>(
        Vexmoor::LevelSelectorSettings(target), engine::LoadSceneMode::Additive);
}

void MenuDriver::OnLevelSelector()
{
    const auto* selector =
        dynamic_cast<const Vexmoor::LevelSelectorMenu*>(Vexmoor::MenuManager::Instance()->Top());
    Vexmoor::LevelSettings* target = Target();
    // Play is tapped once, and not before the selector shows the target, since another level could
    // be started otherwise. WalkTo needs playTapped to recognise the start.
    if (m_walk.playTapped || selector == nullptr || selector->currentLevel() != target) return;
    const engine::RectTransform* play = Child(*selector, "Play");
    if (play == nullptr) return;
    fmt::print("{} level selector shows {}: the driver taps play\n", Now(), target->name());
    m_walk.playTapped = true;
    Tap(*play);
}

void MenuDriver::StartDriver()
{
    // Read before the phase changes below, because Target() depends on the phase.
    Vexmoor::LevelSettings* play = Target();
    if (m_phase == Phase::ToNextLevel) {
        m_nextStarted = true;
        m_nextStartTime = engine::Time::time();
        m_phase = Phase::PlayingNext;
    } else {
        m_started = true;
        m_phase = Phase::Playing;
    }
    // Clears what belonged to the finished walk, so the next one visits the store afresh with
    // nothing given up. Clearing m_retryAsked also ends Retrying(), and clearing m_restocked lets
    // a later retry visit the store again.
    m_walk = {};
    m_retryAsked = false;
    m_restocked = false;
    fmt::print("{} level {} ({}), {} steps, played by the scripted driver\n", Now(), play->name(), play->id,
               play->actions.size());
    engine::GameObject* driverObject = engine::GameObject::Create("Scripted Driver");
    // The object outlives scene loads, so it does not go away with the level; StopDriver has to
    // destroy it.
    engine::DontDestroyOnLoad(driverObject);
    m_driver = driverObject->AddComponent<ScriptedDriver>();
    m_driver->player = Vexmoor::Player::PlayerHandler::Instance();
}

// Harmless when no driver exists. Clearing the reference makes Driver() answer null at once.
void MenuDriver::StopDriver()
{
    if (ScriptedDriver* driver = m_driver.get()) engine::Destroy(driver->gameObject());
    m_driver = nullptr;
}

void MenuDriver::Retry()
{
    // Only notes the wish, and OnScore acts on it. Asked for during play, it waits until the level
    // reaches its score screen; in the phases not listed here the call does nothing.
    if (m_phase == Phase::Playing || m_phase == Phase::Ended || m_phase == Phase::Score) m_retryAsked = true;
}

void MenuDriver::OnScore(Vexmoor::ScoreMenu& score)
{
    // Checked before the roll-up, because OnRetry does its own waiting. When the retry was asked
    // for before the screen was read, this end of the level goes unrecorded.
    if (m_retryAsked && (m_phase == Phase::Ended || m_phase == Phase::Score)) {
        m_phase = Phase::Retry;
        OnRetry(score);
        return;
    }
    if (!score.IsRolledUp()) return;
    // The store's back button leads here. Moving to ToNextLevel makes Target() answer `nextLevel`,
    // and the walk starts from the clean m_walk left by StartDriver.
    if (m_phase == Phase::ScoreAgain) {
        const engine::RectTransform* next = Child(score, "Continue");
        if (next == nullptr || !Reachable(*next)) return;
        fmt::print("{} score screen again: the driver taps continue\n", Now());
        m_phase = Phase::ToNextLevel;
        Tap(*next);
        return;
    }
    // Read once and then kept, so a later end of `level` after a retry does not replace the texts.
    if (!m_scoreShown) {
        m_scoreShown = ScoreShown{TextOf(score, "Status/Status Text"),
                                  TextOf(score, "Status/Status Time"),
                                  TextOf(score, "Rewards/Reward Experience"),
                                  TextOf(score, "Rewards/Reward Coins"),
                                  TextOf(score, "Player/Coins"),
                                  TextOf(score, "Player/Level")};
        fmt::print(
            "{} score screen of {}: {} in {}, score {}, {} coins earned; the player has {} coins, rank "
            "{}\n",
            Now(), level->name(), PlainText(m_scoreShown->result), m_scoreShown->time, m_scoreShown->score,
            m_scoreShown->rewardCoins, m_scoreShown->coins, m_scoreShown->rank);
    }
    // In the Ended phase the screen has been read and the driver stays here until a retry is asked
    // for.
    if (m_phase != Phase::Score) return;
    const engine::RectTransform* store = Child(score, "Store");
    if (store == nullptr || !Reachable(*store)) return;
    fmt::print("{} the driver taps the store\n", Now());
    m_phase = Phase::Shopping;
    m_shopPages = 0;
    Tap(*store);
}

// Runs up to twice per retry. The first pass may go to the store, and LeaveStore sets the phase
// back to Retry; the second pass finds m_restocked set and taps retry.
void MenuDriver::OnRetry(Vexmoor::ScoreMenu& score)
{
    if (!score.IsRolledUp()) return;
    // First the store, for the weapons and bullets the last plays spent (a driver that never bought
    // bullets ran the carried ones dry after a few plays).
    if (!m_restocked) {
        m_restocked = true;
        // Gives the store visit a fresh state. The phase must already be Retry here, since
        // WantedWeapon counts weapons low on bullets only in the retry phases.
        m_walk = {};
        const engine::RectTransform* store = Child(score, "Store");
        if (WantedWeapon() != nullptr && store != nullptr && Reachable(*store)) {
            fmt::print("{} score screen: the driver taps the store for the weapons and bullets of {}\n",
                       Now(), level->name());
            m_phase = Phase::Restocking;
            Tap(*store);
            return;
        }
    }
    const engine::RectTransform* retry = Child(score, "Retry");
    if (retry == nullptr || !Reachable(*retry)) return;
    fmt::print("{} score screen: the driver taps retry\n", Now());
    m_phase = Phase::Retried;
    Tap(*retry);
}

// Each look either settles the last tap, makes one purchase, turns a page or leaves. The first
// purchase that takes coins ends the visit.
void MenuDriver::Shop(const Vexmoor::StoreMenu& store)
{
    auto* page = dynamic_cast<Vexmoor::StoreGunMenu*>(store.Tab(Vexmoor::StoreMenu::SubMenuType::Gun));
    if (page == nullptr || !page->isActiveAndEnabled()) return;
    const int coins = WalletCoins();
    // Whether the last tap bought something is judged by the wallet: 500 coins before and 380 now
    // means a sale for 120. The exchange empties m_tappedPurchase, so a tap is judged once.
    if (m_tappedPurchase) {
        Purchase tapped = *std::exchange(m_tappedPurchase, std::nullopt);
        if (coins < tapped.coinsBefore) {
            tapped.coinsAfter = coins;
            m_purchase = tapped;
            fmt::print("{} the store sells {} for {} coins: {} coins left\n", Now(), tapped.item,
                       tapped.coinsBefore - coins, coins);
            LeaveStore(store);
            return;
        }
        fmt::print("{} the store took the tap on {} but sold nothing\n", Now(), tapped.item);
    }
    const Vexmoor::GameManager* economy = Vexmoor::GameManager::Instance();
    Vexmoor::Weapons::WeaponSettings* shown = page->CurrentSettings();
    if (shown != nullptr && economy != nullptr &&
        m_shopPages <= static_cast<int>(page->PageWeapons().size())) {
        if (shown->IsUnlock()) {
            if (std::optional<Purchase> tapped = BuyBullets(*page, *shown, coins)) {
                m_tappedPurchase = std::move(tapped);
                return;
            }
        } else {
            const Vexmoor::StorePurchaseMenu* bar = page->PurchaseBar();
            const engine::RectTransform* buy = bar != nullptr ? RectOf(bar->PurchaseButton()) : nullptr;
            const int price = economy->GetWeaponPrice(shown->type);
            if (buy != nullptr && Reachable(*buy) && Vexmoor::StorePurchase::IsValidPrice(price) &&
                price <= coins) {
                // Only a pending purchase: coinsAfter repeats the present wallet until the next
                // look sees the coins drop and moves it to m_purchase.
                m_tappedPurchase = Purchase{fmt::format("the {}", shown->name()), price, coins, coins};
                fmt::print("{} the store shows the {} for {} coins: the driver buys it\n", Now(),
                           shown->name(), price);
                Tap(*buy);
                return;
            }
        }
        const engine::RectTransform* next = Child(store, "Next");
        if (next != nullptr && Reachable(*next)) {
            ++m_shopPages;
            Tap(*next);
            return;
        }
    }
    fmt::print("{} the store offers nothing the wallet's {} coins can pay for\n", Now(), coins);
    LeaveStore(store);
}

// Taps at most one button and returns, without waiting for the sale. Shop checks the result
// against the wallet on its next look, while OnStore uses only whether something was tapped.
std::optional<MenuDriver::Purchase> MenuDriver::BuyBullets(const Vexmoor::StoreGunMenu& page,
                                                           const Vexmoor::Weapons::WeaponSettings& weapon,
                                                           int coins,
                                                           std::optional<Vexmoor::Weapons::BulletType> kind)
{
    using Vexmoor::Weapons::BulletType;
    const Vexmoor::GameManager* economy = Vexmoor::GameManager::Instance();
    const Vexmoor::StorePurchaseBulletsMenu* ammunition = page.AmmunitionMenu();
    if (economy == nullptr || ammunition == nullptr) return std::nullopt;
    for (const engine::Ref<Vexmoor::StorePurchaseBulletsButton>& ref : ammunition->Buttons()) {
        const Vexmoor::StorePurchaseBulletsButton* button = ref.get();
        const engine::RectTransform* rect = RectOf(button);
        // The buttons are matched to the weapon by address, so one still set to another weapon is
        // passed over. An empty `kind` accepts any bullet type.
        if (rect == nullptr || button->Weapon() != &weapon || (kind && button->Bullet() != *kind) ||
            !button->ForSale() || !Reachable(*rect))
            continue;
        const BulletType bullet = button->Bullet();
        const Vexmoor::Weapons::BulletSettings* bullets = weapon.GetBulletByType(bullet);
        const int price = economy->GetBulletPrice(weapon.type, bullet);
        // Skips ammunition without settings, without a valid price, beyond the given coins or
        // already at its maximum, and goes on to the next button.
        if (bullets == nullptr || !Vexmoor::StorePurchase::IsValidPrice(price) || price > coins ||
            weapon.GetBullets(bullet) >= bullets->maxAmmo)
            continue;
        fmt::print("{} the store shows the {} with {} bullets: the driver buys {} more for {} coins\n", Now(),
                   weapon.name(), weapon.GetBullets(bullet), bullets->bulletsCountForBuy, price);
        Tap(*rect);
        // The kind is named only when it is not the default: 30 default bullets of a weapon named
        // Rifle read "30 bullets of the Rifle".
        return Purchase{fmt::format("{} {}bullets of the {}", bullets->bulletsCountForBuy,
                                    bullet == BulletType::Default
                                        ? std::string()
                                        : std::string(engine::EnumName(bullet)) + " ",
                                    weapon.name()),
                        price, coins, coins};
    }
    return std::nullopt;
}

// Worked out anew at each look from the weapons' present state, so a weapon drops out as soon as
// it is bought or filled enough, and the next in the level's order takes its place.
Vexmoor::Weapons::WeaponSettings* MenuDriver::WantedWeapon() const
{
    const bool restock = m_phase == Phase::Retry || m_phase == Phase::Restocking;
    for (const engine::Ref<Vexmoor::Weapons::WeaponSettings>& weapon : Target()->weapons) {
        Vexmoor::Weapons::WeaponSettings* wanted = weapon.get();
        // A locked weapon is wanted in any phase. An owned one is wanted only on the way to a
        // retry and while low on bullets.
        if (wanted == nullptr || (wanted->IsUnlock() && !(restock && LowOnBullets(*wanted)))) continue;
        if (std::find(m_walk.givenUp.begin(), m_walk.givenUp.end(), wanted) == m_walk.givenUp.end())
            return wanted;
    }
    return nullptr;
}

// Works through the wanted weapons one look at a time: it records what the last tap got, picks the
// weapon, pages to it, then buys it, rents it or gives it up. The visit ends when WantedWeapon
// answers null or the guns tab is not active.
void MenuDriver::OnStore(const Vexmoor::StoreMenu& store)
{
    if (m_walk.storeDone) return;
    // What the last tap got.
    if (m_walk.storeWeapon != nullptr && m_walk.storeWeaponLocked && m_walk.storeWeapon->IsUnlock()) {
        m_bought.push_back(m_walk.storeWeapon->name());
        if (m_walk.rentalAsked)
            fmt::print("{} the store cannot sell the {} for {} coins: the driver rents it by the video ({} "
                       "bullets)\n",
                       Now(), m_walk.storeWeapon->name(), WalletCoins(),
                       m_walk.storeWeapon->GetBullets(Vexmoor::Weapons::BulletType::Default));
        else
            fmt::print("{} the store sells the {} ({} bullets)\n", Now(), m_walk.storeWeapon->name(),
                       m_walk.storeWeapon->GetBullets(Vexmoor::Weapons::BulletType::Default));
        // On a restock the new weapon may be low on bullets and be wanted again. Clearing the
        // pointer makes it a fresh pick with storeWeaponLocked false; otherwise each further look
        // would record it as bought again.
        m_walk.storeWeapon = nullptr;
    }
    auto* page = dynamic_cast<Vexmoor::StoreGunMenu*>(store.Tab(Vexmoor::StoreMenu::SubMenuType::Gun));
    Vexmoor::Weapons::WeaponSettings* wanted = WantedWeapon();
    if (page == nullptr || !page->isActiveAndEnabled() || wanted == nullptr) {
        m_walk.storeDone = true;
        LeaveStore(store);
        return;
    }
    // A new pick starts with its own step count and without a rental asked, so one weapon's
    // waiting does not use up another's.
    if (wanted != m_walk.storeWeapon) {
        m_walk.storeWeapon = wanted;
        m_walk.storeWeaponLocked = wanted->IsLock();
        m_walk.storeSteps = 0;
        m_walk.rentalAsked = false;
    }
    // Puts the weapon on the list WantedWeapon skips, so the next look takes another weapon or
    // ends the visit. Callers must return afterwards.
    const auto giveUp = [&](const char* why) {
        fmt::print("{} the store {} the {}\n", Now(), why, wanted->name());
        m_walk.givenUp.push_back(wanted);
        m_walk.storeWeapon = nullptr;
    };
    // Ends waits that nothing else would end, such as a video that never loads: looks 1 to 300 may
    // act, and the 301st gives the weapon up.
    if (++m_walk.storeSteps > STORE_STEPS) {
        giveUp("gives the driver neither a purchase nor a rental of");
        return;
    }
    if (page->CurrentSettings() != wanted) {
        const auto& listed = page->PageWeapons();
        const engine::RectTransform* next = Child(store, "Next");
        // Next is tapped only for a weapon the page lists; paging for an unlisted one would go on
        // until the steps ran out.
        if (next == nullptr || std::find(listed.begin(), listed.end(), wanted) == listed.end()) {
            giveUp("does not list");
            return;
        }
        Tap(*next);
        return;
    }
    // Owned and low on bullets, on the way to a retry: one purchase a look, while the wallet pays.
    if (wanted->IsUnlock()) {
        // Buying stops once the weapon is no longer low, not when it is full. With a maximum of
        // 60, packs of 15 and 10 carried, it goes to 25 (50 < 60, still low) and then to 40, where
        // it stops.
        if (!BuyBullets(*page, *wanted, WalletCoins(), Vexmoor::Weapons::BulletType::Default))
            giveUp("sells the driver no more bullets of");
        return;
    }
    const Vexmoor::StorePurchaseMenu* bar = page->PurchaseBar();
    const Vexmoor::GameManager* economy = Vexmoor::GameManager::Instance();
    const int price = economy != nullptr ? economy->GetWeaponPrice(wanted->type) : -1;
    const engine::RectTransform* buy = bar != nullptr ? RectOf(bar->PurchaseButton()) : nullptr;
    // Buying is preferred to renting, and once a rental has been asked for, no purchase of this
    // weapon is tried.
    if (!m_walk.rentalAsked && buy != nullptr && Reachable(*buy) && WalletCoins() >= price) {
        fmt::print("{} the store shows the {} for {} coins: the driver buys it\n", Now(), wanted->name(),
                   price);
        Tap(*buy);
        return;
    }
    const engine::RectTransform* rent = bar != nullptr ? RectOf(bar->RentalButton()) : nullptr;
    if (rent == nullptr || !Reachable(*rent)) {
        giveUp("can neither sell nor rent");
        return;
    }
    const Vexmoor::AdsRewarded* video = page->VideoReward();
    // The video of a rental asked for is on; before that, one loads.
    if (m_walk.rentalAsked || video == nullptr || !video->IsLoaded()) return;
    m_walk.rentalAsked = true;
    Tap(*rent);
}

void MenuDriver::LeaveStore(const Vexmoor::StoreMenu& store)
{
    // The phase is set back before the tap, so the score screen that reopens finds its handler. On
    // the way to a level the phase stays as it is, and the home map takes over with storeDone set.
    if (m_phase == Phase::Shopping) m_phase = Phase::ScoreAgain;
    if (m_phase == Phase::Restocking) m_phase = Phase::Retry;
    if (const engine::RectTransform* back = Child(store, "Back")) {
        fmt::print("{} the driver leaves the store\n", Now());
        Tap(*back);
        return;
    }
    fmt::print("{} the store has no back button: the driver runs its back action\n", Now());
    // No finger goes down on this path, so no release or settle frames follow it.
    store.menuData().onBack();
}

} // namespace vexmoor

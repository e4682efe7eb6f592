/*
 * Runs the game without drawn screens: a boot routine, a menu stack and a HUD that do the work of
 * the real ones and print it. HeadlessBoot::Run starts the services, makes the player and its
 * driver, buys the level's weapons and starts the level. HeadlessMenus answers menu requests by
 * loading a scene or by opening the one ConsoleHud. The HUD keeps the clock and the last health it
 * was told, and at the level's end credits the rewards and saves, once until ClearHud is called
 * for another level start.
 */
#include "app/vexmoor/StandIns.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <utility>

#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/ScriptedDriver.h"
#include "engine/content/ContentException.h"
#include "engine/content/Template.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/LanguageManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/RemoteEconomy.h"
#include "game/services/ServicesManager.h"
#include "game/ui/LoadingMenu.h"
#include "game/ui/LoadingMenuData.h"
#include "game/weapons/WeaponSettings.h"

namespace vexmoor {

using Vexmoor::UI::Hud::GameScoreResult;

namespace {
std::string Now()
{
    // Six characters wide with two decimals: 3.5 gives "[  3.50 s]". From 1000 s on the field
    // grows and the lines no longer align.
    return fmt::format("[{:6.2f} s]", engine::Time::time());
}

// The player's wallet, rank, weapons and levels, as a line of the run.
std::string DescribeGame(const Vexmoor::Data::GameData& game)
{
    const Vexmoor::Data::InternalGameData& data = game.data();
    std::string weapons;
    for (const Vexmoor::Data::WeaponData& weapon : data.weapons)
        if (weapon.IsUnlock())
            weapons += (weapons.empty() ? "" : ", ") + std::string(engine::EnumName(weapon.ID()));
    const Vexmoor::Data::GameDifficulty difficulty = Vexmoor::Data::GameData::Difficulty();
    std::string levels;
    for (const Vexmoor::Data::LevelData& level : data.levels) {
        // Unlocking, completion and best score are all read for the current difficulty, so a level
        // finished on another one is listed without a score, or not at all.
        if (!level.IsUnlock(difficulty)) continue;
        levels += (levels.empty() ? "" : ", ") + level.ID();
        const Vexmoor::Data::DifficultyData* record = nullptr;
        if (level.IsCompleted(difficulty) && level.TryGetDifficulty(difficulty, record))
            levels += fmt::format(" (completed, best {})", record->GetBestScore().first);
    }
    return fmt::format("{} coins, rank {}, {:.0f} experience; weapons owned: {}; levels open: {}",
                       game.Player().Money(), game.Player().Level(), game.Player().TotalExperience(),
                       weapons.empty() ? "none" : weapons, levels.empty() ? "none" : levels);
}

double Seconds(Vexmoor::TimeSpan time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

// ---- HUD ----------------------------------------------------------------------------------------

void ConsoleHud::OpenScore(GameScoreResult result, std::string_view reason)
{
    // A level's end may be reported more than once, for example by a death and then a time-out;
    // only the first is credited. ClearHud lifts this at the next level's start.
    if (m_ended) return;
    m_ended = true;
    m_result = result;
    m_reason = std::string(reason);
    const float clock = ClockSeconds();
    fmt::print("{} level end: {} ({})\n", Now(),
               result == GameScoreResult::Completed ? "completed" : "failed", reason);
    if (Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance()) manager->KillGameManager();
    CreditAndSave(result, clock);
}

// Adds the scoreboard's earnings to a bonus that only a completed level gets. With 100 points for
// completion, a money multiplier of 1.5 and a difficulty factor of 2 the bonus is 300; a board
// worth 40 makes it 340, while a failed level pays just the 40. Each bonus is rounded down by
// itself, and a level without a scoreboard counts 0 for that part.
void ConsoleHud::CreditAndSave(GameScoreResult result, float clock)
{
    Vexmoor::LevelSettings* level = Data().currentLevel.get();
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    Vexmoor::Data::PlayerSettings* player = manager != nullptr ? manager->PlayerSettings() : nullptr;
    Vexmoor::ServicesManager* services = Vexmoor::ServicesManager::Instance();
    if (level == nullptr || player == nullptr || services == nullptr) {
        fmt::print("{} the level end credits nothing: no level, player settings or services\n", Now());
        return;
    }
    const bool completed = result == GameScoreResult::Completed;
    const Vexmoor::Data::GameDifficultyStats difficulty = manager->GetDifficultyStats();
    const float completedPoints = static_cast<float>(Vexmoor::RemoteEconomy::GetScoreData().completed);
    const auto [boardMoney, boardExperience] =
        level->scoreboard ? level->scoreboard->GetMoneyAndExperience(*level) : std::pair<int, int>{0, 0};
    const int bonusExperience =
        completed ? static_cast<int>(
                        std::floor(difficulty.experience * (level->experienceMultiplier * completedPoints)))
                  : 0;
    const int bonusMoney =
        completed
            ? static_cast<int>(std::floor(difficulty.money * (level->moneyMultiplier * completedPoints)))
            : 0;
    const int experience = bonusExperience + boardExperience;
    const int money = bonusMoney + boardMoney;
    // An exception skips the rest of the record and is printed here, so it does not reach the
    // caller; the save at the end is still asked for.
    try {
        player->EarnExperience(experience);
        player->EarnMoney(money);
        if (completed) {
            // The time recorded is the clock's reading: seconds left when it counts down, seconds
            // passed when it counts up.
            const auto time =
                std::chrono::duration_cast<Vexmoor::TimeSpan>(std::chrono::duration<double>(clock));
            level->Completed(Vexmoor::Data::GameData::Difficulty(), experience, time);
        } else {
            level->UnCompleted();
        }
    } catch (const std::exception& error) {
        fmt::print("{} the level end's record failed: {}\n", Now(), error.what());
    }
    fmt::print("{} the level end credits {} coins and {} experience ({} and {} of them the completed "
               "level's bonus); the game is saved\n",
               Now(), money, experience, bonusMoney, bonusExperience);
    services->Save();
}

float ConsoleHud::ClockSeconds() const
{
    // A negative start means that no clock was started yet.
    if (m_clockStart < 0.0) return 0.0f;
    // The added 1 makes the first tick fall at the start itself. A countdown from 60 reads 59
    // after half a second and 49 after 10.2 s, where floor gives 10 and ticks is 11; it stops at
    // 0. A clock counting up from 0 reads 11 at that same moment.
    const float ticks = static_cast<float>(std::floor(engine::Time::timeAsDouble() - m_clockStart) + 1.0);
    return m_clockFrom > COUNT_DOWN_MIN ? std::max(m_clockFrom - ticks, 0.0f) : m_clockFrom + ticks;
}

void ConsoleHud::StartClock(float seconds)
{
    m_clockFrom = seconds;
    m_clockStart = engine::Time::timeAsDouble();
}

void ConsoleHud::PostNewObjectiveText(std::string_view id, Vexmoor::LanguageKey*, int maxCounter,
                                      bool animated)
{
    if (!animated) return;
    fmt::print("{} objective '{}'{}\n", Now(), id, maxCounter > 0 ? fmt::format(" (0/{})", maxCounter) : "");
}

void ConsoleHud::SetObjectiveComplete(std::string_view id)
{
    fmt::print("{} objective '{}' complete\n", Now(), id);
}

void ConsoleHud::SetObjectiveCounter(std::string_view id, int value)
{
    if (!id.empty()) fmt::print("{} objective '{}' counter {}\n", Now(), id, value);
}

void ConsoleHud::SetMaxTime(float seconds)
{
    fmt::print("{} clock: {:.0f} s\n", Now(), seconds);
    StartClock(seconds);
}

void ConsoleHud::ForceRenderOption(Vexmoor::UI::Hud::HUDRenderElement option, bool status)
{
    fmt::print("{} HUD element {} {}\n", Now(), engine::EnumName(option), status ? "shown" : "hidden");
}

void ConsoleHud::ClearHud(bool isChangeScene)
{
    const Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance();
    const Vexmoor::SceneSettings* scene = manager != nullptr ? manager->GetCurrentScene() : nullptr;
    fmt::print("{} player placed in {} with health {}{}\n", Now(), scene != nullptr ? scene->name() : "?",
               m_health, isChangeScene ? " (scene change)" : "");
    // A level's start (not its next scene) shows a HUD whose end is still to come.
    if (!isChangeScene) m_ended = false;
    const Vexmoor::LevelSettings* level = Data().currentLevel.get();
    // Reached on a scene change too, so the clock starts anew with each scene. A level without a
    // time limit starts from 0.
    StartClock(level != nullptr && level->maxTime.enable ? level->maxTime.time : 0.0f);
}

void ConsoleHud::SetPlayerHealth(int health, int shield, int, int)
{
    // A negative m_health means that no value has come yet. This has to be read before the new
    // value is stored; the first one is kept without a line, and ClearHud prints it. A change of
    // shield alone prints nothing, as the next line returns on equal health.
    const bool first = m_health < 0;
    if (health == m_health) return;
    m_health = health;
    if (!first)
        fmt::print("{} player health {}{}\n", Now(), health,
                   shield > 0 ? fmt::format(" shield {}", shield) : "");
}

void ConsoleHud::OnPlayerDied()
{
    fmt::print("{} the player is dead\n", Now());
    // The sample levels offer no revival: the HUD's death screen fails the level.
    Vexmoor::GameManager::EndLevel(GameScoreResult::Faild, DEATH_REASON);
}

// ---- menus --------------------------------------------------------------------------------------

std::shared_ptr<engine::AsyncOperation> HeadlessMenus::PushMenu(const std::type_info& menu,
                                                                std::shared_ptr<Vexmoor::IMenuData> data,
                                                                engine::LoadSceneMode)
{
    auto done = std::make_shared<engine::AsyncOperation>();
    // The menu is told apart by its type. A loading request returns at once with an operation that
    // Load completes frames later, the HUD's is complete on return, and other menus get null, so a
    // caller has to expect that.
    if (menu == typeid(Vexmoor::LoadingMenu)) {
        StartRoutine(Load(std::move(data), done));
        return done;
    }
    if (menu != typeid(Vexmoor::UI::Hud::HudMenu)) return nullptr;
    // One HUD is made on the first request and reused; it has to survive the scene loads between
    // levels, which replace the open scene.
    if (!m_hud) {
        engine::GameObject* object = engine::GameObject::Create("Hud");
        engine::DontDestroyOnLoad(object);
        m_hud = object->AddComponent<ConsoleHud>();
    }
    if (const auto* open = dynamic_cast<const Vexmoor::UI::Hud::HudMenuData*>(data.get())) m_hud->Open(*open);
    done->Complete();
    return done;
}

// Both parameters are taken by value, because the routine goes on after PushMenu has returned and
// a reference would dangle by then. The data must be a LoadingMenuData with a scene set: the cast
// is unchecked.
engine::Routine HeadlessMenus::Load(std::shared_ptr<Vexmoor::IMenuData> data,
                                    std::shared_ptr<engine::AsyncOperation> done)
{
    auto request = std::static_pointer_cast<Vexmoor::LoadingMenuData>(data);
    Vexmoor::SceneSettings* scene = request->loadScene.get();
    fmt::print("{} loading screen: {}\n", Now(), scene->name());
    if (scene->IsLoad()) {
        std::shared_ptr<engine::AsyncOperation> unload = scene->UnloadScene();
        if (unload) co_await unload;
    }
    std::shared_ptr<engine::AsyncOperation> load =
        scene->LoadSceneAsync(request->isActive, engine::LoadSceneMode::Single);
    co_await load;
    // Loading can finish before the scene is active. The IsLoad test ends the wait if the scene is
    // unloaded meanwhile, which would otherwise go on for good.
    while (request->isActive && scene->IsInactive() && scene->IsLoad())
        co_await engine::NextFrame();
    // The operation is completed before the callback runs, so code called from it already finds
    // the loading done.
    done->Complete();
    if (request->completed) request->completed();
}

// ---- boot screen --------------------------------------------------------------------------------

Vexmoor::Player::PlayerHandler* HeadlessBoot::Player() const
{
    return m_player.get();
}

ScriptedDriver* HeadlessBoot::Driver() const
{
    return m_driver.get();
}

void HeadlessBoot::OnStart()
{
    Vexmoor::Script::OnStart();
    StartRoutine(Run());
}

// The order matters: the services come up before the game data is described and the player is
// made, the player is initialized before the driver gets it, and the weapons are bought before the
// level starts. The waits of one frame give new objects a frame to run between the steps.
engine::Routine HeadlessBoot::Run()
{
    using Vexmoor::Data::GameData;
    if (!GameData::AcceptPrivacyPolice()) {
        fmt::print("{} the boot screen stand-in accepts the privacy policy\n", Now());
        GameData::SetAcceptPrivacyPolice(true);
    }
    Vexmoor::ServicesManager* services = Vexmoor::ServicesManager::Instance();
    engine::Routine startUp = services->Initialize(nullptr);
    co_await startUp;
    if (const GameData* game = GameData::Instance()) {
        if (game->IsLoaded())
            fmt::print("{} start-up continues the saved game ({:.1f} s played): {}\n", Now(),
                       Seconds(game->PlayedTime()), DescribeGame(*game));
        else
            fmt::print("{} start-up found no saved game: a new game with the start grant: {}\n", Now(),
                       DescribeGame(*game));
    }
    Vexmoor::LanguageManager::ChangeLanguage(GameData::Language());
    co_await engine::NextFrame();

    // On failure m_error holds the reason, m_done stays false and no level is started.
    if (!MakePlayer()) co_return;
    engine::Routine playerBoot = m_player->Initialize();
    co_await playerBoot;
    engine::GameObject* driverObject = engine::GameObject::Create("Scripted Driver");
    engine::DontDestroyOnLoad(driverObject);
    m_driver = driverObject->AddComponent<ScriptedDriver>();
    // Until this is set, the driver's OnFrame only reports and keeps the movement keys released.
    m_driver->player = m_player;
    co_await engine::NextFrame();
    services->PostInitialize();
    co_await engine::NextFrame();

    BuyLevelWeapons();
    Vexmoor::LevelSettings* play = level.get();
    fmt::print("{} level {} ({}), {} steps, played by the scripted driver\n", Now(), play->name(), play->id,
               play->actions.size());
    m_done = true;
    Vexmoor::GameManager::Instance()->StartLevel(play);
}

// Makes the player from its template and turns whatever goes wrong into m_error. The throw inside
// the try block lands in the handler just below it, and other exceptions are wrapped with the
// template's file, so each failure reads in the same form.
bool HeadlessBoot::MakePlayer()
{
    if (playerTemplate == nullptr) {
        m_error = "the boot screen has no player template";
        return false;
    }
    const std::string& file = playerTemplate->assetPath();
    try {
        m_player = engine::Instantiate<Vexmoor::Player::PlayerHandler>(*playerTemplate);
        if (!m_player)
            throw engine::ContentException(file, "components", "the template has no PlayerHandler");
    } catch (const engine::ContentException& error) {
        m_error = Vexmoor::Launcher::Describe(error, engine::Application::contentPath());
    } catch (const std::exception& error) {
        m_error = Vexmoor::Launcher::Describe(engine::ContentException(file, "", error.what()),
                                              engine::Application::contentPath());
    }
    return m_error.empty();
}

// Unlocks the level's weapons that are not owned yet, without taking coins here. Empty entries are
// skipped, and a save is asked for only when something was bought.
void HeadlessBoot::BuyLevelWeapons()
{
    for (const engine::Ref<Vexmoor::Weapons::WeaponSettings>& weapon : level->weapons) {
        Vexmoor::Weapons::WeaponSettings* settings = weapon.get();
        if (settings == nullptr || settings->IsUnlock()) continue;
        settings->Unlock();
        m_bought.push_back(settings->name());
        fmt::print("{} the store stand-in buys the {} ({} bullets)\n", Now(), settings->name(),
                   settings->GetBullets(Vexmoor::Weapons::BulletType::Default));
    }
    if (!m_bought.empty()) Vexmoor::ServicesManager::Instance()->Save();
}

} // namespace vexmoor

#include "app/vexmoor/MenuDriver.h"

#include <fmt/format.h>

#include <array>
#include <chrono>

#include "app/vexmoor/ScriptedDriver.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/HomeLevelButton.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/weapons/WeaponSettings.h"

namespace vexmoor {

namespace {

// Frames the driver lets pass after a tap, for the screen to answer it.
constexpr int SETTLE_FRAMES = 5;

std::string Now()
{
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

engine::Vector2 Middle(const engine::RectTransform& rect)
{
    std::array<engine::Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// Whether a tap at the middle of the rectangle reaches it (or what lies on it): nothing covers it and
// it is on the screen.
bool Reachable(const engine::RectTransform& target)
{
    engine::RaycastResult hit;
    if (!engine::EventSystem::current().Raycast(Middle(target), hit)) return false;
    for (const engine::Transform* at = hit.gameObject ? hit.gameObject->transform() : nullptr; at != nullptr;
         at = at->parent())
        if (at == &target) return true;
    return false;
}

// The rectangle of the menu's descendant of that name (the scene's button), or null.
const engine::RectTransform* Child(const Vexmoor::IMenu& menu, std::string_view name)
{
    const engine::Transform* found = menu.transform()->Find(name);
    return found != nullptr ? dynamic_cast<const engine::RectTransform*>(found) : nullptr;
}

} // namespace

void MenuDriver::OnFrame()
{
    if (m_finger >= 0) {
        m_input.ReleaseFinger(m_finger);
        m_finger = -SETTLE_FRAMES - 1;
        return;
    }
    if (m_finger < -1) {
        ++m_finger;
        return;
    }
    if (m_started) return;
    ReportStartUp();
    if (Vexmoor::IntroMenu* intro = boot.get()) {
        if (!intro->Error().empty()) return;
        const engine::GameObject* policy = intro->Policy();
        if (policy != nullptr && policy->activeInHierarchy()) {
            if (!m_policyShown)
                fmt::print("{} the boot screen asks to accept the privacy policy: the driver accepts it\n",
                           Now());
            m_policyShown = true;
            if (const engine::Transform* accept = policy->transform()->Find("Privacy Accept"))
                if (const auto* rect = dynamic_cast<const engine::RectTransform*>(accept)) Tap(*rect);
            return;
        }
    }
    Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
    if (m_playTapped && director != nullptr && director->CurrentLevel() == level.get()) {
        StartDriver();
        return;
    }
    const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
    if (menus == nullptr || menus->IsLoading()) return;
    Vexmoor::IMenu* top = menus->Top();
    if (dynamic_cast<Vexmoor::HomeMapMenu*>(top) != nullptr)
        OnHomeMap();
    else if (dynamic_cast<Vexmoor::LevelSelectorMenu*>(top) != nullptr)
        OnLevelSelector();
}

void MenuDriver::Tap(const engine::RectTransform& target)
{
    m_finger = m_input.PressFinger(Middle(target));
}

void MenuDriver::ReportStartUp()
{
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
    if (!m_storeDone) {
        fmt::print("{} home map\n", Now());
        BuyLevelWeapons();
        m_storeDone = true;
    }
    if (m_selectorAsked) return;
    m_selectorAsked = true;
    for (const Vexmoor::HomeLevelButton* button : engine::FindObjectsOfType<Vexmoor::HomeLevelButton>()) {
        const engine::RectTransform* rect = button->rectTransform();
        if (button->Level() != level.get() || rect == nullptr || !Reachable(*rect)) continue;
        fmt::print("{} the driver taps the button of {}\n", Now(), level->name());
        Tap(*rect);
        return;
    }
    fmt::print("{} the home map shows no button of {}: the driver opens it in the level selector\n", Now(),
               level->name());
    Vexmoor::MenuManager::Push<Vexmoor::LevelSelectorMenu, Vexmoor::LevelSelectorSettings>(
        Vexmoor::LevelSelectorSettings(level.get()), engine::LoadSceneMode::Additive);
}

void MenuDriver::OnLevelSelector()
{
    const auto* selector =
        dynamic_cast<const Vexmoor::LevelSelectorMenu*>(Vexmoor::MenuManager::Instance()->Top());
    if (m_playTapped || selector == nullptr || selector->currentLevel() != level.get()) return;
    const engine::RectTransform* play = Child(*selector, "Play");
    if (play == nullptr) return;
    fmt::print("{} level selector shows {}: the driver taps play\n", Now(), level->name());
    m_playTapped = true;
    Tap(*play);
}

void MenuDriver::StartDriver()
{
    m_started = true;
    Vexmoor::LevelSettings* play = level.get();
    fmt::print("{} level {} ({}), {} steps, played by the scripted driver\n", Now(), play->name(), play->id,
               play->actions.size());
    engine::GameObject* driverObject = engine::GameObject::Create("Scripted Driver");
    engine::DontDestroyOnLoad(driverObject);
    m_driver = driverObject->AddComponent<ScriptedDriver>();
    m_driver->player = Vexmoor::Player::PlayerHandler::Instance();
}

void MenuDriver::BuyLevelWeapons()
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

#include "app/vexmoor/MenuDriver.h"

#include <fmt/format.h>

#include <algorithm>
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
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/ui/store/StoreMenu.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponSettings.h"

namespace vexmoor {

namespace {

// Frames the driver lets pass after a tap, for the screen to answer it.
constexpr int SETTLE_FRAMES = 5;
// The store's looks at one weapon (each after a tap has settled, or a frame of waiting for the video)
// before the driver gives up on it.
constexpr int STORE_STEPS = 300;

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

int WalletCoins()
{
    const Vexmoor::Data::GameData* game = Vexmoor::Data::GameData::Instance();
    return game != nullptr ? game->Player().Money() : 0;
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

// The rectangle of a component's object, or null.
const engine::RectTransform* RectOf(const engine::Component* component)
{
    return component != nullptr ? dynamic_cast<const engine::RectTransform*>(component->transform())
                                : nullptr;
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
    if (m_started) {
        const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
        const auto* store = menus != nullptr && !menus->IsLoading()
                                ? dynamic_cast<const Vexmoor::StoreMenu*>(menus->Top())
                                : nullptr;
        if (m_restock && store != nullptr)
            OnStore(*store);
        else
            OnScore();
        return;
    }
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
    else if (const auto* store = dynamic_cast<const Vexmoor::StoreMenu*>(top))
        OnStore(*store);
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
        fmt::print("{} start-up found no saved game: a new game with the start grant: {}\n", Now(),
                   DescribeGame(*game));
}

void MenuDriver::OnHomeMap()
{
    if (!m_storeDone) {
        if (m_storeAsked) return;
        fmt::print("{} home map\n", Now());
        const engine::RectTransform* store = Child(*Vexmoor::MenuManager::Instance()->Top(), "Store");
        if (WantedWeapon() != nullptr && store != nullptr && Reachable(*store)) {
            fmt::print("{} the driver taps the store for the weapons of {} not owned yet\n", Now(),
                       level->name());
            m_storeAsked = true;
            Tap(*store);
            return;
        }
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

void MenuDriver::Retry()
{
    if (m_started) m_retry = RetryStep::Asked;
}

void MenuDriver::OnScore()
{
    if (m_retry == RetryStep::None) return;
    Vexmoor::GameManager* director = Vexmoor::GameManager::Instance();
    if (m_retry == RetryStep::Tapped) {
        if (director != nullptr && director->IsLevelRunning()) m_retry = RetryStep::None;
        return;
    }
    const Vexmoor::MenuManager* menus = Vexmoor::MenuManager::Instance();
    if (menus == nullptr || menus->IsLoading()) return;
    const auto* score = dynamic_cast<const Vexmoor::ScoreMenu*>(menus->Top());
    if (score == nullptr || !score->IsRolledUp()) return;
    // First the store, for the bullets the last plays spent (a player who never buys runs dry).
    if (!m_restocked) {
        m_restocked = true;
        m_restock = true;
        m_givenUp.clear();
        const engine::RectTransform* store = Child(*score, "Store");
        if (WantedWeapon() != nullptr && store != nullptr && Reachable(*store)) {
            fmt::print("{} score screen: the driver taps the store for the weapons and bullets of {}\n",
                       Now(), level->name());
            Tap(*store);
            return;
        }
        m_restock = false;
    }
    const engine::RectTransform* retry = Child(*score, "Retry");
    if (retry == nullptr || !Reachable(*retry)) return;
    fmt::print("{} score screen: the driver taps retry\n", Now());
    m_retry = RetryStep::Tapped;
    m_restocked = false;
    Tap(*retry);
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

Vexmoor::Weapons::WeaponSettings* MenuDriver::WantedWeapon() const
{
    for (const engine::Ref<Vexmoor::Weapons::WeaponSettings>& weapon : level->weapons) {
        Vexmoor::Weapons::WeaponSettings* wanted = weapon.get();
        if (wanted == nullptr || (wanted->IsUnlock() && !(m_restock && LowOnBullets(*wanted)))) continue;
        if (std::find(m_givenUp.begin(), m_givenUp.end(), wanted) == m_givenUp.end()) return wanted;
    }
    return nullptr;
}

void MenuDriver::OnStore(const Vexmoor::StoreMenu& store)
{
    if (m_storeDone && !m_restock) return;
    // What the last tap got.
    if (m_storeWeapon != nullptr && m_storeWeaponLocked && m_storeWeapon->IsUnlock()) {
        m_bought.push_back(m_storeWeapon->name());
        if (m_rentalAsked)
            fmt::print("{} the store cannot sell the {} for {} coins: the driver rents it by the video ({} "
                       "bullets)\n",
                       Now(), m_storeWeapon->name(), WalletCoins(),
                       m_storeWeapon->GetBullets(Vexmoor::Weapons::BulletType::Default));
        else
            fmt::print("{} the store sells the {} ({} bullets)\n", Now(), m_storeWeapon->name(),
                       m_storeWeapon->GetBullets(Vexmoor::Weapons::BulletType::Default));
        m_storeWeapon = nullptr;
    }
    auto* page = dynamic_cast<Vexmoor::StoreGunMenu*>(store.Tab(Vexmoor::StoreMenu::SubMenuType::Gun));
    Vexmoor::Weapons::WeaponSettings* wanted = WantedWeapon();
    if (page == nullptr || !page->isActiveAndEnabled() || wanted == nullptr) {
        LeaveStore(store);
        return;
    }
    if (wanted != m_storeWeapon) {
        m_storeWeapon = wanted;
        m_storeWeaponLocked = wanted->IsLock();
        m_storeSteps = 0;
        m_rentalAsked = false;
    }
    const auto giveUp = [&](const char* why) {
        fmt::print("{} the store {} the {}\n", Now(), why, wanted->name());
        m_givenUp.push_back(wanted);
        m_storeWeapon = nullptr;
    };
    if (++m_storeSteps > STORE_STEPS) {
        giveUp("gives the driver neither a purchase nor a rental of");
        return;
    }
    if (page->CurrentSettings() != wanted) {
        const auto& listed = page->PageWeapons();
        const engine::RectTransform* next = Child(store, "Next");
        if (next == nullptr || std::find(listed.begin(), listed.end(), wanted) == listed.end()) {
            giveUp("does not list");
            return;
        }
        Tap(*next);
        return;
    }
    const Vexmoor::GameManager* economy = Vexmoor::GameManager::Instance();
    if (wanted->IsUnlock()) {
        BuyBullets(*page, *wanted);
        return;
    }
    const Vexmoor::StorePurchaseMenu* bar = page->PurchaseBar();
    const int price = economy != nullptr ? economy->GetWeaponPrice(wanted->type) : -1;
    const engine::RectTransform* buy = bar != nullptr ? RectOf(bar->PurchaseButton()) : nullptr;
    if (!m_rentalAsked && buy != nullptr && Reachable(*buy) && WalletCoins() >= price) {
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
    if (m_rentalAsked || video == nullptr || !video->IsLoaded()) return;
    m_rentalAsked = true;
    Tap(*rent);
}

bool MenuDriver::LowOnBullets(const Vexmoor::Weapons::WeaponSettings& weapon)
{
    const Vexmoor::Weapons::BulletSettings* bullets =
        weapon.GetBulletByType(Vexmoor::Weapons::BulletType::Default);
    return bullets != nullptr &&
           weapon.GetBullets(Vexmoor::Weapons::BulletType::Default) * 2 < bullets->maxAmmo;
}

void MenuDriver::BuyBullets(const Vexmoor::StoreGunMenu& page, Vexmoor::Weapons::WeaponSettings& weapon)
{
    using Vexmoor::Weapons::BulletType;
    const Vexmoor::StorePurchaseBulletsMenu* ammunition = page.AmmunitionMenu();
    const Vexmoor::StorePurchaseBulletsButton* button = nullptr;
    if (ammunition != nullptr)
        for (const engine::Ref<Vexmoor::StorePurchaseBulletsButton>& each : ammunition->Buttons())
            if (each.get() != nullptr && each->Weapon() == &weapon && each->Bullet() == BulletType::Default)
                button = each.get();
    const engine::RectTransform* rect = RectOf(button);
    const Vexmoor::GameManager* economy = Vexmoor::GameManager::Instance();
    const int price = economy != nullptr ? economy->GetBulletPrice(weapon.type, BulletType::Default) : -1;
    if (rect == nullptr || !button->ForSale() || !Reachable(*rect) || price < 0 || WalletCoins() < price) {
        fmt::print("{} the store sells the driver no bullets of the {} ({} carried, {} coins)\n", Now(),
                   weapon.name(), weapon.GetBullets(BulletType::Default), WalletCoins());
        m_givenUp.push_back(&weapon);
        m_storeWeapon = nullptr;
        return;
    }
    fmt::print("{} the store shows the {} with {} bullets: the driver buys bullets for {} coins\n", Now(),
               weapon.name(), weapon.GetBullets(BulletType::Default), price);
    Tap(*rect);
}

void MenuDriver::LeaveStore(const Vexmoor::StoreMenu& store)
{
    m_storeDone = true;
    m_restock = false;
    if (const engine::RectTransform* back = Child(store, "Back")) {
        fmt::print("{} the driver leaves the store\n", Now());
        Tap(*back);
        return;
    }
    fmt::print("{} the store has no back button: the driver opens the home map\n", Now());
    Vexmoor::MenuManager::Push<Vexmoor::HomeMapMenu>(engine::LoadSceneMode::Single);
}

} // namespace vexmoor

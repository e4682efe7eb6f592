/*
 * Runs the boot sequence as one coroutine, StartUp, from the privacy question to the home map.
 * Each stage is awaited before the next starts, because later stages use what earlier ones set up:
 * the home map can be pushed only after its scene is registered, and it opens with the player
 * already made. A stage that cannot deliver calls Stop, which records the reason, and the
 * coroutine then returns. Progress goes to an optional bar, so the sequence also runs without one.
 */
#include "game/ui/menus/IntroMenu.h"

#include <exception>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Application.h"
#include "game/core/GameAnalytics.h"
#include "game/core/LanguageManager.h"
#include "game/core/Log.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/LevelSelectorMenu.h"
#include "game/ui/menus/LoadingMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/ProgressBar.h"
#include "game/ui/menus/ServicesMenu.h"
#include "game/ui/results/AchievementsMenu.h"
#include "game/ui/results/RankingMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "game/ui/results/StatsMenu.h"
#include "game/ui/store/BulletsMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace Vexmoor {

// The type is the key under which a later Push finds its scene, so a menu has to be listed here
// before it is pushed by type. The scene names must match the content's names.
void RegisterMenuScenes(MenuManager& menus)
{
    menus.AddMenu<HomeMapMenu>("Home Map");
    menus.AddMenu<LevelSelectorMenu>("Level Selector");
    menus.AddMenu<ConfigMenu>("Config");
    menus.AddMenu<StoreMenu>("Store");
    menus.AddMenu<LoadingMenu>("Loading");
    menus.AddMenu<UI::Hud::HudMenu>("Hud");
    menus.AddMenu<PopupMenu>("Popup");
    menus.AddMenu<RankingMenu>("Ranking");
    menus.AddMenu<AchievementsMenu>("Achievements");
    menus.AddMenu<StatsMenu>("Stats");
    menus.AddMenu<ServicesMenu>("Services");
    menus.AddMenu<ScoreMenu>("Score");
    menus.AddMenu<BulletsMenu>("Bullets Window");
}

bool IntroMenu::WaitFoirGDPR::KeepWaiting()
{
    // Reads the saved flag at each poll; OnPolicyAccept setting it is what ends the wait, with no
    // direct link between the two.
    return !Data::GameData::AcceptPrivacyPolice();
}

void IntroMenu::OnPolicyAccept()
{
    Data::GameData::SetAcceptPrivacyPolice(true);
}

void IntroMenu::OnPolicyURL()
{
    engine::Application::OpenURL(PRIVACY_POLICY_URL);
}

void IntroMenu::OnCreate()
{
    Script::OnCreate();
    AdvanceBar(0.0f);
    // Set before the start-up routine begins, so the whole boot runs under the Menu status.
    Game::SetStatus(GameStatus::Menu);
}

void IntroMenu::OnStart()
{
    Script::OnStart();
    StartRoutine(StartUp());
}

void IntroMenu::AdvanceBar(float steps)
{
    if (ProgressBar* bar = m_bar.get()) bar->SetProgress(steps);
}

void IntroMenu::Stop(std::string error)
{
    // Only records and logs. It does not end the coroutine, so a caller in StartUp has to
    // co_return itself.
    m_error = std::move(error);
    Log::Error("IntroMenu: ", m_error);
}

Player::PlayerHandler* IntroMenu::MakePlayer()
{
    const engine::Template* playerTemplate = m_playerTemplate.get();
    if (playerTemplate == nullptr) {
        Stop("the boot screen " + gameObject()->name() + " has no player template (m_playerTemplate)");
        return nullptr;
    }
    const std::string& file = playerTemplate->assetPath();
    // Instantiating can throw on bad content. Catching it here turns the failure into a message
    // that names the template file, and the caller sees null just as it does for a template
    // without a PlayerHandler.
    try {
        auto* player = engine::Instantiate<Player::PlayerHandler>(*playerTemplate, engine::Vector3::zero(),
                                                                  engine::Quaternion::identity());
        if (player == nullptr) Stop("the player template " + file + " has no PlayerHandler");
        return player;
    } catch (const std::exception& error) {
        Stop("the player template " + file + " does not make a player: " + error.what());
    }
    return nullptr;
}

engine::Routine IntroMenu::StartUp()
{
    // 1. The privacy policy, until it is accepted.
    if (!Data::GameData::AcceptPrivacyPolice()) {
        // The panel is shown only while the answer is missing; the line after this block hides it
        // in both cases, including when the scene has it switched on from the start.
        if (engine::GameObject* policy = m_policy.get()) policy->SetActive(true);
        WaitFoirGDPR accepted;
        co_await accepted;
    }
    if (engine::GameObject* policy = m_policy.get()) policy->SetActive(false);

    // 2. The services' start-up.
    ServicesManager* services = ServicesManager::Instance();
    if (services == nullptr) {
        Stop("no ServicesManager among the persistent managers");
        co_return;
    }
    // The number of steps is set before the services receive the bar, since they advance it during
    // their own start-up.
    if (ProgressBar* bar = m_bar.get()) bar->SetStepts(STEPS);
    engine::Routine startUp = services->Initialize(m_bar.get());
    co_await startUp;

    // 3. The language and the menu scenes.
    LanguageManager::ChangeLanguage(Data::GameData::Language());
    MenuManager* menus = MenuManager::Instance();
    if (menus == nullptr) {
        Stop("no MenuManager among the persistent managers");
        co_return;
    }
    // The home map's scene stands for the whole list: if it is known, the registration has already
    // run and is not repeated.
    if (menus->SceneOf<HomeMapMenu>() == nullptr) RegisterMenuScenes(*menus);
    co_await engine::NextFrame();

    // 4. The player and its weapons.
    Player::PlayerHandler* player = MakePlayer();
    // MakePlayer has already recorded the reason, so nothing more is logged here.
    if (player == nullptr) co_return;
    engine::Routine playerBoot = player->Initialize();
    co_await playerBoot;

    // 5, 6. A step of the bar; the start grants.
    if (ProgressBar* bar = m_bar.get()) AdvanceBar(static_cast<float>(bar->CurrentStep() + 1));
    co_await engine::NextFrame();
    // Fetched again rather than reusing the earlier pointer, because several waits lie between the
    // two uses.
    if (ServicesManager* ready = ServicesManager::Instance()) ready->PostInitialize();
    co_await engine::NextFrame();

    // 7, 8. The home map, which replaces the boot scene.
    std::shared_ptr<engine::AsyncOperation> load =
        MenuManager::Push<HomeMapMenu>(engine::LoadSceneMode::Single);
    if (load == nullptr) {
        Stop("the home map could not be pushed");
        co_return;
    }
    // The handler captures nothing, so it can still run after this script has been destroyed along
    // with the boot scene.
    load->OnCompleted.Add([](engine::AsyncOperation&) { GameAnalytics::Report(LOADING_EVENT); });
    while (!load->isDone()) {
        if (ProgressBar* bar = m_bar.get())
            AdvanceBar(static_cast<float>(bar->CurrentStep()) + load->progress());
        co_await engine::NextFrame();
    }
}

void IntroMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_bar", m_bar);
    engine::Field(visitor, "m_playerTemplate", m_playerTemplate);
    engine::Field(visitor, "m_policy", m_policy);
}

} // namespace Vexmoor

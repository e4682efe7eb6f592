// vexmoor: runs the game headless on the sample content. Until the menus exist it starts a sample
// level directly and plays it by a scripted driver over the engine's input, printing the level's
// events, and ends with the level's result and score.

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/vexmoor/Launcher.h"
#include "app/vexmoor/ScriptedDriver.h"
#include "app/vexmoor/StandIns.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServicesSystem.h"
#include "game/ai/AvoidanceManager.h"
#include "game/core/AudioManager.h"
#include "game/core/LanguageKey.h"
#include "game/core/LayersAndTags.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/StartGameSettings.h"
#include "game/services/ServicesManager.h"

namespace {

constexpr const char* PLAYER_SETTINGS = "settings/player/PlayerSettings.asset.json";
constexpr const char* START_SETTINGS = "settings/levels/Start Game Settings.asset.json";
// A run without a frame count stops at the level's end, or after this many frames.
constexpr int MAX_FRAMES = 60 * 60 * 10;
// Frames the remote-configuration defaults may take to be set.
constexpr int DEFAULTS_FRAMES = 120;

// The persistent objects of a game session, as the boot scene will hold them, with the stand-ins of
// the player, the HUD and the loading screen.
struct Session
{
    Vexmoor::GameManager* manager = nullptr;
    vexmoor::ConsoleHud* hud = nullptr;
    vexmoor::StandInPlayer* player = nullptr;
};

Session MakeSession()
{
    auto& assets = engine::AssetDatabase::Current();
    auto* playerSettings = assets.Load<Vexmoor::Data::PlayerSettings>(PLAYER_SETTINGS);
    engine::GameObject* managers = engine::GameObject::Create("Game Managers");
    managers->AddComponent<Vexmoor::LogicManager>();
    managers->AddComponent<Vexmoor::MessageManager>();
    managers->AddComponent<Vexmoor::AvoidanceManager>();
    managers->AddComponent<Vexmoor::SpawnPointManager>();
    auto* data = managers->AddComponent<Vexmoor::Data::GameData>();
    data->SetPlayerSettings(playerSettings);
    managers->AddComponent<Vexmoor::AudioManager>();
    managers->AddComponent<Vexmoor::ServicesManager>();
    managers->AddComponent<vexmoor::HeadlessMenus>();
    Session session;
    session.manager = managers->AddComponent<Vexmoor::GameManager>();
    session.manager->SetPlayerSettings(playerSettings);
    // A new game from the start settings.
    data->Delete();
    assets.Load<Vexmoor::StartGameSettings>(START_SETTINGS)->Initialize();

    engine::GameObject* hud = engine::GameObject::Create("Hud");
    engine::DontDestroyOnLoad(hud);
    session.hud = hud->AddComponent<vexmoor::ConsoleHud>();

    engine::GameObject* body = engine::GameObject::Create("Player");
    body->SetTag("Player");
    body->SetLayer(Vexmoor::LayersAndTags::Layers::PLAYER);
    engine::DontDestroyOnLoad(body);
    auto* controller = body->AddComponent<engine::CharacterController>();
    controller->SetCenter({0, 0.9f, 0});
    controller->SetHeight(1.8f);
    controller->SetRadius(0.4f);
    session.player = body->AddComponent<vexmoor::StandInPlayer>();
    session.player->hud = session.hud;

    engine::GameObject* driver = engine::GameObject::Create("Scripted Driver");
    engine::DontDestroyOnLoad(driver);
    driver->AddComponent<vexmoor::ScriptedDriver>()->player = session.player;
    return session;
}

// The remote-configuration start-up's stand-in: the normal difficulty's multipliers, all 1.
bool SetSampleDefaults(engine::Runtime& runtime, engine::ManualClock& clock, double frameRate)
{
    auto set = std::make_shared<bool>(false);
    engine::RemoteConfigValues defaults = {{"level_difficulty_normal_health", std::int64_t{1}},
                                           {"level_difficulty_normal_experience", std::int64_t{1}},
                                           {"level_difficulty_normal_damage", std::int64_t{1}},
                                           {"level_difficulty_normal_gold", std::int64_t{1}}};
    runtime.Get<engine::ServicesSystem>().remoteConfig().SetDefaults(
        std::move(defaults),
        [set](const engine::RemoteConfigTaskResult& result) { *set = result.succeeded; });
    for (int i = 0; i < DEFAULTS_FRAMES && !*set; ++i) {
        clock.Advance(1.0 / frameRate);
        runtime.RunFrame();
    }
    return *set;
}

// A rich text without its markup tags.
std::string PlainText(const std::string& text)
{
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') inTag = true;
        if (!inTag) plain.push_back(c);
        if (c == '>') inTag = false;
    }
    return plain;
}

void PrintScore(const Vexmoor::LevelSettings& level)
{
    const Vexmoor::Scoreboard* board = level.scoreboard.get();
    if (board == nullptr) return;
    const Vexmoor::Scoreboard::Stats& stats = board->stats();
    fmt::print("vexmoor: score of {}: {} kills, {} headshots, {} of {} shots hit, {:.1f} s played\n",
               level.name(), stats.kills, stats.headshots, stats.succesfulshots, stats.shots, stats.time);
    for (const Vexmoor::Scoreboard::Score& row : board->GetScores(level))
        fmt::print("vexmoor:   {:<16} {:<10} {}\n", row.info ? row.info->name() : std::string("?"),
                   PlainText(row.points), row.experience);
    const auto [money, experience] = board->GetMoneyAndExperience(level);
    fmt::print("vexmoor:   coins {} and experience {} from the score rows\n", money, experience);
}

} // namespace

int main(int argc, char** argv)
{
    using Vexmoor::Launcher;
    std::variant<Vexmoor::LaunchOptions, Launcher::Stop> parsed = Launcher::ParseArguments(argc, argv);
    if (const auto* stop = std::get_if<Launcher::Stop>(&parsed)) {
        if (stop->status == 0)
            fmt::print("{}", stop->message);
        else
            fmt::print(stderr, "vexmoor: {}\n", stop->message);
        return stop->status;
    }
    const Vexmoor::LaunchOptions& options = std::get<Vexmoor::LaunchOptions>(parsed);
    if (std::optional<std::string> problem = Launcher::PrepareFolders(options)) {
        fmt::print(stderr, "vexmoor: {}\n", *problem);
        return Launcher::EXIT_USAGE;
    }

    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.dataFolder = options.dataFolder;
    settings.contentFolder = options.contentFolder;
    settings.logToFiles = true;
    engine::Runtime runtime(settings);
    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock* manual = clock.get();
    runtime.SetClock(std::move(clock));

    // The content: project settings, then the first scene, built before the first frame; then the
    // session's persistent objects and the level.
    Session session;
    Vexmoor::LevelSettings* level = nullptr;
    try {
        Launcher::Boot(runtime, options);
        vexmoor::RegisterStandIns();
        engine::ContentSystem& content = runtime.Get<engine::ContentSystem>();
        engine::Scene scene = engine::SceneManager::GetActiveScene();
        fmt::print("vexmoor: content {}: {} scenes listed; loaded scene '{}' ({}) with {} objects\n",
                   content.assets().root().string(), content.project().scenes.size(), scene.name(),
                   scene.path(), runtime.world().objectCount());
        session = MakeSession();
        level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(options.level);
    } catch (const engine::ContentException& error) {
        fmt::print(stderr, "vexmoor: {}\n", Launcher::Describe(error, options.contentFolder));
        return Launcher::EXIT_CONTENT;
    } catch (const std::exception& error) {
        fmt::print(stderr, "vexmoor: the game did not start: {}\n", error.what());
        return Launcher::EXIT_CONTENT;
    }
    if (!SetSampleDefaults(runtime, *manual, options.frameRate))
        fmt::print(
            "vexmoor: the remote-configuration defaults were not set; rewards and enemy health are 0\n");

    fmt::print("vexmoor: level {} ({}), {} steps, played by the scripted driver\n", level->name(), level->id,
               level->actions.size());
    session.manager->StartLevel(level);
    // Without a frame count the run lasts until the level has ended, at most MAX_FRAMES frames.
    Vexmoor::LaunchOptions run = options;
    if (run.frames == 0) run.frames = MAX_FRAMES;
    const bool untilEnd = options.frames == 0;
    const auto framesBefore = runtime.time().frameCount;
    const int counted =
        Launcher::RunFrames(runtime, *manual, run, [&] { return untilEnd && session.hud->Ended(); });
    if (!session.hud->Ended()) {
        session.manager->KillGameManager();
        fmt::print("vexmoor: stopped after {} frames, before the level ended\n", counted);
    }
    if (!session.manager->LevelError().empty())
        fmt::print("vexmoor: content error: {}\n", session.manager->LevelError());
    fmt::print("vexmoor: the player ends with health {:.0f}\n", std::max(session.player->Health(), 0.0f));
    PrintScore(*level);

    const engine::TimeState& time = runtime.time();
    fmt::print(
        "vexmoor: {} frames ({} in the background), {:.2f} s of game time, {} objects, seed {}, data {}\n",
        time.frameCount, counted - static_cast<int>(time.frameCount - framesBefore), time.time,
        runtime.world().objectCount(), options.seed, runtime.dataFolder().string());
    return 0;
}

#include "app/vexmoor/Session.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>

#include "app/vexmoor/ScriptedDriver.h"
#include "app/vexmoor/StandIns.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/ServicesSystem.h"
#include "game/ai/AvoidanceManager.h"
#include "game/core/AudioManager.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayerSettings.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/level/StartGameSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ParticleManager.h"

namespace vexmoor {

void Session::Create(engine::Runtime& runtime, engine::ManualClock& clock, double frameRate)
{
    auto& assets = engine::AssetDatabase::Current();
    // The player's action map, bound by its boot.
    runtime.Get<engine::InputSystem>().AddActions(
        engine::InputActionAsset::FromFile(runtime.settings().contentFolder / CONTROLS));
    auto* playerSettings = assets.Load<Vexmoor::Data::PlayerSettings>(PLAYER_SETTINGS);
    engine::GameObject* managers = engine::GameObject::Create("Game Managers");
    managers->AddComponent<Vexmoor::LogicManager>();
    managers->AddComponent<Vexmoor::MessageManager>();
    managers->AddComponent<Vexmoor::AvoidanceManager>();
    managers->AddComponent<Vexmoor::SpawnPointManager>();
    auto* data = managers->AddComponent<Vexmoor::Data::GameData>();
    data->SetPlayerSettings(playerSettings);
    managers->AddComponent<Vexmoor::Data::GameDataManager>();
    managers->AddComponent<Vexmoor::AudioManager>();
    managers->AddComponent<Vexmoor::ParticleManager>();
    managers->AddComponent<Vexmoor::ServicesManager>();
    menus = managers->AddComponent<HeadlessMenus>();
    manager = managers->AddComponent<Vexmoor::GameManager>();
    manager->SetPlayerSettings(playerSettings);
    // A new game from the start settings.
    data->Delete();
    assets.Load<Vexmoor::StartGameSettings>(START_SETTINGS)->Initialize();

    player =
        engine::Instantiate<Vexmoor::Player::PlayerHandler>(*assets.Load<engine::Template>(PLAYER_TEMPLATE));
    engine::DontDestroyOnLoad(player->gameObject());
    const engine::RoutineHandle boot = player->StartRoutine(player->Initialize());
    for (int frame = 0; frame < SETUP_FRAMES && runtime.world().routines().IsRunning(boot); ++frame) {
        clock.Advance(1.0 / frameRate);
        runtime.RunFrame();
    }
    if (runtime.world().routines().IsRunning(boot))
        throw std::runtime_error("the player's boot did not end within " + std::to_string(SETUP_FRAMES) +
                                 " frames");

    engine::GameObject* driverObject = engine::GameObject::Create("Scripted Driver");
    engine::DontDestroyOnLoad(driverObject);
    driver = driverObject->AddComponent<ScriptedDriver>();
    driver->player = player;
}

bool Session::SetSampleDefaults(engine::Runtime& runtime, engine::ManualClock& clock, double frameRate)
{
    auto set = std::make_shared<bool>(false);
    engine::RemoteConfigValues defaults = {{"level_difficulty_normal_health", std::int64_t{1}},
                                           {"level_difficulty_normal_experience", std::int64_t{1}},
                                           {"level_difficulty_normal_damage", std::int64_t{1}},
                                           {"level_difficulty_normal_gold", std::int64_t{1}}};
    runtime.Get<engine::ServicesSystem>().remoteConfig().SetDefaults(
        std::move(defaults),
        [set](const engine::RemoteConfigTaskResult& result) { *set = result.succeeded; });
    for (int i = 0; i < SETUP_FRAMES && !*set; ++i) {
        clock.Advance(1.0 / frameRate);
        runtime.RunFrame();
    }
    return *set;
}

void Session::BuyLevelWeapons(Vexmoor::LevelSettings& level)
{
    for (const engine::Ref<Vexmoor::Weapons::WeaponSettings>& weapon : level.weapons) {
        Vexmoor::Weapons::WeaponSettings* settings = weapon.get();
        if (settings == nullptr || settings->IsUnlock()) continue;
        settings->Unlock();
        fmt::print("vexmoor: the store stand-in buys the {} ({} bullets)\n", settings->name(),
                   settings->GetBullets(Vexmoor::Weapons::BulletType::Default));
    }
}

bool Session::LevelEnded() const
{
    const ConsoleHud* hud = menus != nullptr ? menus->Hud() : nullptr;
    return hud != nullptr && hud->Ended();
}

} // namespace vexmoor

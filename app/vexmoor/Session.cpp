#include "app/vexmoor/Session.h"

#include "app/vexmoor/StandIns.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/Template.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/services/SaveService.h"
#include "game/services/ServicesManager.h"

namespace vexmoor {

namespace {

// The live instance of a manager of the first scene; throws naming the scene's file when it has none.
template <class T> T* FirstSceneManager(const engine::Scene& scene, const char* type)
{
    T* manager = T::Instance();
    if (manager == nullptr)
        throw engine::ContentException(scene.path(), "objects",
                                       std::string("no ") + type + " among the persistent managers");
    return manager;
}

} // namespace

void Session::Create(engine::Runtime& runtime, const std::string& levelPath)
{
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    manager = FirstSceneManager<Vexmoor::GameManager>(scene, "GameManager");
    services = FirstSceneManager<Vexmoor::ServicesManager>(scene, "ServicesManager");
    game = FirstSceneManager<Vexmoor::Data::GameData>(scene, "GameData");

    auto& assets = engine::AssetDatabase::Current();
    level = assets.Load<Vexmoor::LevelSettings>(levelPath);
    // The player's action map, bound by its boot.
    runtime.Get<engine::InputSystem>().AddActions(
        engine::InputActionAsset::FromFile(runtime.settings().contentFolder / CONTROLS));
    auto* player = assets.Load<engine::Template>(PLAYER_TEMPLATE);

    engine::GameObject* menusObject = engine::GameObject::Create("Menus");
    engine::DontDestroyOnLoad(menusObject);
    menus = menusObject->AddComponent<HeadlessMenus>();
    engine::GameObject* bootObject = engine::GameObject::Create("Boot Screen");
    engine::DontDestroyOnLoad(bootObject);
    boot = bootObject->AddComponent<HeadlessBoot>();
    boot->playerTemplate = player;
    boot->level = level;
}

bool Session::Started() const
{
    return boot != nullptr && boot->Done();
}

bool Session::LevelEnded() const
{
    const ConsoleHud* hud = menus != nullptr ? menus->Hud() : nullptr;
    return hud != nullptr && hud->Ended();
}

std::string Session::ContentError() const
{
    if (boot != nullptr && !boot->Error().empty()) return boot->Error();
    return manager != nullptr ? manager->LevelError() : std::string();
}

bool Session::Finished() const
{
    if (boot != nullptr && !boot->Error().empty()) return true;
    if (!Started() || manager->IsLevelRunning()) return false;
    const auto* saver = services->GetComponent<Vexmoor::Services::SaveService>();
    return saver == nullptr || saver->pendingCount() == 0;
}

Vexmoor::Player::PlayerHandler* Session::Player() const
{
    return boot != nullptr ? boot->Player() : nullptr;
}

ScriptedDriver* Session::Driver() const
{
    return boot != nullptr ? boot->Driver() : nullptr;
}

} // namespace vexmoor

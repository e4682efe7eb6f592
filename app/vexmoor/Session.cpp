/*
 * Gathers the objects of the boot scene, loads the levels to play and answers how far the run has
 * come. Create has to run first, with the boot scene active, as it fills the pointers that the
 * other methods read. Those methods hold no progress of their own: they ask the boot screen, the
 * level manager, the menu driver and the HUD listener anew at each call, so a caller can poll them
 * between frames.
 */
#include "app/vexmoor/Session.h"

#include "app/vexmoor/HudConsole.h"
#include "app/vexmoor/MenuDriver.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/services/SaveService.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/IntroMenu.h"
#include "game/ui/menus/MenuManager.h"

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

void Session::Create(engine::Runtime& runtime, const std::string& levelPath, const std::string& nextLevelPath,
                     bool autoplay)
{
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    manager = FirstSceneManager<Vexmoor::GameManager>(scene, "GameManager");
    services = FirstSceneManager<Vexmoor::ServicesManager>(scene, "ServicesManager");
    game = FirstSceneManager<Vexmoor::Data::GameData>(scene, "GameData");
    menus = FirstSceneManager<Vexmoor::MenuManager>(scene, "MenuManager");
    bootScreen = engine::FindObjectOfType<Vexmoor::IntroMenu>();
    if (bootScreen == nullptr)
        throw engine::ContentException(scene.path(), "objects", "no IntroMenu (the boot screen)");
    m_boot = bootScreen;

    auto& assets = engine::AssetDatabase::Current();
    level = assets.Load<Vexmoor::LevelSettings>(levelPath);
    // An empty path leaves nextLevel null, which Finished takes as a walk that is over with the
    // first level.
    nextLevel = nextLevelPath.empty() ? nullptr : assets.Load<Vexmoor::LevelSettings>(nextLevelPath);
    // The player's action map, bound by its boot.
    runtime.Get<engine::InputSystem>().AddActions(
        engine::InputActionAsset::FromFile(runtime.settings().contentFolder / CONTROLS));
    if (!autoplay) return;

    engine::GameObject* driverObject = engine::GameObject::Create("Menu Driver");
    // The driver and the HUD listener share this object, which has to outlive the scene changes
    // between menus and levels.
    engine::DontDestroyOnLoad(driverObject);
    driver = driverObject->AddComponent<MenuDriver>();
    driver->level = level;
    driver->nextLevel = nextLevel;
    driver->boot = bootScreen;
    hudConsole = driverObject->AddComponent<HudConsole>();
}

bool Session::Started() const
{
    return driver != nullptr && driver->Started();
}

bool Session::LevelEnded() const
{
    return hudConsole != nullptr && hudConsole->Ended();
}

std::string Session::BootError() const
{
    // Goes through the Ref and not the raw bootScreen pointer; a null one counts as no error.
    const Vexmoor::IntroMenu* boot = m_boot.get();
    return boot != nullptr ? boot->Error() : std::string();
}

std::string Session::ContentError() const
{
    // The boot's error wins, since a level cannot have started before the boot is through.
    if (std::string error = BootError(); !error.empty()) return error;
    return manager != nullptr ? manager->LevelError() : std::string();
}

bool Session::Finished() const
{
    // Checked ahead of Started(), because a boot that stopped on an error would otherwise keep the
    // run waiting. Past the next line a driver is known to exist, as Started() is false without
    // one, so driver can be used below.
    if (!BootError().empty()) return true;
    if (!Started() || manager->IsLevelRunning()) return false;
    // A level that failed on its content ends the walk where it is.
    const bool walked = nextLevel == nullptr || !manager->LevelError().empty() ||
                        (driver->QuitTapped() && engine::Application::quitRequested());
    if (!walked) return false;
    // Saves are the last thing waited for, so that the run does not end with one still pending.
    // Without a save service there is nothing to wait for.
    const auto* saver = services->GetComponent<Vexmoor::Services::SaveService>();
    return saver == nullptr || saver->pendingCount() == 0;
}

Vexmoor::Player::PlayerHandler* Session::Player() const
{
    return Vexmoor::Player::PlayerHandler::Instance();
}

ScriptedDriver* Session::Driver() const
{
    return driver != nullptr ? driver->Driver() : nullptr;
}

} // namespace vexmoor

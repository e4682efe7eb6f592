#include "app/vexmoor/StandIns.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/level/GameManager.h"
#include "game/level/SceneSettings.h"
#include "game/ui/LoadingMenu.h"
#include "game/ui/LoadingMenuData.h"

namespace vexmoor {

using Vexmoor::UI::Hud::GameScoreResult;

namespace {
std::string Now()
{
    return fmt::format("[{:6.2f} s]", engine::Time::time());
}

} // namespace

// ---- HUD ----------------------------------------------------------------------------------------

void ConsoleHud::OpenScore(GameScoreResult result, std::string_view reason)
{
    if (m_ended) return;
    m_ended = true;
    m_result = result;
    m_reason = std::string(reason);
    fmt::print("{} level end: {} ({})\n", Now(),
               result == GameScoreResult::Completed ? "completed" : "failed", reason);
    if (Vexmoor::GameManager* manager = Vexmoor::GameManager::Instance()) manager->KillGameManager();
    if (onEnd) onEnd(result, std::string(reason));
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
}

void ConsoleHud::SetPlayerHealth(int health, int shield, int, int)
{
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
    if (menu == typeid(Vexmoor::LoadingMenu)) {
        StartRoutine(Load(std::move(data), done));
        return done;
    }
    if (menu != typeid(Vexmoor::UI::Hud::HudMenu)) return nullptr;
    if (!m_hud) {
        engine::GameObject* object = engine::GameObject::Create("Hud");
        engine::DontDestroyOnLoad(object);
        m_hud = object->AddComponent<ConsoleHud>();
    }
    if (const auto* open = dynamic_cast<const Vexmoor::UI::Hud::HudMenuData*>(data.get())) m_hud->Open(*open);
    done->Complete();
    return done;
}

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
    while (request->isActive && scene->IsInactive() && scene->IsLoad())
        co_await engine::NextFrame();
    done->Complete();
    if (request->completed) request->completed();
}

} // namespace vexmoor

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/core/Hermes.h"
#include "game/core/LanguageKey.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/level/LevelSettings.h"
#include "game/player/PlayerControls.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/Dialogue.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/menus/Talk.h"
#include "tests/game/ui/GameRunTestSupport.h"

namespace hudtest {

using uitest::GameRun;
using Vexmoor::UI::Hud::HudMenu;

// The HUD the player's game start pushed (null before, and once the score screen replaced it).
inline HudMenu* Hud()
{
    const Vexmoor::Player::PlayerHandler* player = Vexmoor::Player::PlayerHandler::Instance();
    return player != nullptr ? player->Hud() : nullptr;
}
inline Vexmoor::Player::PlayerHandler& Player()
{
    return *Vexmoor::Player::PlayerHandler::Instance();
}

// A run on a data folder of the test's own, booted to the home map; a level is then started through
// the level director, whose player's game start pushes the real HUD. The run is a release build.
class GameRunTest : public uitest::GameRunTest
{
protected:
    void SetUp() override
    {
        uitest::GameRunTest::SetUp();
        Start(GameRun::Build::Release);
        ASSERT_TRUE(run->BootToHomeMap()) << "the boot did not open the home map";
    }

    // Starts the level through the level director and runs until its HUD is cleared and it plays.
    bool StartLevel(Vexmoor::LevelSettings& level)
    {
        Vexmoor::GameManager::Instance()->StartLevel(&level);
        return run->Until(
            [] { return Hud() != nullptr && Vexmoor::Game::IsPlaying() && !GameRun::Menus().IsLoading(); });
    }
    // The sample survival level with its script replaced by `actions` (its scene, its template with
    // the player's start, its scoreboard and time limit stay), allowing a revival or not.
    Vexmoor::LevelSettings& TestLevel(std::vector<Vexmoor::LevelAction> actions, bool resurrect)
    {
        auto* level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(
            "settings/levels/Survival.asset.json");
        level->actions = std::move(actions);
        level->resurrect = resurrect;
        return *level;
    }
    // Starts the level and waits until its rewarded video has loaded (a revival is on offer).
    void StartWithRevival(Vexmoor::LevelSettings& level)
    {
        ASSERT_TRUE(StartLevel(level));
        ASSERT_TRUE(run->Until([] { return Hud()->IsRessurect(); })) << "the rewarded video loads";
    }
    // A step that waits `seconds` of real time.
    static Vexmoor::LevelAction Wait(float seconds)
    {
        Vexmoor::LevelAction action;
        action.type = Vexmoor::ActionType::WaitTime;
        action.waitTime = seconds;
        return action;
    }
};

// A run with helpers for the player and the level script.
class PlayTest : public GameRunTest
{
protected:
    using ActionType = Vexmoor::ActionType;
    using LevelAction = Vexmoor::LevelAction;

protected:
    static Vexmoor::Player::PlayerHandler& Player() { return hudtest::Player(); }
    static std::int32_t Mask() { return static_cast<std::int32_t>(Player().EnableControls()); }
    static Vexmoor::LanguageKey* Line(const char* path)
    {
        return engine::AssetDatabase::Current().Load<Vexmoor::LanguageKey>(path);
    }
    // A conversation of one short line, shown on the HUD or full screen.
    Vexmoor::Talk* MakeTalk(Vexmoor::TalkType type)
    {
        auto line = std::make_unique<Vexmoor::Dialogue>();
        line->text = Line("language/Story Intro Miller.asset.json");
        line->speed = 200.0f;
        line->delay = 0.2f;
        auto talk = std::make_unique<Vexmoor::Talk>();
        talk->type = type;
        talk->dialogues.emplace_back(line.get());
        m_lines.push_back(std::move(line));
        m_talks.push_back(std::move(talk));
        return m_talks.back().get();
    }
    // The step that posts an objective.
    static LevelAction Objective(const char* id)
    {
        LevelAction action;
        action.type = ActionType::NewObjective;
        action.objectiveID = id;
        action.objectiveText = Line("language/Objective Survive.asset.json");
        return action;
    }
    static bool Posted(const char* id)
    {
        const auto& history = Vexmoor::GameManager::Instance()->ObjectiveHistory();
        for (const auto& item : history)
            if (item.id == id) return true;
        return false;
    }

private:
    std::vector<std::unique_ptr<Vexmoor::Dialogue>> m_lines;
    std::vector<std::unique_ptr<Vexmoor::Talk>> m_talks;
};

// The HUD's scene alone, loaded additively into a fresh runtime with the game's types and a new game,
// its HUD opened on the sample survival level and cleared as a level's first scene would clear it;
// no player, no level director and no menu stack. Frames are the harness's 0.02 s.
class HudSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        Vexmoor::Hermes::Init();
        Vexmoor::Game::Init();
        managers = engine::GameObject::Create("Managers");
        game = managers->AddComponent<Vexmoor::Data::GameData>();
        auto load = engine::ContentSystem::Current().LoadScenePathAsync(
            "scenes/Hud.scene.json", engine::LoadSceneMode::Additive, true, 0, false);
        for (int frame = 0; frame < 10 && !load->isDone(); ++frame)
            h.Step();
        ASSERT_TRUE(load->isDone());
        hud = engine::FindObjectOfType<HudMenu>();
        ASSERT_NE(hud, nullptr);
        level = engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>(
            "settings/levels/Survival.asset.json");
        Open();
    }
    void TearDown() override
    {
        Vexmoor::Game::Init();
        Vexmoor::Hermes::Init();
    }

    // Opens the HUD on the level and clears it for its first scene, then lets a frame pass (the
    // element states apply in the late frame).
    void Open()
    {
        hud->Open(Vexmoor::UI::Hud::HudMenuData(level));
        hud->ClearHud(false);
        h.Step();
    }
    // The HUD's object of that name (active or not).
    engine::GameObject& Object(std::string_view name)
    {
        for (engine::Transform* transform :
             hud->gameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (transform->gameObject()->name() == name) return *transform->gameObject();
        ADD_FAILURE() << "the HUD has no object " << name;
        return *hud->gameObject();
    }
    template <class T> T& Component(std::string_view name)
    {
        T* component = Object(name).GetComponent<T>();
        EXPECT_NE(component, nullptr) << name << " has no such component";
        return *component;
    }
    bool Shown(std::string_view name) { return Object(name).activeInHierarchy(); }
    std::string TextOf(std::string_view name) { return Component<engine::Text>(name).text(); }
    void Seconds(float seconds) { h.Steps(static_cast<int>(seconds / 0.02f + 0.5f)); }

    engine::testing::Harness h;
    engine::GameObject* managers = nullptr;
    Vexmoor::Data::GameData* game = nullptr;
    HudMenu* hud = nullptr;
    Vexmoor::LevelSettings* level = nullptr;
};

} // namespace hudtest

#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/services/ServicesSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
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
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/Talk.h"

namespace hudtest {

namespace fs = std::filesystem;
using Vexmoor::UI::Hud::HudMenu;

inline fs::path SourceFolder()
{
    const char* source = std::getenv("VEX_SOURCE_DIR");
    return source != nullptr ? fs::path(source) : fs::current_path();
}

// The active object of that name in any loaded scene, or null.
inline engine::GameObject* Find(std::string_view name)
{
    for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>())
        if (transform->gameObject()->name() == name) return transform->gameObject();
    return nullptr;
}

// The first component T of the object of that name, active or not, under `root`.
template <class T> T* FindIn(engine::GameObject& root, std::string_view name)
{
    for (T* component : root.GetComponentsInChildren<T>(true))
        if (component->gameObject()->name() == name) return component;
    return nullptr;
}

// The screen point at the middle of an object's rectangle.
inline engine::Vector2 Middle(const engine::GameObject& object)
{
    const auto* rect = dynamic_cast<const engine::RectTransform*>(object.transform());
    if (rect == nullptr) return engine::Vector2::zero();
    std::array<engine::Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// One run of the game as the executable makes it, on the sample content and a data folder of the
// test's own: the boot scene's managers and screens, the start-up to the home map, then a level started
// through the level director, whose player's game start pushes the real HUD. Frames are 1/60 s of a
// manual clock; the console is quiet and the log captured.
class GameRun
{
public:
    static constexpr double FRAME = 1.0 / 60.0;

    explicit GameRun(const fs::path& dataFolder)
    {
        m_console = engine::Debug::consoleEnabled();
        engine::Debug::SetConsoleEnabled(false);
        engine::RuntimeSettings settings;
        settings.seed = 1;
        settings.dataFolder = dataFolder;
        settings.contentFolder = SourceFolder() / "content";
        m_runtime = std::make_unique<engine::Runtime>(settings);
        auto clock = std::make_unique<engine::ManualClock>();
        m_clock = clock.get();
        m_runtime->SetClock(std::move(clock));
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        m_runtime->Get<engine::ContentSystem>();
        Vexmoor::BootGame(*m_runtime);
        m_runtime->Get<engine::InputSystem>().AddActions(
            engine::InputActionAsset::FromFile(settings.contentFolder / "input/Controls.inputactions.json"));
        Vexmoor::Game::Init();
        m_input = std::make_unique<engine::InputDriver>();
    }
    ~GameRun()
    {
        m_input.reset();
        m_runtime.reset();
        Vexmoor::Game::Init();
        engine::Debug::SetConsoleEnabled(m_console);
    }

    engine::Runtime& runtime() { return *m_runtime; }
    engine::ServicesSystem& platform() { return m_runtime->Get<engine::ServicesSystem>(); }
    engine::LogCapture& log() { return m_log; }
    engine::InputDriver& input() { return *m_input; }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            m_clock->Advance(FRAME);
            m_runtime->RunFrame();
        }
    }
    // Runs frames until `done` answers true, at most `frames`; answers whether it did.
    bool Until(const std::function<bool()>& done, int frames = 1200)
    {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Runs `seconds` of frames.
    void Seconds(double seconds) { Step(static_cast<int>(seconds / FRAME + 0.5)); }

    // The boot scene's start-up with the privacy policy accepted, to the home map.
    bool BootToHomeMap()
    {
        Vexmoor::Data::GameData::SetAcceptPrivacyPolice(true);
        engine::SceneManager::LoadScene("Boot");
        return Until([] {
            auto* menus = Vexmoor::MenuManager::Instance();
            return menus != nullptr && !menus->IsLoading() &&
                   dynamic_cast<Vexmoor::HomeMapMenu*>(menus->Top()) != nullptr;
        });
    }

    // Starts the level through the level director and runs until its HUD is cleared and it plays.
    bool StartLevel(Vexmoor::LevelSettings& level)
    {
        Vexmoor::GameManager::Instance()->StartLevel(&level);
        return Until(
            [this] { return Hud() != nullptr && Vexmoor::Game::IsPlaying() && !Menus().IsLoading(); });
    }

    static Vexmoor::MenuManager& Menus() { return *Vexmoor::MenuManager::Instance(); }
    static Vexmoor::Player::PlayerHandler& Player() { return *Vexmoor::Player::PlayerHandler::Instance(); }
    // The HUD the player's game start pushed (null before, and once the score screen replaced it).
    static HudMenu* Hud()
    {
        const Vexmoor::Player::PlayerHandler* player = Vexmoor::Player::PlayerHandler::Instance();
        return player != nullptr ? player->Hud() : nullptr;
    }
    template <class T> static T* Top() { return dynamic_cast<T*>(Menus().Top()); }

    // Taps the active object of that name through the engine's pointer (a finger pressed and lifted the
    // next frame), then lets two more frames pass.
    void Tap(std::string_view name)
    {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << "no active object " << name;
        const int finger = m_input->PressFinger(Middle(*object));
        Step();
        m_input->ReleaseFinger(finger);
        Step(3);
    }

    bool Logged(std::string_view part) const
    {
        for (const engine::LogCapture::Entry& entry : m_log.entries())
            if (entry.message.find(part) != std::string::npos) return true;
        return false;
    }

private:
    engine::LogCapture m_log;
    bool m_console = true;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::ManualClock* m_clock = nullptr;
    std::unique_ptr<engine::InputDriver> m_input;
};

// A data folder of the test's own and a run on it, booted to the home map.
class GameRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("vexmoor-hud-" + std::to_string(::getpid()) + "-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        run = std::make_unique<GameRun>(m_folder);
        ASSERT_TRUE(run->BootToHomeMap()) << "the boot did not open the home map";
    }
    void TearDown() override
    {
        run.reset();
        fs::remove_all(m_folder);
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
        ASSERT_TRUE(run->StartLevel(level));
        ASSERT_TRUE(run->Until([] { return GameRun::Hud()->IsRessurect(); })) << "the rewarded video loads";
    }
    // A step that waits `seconds` of real time.
    static Vexmoor::LevelAction Wait(float seconds)
    {
        Vexmoor::LevelAction action;
        action.type = Vexmoor::ActionType::WaitTime;
        action.waitTime = seconds;
        return action;
    }

    std::unique_ptr<GameRun> run;

private:
    fs::path m_folder;
};

// A run with helpers for the player and the level script.
class PlayTest : public GameRunTest
{
protected:
    using ActionType = Vexmoor::ActionType;
    using LevelAction = Vexmoor::LevelAction;

protected:
    static Vexmoor::Player::PlayerHandler& Player() { return GameRun::Player(); }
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

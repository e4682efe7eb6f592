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

#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"
#include "game/data/GameData.h"
#include "game/level/Game.h"
#include "game/ui/menus/HomeLevelButton.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/MenuManager.h"

namespace uitest {

namespace fs = std::filesystem;

inline fs::path SourceFolder()
{
    const char* source = std::getenv("VEX_SOURCE_DIR");
    return source != nullptr ? fs::path(source) : fs::current_path();
}

// One run of the game as the executable makes it: the sample content, its boot scene and its menus, on a
// data folder that a later run may take over (a restart). A debug build unless asked otherwise (a
// release build uses the real ad units and logs no level steps). Frames are 1/60 s of a manual clock;
// the console is quiet and the log is captured; the game's state is new at the start and at the end.
class GameRun
{
public:
    static constexpr double FRAME = 1.0 / 60.0;

    enum class Build
    {
        Debug,
        Release
    };

    explicit GameRun(const fs::path& dataFolder, Build build = Build::Debug)
    {
        m_console = engine::Debug::consoleEnabled();
        engine::Debug::SetConsoleEnabled(false);
        engine::RuntimeSettings settings;
        settings.seed = 1;
        settings.dataFolder = dataFolder;
        settings.contentFolder = SourceFolder() / "content";
        settings.isDebugBuild = build == Build::Debug;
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
        Vexmoor::HomeDemo::Init();
        m_input = std::make_unique<engine::InputDriver>();
    }
    ~GameRun()
    {
        m_input.reset();
        m_runtime.reset();
        Vexmoor::Game::Init();
        engine::Debug::SetConsoleEnabled(m_console);
    }

    // Loads the boot scene (the start-up begins at the first frame).
    void Boot() { engine::SceneManager::LoadScene("Boot"); }
    // The boot scene's start-up with the privacy policy accepted, to the home map; answers whether it
    // got there.
    bool BootToHomeMap()
    {
        Vexmoor::Data::GameData::SetAcceptPrivacyPolice(true);
        Boot();
        return Until([] {
            auto* menus = Vexmoor::MenuManager::Instance();
            return menus != nullptr && !menus->IsLoading() &&
                   dynamic_cast<Vexmoor::HomeMapMenu*>(menus->Top()) != nullptr;
        });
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

    static Vexmoor::MenuManager& Menus() { return *Vexmoor::MenuManager::Instance(); }
    template <class T> static T* Top() { return dynamic_cast<T*>(Menus().Top()); }
    // Runs until T is the top menu and no menu scene loads.
    template <class T> bool UntilTop(int frames = 600)
    {
        return Until([] { return Top<T>() != nullptr && !Menus().IsLoading(); }, frames);
    }

    // The active object of that name (in any loaded scene, screen objects first), or null.
    static engine::GameObject* Find(std::string_view name)
    {
        for (engine::RectTransform* rect : engine::FindObjectsOfType<engine::RectTransform>())
            if (rect->gameObject()->name() == name) return rect->gameObject();
        for (engine::Transform* transform : engine::FindObjectsOfType<engine::Transform>())
            if (transform->gameObject()->name() == name) return transform->gameObject();
        return nullptr;
    }
    // The screen point at the middle of an object's rectangle.
    static engine::Vector2 Middle(const engine::GameObject& object)
    {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(object.transform());
        if (rect == nullptr) return engine::Vector2::zero();
        std::array<engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }
    // Whether a finger at the object's middle lands on it (or on what lies on it).
    static bool Reachable(const engine::GameObject& object)
    {
        engine::RaycastResult hit;
        if (!engine::EventSystem::current().Raycast(Middle(object), hit)) return false;
        for (const engine::Transform* at = hit.gameObject ? hit.gameObject->transform() : nullptr;
             at != nullptr; at = at->parent())
            if (at == object.transform()) return true;
        return false;
    }
    // The name of what a finger at the point lands on.
    static std::string HitAt(const engine::Vector2& point)
    {
        engine::RaycastResult hit;
        if (!engine::EventSystem::current().Raycast(point, hit) || !hit.gameObject) return "nothing";
        return hit.gameObject->name();
    }
    // Taps the object of that name with a finger (pressed, released the next frame), then lets two
    // more frames pass. Fails the test when the object is missing or covered.
    void Tap(std::string_view name)
    {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << "no active object " << name;
        ASSERT_TRUE(Reachable(*object)) << name << " is not under the finger: " << HitAt(Middle(*object));
        TapAt(Middle(*object));
    }
    // Taps at the middle of the object of that name whatever lies there (a control that takes no
    // finger at the time). Fails the test when the object is missing.
    void TapOver(std::string_view name)
    {
        engine::GameObject* object = Find(name);
        ASSERT_NE(object, nullptr) << "no active object " << name;
        TapAt(Middle(*object));
    }
    // A finger pressed at the point and released the next frame, then two more frames.
    void TapAt(const engine::Vector2& point)
    {
        const int finger = m_input->PressFinger(point);
        Step();
        m_input->ReleaseFinger(finger);
        Step(3);
    }
    // Presses and releases a key.
    void Key(engine::KeyCode key)
    {
        m_input->KeyDown(key);
        Step();
        m_input->KeyUp(key);
        Step(2);
    }
    void Back() { Key(engine::KeyCode::Escape); }

    // The shown text of the label of that name ("" when there is none).
    static std::string TextOf(std::string_view name)
    {
        engine::GameObject* object = Find(name);
        const engine::Text* label = object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : std::string();
    }
    // Whether a message of the log (of any kind) holds `part`.
    bool Logged(std::string_view part) const
    {
        for (const engine::LogCapture::Entry& entry : m_log.entries())
            if (entry.message.find(part) != std::string::npos) return true;
        return false;
    }
    // Whether an error of the log holds `part`.
    bool LoggedError(std::string_view part) const
    {
        for (const std::string& error : m_log.messages(engine::LogType::Error))
            if (error.find(part) != std::string::npos) return true;
        return false;
    }

private:
    engine::LogCapture m_log;
    bool m_console = true;
    std::unique_ptr<engine::Runtime> m_runtime;
    engine::ManualClock* m_clock = nullptr;
    std::unique_ptr<engine::InputDriver> m_input;
};

// A data folder of its own for a test, removed afterwards; runs on it are made and ended by the test.
class GameRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("vexmoor-ui-" + std::to_string(::getpid()) + "-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        run.reset();
        fs::remove_all(m_folder);
    }

    // A new run on the folder (the one before ends first).
    GameRun& Start(GameRun::Build build = GameRun::Build::Debug)
    {
        run.reset();
        run = std::make_unique<GameRun>(m_folder, build);
        return *run;
    }
    // A run booted to the home map with the privacy policy accepted.
    GameRun& StartAtHomeMap()
    {
        GameRun& game = Start();
        EXPECT_TRUE(game.BootToHomeMap()) << "the boot did not open the home map";
        return game;
    }

    std::unique_ptr<GameRun> run;

private:
    fs::path m_folder;
};

} // namespace uitest

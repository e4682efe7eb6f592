#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/services/GamesService.h"
#include "engine/services/ServicesSystem.h"
#include "engine/testing/Harness.h"
#include "game/core/GameBoot.h"
#include "game/data/GameData.h"
#include "game/level/StartGameSettings.h"
#include "game/services/SaveService.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/ProgressBar.h"

namespace servicestest {

inline constexpr const char* SLOT = "vx-auto-save-slot-01";
inline constexpr const char* OLD_SLOT = "auto-save-slot-01";

// A saved-game document with these coins and this played time.
inline std::string Document(int money, double playedSeconds)
{
    return fmt::format(R"({{"player": {{"money": {{"value": {}}}}}, "playedTime": {}}})", money,
                       playedSeconds);
}

// The stepped bar of the boot screen, as far as the start-up drives it.
class TestProgressBar final : public Vexmoor::ProgressBar
{
public:
    int stepts = 8;
    float progress = 0.0f;

    int CurrentStep() const override
    {
        return static_cast<int>(std::floor(static_cast<float>(stepts) * progress));
    }
    void SetProgress(float steps) override
    {
        progress = std::clamp(steps / static_cast<float>(stepts), 0.0f, 1.0f);
    }
};

// A start grant that a test can see: a new game gets 500 coins; every start counts a check.
class TestStartSettings final : public Vexmoor::StartGameSettings
{
public:
    static constexpr int START_MONEY = 500;
    int initialized = 0;
    int checked = 0;

    void Initialize() override
    {
        ++initialized;
        if (Vexmoor::Data::GameData* game = Vexmoor::Data::GameData::Instance())
            game->Player().EarnCoins(START_MONEY, game->MaxMoney());
    }
    void Check() override { ++checked; }
};

// Runs the services start-up as the boot screen does: Initialize with the bar, then PostInitialize.
class BootDriver final : public Vexmoor::Script
{
public:
    TestProgressBar* bar = nullptr;
    bool done = false;

protected:
    void OnStart() override { StartRoutine(Run()); }

private:
    engine::Routine Run()
    {
        Vexmoor::ServicesManager* services = Vexmoor::ServicesManager::Instance();
        engine::Routine startUp = services->Initialize(bar);
        co_await startUp;
        services->PostInitialize();
        done = true;
    }
};

// A fresh runtime with the game's types and the content's services object, as the boot scene holds it;
// the platform stand-ins are scripted before Boot() (cloud) or between Boot() and StartUp() (local).
class ServicesTest : public ::testing::Test
{
protected:
    void SetUp() override { Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global()); }

    engine::ServicesSystem& Platform() { return h.runtime().Get<engine::ServicesSystem>(); }
    engine::GamesService& Games() { return Platform().games(); }

    // Commits a document to the cloud slot (signing in on this device when needed) before the services
    // exist. The device stays signed in.
    void SeedCloud(const std::string& slot, const std::string& document, double playedSeconds)
    {
        Games().SetSignedIn(true);
        bool committed = false;
        Games().OpenSavedGame(slot, [&](engine::SavedGameRequestStatus status,
                                        const engine::SavedGameMetadata& open) {
            ASSERT_EQ(status, engine::SavedGameRequestStatus::Success);
            engine::SavedGameMetadataUpdate update;
            update.playedTime = std::chrono::milliseconds(static_cast<std::int64_t>(playedSeconds * 1000.0));
            Games().CommitSavedGame(
                open, update, std::vector<std::uint8_t>(document.begin(), document.end()),
                [&](engine::SavedGameRequestStatus done, const engine::SavedGameMetadata&) {
                    EXPECT_EQ(done, engine::SavedGameRequestStatus::Success);
                    committed = true;
                });
        });
        for (int i = 0; i < 20 && !committed; ++i)
            h.Step();
        ASSERT_TRUE(committed);
    }

    // The cloud slot's data now (empty when it has none), read while signed in.
    std::string CloudText(const std::string& slot)
    {
        std::string text;
        bool answered = false;
        Games().FetchAllSavedGames([&](engine::SavedGameRequestStatus,
                                       std::vector<engine::SavedGameMetadata> games) {
            bool listed = false;
            for (const engine::SavedGameMetadata& game : games)
                listed = listed || game.fileName == slot;
            if (!listed) {
                answered = true;
                return;
            }
            Games().OpenSavedGame(slot,
                                  [&](engine::SavedGameRequestStatus, const engine::SavedGameMetadata& open) {
                                      Games().ReadSavedGame(open, [&](engine::SavedGameRequestStatus,
                                                                      std::vector<std::uint8_t> data) {
                                          text.assign(data.begin(), data.end());
                                          answered = true;
                                      });
                                  });
        });
        for (int i = 0; i < 20 && !answered; ++i)
            h.Step();
        return text;
    }

    // The content's services object, created as the boot scene creates it (no frame has run for it),
    // with the overrides given (the file's {"target": id, "fields": ...} entries; the services manager
    // is id 7, the cloud back end id 4; the instance is id 100, so a reference to a part of it is
    // {"ref": id, "instance": 100}).
    engine::GameObject* Boot(const std::string& overrides = "[]")
    {
        m_boot = std::make_unique<engine::Template>(engine::Template::ParseDescription(
            R"({"template": "templates/Services.template.json", "id": 100, "overrides": )" + overrides + "}",
            "the test's services"));
        engine::GameObject* services = engine::Instantiate(*m_boot);
        Services().SetStartSettings(&startSettings);
        return services;
    }

    Vexmoor::ServicesManager& Services() { return *Vexmoor::ServicesManager::Instance(); }
    Vexmoor::Data::GameData& Game() { return *Vexmoor::Data::GameData::Instance(); }
    template <class T> T& Component() { return *Services().GetComponent<T>(); }

    // Writes a slot to one local back end at once, as an earlier run left it.
    template <class BackEnd> void SeedLocal(const std::string& slot, const std::string& document)
    {
        ASSERT_TRUE(Component<BackEnd>().SaveNow(slot, "Save Game", document, {}));
    }

    // Makes the boot screen whose driver runs the start-up from the next frame on.
    void BeginStartUp()
    {
        engine::GameObject* boot = engine::GameObject::Create("Boot Screen");
        driver = boot->AddComponent<BootDriver>();
        bar = boot->AddComponent<TestProgressBar>();
        driver->bar = bar;
    }

    // Runs the start-up to its end (frames of `delta` seconds); false when it did not end.
    bool RunStartUp(float delta = -1.0f, int maxFrames = 2000)
    {
        BeginStartUp();
        return FinishStartUp(delta, maxFrames);
    }

    // Runs frames until the start-up begun has ended; false when it did not.
    bool FinishStartUp(float delta = -1.0f, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames && !driver->done; ++i)
            h.Step(delta);
        return driver->done;
    }

    // Runs frames until the save queue is empty, and a few more.
    void WriteAll()
    {
        auto& saver = Component<Vexmoor::Services::SaveService>();
        for (int i = 0; i < 500 && saver.pendingCount() > 0; ++i)
            h.Step();
        h.Steps(5);
    }

    bool LogHas(engine::LogType type, const std::string& part)
    {
        for (const std::string& message : h.log().messages(type))
            if (message.find(part) != std::string::npos) return true;
        return false;
    }
    bool LogHas(const std::string& part)
    {
        for (const auto& entry : h.log().entries())
            if (entry.message.find(part) != std::string::npos) return true;
        return false;
    }

    engine::testing::Harness h;
    TestStartSettings startSettings;
    BootDriver* driver = nullptr;
    TestProgressBar* bar = nullptr;

private:
    std::unique_ptr<engine::Template> m_boot;
};

} // namespace servicestest

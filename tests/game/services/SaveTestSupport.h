#pragma once

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/Routine.h"
#include "game/services/BaseSaveController.h"
#include "game/services/ReadSaveService.h"
#include "game/services/SaveService.h"
#include "game/services/ServicesTypes.h"
#include "game/services/local/LocalSaveGames.h"
#include "game/services/local/PlayerPrefSaveGames.h"
#include "game/services/local/SecurityController.h"
#include "game/services/local/SecuritySettings.h"
#include "tests/game/data/DataTestSupport.h"

namespace savetest {

inline constexpr const char* SLOT = "vx-auto-save-slot-01";
inline constexpr const char* OLD_SLOT = "auto-save-slot-01";

// A back end that records what it is asked, in order, with the frame it was asked in.
class RecordingBackEnd final : public Vexmoor::Services::BaseSaveController
{
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    int frames = 1;            // frames a write takes
    bool failWrites = false;   // a write throws after its frames
    bool writesAtOnce = false; // SaveNow stores
    std::map<std::string, std::string> stored;

    engine::Routine Save(std::string fileName, std::string, std::string data, Vexmoor::TimeSpan) override
    {
        Note("save " + fileName + " " + Tag(data));
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame();
        if (failWrites) throw std::runtime_error(label + ": the disk is full");
        stored[fileName] = data;
    }
    engine::Routine Fetch(std::unordered_set<std::string>& files) override
    {
        co_await engine::NextFrame();
        for (const auto& entry : stored)
            files.insert(entry.first);
    }
    engine::Routine Load(std::string fileName, engine::Ref<Vexmoor::Services::ISaveData> save) override
    {
        Note("load " + fileName);
        co_await engine::NextFrame();
        const auto found = stored.find(fileName);
        if (found != stored.end() && save) save->LoadSaveData(found->second);
    }
    bool SaveNow(const std::string& fileName, const std::string&, const std::string& data,
                 Vexmoor::TimeSpan) override
    {
        if (!writesAtOnce) return false;
        Note("now " + fileName + " " + Tag(data));
        stored[fileName] = data;
        return true;
    }
    void KeepAside(const std::string& fileName) override { Note("aside " + fileName); }

    // A snapshot's short name: the coins it holds.
    static std::string Tag(const std::string& data)
    {
        const std::size_t money = data.find("\"money\"");
        if (money == std::string::npos) return "?";
        const std::size_t value = data.find("\"value\": ", money);
        return "$" + data.substr(value + 9, data.find_first_of("\n,}", value + 9) - value - 9);
    }

private:
    void Note(const std::string& what)
    {
        if (journal != nullptr) journal->push_back(label + " " + what);
    }
};

// The save services on the game data's object, with local back ends whose secret is set in code.
class SaveTest : public datatest::GameDataTest
{
protected:
    void SetUp() override
    {
        datatest::GameDataTest::SetUp();
        Vexmoor::Services::RegisterServicesTypes(engine::TypeRegistry::Global());
        secret.password = "test pass phrase";
        secret.salt = "AAECAwQFBgcICQoLDA0ODw==";
        security = services->AddComponent<Vexmoor::Services::Local::SecurityController>();
        security->SetSettings(&secret);
        saver = services->AddComponent<Vexmoor::Services::SaveService>();
        reader = services->AddComponent<Vexmoor::Services::ReadSaveService>();
    }

    template <class T> T* AddLocalBackEnd(bool secured = true)
    {
        T* backEnd = services->AddComponent<T>();
        if (secured) backEnd->SetSecurity(security);
        backEnd->SetSaveFiles({SLOT, OLD_SLOT});
        saver->AddController(backEnd);
        reader->AddController(backEnd);
        return backEnd;
    }

    RecordingBackEnd* AddRecording(const std::string& label, int frames = 1)
    {
        auto* backEnd = services->AddComponent<RecordingBackEnd>();
        backEnd->journal = &journal;
        backEnd->label = label;
        backEnd->frames = frames;
        saver->AddController(backEnd);
        reader->AddController(backEnd);
        return backEnd;
    }

    // Saves the game with this many coins, as the services manager does.
    void SaveWithMoney(int money)
    {
        game->Player().money.Set(money);
        saver->Save(SLOT, "Save Game", *game);
    }

    // Runs frames until the queue is empty (and a few more for the last pass to end).
    void WriteAll()
    {
        for (int i = 0; i < 200 && saver->pendingCount() > 0; ++i)
            h.Step();
        h.Steps(3);
    }

    // The start-up's read: which slots exist, then the slot into the game data.
    std::unordered_set<std::string> FetchAndLoad(const std::string& slot = SLOT)
    {
        std::unordered_set<std::string> files;
        reader->StartRoutine(reader->Fetch(files));
        h.Steps(20);
        reader->StartRoutine(reader->Load(slot, engine::Ref<Vexmoor::Services::ISaveData>(game)));
        h.Steps(20);
        return files;
    }

    std::filesystem::path DataFile(const std::string& name) const { return h.dataFolder() / name; }

    std::vector<std::string> journal;
    Vexmoor::Services::Local::SecuritySettings secret;
    Vexmoor::Services::Local::SecurityController* security = nullptr;
    Vexmoor::Services::SaveService* saver = nullptr;
    Vexmoor::Services::ReadSaveService* reader = nullptr;
};

} // namespace savetest

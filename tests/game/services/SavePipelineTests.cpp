/*
 * Drives the save queue and the slot reader through back ends that write down each request, so
 * that order, waiting and failures can be read from one shared journal. A test adds its back ends,
 * runs a frame, saves, and then either runs frames until the queue is empty or raises an event
 * that demands a write at once. The journal is noted when a write starts, but the back end's
 * stored map gets the text only when the write is done, and many checks rest on that difference.
 * Time moves only when a test steps the harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/Script.h"
#include "tests/game/services/SaveTestSupport.h"

namespace {

using engine::LogType;
using savetest::RecordingBackEnd;
using savetest::SLOT;

// Savable data whose answers a test sets.
class ScriptedData final : public Vexmoor::Script, public Vexmoor::Services::ISaveData
{
public:
    bool required = true;
    bool failText = false;
    bool failTime = false;

    bool SaveRequiredUpdate(std::string_view buffer) override
    {
        EXPECT_EQ(buffer, "");
        return required;
    }
    bool IsLoaded() const override { return false; }
    std::string GetSaveData() override
    {
        if (failText) throw std::runtime_error("no document today");
        // The space after the colon matters: RecordingBackEnd::Tag searches for "value": with that
        // space and reads up to the next brace, so this text is tagged $5.
        return R"({"player": {"money": {"value": 5}}})";
    }
    void LoadSaveData(std::string_view) override {}
    Vexmoor::TimeSpan GetPlayedTime() const override
    {
        if (failTime) throw std::runtime_error("no clock today");
        return std::chrono::seconds(42);
    }
};

class SavePipeline : public savetest::SaveTest
{
};

TEST_F(SavePipeline, SnapshotsAreWrittenOneAtATimeInOrderThroughEveryBackEndInTurn)
{
    RecordingBackEnd* slow = AddRecording("A", 3);
    AddRecording("B", 1);
    h.Step();
    SaveWithMoney(1);
    SaveWithMoney(2);
    EXPECT_EQ(saver->pendingCount(), 2u) << "saving returns at once";
    EXPECT_TRUE(journal.empty());
    WriteAll();
    // Had the second snapshot begun before the first was through both back ends, "A save" with $2
    // would stand ahead of "B save" with $1, since A's write alone takes three frames.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A save vx-auto-save-slot-01 $1", "B save vx-auto-save-slot-01 $1",
                                        "A save vx-auto-save-slot-01 $2", "B save vx-auto-save-slot-01 $2"}));
    EXPECT_EQ(RecordingBackEnd::Tag(slow->stored.at(SLOT)), "$2");

    // A snapshot holds the game as it was when Save was called.
    SaveWithMoney(3);
    game->Player().money.Set(4);
    WriteAll();
    EXPECT_EQ(RecordingBackEnd::Tag(slow->stored.at(SLOT)), "$3");
}

TEST_F(SavePipeline, ASnapshotThatFailsIsLoggedAndKeepsWhatItObtained)
{
    RecordingBackEnd* backEnd = AddRecording("A");
    auto* data = services->AddComponent<ScriptedData>();
    h.Step();

    // Without a text there is nothing to write, so this snapshot must not reach the queue.
    data->failText = true;
    saver->Save(SLOT, "Save Game", *data);
    EXPECT_EQ(saver->pendingCount(), 0u);
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);

    data->failText = false;
    data->required = false;
    saver->Save(SLOT, "Save Game", *data);
    EXPECT_EQ(saver->pendingCount(), 0u) << "no update required: no text, nothing queued";

    data->required = true;
    data->failTime = true;
    saver->Save(SLOT, "Save Game", *data);
    saver->Save("   ", "Save Game", *data);
    EXPECT_EQ(saver->pendingCount(), 1u)
        << "the text goes on without its played time; a blank slot is dropped";
    // The count is cumulative: one from the failed text and two more from the calls after it. The
    // exceptions end in the log and do not reach the caller of Save.
    EXPECT_EQ(h.log().Count(LogType::Exception), 3u);
    WriteAll();
    EXPECT_EQ(RecordingBackEnd::Tag(backEnd->stored.at(SLOT)), "$5");
}

TEST_F(SavePipeline, WithoutBackEndsSnapshotsAreDroppedAndNothingIsRead)
{
    h.Step();
    SaveWithMoney(9);
    WriteAll();
    // The queue must drain even with nobody to write to, or snapshots would pile up for as long as
    // the game runs.
    EXPECT_EQ(saver->pendingCount(), 0u);
    EXPECT_TRUE(FetchAndLoad().empty());
    EXPECT_FALSE(game->IsLoaded());
}

TEST_F(SavePipeline, ALoadAsksTheBackEndsInTurnUntilOneHasLoadedTheSlot)
{
    AddRecording("A");
    AddRecording("B");
    RecordingBackEnd* last = AddRecording("C");
    last->stored[SLOT] = R"({"player": {"money": {"value": 70}}})";
    EXPECT_EQ(FetchAndLoad(), std::unordered_set<std::string>{SLOT});
    // A and B hold nothing and leave the game untouched, so the reader moves on to C. Fetch notes
    // nothing in the journal, which is why only loads appear.
    EXPECT_EQ(journal, (std::vector<std::string>{"A load vx-auto-save-slot-01", "B load vx-auto-save-slot-01",
                                                 "C load vx-auto-save-slot-01"}));
    EXPECT_EQ(game->Player().Money(), 70);

    journal.clear();
    // The second read stops after A although A has no such slot: what ends the search is the
    // game's IsLoaded, which still holds after Delete, and not whether the back end found
    // anything.
    game->Delete();
    FetchAndLoad();
    EXPECT_EQ(journal, std::vector<std::string>{"A load vx-auto-save-slot-01"})
        << "the game is loaded now: IsLoaded "
           "is asked after the first";
}

TEST_F(SavePipeline, ASlotThatNoBackEndCanReadIsKeptAsideByEachOfThem)
{
    AddRecording("A");
    RecordingBackEnd* broken = AddRecording("B");
    broken->stored[SLOT] = "not a saved game";
    FetchAndLoad();
    EXPECT_FALSE(game->IsLoaded());
    // Keeping aside starts only after the last back end has failed to load the slot, and it
    // includes A, which had nothing stored.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A load vx-auto-save-slot-01", "B load vx-auto-save-slot-01",
                                        "A aside vx-auto-save-slot-01", "B aside vx-auto-save-slot-01"}));
}

TEST_F(SavePipeline, AFailedWriteEndsOnlyThatWrite)
{
    RecordingBackEnd* failing = AddRecording("A");
    RecordingBackEnd* next = AddRecording("B");
    failing->failWrites = true;
    h.Step();
    SaveWithMoney(1);
    SaveWithMoney(2);
    WriteAll();
    EXPECT_EQ(RecordingBackEnd::Tag(next->stored.at(SLOT)), "$2");
    // Two snapshots times two back ends: a write is noted before it throws, so A's failed writes
    // count too, and neither keeps B or the second snapshot from its turn.
    EXPECT_EQ(journal.size(), 4u);
    EXPECT_GE(h.log().Count(LogType::Exception), 2u);
}

TEST_F(SavePipeline, BeforeTheProcessCanEndTheNewestSnapshotIsWrittenAtOnceWhereverThatIsPossible)
{
    struct Case
    {
        const char* what;
        std::function<void(Vexmoor::Services::SaveService&)> event;
    };
    const Case cases[] = {
        {"quit", [](Vexmoor::Services::SaveService& s) { s.OnApplicationQuit(); }},
        {"pause", [](Vexmoor::Services::SaveService& s) { s.OnApplicationPause(true); }},
        {"focus loss", [](Vexmoor::Services::SaveService& s) { s.OnApplicationFocus(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counts below run over the whole journal, so entries of an earlier round would spoil
        // them.
        journal.clear();
        saver->AddController(nullptr);
        RecordingBackEnd* local = AddRecording("local");
        RecordingBackEnd* cloud = AddRecording("cloud");
        // The cloud keeps the default, so its SaveNow returns false and stores nothing; it can get
        // its snapshots only from the ordinary queue.
        local->writesAtOnce = true;
        h.Step();
        SaveWithMoney(1);
        SaveWithMoney(2);
        SaveWithMoney(3);
        h.Step(); // the first pass has begun
        c.event(*saver);
        EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$3");
        EXPECT_EQ(cloud->stored.count(SLOT), 0u);
        // Both calls are made in every round, whichever event came before. The quit here is only a
        // call on the service and does not end the run, so the queue can still be checked
        // afterwards.
        saver->OnApplicationPause(false);
        saver->OnApplicationFocus(true);

        // The queue goes on: the cloud gets every snapshot, the local copy is never given an older one.
        WriteAll();
        EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$3");
        EXPECT_EQ(RecordingBackEnd::Tag(cloud->stored.at(SLOT)), "$3");
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "local save vx-auto-save-slot-01 $2"), 0);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "cloud save vx-auto-save-slot-01 $2"), 1);
        // A back end left registered would write to the same journal under the same label, and the
        // next round would count two cloud writes of $2 instead of one.
        saver->RemoveController(local);
        saver->RemoveController(cloud);
        reader->RemoveController(local);
        reader->RemoveController(cloud);
    }
}

TEST_F(SavePipeline, TheQueueIsWrittenBeforeTheServicesObjectGoes)
{
    RecordingBackEnd* local = AddRecording("local", 5);
    local->writesAtOnce = true;
    h.Step();
    SaveWithMoney(8);
    h.Step();
    // The ordinary write needs five frames and has had one, so the $8 can come only from SaveNow,
    // called while the object is being deactivated.
    services->SetActive(false);
    EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$8");
    services->SetActive(true);
    SaveWithMoney(9);
    WriteAll();
    EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$9")
        << "the queue runs again after a reactivation";

    SaveWithMoney(10);
    journal.clear();
    // No frame has run since the save, so the single "now" entry shows that destruction itself
    // flushes the queue. The back end goes with the object and can't be asked any more; the
    // journal belongs to the fixture and survives.
    engine::DestroyImmediate(services);
    EXPECT_EQ(journal, std::vector<std::string>{"local now vx-auto-save-slot-01 $10"});
}

// Ends the run from its frame hook when told, as the settings screen does when the privacy acceptance
// is revoked.
class Quitter final : public Vexmoor::Script
{
public:
    bool quit = false;
    void OnFrame() override
    {
        if (quit) ApplicationQuit();
    }
};

// Raises the events through the application, so it also covers their way to the service, which the
// direct calls in the earlier test skip.
TEST_F(SavePipeline, GoingToTheBackgroundOrLosingTheFocusWritesTheNewestSnapshotAtOnce)
{
    struct Case
    {
        const char* what;
        std::function<void()> leave;
        std::function<void()> comeBack;
    };
    const Case cases[] = {
        {"to the background", [] { engine::Application::SimulatePause(true); },
         [] { engine::Application::SimulatePause(false); }},
        {"focus lost", [] { engine::Application::SimulateFocus(false); },
         [] { engine::Application::SimulateFocus(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        journal.clear();
        // Four frames keep the first write unfinished after the single step below, so a stored $2
        // must have come from SaveNow.
        RecordingBackEnd* local = AddRecording("local", 4);
        RecordingBackEnd* cloud = AddRecording("cloud", 4);
        local->writesAtOnce = true;
        h.Step();
        SaveWithMoney(1);
        SaveWithMoney(2);
        h.Step(); // the first pass has begun
        c.leave();
        EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$2");
        EXPECT_EQ(cloud->stored.count(SLOT), 0u);
        const std::size_t noted = journal.size();
        c.comeBack();
        EXPECT_EQ(journal.size(), noted) << "coming back writes nothing";

        WriteAll();
        EXPECT_EQ(RecordingBackEnd::Tag(cloud->stored.at(SLOT)), "$2") << "the queue goes on";
        // The local back end already got $2 from SaveNow, so the resumed queue passes it over and
        // hands that snapshot to the cloud alone.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "local save vx-auto-save-slot-01 $2"), 0);
        for (RecordingBackEnd* backEnd : {local, cloud}) {
            saver->RemoveController(backEnd);
            reader->RemoveController(backEnd);
        }
    }
}

TEST_F(SavePipeline, AQuitWritesTheNewestSnapshotAtTheEndOfItsFrameAndNothingRunsAfterIt)
{
    RecordingBackEnd* local = AddRecording("local", 4);
    RecordingBackEnd* cloud = AddRecording("cloud", 4);
    local->writesAtOnce = true;
    auto* quitter = services->AddComponent<Quitter>();
    h.Step();
    SaveWithMoney(5);
    h.Step();
    quitter->quit = true;
    // This is the second frame since the save, too early for a four-frame write to be done, so the
    // $5 checked below was written by the quit.
    h.Step();
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(RecordingBackEnd::Tag(local->stored.at(SLOT)), "$5");
    // Ten frames would be enough for the cloud's four-frame write if the queue were still running.
    h.Steps(10);
    EXPECT_EQ(cloud->stored.count(SLOT), 0u) << "the run has ended: the queue does not go on";
}

} // namespace

namespace {

// Notes its own destruction in a journal.
class DestructionNote final : public Vexmoor::Script
{
public:
    // Must outlive the component, because it is written to during destruction.
    std::vector<std::string>* journal = nullptr;
    void OnDestroyed() override { journal->push_back(gameObject()->name() + " destroyed"); }
};

// Uses no fixture, because the harness has to be destroyed inside the test for its shutdown to be
// observed.
TEST(SaveShutdown, AnOrderlyShutdownWritesTheNewestSnapshotBeforeAnythingGoes)
{
    // Declared outside the inner scope so that it is still there when the harness goes at the
    // closing brace.
    std::vector<std::string> journal;
    {
        engine::testing::Harness h;
        engine::TypeRegistry& registry = engine::TypeRegistry::Global();
        Vexmoor::RegisterCoreTypes(registry);
        Vexmoor::Weapons::RegisterWeaponsTypes(registry);
        Vexmoor::Data::RegisterDataTypes(registry);
        // Created ahead of the services object, so a shutdown that destroyed objects in creation
        // order without flushing first would note "First destroyed" before the "now" entry.
        engine::GameObject::Create("First")->AddComponent<DestructionNote>()->journal = &journal;
        engine::GameObject* services = engine::GameObject::Create("Services");
        auto* game = services->AddComponent<Vexmoor::Data::GameData>();
        auto* saver = services->AddComponent<Vexmoor::Services::SaveService>();
        auto* local = services->AddComponent<RecordingBackEnd>();
        local->journal = &journal;
        local->label = "local";
        local->frames = 5;
        local->writesAtOnce = true;
        saver->AddController(local);
        h.Step();
        game->Player().money.Set(7);
        saver->Save(SLOT, "Save Game", *game);
        h.Step();
    }
    // The first entry is the ordinary write begun by the last step and cut short after one of its
    // five frames; the other two are noted while the harness shuts down.
    EXPECT_EQ(journal, (std::vector<std::string>{"local save vx-auto-save-slot-01 $7",
                                                 "local now vx-auto-save-slot-01 $7", "First destroyed"}));
}

} // namespace

/*
 * Tests the loading sequence, in which a controller runs its tasks one after another, raises its
 * progress as each ends and then announces completion once. Counted-frame tasks make the timing
 * exact, and the fixture counts completions through a listener. The games service task is then
 * tested in two ways: its choice of an older cloud slot directly, and its sign-in, listing and
 * reading by running it under a controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/GamesService.h"
#include "game/services/loader/LoadGamesServiceTask.h"
#include "game/services/loader/LoaderController.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using Vexmoor::LoaderController;
using Vexmoor::LoaderTask;
using Vexmoor::LoadGamesServiceTask;

// A task that ends after its frames.
class FramesTask final : public LoaderTask
{
public:
    int frames = 1;
    engine::Routine Load() override
    {
        // Each pass suspends for one frame, so a task with 2 frames started in frame 1 ends in
        // frame 3.
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame();
    }
};

class Loader : public servicestest::ServicesTest
{
protected:
    LoaderController* MakeController(std::vector<LoaderTask*> tasks)
    {
        engine::GameObject* object = engine::GameObject::Create("Loader");
        auto* controller = object->AddComponent<LoaderController>();
        // The tasks are handed over before any frame is stepped, so the controller starts with its
        // full list. The entries may be null.
        controller->SetTasks(std::move(tasks));
        controller->OnComplete.AddListener([this] { ++completions; });
        return controller;
    }

    FramesTask* Task(int frames)
    {
        auto* task = engine::GameObject::Create("Task")->AddComponent<FramesTask>();
        task->frames = frames;
        return task;
    }

    int completions = 0;
};

TEST_F(Loader, AControllerWithoutTasksCompletesAtOnceWithProgressZero)
{
    LoaderController* controller = MakeController({});
    h.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controller->Progress(), 0.0f);
}

TEST_F(Loader, TasksRunInTurnAndTheProgressIsTheFractionDone)
{
    // Four entries make each worth 0.25, and the empty one counts as done without taking a frame.
    // Task(2) runs from frame 1 to 3, and progress then jumps to 2/4; Task(3) ends in frame 6 with
    // 3/4, and Task(1) in frame 7 with 4/4.
    LoaderController* controller = MakeController({Task(2), nullptr, Task(3), Task(1)});
    h.Step();
    EXPECT_EQ(controller->Progress(), 0.0f);
    h.Steps(2);
    EXPECT_FLOAT_EQ(controller->Progress(), 0.5f) << "the first task and the empty entry";
    EXPECT_EQ(completions, 0);
    h.Steps(3);
    EXPECT_FLOAT_EQ(controller->Progress(), 0.75f);
    h.Steps(1);
    EXPECT_FLOAT_EQ(controller->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    controller->Refresh(1, 3);
    EXPECT_FLOAT_EQ(controller->Progress(), 1.0f / 3.0f);
    // A total of zero gives progress 0 instead of a division by zero, the same value an empty
    // controller shows.
    controller->Refresh(2, 0);
    EXPECT_EQ(controller->Progress(), 0.0f);
}

// Which older cloud slot the task reads from a listing.
struct Listing
{
    const char* what;
    std::vector<std::string> names;
    std::string chosen;
};

// The order of preference belongs to the task, not to the listing: in the first row the chosen
// slot comes last. The name is returned as the listing spells it, and an empty result means no
// older slot was found.
const Listing LISTINGS[] = {
    {"the previous slot first",
     {"backup-old-save", "SaveGameDataSlot", "auto-save-slot-01"},
     "auto-save-slot-01"},
    {"then the oldest", {"backup-old-save", "savegamedataslot"}, "savegamedataslot"},
    {"then the backup", {"vx-auto-save-slot-01", "BACKUP-OLD-SAVE"}, "BACKUP-OLD-SAVE"},
    {"of repeated names the last", {"Auto-Save-Slot-01", "auto-save-slot-01"}, "auto-save-slot-01"},
    {"none of them", {"vx-auto-save-slot-01"}, ""},
};

TEST(LoadGamesServiceTaskChoice, TheOlderSlotsAreLookedForInOrderIgnoringCase)
{
    for (const Listing& listing : LISTINGS) {
        SCOPED_TRACE(listing.what);
        std::vector<engine::SavedGameMetadata> games;
        for (const std::string& name : listing.names) {
            engine::SavedGameMetadata game;
            game.fileName = name;
            games.push_back(game);
        }
        EXPECT_EQ(LoadGamesServiceTask::ChooseSaveGame(games), listing.chosen);
    }
}

TEST_F(Loader, TheGamesServiceTaskSignsInListsAndReadsTheOlderSlot)
{
    SeedCloud("auto-save-slot-01", servicestest::Document(10, 10), 10);
    // With the player signed out, the task has to go through its own sign-in before it can list
    // the seeded slot.
    Games().SignOut();
    auto* task = engine::GameObject::Create("Task")->AddComponent<LoadGamesServiceTask>();
    LoaderController* controller = MakeController({task});
    // Steps only until the controller completes; the limit of 20 frames makes a task that hangs
    // fail the check below.
    for (int i = 0; i < 20 && completions == 0; ++i)
        h.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(task->IsComplete());
    EXPECT_EQ(Games().promptCount(), 1) << "the silent sign-in failed, the prompt was accepted";
    EXPECT_FLOAT_EQ(controller->Progress(), 1.0f);
}

TEST_F(Loader, ThePlayerWhoDeclinesBothSignInsCompletesTheTaskWithoutAListing)
{
    Games().SetAcceptsPrompt(false);
    // A listing would fail every time here, so the task has to complete without depending on one.
    Games().SetFailures(engine::GamesServiceOperation::FetchAllSavedGames, engine::GamesService::FAIL_ALWAYS);
    auto* task = engine::GameObject::Create("Task")->AddComponent<LoadGamesServiceTask>();
    MakeController({task});
    for (int i = 0; i < 20 && completions == 0; ++i)
        h.Step();
    EXPECT_TRUE(task->IsComplete());
    EXPECT_FALSE(Games().IsAuthenticated());
}

} // namespace

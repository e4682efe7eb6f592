/*
 * Runs the routines of the cloud back end against the platform's games service and checks what
 * reaches the cloud, what comes back and what is logged. A test signs in or seeds a cloud copy,
 * boots the game, and steps frames for each routine to end. A write depends on earlier calls:
 * Fetch has to list the slot first, and a copy found there has to be read by Load before a
 * snapshot with enough played time may replace it. The later tests bring in failed calls, two
 * devices in conflict and a call that hangs.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/services/gamesservice/CloudSaveGames.h"
#include "game/services/local/LocalSaveGames.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::LogType;
using engine::SavedGameRequestStatus;
using servicestest::Document;
using servicestest::SLOT;
using Vexmoor::Services::GamesService::CloudSaveGames;

class CloudSave : public servicestest::ServicesTest
{
protected:
    CloudSaveGames& Cloud() { return Component<CloudSaveGames>(); }

    // Runs a routine of the cloud back end to its end.
    void Run(engine::Routine routine, int frames = 20)
    {
        // All the frames are stepped even if the routine ends sooner. One that needs more than the
        // given count would still be running when the checks follow, so a slower call needs a
        // larger count.
        Cloud().StartRoutine(std::move(routine));
        h.Steps(frames);
    }

    std::vector<std::string> InfoLines()
    {
        std::vector<std::string> lines;
        // Keeps only lines that start with the information prefix and cuts it off; the prefix is
        // 12 characters long, which is the 12 given to substr. Changing one means changing the
        // other.
        for (const std::string& line : h.log().messages(LogType::Log))
            if (line.rfind("VX: Info => ", 0) == 0) lines.push_back(line.substr(12));
        return lines;
    }
};

TEST_F(CloudSave, SignedOutEveryRoutineEndsAtOnceAndDoesNothing)
{
    Boot();
    h.Steps(3);
    Games().SignOut();
    // Drops what the boot logged, so an empty list below speaks of the three routines alone.
    h.log().Clear();
    std::unordered_set<std::string> files;
    Run(Cloud().Save(SLOT, "Save Game", Document(5, 5), std::chrono::seconds(5)));
    Run(Cloud().Fetch(files));
    Run(Cloud().Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(&Game())));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(InfoLines().empty());
    // Signed in again only after the routines have had their frames, so none of them could use the
    // account.
    Games().SetSignedIn(true);
    EXPECT_EQ(CloudText(SLOT), "") << "a snapshot saved signed out never reaches the cloud";
}

TEST_F(CloudSave, ASnapshotGoesToTheCloudAsPlainJsonWithItsDescriptionAndPlayedTime)
{
    Games().SetSignedIn(true);
    Boot();
    h.Steps(3);
    h.log().Clear();
    std::unordered_set<std::string> files;
    // The listing has to come before the save: a slot the back end knows nothing about is not
    // written.
    Run(Cloud().Fetch(files));
    EXPECT_TRUE(files.empty()) << "listed empty, the slot may be written";
    const std::string document = Document(321, 42);
    Run(Cloud().Save(SLOT, "Save Game", document, std::chrono::seconds(42)));
    EXPECT_EQ(CloudText(SLOT), document);
    engine::SavedGameMetadata listed;
    // The callback fills this local by reference, and the frames stepped below give it time to
    // run. The local must stay in scope until then.
    Games().FetchAllSavedGames([&](SavedGameRequestStatus, std::vector<engine::SavedGameMetadata> games) {
        for (const engine::SavedGameMetadata& game : games)
            if (game.fileName == SLOT) listed = game;
    });
    h.Steps(3);
    EXPECT_EQ(listed.description, "Save Game");
    EXPECT_EQ(listed.totalTimePlayed, std::chrono::seconds(42));

    Run(Cloud().Fetch(files));
    EXPECT_EQ(files, std::unordered_set<std::string>{SLOT});
    // Empties the game, so the 321 coins checked below can only come from the cloud copy.
    Game().Delete();
    Run(Cloud().Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(&Game())));
    EXPECT_EQ(Game().Player().Money(), 321);
    // The lines are compared letter by letter, spelling included, so they must match what the code
    // logs. The two listings leave no line of their own.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Write Games Service -->vx-auto-save-slot-01",
                                                     "Cimmit Update Games Service --> vx-auto-save-slot-01",
                                                     "Read Games Service ---> vx-auto-save-slot-01",
                                                     "Load Games Service --->vx-auto-save-slot-01",
                                                     "Load Levels:0", "Unclol Levels:0"}));
}

TEST_F(CloudSave, ASlotIsWrittenOnlyOnceItsCopyWasComparedAndNeverWithAShorterGame)
{
    // The cloud holds 9000 coins with 9000 s played, the figure that later snapshots are measured
    // against.
    SeedCloud(SLOT, Document(9000, 9000), 9000);
    Boot();
    h.Steps(3);
    // Tries one save and returns what the cloud holds afterwards, so a refused save shows up as
    // the old text.
    auto save = [&](int money, int seconds) {
        Run(Cloud().Save(SLOT, "Save Game", Document(money, seconds), std::chrono::seconds(seconds)));
        return CloudText(SLOT);
    };
    // 100000 s is far longer than the 9000 s in the cloud, and the write is refused all the same:
    // played time counts for nothing until the copy has been read.
    EXPECT_EQ(save(100, 100000), Document(9000, 9000)) << "nothing known of the slot yet";
    std::unordered_set<std::string> files;
    Run(Cloud().Fetch(files));
    EXPECT_EQ(save(100, 100000), Document(9000, 9000)) << "listed, but not read";
    EXPECT_TRUE(LogHas(LogType::Log, "held: the cloud copy has not been compared"));

    // Reading the copy is what lifts the hold; from here on only the played time decides.
    Run(Cloud().Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(&Game())));
    ASSERT_EQ(Game().Player().Money(), 9000);
    // 20 s is less than 9000 s, so the cloud keeps its copy. The next save, with 9100 s, is longer
    // and replaces it.
    EXPECT_EQ(save(500, 20), Document(9000, 9000)) << "a snapshot of a shorter game, taken before the load";
    EXPECT_TRUE(LogHas(LogType::Log, "skipped: the snapshot (20 s played) is shorter than the cloud copy"));
    EXPECT_EQ(save(9100, 9100), Document(9100, 9100));
}

TEST_F(CloudSave, AWriteOfTextWithoutBytesAnswersFailureAndCommitsNothing)
{
    Games().SetSignedIn(true);
    Boot();
    h.Steps(3);
    // Stays empty until the callback runs, which tells no answer apart from an answer that reports
    // failure. It is checked without stepping a frame, so the answer has to come within Write.
    std::optional<SavedGameRequestStatus> answer;
    Cloud().Write(SLOT, "Save Game", "", std::chrono::seconds(1),
                  [&](SavedGameRequestStatus status, const engine::SavedGameMetadata&) { answer = status; });
    ASSERT_TRUE(answer.has_value()) << "the callback is answered";
    EXPECT_EQ(*answer, SavedGameRequestStatus::BadInputError);
    const std::vector<std::string> exceptions = h.log().messages(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Bad Encoding Data"), std::string::npos);
    EXPECT_TRUE(LogHas(LogType::Log, SLOT)) << "the slot name goes with it";
    h.Steps(5);
    EXPECT_EQ(CloudText(SLOT), "");
}

TEST_F(CloudSave, AFailedListingOrReadAddsAndLoadsNothingAndStillEnds)
{
    SeedCloud(SLOT, Document(700, 70), 70);
    Boot();
    h.Steps(3);
    h.log().Clear();
    // One failure is set for each of the two operations, enough for the one listing and the one
    // read made below. The slot does exist in the cloud, so the empty results come from the
    // failures.
    Games().SetFailures(engine::GamesServiceOperation::FetchAllSavedGames, 1);
    Games().SetFailures(engine::GamesServiceOperation::ReadSavedGame, 1);
    std::unordered_set<std::string> files;
    Run(Cloud().Fetch(files));
    EXPECT_TRUE(files.empty());
    Run(Cloud().Load(SLOT, engine::Ref<Vexmoor::Services::ISaveData>(&Game())));
    EXPECT_FALSE(Game().IsLoaded());
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Read Games Service ---> vx-auto-save-slot-01"})
        << "the read is logged also when it failed";
}

TEST_F(CloudSave, ConflictingCopiesFromTwoDevicesResolveToTheLongestPlayedTime)
{
    Games().SetSignedIn(true);
    // Another phone of the same account, on the same cloud.
    engine::GamesService other(
        h.dataFolder() / "other-device", h.dataFolder() / "cloud",
        [this](std::function<void()> work) { h.runtime().PostToMainThread(std::move(work)); });
    other.SetSignedIn(true);
    auto commit = [&](engine::GamesService& device, const engine::SavedGameMetadata& open, int money,
                      int seconds) {
        engine::SavedGameMetadataUpdate update;
        // The played time is what the conflict is settled by, so both commits have to carry it.
        update.playedTime = std::chrono::seconds(seconds);
        const std::string text = Document(money, seconds);
        device.CommitSavedGame(open, update, std::vector<std::uint8_t>(text.begin(), text.end()), {});
    };
    engine::SavedGameMetadata here;
    engine::SavedGameMetadata there;
    // Both devices open the slot before either commits. Each then writes from the same starting
    // point, which makes the second commit a conflict and not a plain update.
    Games().OpenSavedGame(
        SLOT, [&](SavedGameRequestStatus, const engine::SavedGameMetadata& open) { here = open; });
    other.OpenSavedGame(SLOT,
                        [&](SavedGameRequestStatus, const engine::SavedGameMetadata& open) { there = open; });
    // The second device is outside the game, so it is ticked by hand before each step of the
    // harness.
    for (int i = 0; i < 3; ++i) {
        other.Tick();
        h.Step();
    }
    // The longer game is committed first and the shorter one last. Were the latest commit simply
    // to win, the start-up would load 100 coins and not 6000.
    commit(other, there, 6000, 6000);
    other.Tick();
    h.Step();
    commit(Games(), here, 100, 100);
    h.Steps(3);

    Boot();
    ASSERT_TRUE(RunStartUp());
    EXPECT_EQ(Game().Player().Money(), 6000) << "the longer game of the two conflicting copies";
}

TEST_F(CloudSave, ABackEndThatHangsIsStoppedAtItsTimeOutAndThePassGoesOn)
{
    Games().SetSignedIn(true);
    // The cloud first, with a time-out of 1 s, then the local file.
    Boot(R"([{"target": 4, "fields": {"m_callTimeout": 1}},
             {"target": 5, "fields": {"m_controllers": [{"ref": 4, "instance": 100}, {"ref": 2, "instance": 100}]}}])");
    ASSERT_TRUE(RunStartUp()); // a new game; the cloud's slot listed empty
    // Set only after the start-up has finished, so the hang hits the save and not the first
    // listing.
    Games().SetDelay(engine::GamesServiceOperation::OpenSavedGame, 200);
    Services().Save();
    // The 1 s time-out has not passed after these 30 frames but has after the 40 that follow, so
    // the two checks enclose it.
    h.Steps(30);
    EXPECT_FALSE(engine::Files::Exists(h.dataFolder() / "vx-auto-save-slot-01.qsave")) << "still waiting";
    h.Steps(40);
    EXPECT_TRUE(LogHas(LogType::Log, "Save vx-auto-save-slot-01 to CloudSaveGames timed out after 1 s"));
    EXPECT_TRUE(engine::Files::Exists(h.dataFolder() / "vx-auto-save-slot-01.qsave")) << "the next back end";
    // The late answer finds nobody waiting.
    h.Steps(200);
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u);
}

} // namespace

/*
 * Checks the game's online services layer by running it against a games service whose sign-in
 * state, prompt answer and delays the test sets. Most tests boot the services, act through
 * Services(), step frames so the requests reach the service, then read the result back with one of
 * the wait objects. Refusals are seen through the log, which is shared by the whole test and adds
 * up from one step to the next. The last test needs no frames: it compares the registration asset
 * with the ids in the code and checks that bad ids are refused on load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentException.h"
#include "engine/core/Log.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/gamesservice/GamesServiceInitializer.h"
#include "game/services/gamesservice/GamesServiceRegistration.h"
#include "game/services/gamesservice/WaitForAuthenticate.h"
#include "game/services/gamesservice/WaitForFecthSaves.h"
#include "game/services/gamesservice/WaitForLoadAchievements.h"
#include "game/services/gamesservice/WaitForLoadLeaderboard.h"
#include "game/services/gamesservice/WaitForLoadUserNames.h"
#include "game/services/gamesservice/WaitForOpenSaveGame.h"
#include "game/services/gamesservice/WaitForReadSaveGame.h"
#include "game/services/gamesservice/WaitForWrite.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::LogType;
using engine::SignInStatus;
using Vexmoor::GamesServiceIds;
using Vexmoor::Services::GamesService::GamesServiceInitializer;
using Vexmoor::Services::GamesService::GamesServiceRegistration;

class GamesServices : public servicestest::ServicesTest
{
protected:
    // Boots the services (the registration reaches the service at the first frame).
    void BootServices(bool signedIn)
    {
        // The sign-in state has to be set before Boot, because the start-up sign-in reads the
        // service as it finds it in the first frames.
        Games().SetSignedIn(signedIn);
        // Being signed out is not enough: the start-up sign-in may still prompt, and an accepted
        // prompt would sign the player in. Declining it keeps the player signed out.
        if (!signedIn) Games().SetAcceptsPrompt(false);
        Boot();
        h.Steps(3);
    }

    // Steps frames until the wait is over.
    void Wait(engine::WaitObject& wait)
    {
        // KeepWaiting is asked before each step, so a wait that is already over costs no frame.
        // The limit of 20 turns an answer that never comes into a failure instead of an endless
        // loop.
        for (int i = 0; i < 20 && wait.KeepWaiting(); ++i)
            h.Step();
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its own
        // checks.
        ASSERT_FALSE(wait.KeepWaiting());
    }

    // The result points into the given vector, so it is usable only as long as that vector lives;
    // an id that is not listed gives null.
    const engine::Achievement* Find(const std::vector<engine::Achievement>& achievements, std::string_view id)
    {
        for (const engine::Achievement& achievement : achievements)
            if (achievement.id == id) return &achievement;
        return nullptr;
    }

    // The reports the service refused (each logged as a warning).
    std::size_t NotReported()
    {
        // Refusals are recognised by the wording of the log message. If that wording changes, this
        // returns 0 and the checks that expect no refusal pass without testing anything; the one
        // that expects 1 is what shows the change.
        std::size_t refused = 0;
        for (const std::string& line : h.log().messages(LogType::Log))
            if (line.find("was not reported") != std::string::npos) ++refused;
        return refused;
    }
};

TEST_F(GamesServices, AchievementsAreReportedOnlyWhileSignedIn)
{
    BootServices(true);
    Services().UnlockAchievement(GamesServiceIds::achievement_initiated);
    Services().IncrementAchievement(GamesServiceIds::achievement_zombie_hunter, 3);
    h.Steps(3);
    Vexmoor::WaitForLoadAchievements loaded;
    Wait(loaded);
    // The listing covers every id of the build, including achievements this test never touches.
    ASSERT_EQ(loaded.GetAchievements().size(), GamesServiceIds::ACHIEVEMENTS.size());
    EXPECT_EQ(Find(loaded.GetAchievements(), GamesServiceIds::achievement_initiated)->state,
              engine::AchievementState::Unlocked);
    EXPECT_EQ(Find(loaded.GetAchievements(), GamesServiceIds::achievement_zombie_hunter)->currentSteps, 3);
    EXPECT_EQ(NotReported(), 0u);

    Services().SignOut();
    Services().UnlockAchievement(GamesServiceIds::achievement_the_fury);
    // Must leave no trace: the count is 3 from the first increment, and had this one been sent it
    // would read 8 below.
    Services().IncrementAchievement(GamesServiceIds::achievement_zombie_hunter, 5);
    h.Steps(3);
    EXPECT_EQ(NotReported(), 0u) << "signed out, nothing is sent at all";
    Vexmoor::WaitForLoadAchievements signedOut;
    Wait(signedOut);
    EXPECT_TRUE(signedOut.GetAchievements().empty()) << "the answer for a signed-out player";
    // Signs in on the service itself, so the next listing shows what the service holds after the
    // signed-out calls. Revealed means the unlock never arrived, and 3 steps mean the increment
    // did not either.
    Games().SetSignedIn(true);
    Vexmoor::WaitForLoadAchievements again;
    Wait(again);
    EXPECT_EQ(Find(again.GetAchievements(), GamesServiceIds::achievement_the_fury)->state,
              engine::AchievementState::Revealed);
    EXPECT_EQ(Find(again.GetAchievements(), GamesServiceIds::achievement_zombie_hunter)->currentSteps, 3);
}

TEST_F(GamesServices, ScoresArePostedToTheirLeaderboardUnlessTheIdIsEmpty)
{
    BootServices(true);
    Services().PostScore(GamesServiceIds::leaderboard_city, 1200);
    // The high value would take the top rank if it landed on the board, so the single entry of
    // 1200 below also rules that out.
    Services().PostScore("", 5000);
    h.Steps(3);
    Vexmoor::WaitForLoadLeaderboard page(std::string(GamesServiceIds::leaderboard_city),
                                         engine::LeaderboardStart::TopScores, 10);
    Wait(page);
    ASSERT_TRUE(page.Scores().valid());
    ASSERT_EQ(page.Scores().scores.size(), 1u);
    EXPECT_EQ(page.Scores().scores[0].value, 1200);
    // The player's own entry comes apart from the page of scores, and may be absent. As the only
    // score posted, it ranks first.
    ASSERT_TRUE(page.Scores().playerScore.has_value());
    EXPECT_EQ(page.Scores().playerScore->rank, 1);
    EXPECT_EQ(NotReported(), 0u) << "the empty id was never sent";

    // Signed out, the report still goes to the service, which refuses it.
    Services().SignOut();
    Services().PostScore(GamesServiceIds::leaderboard_city, 1300);
    h.Steps(3);
    // The log was not cleared, so this is the total for the test: 0 before the sign-out plus this
    // one refusal. Achievements differ, since those are held back before they reach the service.
    EXPECT_EQ(NotReported(), 1u);

    Vexmoor::WaitForLoadUserNames names({"player-1"});
    Wait(names);
    EXPECT_TRUE(names.Profiles().empty()) << "signed out: no profiles";
}

TEST_F(GamesServices, TheStartUpSignInEndsWhateverItsOutcome)
{
    for (const bool accepts : {true, false}) {
        SCOPED_TRACE(accepts ? "accepted" : "cancelled");
        Games().SetSignedIn(false);
        Games().SetAcceptsPrompt(accepts);
        engine::GameObject* services = Boot();
        auto* initializer = services->GetComponentInChildren<GamesServiceInitializer>();
        ASSERT_NE(initializer, nullptr);
        std::vector<SignInStatus> heard;
        // Added between Boot and the first frame, while the sign-in is still open; a listener
        // added later would miss the outcome.
        initializer->OnAuthenticate.Add([&](SignInStatus status) { heard.push_back(status); });
        EXPECT_FALSE(initializer->IsCompleteLogin());
        h.Steps(3);
        EXPECT_TRUE(initializer->IsCompleteLogin());
        // Comparing the whole list also proves that the outcome is announced exactly once.
        EXPECT_EQ(heard, std::vector<SignInStatus>{accepts ? SignInStatus::Success : SignInStatus::Canceled});
        EXPECT_EQ(Services().IsAuthenticated(), accepts);
        EXPECT_EQ(Services().IsNonAuthenticated(), !accepts);
        // Each round boots its own services object, so the old one must be gone before the next
        // round starts.
        engine::DestroyImmediate(services);
    }
}

TEST_F(GamesServices, TheWaitsForSavedGamesOpenWriteReadAndList)
{
    BootServices(true);
    Vexmoor::WaitForOpenSaveGame open("wait-slot");
    Wait(open);
    ASSERT_TRUE(open.Success());
    // Changed after the slot is open but before the write, so finding 4444 in the text read back
    // proves that the write took the current game state.
    Game().Player().money.Set(4444);
    Vexmoor::WaitForWrite write(open.Metadata(), Game());
    Wait(write);

    // The fetch adds to the caller's list and does not clear it, which is why the earlier entry
    // stays in front. The list has to outlive the wait that fills it.
    std::vector<std::string> files{"kept"};
    Vexmoor::WaitForFecthSaves fetch(files);
    Wait(fetch);
    EXPECT_EQ(files, (std::vector<std::string>{"kept", "wait-slot"}));

    // The slot is opened again to get metadata that includes the write; the description checked
    // below was set by it.
    Vexmoor::WaitForOpenSaveGame reopened("wait-slot");
    Wait(reopened);
    EXPECT_EQ(reopened.Metadata().description, "Auto save at 11/14/2023 22:13:20")
        << "the harness's calendar";
    Vexmoor::WaitForReadSaveGame read(reopened.Metadata());
    Wait(read);
    EXPECT_NE(read.GetData().find("4444"), std::string::npos);

    Vexmoor::WaitForAuthenticate authenticate;
    Wait(authenticate);
    EXPECT_TRUE(authenticate.Success());
}

TEST_F(GamesServices, AWaitDroppedBeforeItsAnswerLeavesTheLateAnswerHarmless)
{
    BootServices(true);
    // The answer comes three frames late, so the wait below is certain to be destroyed while its
    // request is still open.
    Games().SetDelay(engine::GamesServiceOperation::LoadAchievements, 3);
    {
        Vexmoor::WaitForLoadAchievements dropped;
        EXPECT_TRUE(dropped.IsUnCompleted());
    }
    // Six frames go well past the delay of three, so the late answer arrives here, after its wait
    // has gone.
    h.Steps(6);
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u);
}

TEST_F(GamesServices, TheRegistrationListsEveryIdOfTheBuildAndRefusesBadOnes)
{
    const auto& registration = *engine::AssetDatabase::Current().Load<GamesServiceRegistration>(
        "settings/services/GamesServiceRegistration.asset.json");
    std::vector<std::string> achievements;
    for (const auto& achievement : registration.achievements)
        achievements.push_back(achievement.id);
    // The check runs one way: each id in the code must be registered, while the asset may list
    // more.
    for (std::string_view id : GamesServiceIds::ACHIEVEMENTS)
        EXPECT_NE(std::find(achievements.begin(), achievements.end(), id), achievements.end()) << id;
    for (std::string_view id : GamesServiceIds::LEADERBOARDS)
        EXPECT_NE(std::find(registration.leaderboards.begin(), registration.leaderboards.end(), id),
                  registration.leaderboards.end())
            << id;

    GamesServiceRegistration broken;
    broken.SetAssetPath("settings/services/Broken.asset.json");
    // The third entry repeats the first. The error names the repeat and not the original, with
    // positions counted from zero, hence leaderboards[2].
    broken.leaderboards = {"vexmoor.a", "vexmoor.b", "vexmoor.a"};
    try {
        broken.OnAfterLoad();
        ADD_FAILURE() << "a repeated id loads";
    } catch (const engine::ContentException& error) {
        EXPECT_EQ(error.field(), "leaderboards[2]");
    }
    broken.leaderboards = {"has a space"};
    EXPECT_THROW(broken.OnAfterLoad(), engine::ContentException);
}

} // namespace

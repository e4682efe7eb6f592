/*
 * Runs GamesService against temporary folders and checks its answers, its log and the files it
 * leaves behind. One folder plays the cloud that several services share, another the local data of
 * one device, so two services with different data folders and the same account act as two devices
 * of one player. A request is answered through a callback that arrives after the service is ticked
 * and the queue drained. The fixture's helpers therefore send a request, run one frame and return
 * what an Answer recorded. Tests that send several requests at once, or delay them, run the frames
 * themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <tuple>

#include "ServiceTestSupport.h"
#include "engine/core/Exceptions.h"
#include "engine/core/LogCapture.h"
#include "engine/services/GamesService.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Saved games are committed and read as raw bytes. Copying by range keeps the exact length, so
// empty text gives an empty vector and nothing depends on a terminating null.
Bytes ToBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

std::string ToText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The answer of one request: what the callback got, how often it ran and on which thread.
template <class... Args> struct Answer
{
    // The argument types are decayed, so an argument passed as a const reference is stored here as
    // a copy and can still be read after the callback has returned. It stays empty until the first
    // call.
    std::optional<std::tuple<std::decay_t<Args>...>> values;
    // Counted separately because values keeps just the latest answer: a request answered twice
    // would otherwise look the same as one answered once.
    int calls = 0;
    std::thread::id thread;

    // The returned function keeps a pointer to this Answer, so the Answer must stay alive and at
    // the same address until the request has been answered. The tests hold it in a local variable
    // and run the frames within its scope.
    std::function<void(Args...)> callback()
    {
        return [this](Args... args) {
            ++calls;
            thread = std::this_thread::get_id();
            values.emplace(args...);
        };
    }

    // The answer, checking that it came once, on this (the main) thread.
    const std::tuple<std::decay_t<Args>...>& Get() const
    {
        // These expectations record a failure and go on. With no answer at all, calls is 0 and the
        // optional is empty, so the throw ends the test before an empty optional is dereferenced.
        EXPECT_EQ(calls, 1);
        // A default-constructed thread id equals that of no running thread, so this also fails
        // when the callback never ran.
        EXPECT_EQ(thread, std::this_thread::get_id());
        if (!values) throw std::logic_error("no answer");
        return *values;
    }
    // The reference points into this Answer. Helpers that return it from a local Answer must
    // return by value, as those of the fixture do. Each call goes through Get, so the checks on
    // count and thread are repeated with every read.
    const auto& first() const { return std::get<0>(Get()); }
    const auto& second() const { return std::get<1>(Get()); }
};

// An achievement is given as its id, its total steps and whether it starts hidden. Zero steps
// means it is not incremental: zombie_hunter refuses increments, while city_explorer unlocks at 5.
// Tests index the loaded achievements in this order, so moving an entry breaks them.
const GamesServiceCatalog CATALOG{
    {{"zombie_hunter", 0, false}, {"city_explorer", 5, false}, {"the_fury", 0, true}},
    {{"leaderboard_city"}, {"leaderboard_port"}},
};

// The devices made in a test share m_cloud and m_queue and differ by their data folder. The
// services are locals of the test body, so they are destroyed before the queue and the folders
// they were given.
class GamesServiceTest : public ::testing::Test
{
protected:
    // Several tests provoke logged errors on purpose and read them from m_log. TearDown also runs
    // after a failed ASSERT, so the console does not stay off for later tests.
    void SetUp() override { Debug::SetConsoleEnabled(false); }
    void TearDown() override { Debug::SetConsoleEnabled(true); }

    // Calling this again with the same folder stands for a restart of the same device, since what
    // that folder remembers is found again. Another folder stands for another device. The catalog
    // and the account are set before the service is returned, and the caller still has to sign in.
    std::unique_ptr<GamesService> MakeDevice(const testing::TempFolder& data,
                                             PlayerProfile account = {"player-1", "Player 1"})
    {
        auto service = std::make_unique<GamesService>(data.path(), m_cloud.path(), m_queue.poster());
        service->SetCatalog(CATALOG);
        service->SetAccount(std::move(account));
        return service;
    }

    // Tick must come before Drain: until the service is ticked nothing is posted to the queue, and
    // draining runs the callbacks here on the main thread. A request without a delay is thus
    // answered within one frame.
    void Frame(GamesService& service)
    {
        service.Tick();
        m_queue.Drain();
    }

    // One frame is enough because no test delays the sign-in. With a delay set, the answer would
    // still be missing and first() would throw.
    SignInStatus SignIn(GamesService& service, SignInInteractivity interactivity)
    {
        Answer<SignInStatus> answer;
        service.Authenticate(interactivity, answer.callback());
        Frame(service);
        return answer.first();
    }

    // Checks for success without stopping the test, and returns a copy because the Answer ends
    // here. The metadata is the handle a later commit needs, and opening the same name again on
    // this device makes it stale.
    SavedGameMetadata Open(GamesService& service, const std::string& name)
    {
        Answer<SavedGameRequestStatus, const SavedGameMetadata&> answer;
        service.OpenSavedGame(name, answer.callback());
        Frame(service);
        // The name is streamed into the message so that a failure shows which status came instead
        // of a bare enum value.
        EXPECT_EQ(answer.first(), SavedGameRequestStatus::Success) << ToString(answer.first());
        return answer.second();
    }

    // The status is returned unchecked because several tests expect a refusal. The description is
    // always "Save Game"; tests that need another one, or none, call CommitSavedGame directly.
    SavedGameRequestStatus Commit(GamesService& service, const SavedGameMetadata& metadata,
                                  std::string_view data, std::chrono::milliseconds playedTime)
    {
        Answer<SavedGameRequestStatus, const SavedGameMetadata&> answer;
        service.CommitSavedGame(metadata, {"Save Game", playedTime}, ToBytes(data), answer.callback());
        Frame(service);
        return answer.first();
    }

    // Opens the saved game anew, so the text is what the cloud holds now and not what an earlier
    // handle saw. The copy is left open, and handles taken before this call can no longer be
    // committed.
    std::string OpenAndRead(GamesService& service, const std::string& name)
    {
        const SavedGameMetadata metadata = Open(service, name);
        Answer<SavedGameRequestStatus, Bytes> answer;
        service.ReadSavedGame(metadata, answer.callback());
        Frame(service);
        EXPECT_EQ(answer.first(), SavedGameRequestStatus::Success);
        return ToText(answer.second());
    }

    // Expects success, so it suits signed-in services with readable files. Tests of failing loads
    // send the request themselves.
    std::vector<Achievement> Achievements(GamesService& service)
    {
        Answer<ResponseStatus, std::vector<Achievement>> answer;
        service.LoadAchievements(answer.callback());
        Frame(service);
        EXPECT_EQ(answer.first(), ResponseStatus::Success);
        return answer.second();
    }

    // True means the request went through, not that the board changed: a score below the player's
    // best also answers true. An unknown board, a signed-out service or a damaged file answers
    // false.
    bool Report(GamesService& service, const std::string& board, std::int64_t score)
    {
        Answer<bool> answer;
        service.ReportScore(board, score, answer.callback());
        Frame(service);
        return answer.first();
    }

    // The status is left to the caller, who finds it inside the returned page, since some tests
    // ask for pages that must fail.
    LeaderboardScoreData Scores(GamesService& service, const std::string& board, LeaderboardStart start,
                                int rows)
    {
        Answer<const LeaderboardScoreData&> answer;
        service.LoadScores(board, start, rows, answer.callback());
        Frame(service);
        return answer.first();
    }

    testing::TempFolder m_cloud;
    testing::TempFolder m_phone;
    testing::TempFolder m_tablet;
    testing::MainThreadQueue m_queue;
    LogCapture m_log;
};

TEST_F(GamesServiceTest, SignInByInteractivityAndWhatTheDeviceRemembers)
{
    struct Case
    {
        const char* name;
        // These two fields describe an earlier run on the same data folder. When both are false
        // there was no earlier run, and the folder starts empty.
        bool signedInBefore;
        bool declinedBefore;
        bool accepts;
        SignInInteractivity interactivity;
        SignInStatus expected;
        int prompts;
    };
    using I = SignInInteractivity;
    using S = SignInStatus;
    // In the last row accepts is false and the sign-in still succeeds with 0 prompts: the
    // remembered sign-in is enough, so the scripted refusal is never asked for. The rows declined
    // before show that a refusal blocks CanPromptOnce but not CanPromptAlways.
    const Case cases[] = {
        {"silent, first run", false, false, true, I::NoPrompt, S::UiSignInRequired, 0},
        {"silent, signed in before", true, false, true, I::NoPrompt, S::Success, 0},
        {"prompt once, accepted", false, false, true, I::CanPromptOnce, S::Success, 1},
        {"prompt once, declined", false, false, false, I::CanPromptOnce, S::Canceled, 1},
        {"prompt once, declined before", false, true, true, I::CanPromptOnce, S::UiSignInRequired, 0},
        {"prompt always, declined before", false, true, true, I::CanPromptAlways, S::Success, 1},
        {"prompt always, signed in before", true, false, false, I::CanPromptAlways, S::Success, 0},
    };
    for (const Case& c : cases) {
        testing::TempFolder data;
        // The earlier run always prompts, so its scripted reply decides what the folder remembers:
        // a sign-in when accepted, a refusal when declined. That service is destroyed at the end
        // of this block, before the next one uses the folder.
        if (c.signedInBefore || c.declinedBefore) {
            std::unique_ptr<GamesService> earlier = MakeDevice(data);
            earlier->SetAcceptsPrompt(!c.declinedBefore);
            SignIn(*earlier, I::CanPromptAlways);
        }
        // This account differs from the default one of the earlier run. Success without a prompt
        // therefore shows that the memory belongs to the device and not to the account.
        std::unique_ptr<GamesService> service = MakeDevice(data, {"p-7", "Seven"});
        service->SetAcceptsPrompt(c.accepts);
        EXPECT_FALSE(service->IsAuthenticated()) << c.name;
        EXPECT_EQ(SignIn(*service, c.interactivity), c.expected) << c.name;
        // Counts the prompts of this service alone. For "silent, signed in before" the earlier run
        // prompted once, yet 0 is expected here.
        EXPECT_EQ(service->promptCount(), c.prompts) << c.name;
        EXPECT_EQ(service->IsAuthenticated(), c.expected == S::Success) << c.name;
        if (c.expected == S::Success)
            EXPECT_EQ(service->localUser(), (PlayerProfile{"p-7", "Seven"})) << c.name;
        else
            EXPECT_FALSE(service->localUser()) << c.name;
    }
}

TEST_F(GamesServiceTest, SignOutEndsSilentSignInAndFailuresAreScripted)
{
    std::unique_ptr<GamesService> service = MakeDevice(m_phone);
    ASSERT_EQ(SignIn(*service, SignInInteractivity::CanPromptOnce), SignInStatus::Success);
    service->SignOut();
    EXPECT_FALSE(service->IsAuthenticated());
    // The sign-out has to be forgotten neither by the running service nor by the device, so the
    // silent sign-in is tried here and again after a restart.
    EXPECT_EQ(SignIn(*service, SignInInteractivity::NoPrompt), SignInStatus::UiSignInRequired);
    // The old service is destroyed first, so that two services never work on the same data folder
    // at once in this test.
    service.reset();
    service = MakeDevice(m_phone);
    EXPECT_EQ(SignIn(*service, SignInInteractivity::NoPrompt), SignInStatus::UiSignInRequired);

    // The count is the number of requests to fail: the next sign-in answers NetworkError and the
    // one after it succeeds without any reset.
    service->SetFailures(GamesServiceOperation::SignIn, 1);
    EXPECT_EQ(SignIn(*service, SignInInteractivity::CanPromptAlways), SignInStatus::NetworkError);
    EXPECT_EQ(SignIn(*service, SignInInteractivity::CanPromptAlways), SignInStatus::Success);

    // Switches the state directly, without a request, so no frame is needed before it can be
    // checked.
    service->SetSignedIn(false);
    EXPECT_FALSE(service->IsAuthenticated());
    service->SetSignedIn(true);
    EXPECT_TRUE(service->IsAuthenticated());
}

TEST_F(GamesServiceTest, EveryCallbackRunsOnceOnTheMainThreadAfterItsDelay)
{
    std::unique_ptr<GamesService> service = MakeDevice(m_phone);
    service->SetSignedIn(true);
    // With a delay of 2, the first two frames must bring no answer; the third is the earliest that
    // may. The other requests keep no delay.
    service->SetDelay(GamesServiceOperation::LoadAchievements, 2);

    Answer<bool> unlock, score;
    Answer<ResponseStatus, std::vector<Achievement>> achievements;
    Answer<const LeaderboardScoreData&> page;
    Answer<std::vector<PlayerProfile>> users;
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
    Answer<SavedGameRequestStatus, const SavedGameMetadata&> open;
    Answer<SelectUIStatus, const SavedGameMetadata&> chooser;
    service->UnlockAchievement("zombie_hunter", unlock.callback());
    service->ReportScore("leaderboard_city", 10, score.callback());
    service->LoadAchievements(achievements.callback());
    service->LoadScores("leaderboard_city", LeaderboardStart::TopScores, 5, page.callback());
    service->LoadUsers({"player-1"}, users.callback());
    service->FetchAllSavedGames(list.callback());
    service->OpenSavedGame("slot", open.callback());
    service->ShowSavedGameChooser("Debug Mode", 5, true, true, chooser.callback());
    // Nothing may be answered from within the request call itself: before the first Tick the queue
    // holds no callback to run.
    EXPECT_EQ(m_queue.Drain(), 0);

    EXPECT_NE(service->workerThreadId(), std::this_thread::get_id());
    Frame(*service);
    EXPECT_EQ(achievements.calls, 0);
    Frame(*service);
    EXPECT_EQ(achievements.calls, 0);
    Frame(*service);
    // Extra frames give a repeated answer time to arrive. It would raise calls to 2, and the reads
    // below would then fail in Get.
    for (int i = 0; i < 3; ++i)
        Frame(*service);

    EXPECT_TRUE(unlock.first());
    EXPECT_TRUE(score.first());
    EXPECT_EQ(achievements.first(), ResponseStatus::Success);
    EXPECT_EQ(page.first().status, ResponseStatus::Success);
    EXPECT_EQ(users.first(), (std::vector<PlayerProfile>{{"player-1", "Player 1"}}));
    EXPECT_EQ(list.first(), SavedGameRequestStatus::Success);
    EXPECT_EQ(open.first(), SavedGameRequestStatus::Success);
    // No selection was scripted for the chooser, which counts as the user closing it.
    EXPECT_EQ(chooser.first(), SelectUIStatus::UserClosedUI);
}

// A refused request must still be answered, once and with a failure value of its own kind: false,
// an empty list or an error status. Get would throw if a request were dropped silently.
TEST_F(GamesServiceTest, RequestsWhileSignedOutFailAndChangeNothing)
{
    std::unique_ptr<GamesService> service = MakeDevice(m_phone);
    Answer<bool> unlock, increment, reveal, score;
    Answer<ResponseStatus, std::vector<Achievement>> achievements;
    Answer<const LeaderboardScoreData&> page;
    Answer<std::vector<PlayerProfile>> users;
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
    Answer<SavedGameRequestStatus, const SavedGameMetadata&> open;
    Answer<SelectUIStatus, const SavedGameMetadata&> chooser;
    service->UnlockAchievement("zombie_hunter", unlock.callback());
    service->IncrementAchievement("city_explorer", 1, increment.callback());
    service->RevealAchievement("the_fury", reveal.callback());
    service->LoadAchievements(achievements.callback());
    service->ReportScore("leaderboard_city", 10, score.callback());
    service->LoadScores("leaderboard_city", LeaderboardStart::TopScores, 5, page.callback());
    service->LoadUsers({"player-1"}, users.callback());
    service->FetchAllSavedGames(list.callback());
    service->OpenSavedGame("slot", open.callback());
    service->ShowSavedGameChooser("Debug Mode", 5, true, true, chooser.callback());
    Frame(*service);

    EXPECT_FALSE(unlock.first());
    EXPECT_FALSE(increment.first());
    EXPECT_FALSE(reveal.first());
    EXPECT_FALSE(score.first());
    EXPECT_EQ(achievements.first(), ResponseStatus::NotAuthorized);
    EXPECT_TRUE(achievements.second().empty());
    EXPECT_EQ(page.first().status, ResponseStatus::NotAuthorized);
    EXPECT_FALSE(page.first().valid());
    EXPECT_TRUE(users.first().empty());
    EXPECT_EQ(list.first(), SavedGameRequestStatus::AuthenticationError);
    EXPECT_EQ(open.first(), SavedGameRequestStatus::AuthenticationError);
    EXPECT_EQ(chooser.first(), SelectUIStatus::AuthenticationError);

    // Signing in afterwards makes the stored state visible. Had a refused request gone through,
    // city_explorer would hold 1 step or the board a score of 10.
    service->SetSignedIn(true);
    for (const Achievement& achievement : Achievements(*service))
        EXPECT_EQ(achievement.currentSteps, 0);
    EXPECT_TRUE(Scores(*service, "leaderboard_city", LeaderboardStart::TopScores, 5).scores.empty());
}

TEST_F(GamesServiceTest, AchievementsUnlockIncrementRevealAndLoadWithProgress)
{
    std::unique_ptr<GamesService> service = MakeDevice(m_phone);
    service->SetSignedIn(true);
    std::vector<Achievement> initial = Achievements(*service);
    ASSERT_EQ(initial.size(), 3u);
    EXPECT_EQ(initial[2].state, AchievementState::Hidden);
    EXPECT_TRUE(initial[1].isIncremental);
    EXPECT_EQ(initial[1].totalSteps, 5);

    struct Step
    {
        GamesServiceOperation operation;
        const char* id;
        int steps;
        bool succeeds;
    };
    using Op = GamesServiceOperation;
    // The steps run in order on one service, so their effects add up. Of the two increments of
    // city_explorer just the first counts, because an increment of 0 is refused, and its progress
    // ends at 2 of 5.
    const Step steps[] = {
        {Op::UnlockAchievement, "zombie_hunter", 0, true},
        {Op::IncrementAchievement, "city_explorer", 2, true},
        {Op::IncrementAchievement, "zombie_hunter", 1, false}, // not incremental
        {Op::IncrementAchievement, "city_explorer", 0, false},
        {Op::RevealAchievement, "the_fury", 0, true},
        {Op::UnlockAchievement, "no_such_achievement", 0, false},
    };
    for (const Step& step : steps) {
        Answer<bool> answer;
        if (step.operation == Op::UnlockAchievement)
            service->UnlockAchievement(step.id, answer.callback());
        else if (step.operation == Op::IncrementAchievement)
            service->IncrementAchievement(step.id, step.steps, answer.callback());
        else
            service->RevealAchievement(step.id, answer.callback());
        Frame(*service);
        EXPECT_EQ(answer.first(), step.succeeds) << step.id << " " << step.steps;
    }

    std::vector<Achievement> now = Achievements(*service);
    EXPECT_EQ(now[0].state, AchievementState::Unlocked);
    EXPECT_EQ(now[1].state, AchievementState::Revealed);
    EXPECT_EQ(now[1].currentSteps, 2);
    EXPECT_EQ(now[2].state, AchievementState::Revealed);

    // Progress belongs to the account: another device of the same player continues it.
    std::unique_ptr<GamesService> tablet = MakeDevice(m_tablet);
    tablet->SetSignedIn(true);
    Answer<bool> more;
    // The tablet starts from the 2 steps made on the phone. Adding 10 would give 12, which is
    // capped at the total of 5, and reaching the total unlocks the achievement.
    tablet->IncrementAchievement("city_explorer", 10, more.callback());
    Frame(*tablet);
    EXPECT_TRUE(more.first());
    const Achievement explorer = Achievements(*tablet)[1];
    EXPECT_EQ(explorer.state, AchievementState::Unlocked);
    EXPECT_EQ(explorer.currentSteps, 5);
}

TEST_F(GamesServiceTest, LeaderboardPagesRanksAndProfilesAcrossPlayers)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone, {"ana", "Ana"});
    std::unique_ptr<GamesService> tablet = MakeDevice(m_tablet);
    phone->SetSignedIn(true);
    tablet->SetSignedIn(true);
    const std::pair<const char*, std::int64_t> players[] = {{"bo", 500}, {"cy", 300}, {"di", 900},
                                                            {"ed", 300}, {"fa", 100}, {"gu", 700}};
    // One service plays six players in turn, changing its account before each report. Together
    // with ana on the phone the board ends up with seven scores.
    for (const auto& [id, score] : players) {
        tablet->SetAccount({id, std::string("Name of ") + id});
        tablet->SetSignedIn(true);
        EXPECT_TRUE(Report(*tablet, "leaderboard_city", score));
    }
    EXPECT_TRUE(Report(*phone, "leaderboard_city", 200));
    EXPECT_TRUE(Report(*phone, "leaderboard_city", 150)); // not better: kept 200
    EXPECT_FALSE(Report(*phone, "no_such_board", 1));

    // Reduces a page to "player:rank" entries, so that one comparison checks the rows, their order
    // and their ranks.
    auto ids = [](const LeaderboardScoreData& page) {
        std::vector<std::string> result;
        for (const LeaderboardScore& score : page.scores)
            result.push_back(score.userId + ":" + std::to_string(score.rank));
        return result;
    };
    using Ids = std::vector<std::string>;
    // By score the board reads di 900, gu 700, bo 500, cy 300, ed 300, ana 200, fa 100. Ana is
    // sixth and so not among the three rows, but her own score comes with the page all the same.
    const LeaderboardScoreData top = Scores(*phone, "leaderboard_city", LeaderboardStart::TopScores, 3);
    EXPECT_TRUE(top.valid());
    EXPECT_EQ(ids(top), (Ids{"di:1", "gu:2", "bo:3"}));
    EXPECT_EQ(top.approximateCount, 7);
    ASSERT_TRUE(top.playerScore);
    EXPECT_EQ(top.playerScore->value, 200);
    EXPECT_EQ(top.playerScore->rank, 6);

    // Three rows around rank 6 are ranks 5 to 7. The equal scores of cy and ed take separate
    // ranks, 4 and 5, which is why ed is the row above ana.
    EXPECT_EQ(ids(Scores(*phone, "leaderboard_city", LeaderboardStart::PlayerCentered, 3)),
              (Ids{"ed:5", "ana:6", "fa:7"}));
    // The account changes without a new sign-in, and the service goes on answering for the new
    // player.
    tablet->SetAccount({"di", "Name of di"});
    // Di is first, so a centred page would start at rank 0. It is moved down to ranks 1 to 3 and
    // stays full.
    EXPECT_EQ(ids(Scores(*tablet, "leaderboard_city", LeaderboardStart::PlayerCentered, 3)),
              (Ids{"di:1", "gu:2", "bo:3"}));
    // With no score to centre on, the page is empty and carries no player score.
    const LeaderboardScoreData empty =
        Scores(*phone, "leaderboard_port", LeaderboardStart::PlayerCentered, 3);
    EXPECT_TRUE(empty.scores.empty());
    EXPECT_FALSE(empty.playerScore);
    EXPECT_EQ(Scores(*phone, "leaderboard_city", LeaderboardStart::TopScores, 0).status,
              ResponseStatus::InternalError);

    Answer<std::vector<PlayerProfile>> users;
    // Unknown ids are left out instead of failing the request, and the others keep the order asked
    // for: three ids give two profiles.
    phone->LoadUsers({"gu", "nobody", "ana"}, users.callback());
    Frame(*phone);
    EXPECT_EQ(users.first(), (std::vector<PlayerProfile>{{"gu", "Name of gu"}, {"ana", "Ana"}}));
}

TEST_F(GamesServiceTest, CloudSaveWrittenOnOneDeviceIsReadOnAnother)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    std::unique_ptr<GamesService> tablet = MakeDevice(m_tablet);
    phone->SetSignedIn(true);
    tablet->SetSignedIn(true);

    // Opening a name that does not exist yet succeeds and gives an open, empty saved game with no
    // played time.
    const SavedGameMetadata fresh = Open(*phone, "vx-auto-save-slot-01");
    EXPECT_TRUE(fresh.isOpen);
    EXPECT_EQ(fresh.totalTimePlayed, 0ms);
    // The played time kept with the save is the 90s argument. The JSON text is plain content to
    // the service, as other tests commit words that are not JSON.
    EXPECT_EQ(Commit(*phone, fresh, R"({"playedTime":90})", 90s), SavedGameRequestStatus::Success);

    EXPECT_EQ(OpenAndRead(*tablet, "vx-auto-save-slot-01"), R"({"playedTime":90})");
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
    tablet->FetchAllSavedGames(list.callback());
    Frame(*tablet);
    ASSERT_EQ(list.second().size(), 1u);
    EXPECT_EQ(list.second()[0].fileName, "vx-auto-save-slot-01");
    EXPECT_EQ(list.second()[0].description, "Save Game");
    EXPECT_EQ(list.second()[0].totalTimePlayed, 90s);

    // Another player on the shared cloud sees none of it.
    std::unique_ptr<GamesService> other = MakeDevice(m_tablet, {"someone-else", "Else"});
    other->SetSignedIn(true);
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> otherList;
    other->FetchAllSavedGames(otherList.callback());
    Frame(*other);
    EXPECT_TRUE(otherList.second().empty());
    EXPECT_EQ(OpenAndRead(*other, "vx-auto-save-slot-01"), "");
}

TEST_F(GamesServiceTest, ConflictKeepsTheCopyWithTheLongestPlayedTime)
{
    struct Case
    {
        std::chrono::milliseconds phoneTime;
        std::chrono::milliseconds tabletTime;
        const char* winner;
    };
    // In the tie, 60s against 60s, the phone wins, whose commit came second. In the second case
    // its commit comes second too but loses, because 60s is less than the tablet's 120s.
    for (const Case& c : {Case{120s, 60s, "phone"}, Case{60s, 120s, "tablet"}, Case{60s, 60s, "phone"}}) {
        // Each case needs its own cloud and devices; otherwise the winner of the previous case
        // would already be the stored copy. The accounts stay at their default, the same for both
        // services.
        testing::TempFolder cloud, phoneData, tabletData;
        auto phone = std::make_unique<GamesService>(phoneData.path(), cloud.path(), m_queue.poster());
        auto tablet = std::make_unique<GamesService>(tabletData.path(), cloud.path(), m_queue.poster());
        phone->SetSignedIn(true);
        tablet->SetSignedIn(true);
        // Open is an argument, so its frame is finished before Commit sends its own request. The
        // base copy has 10s, less than both rivals, and gives the two devices a common version to
        // start from.
        ASSERT_EQ(Commit(*phone, Open(*phone, "slot"), "base", 10s), SavedGameRequestStatus::Success);

        // Both open the same version; the tablet commits first, the phone's commit is then a conflict.
        const SavedGameMetadata onPhone = Open(*phone, "slot");
        const SavedGameMetadata onTablet = Open(*tablet, "slot");
        EXPECT_EQ(Commit(*tablet, onTablet, "tablet", c.tabletTime), SavedGameRequestStatus::Success);
        // A conflict is no error to the caller: the phone gets Success even in the case where its
        // data does not survive.
        EXPECT_EQ(Commit(*phone, onPhone, "phone", c.phoneTime), SavedGameRequestStatus::Success);

        // Both devices must read the same winner, including the one whose copy lost.
        EXPECT_EQ(OpenAndRead(*tablet, "slot"), c.winner);
        EXPECT_EQ(OpenAndRead(*phone, "slot"), c.winner);
        EXPECT_EQ(Open(*phone, "slot").totalTimePlayed, std::max(c.phoneTime, c.tabletTime));
    }
}

TEST_F(GamesServiceTest, SavedGameHandlesDeleteAndBadInput)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    phone->SetSignedIn(true);
    const SavedGameMetadata first = Open(*phone, "slot");
    // Opening the slot a second time replaces the first handle, so the commit through first is
    // refused and writes nothing.
    const SavedGameMetadata second = Open(*phone, "slot");
    EXPECT_EQ(Commit(*phone, first, "stale", 1s), SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(Commit(*phone, second, "kept", 5s), SavedGameRequestStatus::Success);
    EXPECT_EQ(Commit(*phone, second, "again", 6s), SavedGameRequestStatus::BadInputError)
        << "a commit closes";
    // A negative played time is refused. The next read opens the slot again and must still find
    // "kept".
    EXPECT_EQ(Commit(*phone, Open(*phone, "slot"), "negative", -1ms), SavedGameRequestStatus::BadInputError);
    EXPECT_EQ(OpenAndRead(*phone, "slot"), "kept");

    // An update without fields keeps the saved game's description and played time.
    Answer<SavedGameRequestStatus, const SavedGameMetadata&> unchanged;
    phone->CommitSavedGame(Open(*phone, "slot"), {}, ToBytes("newer"), unchanged.callback());
    Frame(*phone);
    EXPECT_EQ(unchanged.second().description, "Save Game");
    EXPECT_EQ(unchanged.second().totalTimePlayed, 5s);
    EXPECT_FALSE(unchanged.second().isOpen);

    // The last name is 101 characters long, so length is refused as well as the empty name, spaces
    // and slashes. "../up" would otherwise leave the folder of the saved games.
    const std::string badNames[] = {"", "has space", "slash/inside", "../up", std::string(101, 'a')};
    for (const std::string& bad : badNames) {
        Answer<SavedGameRequestStatus, const SavedGameMetadata&> answer;
        phone->OpenSavedGame(bad, answer.callback());
        Frame(*phone);
        EXPECT_EQ(answer.first(), SavedGameRequestStatus::BadInputError) << bad;
    }

    Answer<SavedGameRequestStatus> deleted, deletedAgain;
    const SavedGameMetadata toDelete = Open(*phone, "slot");
    phone->DeleteSavedGame(toDelete, deleted.callback());
    Frame(*phone);
    // The first delete uses the handle up, so the second is bad input rather than a second
    // success.
    phone->DeleteSavedGame(toDelete, deletedAgain.callback());
    Frame(*phone);
    EXPECT_EQ(deleted.first(), SavedGameRequestStatus::Success);
    EXPECT_EQ(deletedAgain.first(), SavedGameRequestStatus::BadInputError);
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
    phone->FetchAllSavedGames(list.callback());
    Frame(*phone);
    EXPECT_TRUE(list.second().empty());
}

TEST_F(GamesServiceTest, ScriptedFailuresAndDamagedCloudFiles)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    phone->SetSignedIn(true);
    ASSERT_EQ(Commit(*phone, Open(*phone, "slot"), "saved", 3s), SavedGameRequestStatus::Success);

    // Failures are scripted per operation, so both requests fail in the same frame, each using up
    // its own count of 1.
    phone->SetFailures(GamesServiceOperation::OpenSavedGame, 1);
    phone->SetFailures(GamesServiceOperation::FetchAllSavedGames, 1);
    Answer<SavedGameRequestStatus, const SavedGameMetadata&> open;
    Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
    phone->OpenSavedGame("slot", open.callback());
    phone->FetchAllSavedGames(list.callback());
    Frame(*phone);
    EXPECT_EQ(open.first(), SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(list.first(), SavedGameRequestStatus::TimeoutError);
    EXPECT_TRUE(list.second().empty());

    const SavedGameMetadata metadata = Open(*phone, "slot");
    // A failed commit must leave the stored copy alone: the next read still gives "saved", not
    // "lost".
    phone->SetFailures(GamesServiceOperation::CommitSavedGame, 1);
    EXPECT_EQ(Commit(*phone, metadata, "lost", 4s), SavedGameRequestStatus::TimeoutError);
    EXPECT_EQ(OpenAndRead(*phone, "slot"), "saved");

    const std::filesystem::path file = m_cloud / "players/player-1/saved-games/slot.json";
    // Guards the planted damage below. If the service stored the slot under another path, the
    // write would create a file it never reads.
    ASSERT_TRUE(Files::Exists(file));
    // This is valid JSON with a number where the description text belongs, so the damage is found
    // when the members are read and not while parsing.
    Files::WriteAllText(file, "{\"version\": 1, \"copies\": [{\"description\": 5}]}");
    // Drops what was logged before, so the count of one error belongs to the damaged open alone.
    m_log.Clear();
    Answer<SavedGameRequestStatus, const SavedGameMetadata&> damaged;
    phone->OpenSavedGame("slot", damaged.callback());
    Frame(*phone);
    EXPECT_EQ(damaged.first(), SavedGameRequestStatus::InternalError);
    ASSERT_EQ(m_log.Count(LogType::Error), 1u);
    EXPECT_NE(m_log.messages(LogType::Error)[0].find("slot.json"), std::string::npos);
    EXPECT_EQ(Files::ReadAllText(file).value_or(""), "{\"version\": 1, \"copies\": [{\"description\": 5}]}");
}

TEST_F(GamesServiceTest, ChooserAnswersTheScriptedSelectionAmongTheListed)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    phone->SetSignedIn(true);
    for (const char* name : {"a-slot", "b-slot", "c-slot"})
        ASSERT_EQ(Commit(*phone, Open(*phone, name), name, 1s), SavedGameRequestStatus::Success);

    struct Case
    {
        // What the user is scripted to pick; nullopt stands for closing the chooser without a
        // choice.
        std::optional<std::string> selection;
        unsigned maxDisplayed;
        SelectUIStatus expected;
    };
    // The saves are listed as a, b, c. With 2 displayed, c-slot is not among them, so picking it
    // counts as closing the chooser. Displaying 0 is refused even though b-slot exists.
    const Case cases[] = {
        {"b-slot", 5, SelectUIStatus::SavedGameSelected},
        {"c-slot", 2, SelectUIStatus::UserClosedUI},
        {std::nullopt, 5, SelectUIStatus::UserClosedUI},
        {"b-slot", 0, SelectUIStatus::BadInputError},
    };
    for (const Case& c : cases) {
        phone->SetChooserSelection(c.selection);
        Answer<SelectUIStatus, const SavedGameMetadata&> answer;
        phone->ShowSavedGameChooser("Debug Mode", c.maxDisplayed, true, true, answer.callback());
        Frame(*phone);
        EXPECT_EQ(answer.first(), c.expected) << c.selection.value_or("none") << " of " << c.maxDisplayed;
        if (c.expected == SelectUIStatus::SavedGameSelected) {
            EXPECT_EQ(answer.second().fileName, *c.selection);
            // Choosing a saved game does not open it; the caller still has to open it before
            // committing.
            EXPECT_FALSE(answer.second().isOpen);
        }
    }
}

TEST_F(GamesServiceTest, ConfigurationIsCheckedAndStatusesHaveTheirNames)
{
    auto service = std::make_unique<GamesService>(m_phone.path(), m_cloud.path(), m_queue.poster());
    EXPECT_THROW(service->SetCatalog({{{"bad id", 0, false}}, {}}), ArgumentException);
    // An id may appear once in the catalog, even if the two entries differ in their steps, here 0
    // and 2.
    EXPECT_THROW(service->SetCatalog({{{"twice", 0, false}, {"twice", 2, false}}, {}}), ArgumentException);
    EXPECT_THROW(service->SetAccount({"", "Nobody"}), ArgumentException);
    EXPECT_THROW(GamesService(m_phone.path(), m_cloud.path(), nullptr), ArgumentNullException);

    EXPECT_STREQ(ToString(SavedGameRequestStatus::TimeoutError), "TimeoutError");
    EXPECT_STREQ(ToString(SavedGameRequestStatus::AuthenticationError), "AuthenticationError");
    EXPECT_STREQ(ToString(SignInStatus::Canceled), "Canceled");
    EXPECT_STREQ(ToString(ResponseStatus::NotAuthorized), "NotAuthorized");
    EXPECT_STREQ(ToString(SelectUIStatus::UserClosedUI), "UserClosedUI");
    EXPECT_STREQ(ToString(AchievementState::Unlocked), "Unlocked");
}

TEST_F(GamesServiceTest, OutOfRangeNumbersInStoredFilesFailCleanlyNamingFileAndMember)
{
    // Each stored file planted with a number that does not fit what the service keeps there; the request
    // that reads it fails as for any damaged file, the error names the file and the member, and the file
    // stays as it was.
    struct Case
    {
        const char* file;
        const char* content;
        // Text that the logged error must contain. For 1e999 it is the parser's own message,
        // because a number too large for a double stops the parsing before any member is looked
        // at.
        const char* member;
    };
    // The values pass the JSON parser, apart from 1e999, but not the service. 5000000000 is above
    // 2147483647, the largest 32-bit int; 9223372036854775808 is one more than the largest 64-bit
    // signed integer; 2.5 is not whole; -5 and -1 are below zero.
    const Case cases[] = {
        {"players/player-1/saved-games/slot.json",
         R"({"version": 1, "copies": [{"description": "Save Game", "playedTimeMs": 1e300, "data": ""}]})",
         "playedTimeMs"},
        {"players/player-1/saved-games/slot.json",
         R"({"version": 1, "copies": [{"description": "Save Game", "playedTimeMs": -5, "data": ""}]})",
         "playedTimeMs"},
        {"players/player-1/saved-games/slot.json",
         R"({"version": -1, "copies": [{"description": "Save Game", "playedTimeMs": 5, "data": ""}]})",
         "version"},
        {"players/player-1/saved-games/slot.json",
         R"({"version": 1e999, "copies": [{"description": "Save Game", "playedTimeMs": 5, "data": ""}]})",
         "number overflow"},
        {"players/player-1/achievements.json", R"({"city_explorer": {"state": "Revealed", "steps": 1e20}})",
         "steps"},
        {"players/player-1/achievements.json",
         R"({"city_explorer": {"state": "Revealed", "steps": 5000000000}})", "steps"},
        {"players/player-1/achievements.json", R"({"city_explorer": {"state": "Revealed", "steps": 2.5}})",
         "steps"},
        {"leaderboards/leaderboard_city.json", R"({"scores": [{"player": "bo", "score": 1e300}]})", "score"},
        {"leaderboards/leaderboard_city.json",
         R"({"scores": [{"player": "bo", "score": 9223372036854775808}]})", "score"},
        {"players.json", R"({"player-1": 1e999})", "number overflow"},
    };
    for (const Case& c : cases) {
        // Adds the planted content to the message of any expectation that fails in this round,
        // including those inside the helpers.
        SCOPED_TRACE(c.content);
        testing::TempFolder cloud, data;
        auto service = std::make_unique<GamesService>(data.path(), cloud.path(), m_queue.poster());
        service->SetCatalog(CATALOG);
        service->SetSignedIn(true);
        const std::filesystem::path file = cloud / c.file;
        // Planted after the sign-in, so nothing stored by it can replace the damaged file. The log
        // is then cleared so that the errors checked below come from the requests.
        Files::WriteAllText(file, c.content);
        m_log.Clear();

        const std::string name = file.filename().string();
        // The file decides which requests are sent, since each kind of request reads a different
        // one. Both a reading and a changing request are tried where the service has them for that
        // file.
        if (name == "slot.json") {
            Answer<SavedGameRequestStatus, const SavedGameMetadata&> open;
            Answer<SavedGameRequestStatus, std::vector<SavedGameMetadata>> list;
            service->OpenSavedGame("slot", open.callback());
            service->FetchAllSavedGames(list.callback());
            Frame(*service);
            EXPECT_EQ(open.first(), SavedGameRequestStatus::InternalError);
            EXPECT_EQ(list.first(), SavedGameRequestStatus::InternalError);
            EXPECT_TRUE(list.second().empty());
        } else if (name == "achievements.json") {
            Answer<ResponseStatus, std::vector<Achievement>> load;
            Answer<bool> increment;
            service->LoadAchievements(load.callback());
            // The increment must fail rather than start again from zero, which would overwrite the
            // damaged file and lose what it held.
            service->IncrementAchievement("city_explorer", 1, increment.callback());
            Frame(*service);
            EXPECT_EQ(load.first(), ResponseStatus::InternalError);
            EXPECT_TRUE(load.second().empty());
            EXPECT_FALSE(increment.first());
        } else if (name == "leaderboard_city.json") {
            EXPECT_FALSE(Report(*service, "leaderboard_city", 10));
            EXPECT_EQ(Scores(*service, "leaderboard_city", LeaderboardStart::TopScores, 5).status,
                      ResponseStatus::InternalError);
        } else {
            // LoadUsers answers a list without a status, so the damage shows as a missing profile:
            // the signed-in player would otherwise be found.
            Answer<std::vector<PlayerProfile>> users;
            service->LoadUsers({"player-1"}, users.callback());
            Frame(*service);
            EXPECT_TRUE(users.first().empty());
        }

        const std::vector<std::string> errors = m_log.messages(LogType::Error);
        // Without this the loop would pass on an empty list and prove nothing. Each logged error
        // must name both the file and the cause, as two requests may log one each.
        ASSERT_FALSE(errors.empty());
        for (const std::string& error : errors) {
            EXPECT_NE(error.find(name), std::string::npos) << error;
            EXPECT_NE(error.find(c.member), std::string::npos) << error;
        }
        EXPECT_EQ(Files::ReadAllText(file).value_or(""), c.content) << "a damaged file is left as it is";
    }
}

TEST_F(GamesServiceTest, TheSignInMemoryOfThisDeviceWithBadValuesIsIgnored)
{
    // Three kinds of damage: a number that cannot be parsed, a number where a boolean belongs, and
    // an array where an object belongs.
    for (const char* content : {R"({"signedIn": 1e999, "promptDeclined": false})",
                                R"({"signedIn": 1, "promptDeclined": false})", "[true]"}) {
        testing::TempFolder data;
        // The file must exist before the device is made, because it is read while MakeDevice runs;
        // the error is already logged when it returns.
        Files::WriteAllText(data / GamesService::DEVICE_FILE_NAME, content);
        m_log.Clear();
        std::unique_ptr<GamesService> service = MakeDevice(data);
        ASSERT_EQ(m_log.Count(LogType::Error), 1u) << content;
        EXPECT_NE(m_log.messages(LogType::Error)[0].find("games-service.json"), std::string::npos);
        // The device behaves as on its first run. In the second case signedIn is 1, and taking
        // that for true would let the silent sign-in succeed.
        EXPECT_EQ(SignIn(*service, SignInInteractivity::NoPrompt), SignInStatus::UiSignInRequired) << content;
    }
}

TEST_F(GamesServiceTest, ACommitWithADescriptionThatIsNotUtf8IsBadInputAndChangesNothing)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    phone->SetSignedIn(true);
    ASSERT_EQ(Commit(*phone, Open(*phone, "slot"), "first", 5s), SavedGameRequestStatus::Success);
    const std::filesystem::path file = m_cloud / "players/player-1/saved-games/slot.json";
    // Kept as the exact text of the file, so that any rewrite by the refused commits, however
    // small, shows in the comparison below.
    const std::string before = Files::ReadAllText(file).value_or("");

    const SavedGameMetadata open = Open(*phone, "slot");
    // Four ways of not being UTF-8: a byte that never occurs in it, an overlong form, an encoded
    // surrogate, and a three-byte character cut after two bytes. All four commits use the same
    // handle, as a refusal for bad input of this kind does not close it.
    for (const char* description : {"Save \xff Game", "\xc0\xaf", "\xed\xa0\x80", "cut \xe2\x82"}) {
        Answer<SavedGameRequestStatus, const SavedGameMetadata&> answer;
        phone->CommitSavedGame(open, {description, 9s}, ToBytes("second"), answer.callback());
        Frame(*phone);
        EXPECT_EQ(answer.first(), SavedGameRequestStatus::BadInputError);
        EXPECT_FALSE(answer.second().description.empty()) << "answers the metadata it was given";
    }
    EXPECT_EQ(Files::ReadAllText(file).value_or(""), before);
    // The copy is still open: a good commit from it goes through.
    EXPECT_EQ(Commit(*phone, open, "second", 9s), SavedGameRequestStatus::Success);
    EXPECT_EQ(OpenAndRead(*phone, "slot"), "second");
}

TEST_F(GamesServiceTest, AnAccountIdThatIsNoFolderOfItsOwnOrANameThatIsNotUtf8IsRefused)
{
    std::unique_ptr<GamesService> phone = MakeDevice(m_phone);
    // As folder names, ".." and "." would lead out of the player's own folder, to the cloud folder
    // or to the one holding all players. The third account has a usable id and is refused for its
    // name alone.
    for (const PlayerProfile& account :
         {PlayerProfile{"..", "Up"}, PlayerProfile{".", "Here"}, PlayerProfile{"p-2", "Bad \xff name"}}) {
        EXPECT_THROW(phone->SetAccount(account), ArgumentException) << account.id;
    }
    phone->SetSignedIn(true);
    EXPECT_EQ(phone->localUser(), (PlayerProfile{"player-1", "Player 1"})) << "the account stays as it was";
    Answer<bool> unlock;
    phone->UnlockAchievement("zombie_hunter", unlock.callback());
    Frame(*phone);
    EXPECT_TRUE(unlock.first());
    // These are the two places where the progress would land if "..", or ".", had been taken as
    // the player's folder.
    EXPECT_FALSE(Files::Exists(m_cloud / "achievements.json"));
    EXPECT_FALSE(Files::Exists(m_cloud / "players/achievements.json"));
    EXPECT_TRUE(Files::Exists(m_cloud / "players/player-1/achievements.json"));
    // Names with dots stay valid where they only name a file.
    EXPECT_EQ(Commit(*phone, Open(*phone, ".."), "dots", 1s), SavedGameRequestStatus::Success);
    EXPECT_EQ(OpenAndRead(*phone, ".."), "dots");
}

} // namespace
} // namespace engine

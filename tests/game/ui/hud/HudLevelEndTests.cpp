/*
 * Plays levels in a running game until they end, and checks what the end leaves behind: the score
 * screen and its data, the credited money, the log line with the reason, and the ads loaded and
 * shown. A test starts a level whose script waits far longer than the test, so that only a death
 * or a direct EndLevel call can finish it. Deaths go through the revival popup, whose buttons are
 * tapped by name. Menus need several frames to open, so the helpers run the game until the wanted
 * menu is on top and loading is over, and only then is its data read.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/services/MobileAds.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerSettings.h"
#include "game/level/Scoreboard.h"
#include "game/services/ads/AdsInterstitial.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/hud/HudLevelRun.h"
#include "game/ui/menus/PauseMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/results/ScoreMenu.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::UI::Hud::GameScoreResult;

class LevelEndTest : public GameRunTest
{
protected:
    static Vexmoor::Data::GameData& Game() { return *Vexmoor::Data::GameData::Instance(); }
    // Kills the player and waits for the revival popup.
    void DieAndWaitForTheOffer()
    {
        Player().Kill();
        // The helper returns void because a fatal assertion can only be used in a void function.
        // Waiting for the end of loading matters as much as the popup itself, since the tests tap
        // its buttons straight afterwards.
        ASSERT_TRUE(run->Until(
            [] { return GameRun::Top<Vexmoor::PopupMenu>() != nullptr && !GameRun::Menus().IsLoading(); },
            180))
            << "the revival is offered after the death fade";
    }
    // The score screen's open data, once the level end has opened it.
    const Vexmoor::ScoreMenuData* ScoreScreen()
    {
        // On a timeout the answer is null, so that the calling test decides how to report it.
        if (!run->Until(
                [] { return GameRun::Top<Vexmoor::ScoreMenu>() != nullptr && !GameRun::Menus().IsLoading(); },
                600))
            return nullptr;
        // The data still belongs to the menu's entry, so the pointer is good only while the score
        // screen stays open. The cast gives null if the last active menu carries data of another
        // type.
        return dynamic_cast<const Vexmoor::ScoreMenuData*>(GameRun::Menus().actives().back().data.get());
    }
    bool EndedFailedWith(const std::string& reason) const
    {
        // The text has to match the game's log letter for letter, its spelling and colour tag
        // included.
        return run->Logged("<color=brown>OpenseScore:</color> Faild --> " + reason);
    }
};

TEST_F(LevelEndTest, ALevelPlayedToDeathRevivedByARewardedVideoAndDeadAgainEndsFailed)
{
    // The second argument puts a revival on offer.
    Vexmoor::LevelSettings& level = TestLevel({Wait(1000.0f)}, true);
    StartWithRevival(level);
    Vexmoor::Player::PlayerHandler& player = Player();
    DieAndWaitForTheOffer();
    EXPECT_FALSE(Hud()->IsScoreOpened());
    // The red button accepts the offer and plays the rewarded video; the blue one declines it.
    run->Tap("Red Button");
    ASSERT_TRUE(run->Until([&player] { return !player.IsDead(); }, 120)) << "the reward revives the player";
    EXPECT_EQ(player.Health(), 100.0f);
    EXPECT_EQ(GameRun::Top<HudMenu>(), Hud()) << "the popup is gone";
    EXPECT_TRUE(Vexmoor::Game::IsPlaying());
    EXPECT_FALSE(Hud()->IsRessurect()) << "one revival per level";

    // The video is over: the back key opens the pause menu again.
    run->input().KeyDown(engine::KeyCode::Escape);
    // The key stays down over one step, so that a frame of the game sees it pressed before it is
    // released.
    run->Step();
    run->input().KeyUp(engine::KeyCode::Escape);
    run->Step(2);
    EXPECT_NE(GameRun::Top<Vexmoor::PauseMenu>(), nullptr);
    GameRun::Menus().PressBack();
    run->Step(2);
    ASSERT_EQ(GameRun::Top<HudMenu>(), Hud());

    run->Seconds(6.0); // past the revival's invulnerability
    player.Kill();
    // The death fade reports after one second, so 1.2 s is just enough for the level to fail
    // without a popup in between.
    run->Seconds(1.2);
    EXPECT_TRUE(Hud()->IsScoreOpened()) << "dead again: the level fails at once";
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>(), nullptr) << "no second offer";
    const Vexmoor::ScoreMenuData* score = ScoreScreen();
    ASSERT_NE(score, nullptr) << "the score screen opens";
    EXPECT_EQ(score->result, GameScoreResult::Faild);
    EXPECT_TRUE(EndedFailedWith("Player Is Dead."));
    EXPECT_FALSE(Game().GetLevel(level.id).IsCompleted(Vexmoor::Data::GameDifficulty::Normal));
}

// Every way a revival offer can end without a revival ends the level failed, with its reason; none
// leaves the player dead behind the popup.
TEST_F(LevelEndTest, AnOfferThatEndsWithoutARevivalFailsTheLevelWithItsReason)
{
    struct Case
    {
        const char* name;
        // Runs once the popup is up and before the button is tapped, to set how the video will
        // behave.
        std::function<void(GameRun&)> before;
        const char* button;
        const char* reason;
    };
    // Two reasons cover the four cases: a player who declines or leaves the video early has
    // cancelled, while a video that can't be shown has failed.
    const std::vector<Case> cases = {
        {"declined", [](GameRun&) {}, "Blue Button", HudMenu::CANCEL_RESURRECT_REASON},
        {"the video closed before its end",
         [](GameRun& game) { game.platform().ads().SetRewardEarned(false); }, "Red Button",
         HudMenu::CANCEL_RESURRECT_REASON},
        {"the video failed to show",
         [](GameRun& game) { game.platform().ads().SetFailures(engine::AdsOperation::Show, 1); },
         "Red Button", HudMenu::FAILED_VIDEO_REASON},
        {"no video left to show",
         [](GameRun&) { Hud()->GetComponent<Vexmoor::AdsRewarded>()->currentAd()->Destroy(); }, "Red Button",
         HudMenu::FAILED_VIDEO_REASON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cases share one run and neighbouring cases expect the same reason. With the old
        // lines left in, the second case could pass on the line logged by the first.
        run->log().Clear();
        StartWithRevival(TestLevel({Wait(1000.0f)}, true));
        DieAndWaitForTheOffer();
        // The order matters: a level without a loaded video fails straight after the fade, so
        // taking the ad away before the popup is up could remove the offer that is being tested.
        c.before(*run);
        run->Tap(c.button);
        run->Seconds(0.5);
        // Within the half second the HUD may already have gone, and that counts as an ended level
        // too.
        EXPECT_TRUE(Hud() == nullptr || Hud()->IsScoreOpened());
        EXPECT_TRUE(EndedFailedWith(c.reason));
        EXPECT_TRUE(Player().IsDead());
        EXPECT_NE(ScoreScreen(), nullptr);
    }
}

TEST_F(LevelEndTest, TheRewardsAreTheScoreboardsPlusTheCompletedLevelsBonusCreditedAndSavedBeforeTheBanner)
{
    // The failed round goes first because it expects the level not to be completed, and a
    // completion recorded by an earlier round could still stand.
    for (const GameScoreResult result : {GameScoreResult::Faild, GameScoreResult::Completed}) {
        SCOPED_TRACE(std::string(engine::EnumName(result)));
        Vexmoor::LevelSettings& level = TestLevel({Wait(1000.0f)}, false);
        // The two multipliers differ so that money and experience can't be mixed up unnoticed: the
        // bonuses come to 1000 and 1500.
        level.moneyMultiplier = 2.0f;
        level.experienceMultiplier = 3.0f;
        ASSERT_TRUE(StartLevel(level));
        level.scoreboard->AddCoins(40);
        // The scoreboard's share is read before the end and checked to be above zero; otherwise a
        // reward that left it out would still add up.
        const auto [boardMoney, boardExperience] = level.scoreboard->GetMoneyAndExperience(level);
        ASSERT_GT(boardMoney, 0);
        // Read afresh in each round, because the money credited by the previous round may still be
        // in the account.
        const int coins = Game().Player().Money();
        const int rank = Game().Player().Level();

        Vexmoor::GameManager::EndLevel(result, "the test ends it");
        // The second end carries the opposite result, so if it counted it would change the result,
        // the bonus and the completed flag checked below.
        Vexmoor::GameManager::EndLevel(result == GameScoreResult::Completed ? GameScoreResult::Faild
                                                                            : GameScoreResult::Completed,
                                       "a second end in the same frame");
        // Credited at once, before any wait.
        const bool completed = result == GameScoreResult::Completed;
        const int bonusMoney = completed ? 1000 : 0;      // floor(1 x (2 x 500))
        const int bonusExperience = completed ? 1500 : 0; // floor(1 x (3 x 500))
        EXPECT_EQ(Game().Player().Money(), coins + bonusMoney + boardMoney);
        EXPECT_EQ(Game().GetLevel(level.id).IsCompleted(Vexmoor::Data::GameDifficulty::Normal), completed);

        const Vexmoor::ScoreMenuData* score = ScoreScreen();
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->result, result) << "the first end counts";
        // The start value is the balance before the credit, although the money was added before
        // the screen opened. For a completed level the end value is the start plus 1000 plus the
        // scoreboard's money.
        EXPECT_EQ(score->startMoney, coins);
        EXPECT_EQ(score->endMoney, coins + bonusMoney + boardMoney);
        EXPECT_EQ(score->rewardMoney, bonusMoney + boardMoney);
        EXPECT_EQ(score->rewardExperience, bonusExperience + boardExperience);
        EXPECT_EQ(score->completedExperience, bonusExperience);
        EXPECT_EQ(score->startLevel, rank);
        EXPECT_EQ(score->currentLevel.get(), &level);
        EXPECT_FALSE(score->returnFromStore);
        EXPECT_GE(score->time, 1.0f);
        EXPECT_TRUE(Player().IsGod()) << "nothing hurts the player while the result shows";
        EXPECT_TRUE(run->Logged(completed ? "<color=teal>OpenseScore:</color> Completed --> the test ends it"
                                          : "<color=brown>OpenseScore:</color> Faild --> the test ends it"));
        EXPECT_FALSE(run->Logged("a second end in the same frame"));
        run->log().Clear();
    }
}

TEST_F(LevelEndTest, AnInterstitialLoadsForOddLevelsAndShowsOnlyWhenARevivalWasOfferedAndNotUsed)
{
    // Lives outside the loop and adds up over the three levels, so the expected values after them
    // are 0, 0 and 1.
    int shown = 0;
    // The 1st level: an interstitial loads; no revival offered: not shown.
    // The 2nd: none loads. The 3rd, a revival on offer and never used: shown before the score screen.
    const std::vector<bool> revival = {false, true, true};
    for (std::size_t i = 0; i < revival.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Taken before the level starts, so that only the requests made for this level are looked
        // at.
        const std::size_t loadsBefore = run->platform().ads().loadRequests().size();
        Vexmoor::LevelSettings& level = TestLevel({Wait(1000.0f)}, revival[i]);
        if (revival[i])
            StartWithRevival(level);
        else
            ASSERT_TRUE(StartLevel(level));
        int interstitials = 0;
        const auto& loads = run->platform().ads().loadRequests();
        // The list holds requests of every format, so those for other ads have to be passed over.
        for (std::size_t load = loadsBefore; load < loads.size(); ++load)
            if (loads[load].format == engine::AdFormat::Interstitial) ++interstitials;
        // The index starts at 0, so an even one is an odd level: levels 1 and 3 load an
        // interstitial, level 2 does not.
        EXPECT_EQ(interstitials, i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(Vexmoor::UI::Hud::HudLevelRun::Current().playedGames(), static_cast<int>(i) + 1);
        // The listener goes on after the start, because it belongs to a component of the HUD that
        // this level opened.
        Hud()->GetComponent<Vexmoor::AdsInterstitial>()->OnAdOpeningEvent.AddListener(
            [&shown]() { ++shown; });
        // Let the interstitial answer its load.
        run->Seconds(0.5);
        // The player is alive here, so on the third level the revival was on offer but never used.
        Vexmoor::GameManager::EndLevel(GameScoreResult::Completed, "the test ends it");
        ASSERT_NE(ScoreScreen(), nullptr);
        run->Step(3);
        EXPECT_EQ(shown, i == 2 ? 1 : 0);
    }
}

TEST_F(LevelEndTest, ALevelOfSeveralScenesCountsOnceKeepsItsClockAndOffersItsRevivalOnce)
{
    auto* level =
        engine::AssetDatabase::Current().Load<Vexmoor::LevelSettings>("settings/levels/Story.asset.json");
    Vexmoor::LevelAction change;
    change.type = Vexmoor::ActionType::WaitLoadScene;
    // The script waits 3 s, changes the scene, then waits again, so one level runs over two scenes
    // with a HUD in each.
    level->actions = {Wait(3.0f), change, Wait(1000.0f)};
    level->resurrect = true;
    StartWithRevival(*level);
    HudMenu* first = Hud();
    DieAndWaitForTheOffer();
    run->Tap("Red Button");
    ASSERT_TRUE(run->Until([] { return !Player().IsDead(); }, 120));
    // Read while the first HUD still exists. After the scene change its pointer is only compared
    // with the new one and never followed.
    const float playedBefore = first->GameTime();

    ASSERT_TRUE(run->Until(
        [first] { return Hud() != nullptr && Hud() != first && Vexmoor::Game::IsPlaying(); }, 1200))
        << "the second scene opens a HUD of its own";
    run->Seconds(2.0);
    HudMenu* second = Hud();
    EXPECT_EQ(Vexmoor::UI::Hud::HudLevelRun::Current().playedGames(), 1) << "the level counts once";
    // Two seconds are played in the new scene, so a clock that started again from zero would fall
    // short once the first scene's seconds are added.
    EXPECT_GE(second->GameTime(), playedBefore + 2.0f) << "the seconds played go on over the scenes";
    EXPECT_FALSE(second->IsRessurect()) << "the revival was used in this level";

    run->Seconds(6.0);
    Player().Kill();
    run->Seconds(1.2);
    EXPECT_TRUE(second->IsScoreOpened());
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>(), nullptr);
    EXPECT_TRUE(EndedFailedWith("Player Is Dead."));
}

} // namespace
} // namespace hudtest

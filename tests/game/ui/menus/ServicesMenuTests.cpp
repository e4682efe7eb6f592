/*
 * Tests the account menu in a running game, opened from the home map by its button as a player
 * would. The delete tests go on to the question dialog and compare the player's money before and
 * after, as a sign of whether the save was replaced. The sign-in test changes the state of the
 * platform's games service directly and then looks at which buttons the menu shows.
 */
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/services/GamesService.h"
#include "game/data/GameData.h"
#include "game/services/ServicesManager.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/PopupMenu.h"
#include "game/ui/menus/ServicesMenu.h"

namespace {

using menutest::GameRun;
using Vexmoor::Data::GameData;

class ServicesScreen : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        StartAtHomeMap();
        run->Tap("Account");
        ASSERT_TRUE(run->UntilTop<Vexmoor::ServicesMenu>());
    }
};

TEST_F(ServicesScreen, ConfirmingTheDeleteQuestionDeletesTheSaveAndReopensTheHomeMap)
{
    GameData& game = *GameData::Instance();
    game.Player().EarnCoins(1234, game.MaxMoney());
    // Read back from the player, so the later check does not depend on how much of the 1234 the
    // maximum let through.
    const int earned = game.Player().Money();
    run->Tap("Delete Save");
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>()->data().text,
              "Delete all your progress, here and in the cloud?");
    run->Tap("Red Button");
    // Compared with the earned amount and not with 0, as a new game may start with some money.
    EXPECT_LT(game.Player().Money(), earned) << "a new game";
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(GameRun::Menus().actives().size(), 1u) << "the home map replaced the menu and the question";
}

TEST_F(ServicesScreen, CancellingTheDeleteQuestionReturnsToTheMenu)
{
    const int money = GameData::Instance()->Player().Money();
    run->Tap("Delete Save");
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    run->Tap("Blue Button");
    ASSERT_TRUE(run->UntilTop<Vexmoor::ServicesMenu>());
    EXPECT_EQ(GameData::Instance()->Player().Money(), money);
    run->Tap("Home");
    EXPECT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
}

TEST_F(ServicesScreen, TheSignOutButtonShowsSignedInOrNotAndTheSignInButtonNever)
{
    Vexmoor::ServicesManager& services = *Vexmoor::ServicesManager::Instance();
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        run->platform().games().SetSignedIn(signedIn);
        // The menu is already in front, so it is told again by hand to refresh its buttons for the
        // new state.
        GameRun::Top<Vexmoor::ServicesMenu>()->ToTheFront();
        EXPECT_NE(GameRun::Find("Sign Out"), nullptr);
        EXPECT_EQ(GameRun::Find("Sign In"), nullptr);
    }
    // The loop ends signed out, so the service is signed in again to give the button something to
    // do.
    run->platform().games().SetSignedIn(true);
    run->Tap("Sign Out");
    EXPECT_FALSE(services.IsAuthenticated());
    EXPECT_NE(GameRun::Find("Sign Out"), nullptr);
}

} // namespace

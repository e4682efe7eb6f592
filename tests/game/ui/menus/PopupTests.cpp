/*
 * Drives the question dialog inside a running game: each test starts at the home map, puts the
 * dialog on the menu stack and then acts on it through taps on named buttons, the back key or a
 * direct pop. The actions handed to the dialog raise counters or move the menu stack, so a test
 * can tell which one ran. Results are read from shared state outside the dialog: the time scale,
 * the game status, the cursor lock, the recorded sounds and the stack of active menus.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenusTestSupport.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "game/core/LanguageKey.h"
#include "game/level/Game.h"
#include "game/player/CursorController.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/PopupMenu.h"

namespace {

using engine::LoadSceneMode;
using menutest::GameRun;
using Vexmoor::BaseMenu;
using Vexmoor::MenuManager;
using Vexmoor::PopupMenu;

class Popup : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        StartAtHomeMap();
        message.SetText(Vexmoor::SystemLanguage::English, "Leave now?");
        red.SetText(Vexmoor::SystemLanguage::English, "Leave");
        blue.SetText(Vexmoor::SystemLanguage::English, "Stay");
    }
    // Asks the question over the home map and runs until the dialog is in front.
    void Ask(std::function<void()> onRed, std::function<void()> onBlue, bool pauseGame)
    {
        // The three texts go in by address. They are members of the fixture, so they stay valid
        // for the whole test, however long the dialog is open.
        BaseMenu::ShowPopup(&message, &red, &blue, std::move(onRed), std::move(onBlue), pauseGame);
        ASSERT_TRUE(run->UntilTop<PopupMenu>());
    }
    // Counts the records of this sound made so far, so a test takes the count before a tap and
    // compares the difference.
    static std::size_t ButtonSounds()
    {
        return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot,
                                                   "event:/Sounds/UI/Button Volume");
    }

    Vexmoor::LanguageKey message;
    Vexmoor::LanguageKey red;
    Vexmoor::LanguageKey blue;
    int reds = 0;
    int blues = 0;
};

TEST_F(Popup, ShowsTheQuestionsTextsAndTwoButtonsOrTheOkButtonAlone)
{
    Ask([] {}, [] {}, false);
    EXPECT_EQ(GameRun::TextOf("Info"), "Leave now?");
    EXPECT_EQ(GameRun::TextOf("Red Text"), "Leave");
    EXPECT_EQ(GameRun::TextOf("Blue Text"), "Stay");
    EXPECT_NE(GameRun::Find("Red Button"), nullptr);
    EXPECT_NE(GameRun::Find("Blue Button"), nullptr);
    EXPECT_EQ(GameRun::Find("Ok Button"), nullptr);
    // Tapping either button would leave the dialog open, since both actions are empty here. It is
    // popped by hand, so that the second dialog starts from the home map.
    MenuManager::Pop();
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());

    Vexmoor::PopupMenuData data;
    data.text = "Saved.";
    data.okButtonText = "OK";
    data.twoButtonPopUp = false;
    data.okButtonAction = [this] { ++reds; };
    // Pushes the menu with its data directly, because ShowPopup as used in Ask takes a red and a
    // blue side and this dialog has one button.
    MenuManager::Push<PopupMenu, Vexmoor::PopupMenuData>(data, LoadSceneMode::Additive);
    ASSERT_TRUE(run->UntilTop<PopupMenu>());
    EXPECT_EQ(GameRun::Find("Red Button"), nullptr);
    EXPECT_NE(GameRun::Find("Ok Button"), nullptr);
    run->Tap("Ok Button");
    EXPECT_EQ(reds, 1);
    EXPECT_NE(GameRun::Top<PopupMenu>(), nullptr) << "the dialog never closes itself";
}

TEST_F(Popup, AskedWithPauseItStopsTimeAndAButtonThatOnlyPopsLeavesItStopped)
{
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    Ask(
        [this] {
            ++reds;
            MenuManager::Pop();
        },
        [] {}, true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const std::size_t sounds = ButtonSounds();
    run->Tap("Red Button");
    EXPECT_EQ(reds, 1);
    EXPECT_EQ(ButtonSounds(), sounds + 1) << "each button plays its sound";
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the dialog never restarts time";
}

TEST_F(Popup, TwoQuestionsInOneFrameShowOnlyTheFirst)
{
    BaseMenu::ShowPopup(
        &message, &red, &blue, [this] { ++reds; }, {}, false);
    // The second question uses the blue text as its message, so the Info text tells which one won:
    // "Leave now?" for the first, "Stay" for the second.
    BaseMenu::ShowPopup(
        &blue, &red, &blue, [this] { ++blues; }, {}, false);
    ASSERT_TRUE(run->UntilTop<PopupMenu>());
    // Ten more frames give a second dialog the time to appear if it had been queued. The two
    // active menus are then the home map and one dialog.
    run->Step(10);
    EXPECT_EQ(GameRun::Menus().actives().size(), 2u);
    EXPECT_EQ(GameRun::TextOf("Info"), "Leave now?");
}

TEST_F(Popup, TheBackKeyClosesTheDialogWithoutEitherAction)
{
    Ask([this] { ++reds; }, [this] { ++blues; }, false);
    run->Back();
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(reds + blues, 0);
}

TEST_F(Popup, ItPausesTheGameAndFreesTheCursorWhileInFrontAndGivesBothBackEachTimeItLeavesTheFront)
{
    // Lock and Play are set before the question, so that there are known values to give back, both
    // different from the None and Pause expected in front.
    engine::GameObject::Create("Cursor")->AddComponent<Vexmoor::Player::CursorController>()->SetCursorState(
        Vexmoor::Player::CursorState::Lock);
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    // The red action opens another menu without closing the dialog (as the home map's sign-in does).
    Ask([] { MenuManager::Push<Vexmoor::ConfigMenu>(LoadSceneMode::Additive); }, [] { MenuManager::Pop(); },
        false);
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Pause);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);

    run->Tap("Red Button");
    ASSERT_TRUE(run->UntilTop<Vexmoor::ConfigMenu>());
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Play) << "given back when covered";
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_EQ(GameRun::Menus().actives().size(), 3u) << "the dialog stays under the new menu";

    // Changes the status while the dialog is covered. It saved Play at its first front and must
    // save Menu at its second, so the last check would see Play if the first value were kept.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Menu);
    MenuManager::Pop();
    ASSERT_TRUE(run->UntilTop<PopupMenu>());
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Pause);
    run->Tap("Blue Button");
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(Vexmoor::Game::Status(), Vexmoor::GameStatus::Menu) << "the status saved at its last front";
}

} // namespace

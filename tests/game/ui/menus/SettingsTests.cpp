/*
 * Tests the settings menu: first the slider's arithmetic alone, then the whole menu in a running
 * game, opened from the home map. The menu edits a cache, and the tests follow a change from there
 * to the stored data, which takes it over on confirm; the volume alone is also heard while it is
 * being dragged. Cancel and the back key must leave the stored values as they were. The last test
 * starts the game a second time to see what was kept.
 */
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Application.h"
#include "game/data/GameData.h"
#include "game/ui/menus/ConfigMenu.h"
#include "game/ui/menus/HomeMapMenu.h"
#include "game/ui/menus/ImageSliderController.h"
#include "game/ui/menus/PopupMenu.h"

namespace {

using menutest::GameRun;
using Vexmoor::ConfigMenu;
using Vexmoor::ImageSliderController;
using Vexmoor::Data::GameData;

TEST(ImageSlider, TheFillIsThePointersShareOfTheWidthLimitedToTheBarAndEqualEdgesTakeNoValue)
{
    struct Case
    {
        float x, left, right, current, fill;
    };
    // The fill is (x - left) / (right - left): for 150 over 100..300 that is 50 / 200 = 0.25, and
    // for -250 over -300..-100 it is also 50 / 200. With equal edges the division has no result,
    // so the current fill, 0.4, comes back. The 0.9 of the other rows matches none of their
    // results, so returning it by mistake would show.
    const Case cases[] = {
        {150, 100, 300, 0.9f, 0.25f},    {100, 100, 300, 0.9f, 0.0f},   {300, 100, 300, 0.9f, 1.0f},
        {50, 100, 300, 0.9f, 0.0f},      {400, 100, 300, 0.9f, 1.0f},   // outside: limited to the bar
        {0, -100, 100, 0.9f, 0.5f},      {-50, -100, 100, 0.9f, 0.25f}, // a bar across the origin
        {-250, -300, -100, 0.9f, 0.25f},                                // a bar left of the origin
        {120, 100, 100, 0.4f, 0.4f},                                    // no width: the fill stays
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "x " << test.x << " over " << test.left << ".." << test.right);
        EXPECT_FLOAT_EQ(ImageSliderController::FillAt(test.x, test.left, test.right, test.current),
                        test.fill);
    }
}

class Settings : public menutest::GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        StartAtHomeMap();
        run->Tap("Config");
        ASSERT_TRUE(run->UntilTop<ConfigMenu>());
        menu = GameRun::Top<ConfigMenu>();
    }
    // Reads the level of the audio bus, which can differ from the stored GameData::AudioVolume
    // while a drag is not confirmed.
    static float HeardVolume() { return engine::Audio::system().GetBus("Bus:/Volume").volume(); }
    // Drags a finger along the bar of that name from one share of its width to another.
    void Drag(const char* bar, float from, float to)
    {
        engine::GameObject* object = GameRun::Find(bar);
        ASSERT_NE(object, nullptr);
        const engine::Vector2 middle = GameRun::Middle(*object);
        const auto* rect = dynamic_cast<const engine::RectTransform*>(object->transform());
        std::array<engine::Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        // Turns a share of the width into a screen point: corners 0 and 2 lie opposite each other,
        // so their x values are the bar's two ends. The height stays at the middle of the bar.
        const auto at = [&](float share) {
            return engine::Vector2(corners[0].x + (corners[2].x - corners[0].x) * share, middle.y);
        };
        const int finger = run->input().PressFinger(at(from));
        // The press gets a frame of its own, so that the menu sees it before the finger moves.
        run->Step();
        // Four equal moves, one per frame. From 0.5 to 0.25 the finger passes 0.4375, 0.375 and
        // 0.3125 and ends exactly on the target.
        for (int i = 1; i <= 4; ++i) {
            run->input().MoveFinger(finger, at(from + (to - from) * static_cast<float>(i) / 4.0f));
            run->Step();
        }
        run->input().ReleaseFinger(finger);
        run->Step(2);
    }
    // Answers the state number of the button's animator: 1 for the selected choice, 0 for the
    // others.
    static int State(const char* button)
    {
        return GameRun::Find(button)->GetComponent<engine::Animator>()->GetInteger(
            ConfigMenu::ID_PARAMETER_STATE);
    }

    // Taken once the menu is in front, and used by the tests while it is still open.
    ConfigMenu* menu = nullptr;
};

TEST_F(Settings, DraggingTheVolumeIsHeardAtOnceAndCancelRestoresTheStoredVolume)
{
    Drag("Volume", 0.5f, 0.25f);
    EXPECT_NEAR(HeardVolume(), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 1.0f) << "not stored before confirm";
    run->Tap("Cancel");
    EXPECT_FLOAT_EQ(HeardVolume(), 1.0f);
    EXPECT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
}

TEST_F(Settings, TheBackKeyRestoresTheHeardVolumeAsCancelDoes)
{
    Drag("Volume", 0.5f, 0.25f);
    ASSERT_NEAR(HeardVolume(), 0.25f, 0.01f);
    run->Back();
    EXPECT_FLOAT_EQ(HeardVolume(), 1.0f);
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 1.0f);
    EXPECT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
}

TEST_F(Settings, OnlyEnglishSelectsALanguage)
{
    EXPECT_EQ(State("English"), 1);
    EXPECT_EQ(State("Spanish"), 0);
    run->Tap("Spanish");
    EXPECT_EQ(menu->cache().language, Vexmoor::SystemLanguage::English);
    EXPECT_EQ(State("Spanish"), 0);

    // A tap cannot select Spanish, so it is stored directly, and the menu is brought to the front
    // again to read it. The tap on English then has a real change to make.
    GameData::SetLanguage(Vexmoor::SystemLanguage::Spanish);
    menu->ToTheFront();
    EXPECT_EQ(State("Spanish"), 1) << "the animators follow the stored language";
    run->Tap("English");
    EXPECT_EQ(menu->cache().language, Vexmoor::SystemLanguage::English);
    EXPECT_EQ(State("English"), 1);
    EXPECT_EQ(State("Spanish"), 0);
}

TEST_F(Settings, TheSensitivityButtonsStepATenthOfTheBarThatIs059Units)
{
    run->Tap("Controls Tab");
    ASSERT_EQ(menu->state(), ConfigMenu::State::Controls);
    const float before = menu->cache().sensibility;
    run->Tap("Sensitivity Up");
    // A step of 0.59 is a tenth of the bar, so the whole bar covers 5.9 units.
    EXPECT_NEAR(menu->cache().sensibility, before + 0.59f, 1e-4f);
    run->Tap("Sensitivity Down");
    // One step up and two down end one step below the start, so the stored value checked after
    // confirm differs from the one it had before.
    run->Tap("Sensitivity Down");
    EXPECT_NEAR(menu->cache().sensibility, before - 0.59f, 1e-4f);
    run->Tap("Confirm");
    EXPECT_NEAR(GameData::Sensibility(), before - 0.59f, 1e-4f);
}

TEST_F(Settings, ConfirmedSixtyFramesASecondReachTheMenuBelowAtItsNextFront)
{
    // This flag is static and outlasts the run, so the end of the test sets it back to true.
    engine::Application::SetDebugBuild(false);
    GameRun::Top<ConfigMenu>();
    // The front of the list is the bottom of the stack, here the home map lying under the settings
    // menu.
    auto* home = dynamic_cast<Vexmoor::HomeMapMenu*>(GameRun::Menus().actives().front().menu.get());
    ASSERT_NE(home, nullptr);
    // With its own override off, the home map has to take the stored frame rate when it comes to
    // the front again, 60 after the confirm.
    home->SetOverrideFrameRate(false);
    run->Tap("System Tab");
    run->Tap("60 FPS");
    run->Tap("Shadows On");
    EXPECT_EQ(State("60 FPS"), 1);
    EXPECT_EQ(State("30 FPS"), 0);
    EXPECT_EQ(GameData::MaxFrameRate(), 30) << "not stored before confirm";
    run->Tap("Confirm");
    ASSERT_TRUE(run->UntilTop<Vexmoor::HomeMapMenu>());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    EXPECT_TRUE(GameData::EnableShadows());
    engine::Application::SetDebugBuild(true);
}

TEST_F(Settings, RevokingThePrivacyAcceptanceQuitsAndTheNextStartAsksAgain)
{
    run->Tap("Revoke Privacy");
    ASSERT_TRUE(run->UntilTop<Vexmoor::PopupMenu>());
    EXPECT_EQ(GameRun::Top<Vexmoor::PopupMenu>()->data().text,
              "Revoke your acceptance of the privacy policy? The game will close.");
    run->Tap("Red Button");
    EXPECT_FALSE(GameData::AcceptPrivacyPolice());
    EXPECT_TRUE(engine::Application::quitRequested());

    // Starts the game anew. The question must come back within 120 frames, which shows that the
    // revocation was stored and not just held by the first run.
    GameRun& again = Start();
    again.Boot();
    EXPECT_TRUE(again.Until([] { return GameRun::Find("Privacy Accept") != nullptr; }, 120));
}

} // namespace

/*
 * Drives one HUD directly and checks its objective list, level clock, count-down, damage splash
 * and full-screen fades. A test calls the HUD as the game would, lets time pass with Seconds or
 * single steps, and then reads the components found by the names of their objects. Objective lines
 * are posted, counted and completed by id, and the list hands back the line for an id. The clock
 * tests also depend on the global time scale and on static events, which outlive a single HUD.
 */
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "game/core/LanguageKey.h"
#include "game/ui/hud/HUDFadeImages.h"
#include "game/ui/hud/HUDObjective.h"
#include "game/ui/hud/HUDObjectiveAnimation.h"
#include "game/ui/hud/HUDObjectivesController.h"
#include "tests/game/ui/hud/HudTestSupport.h"

namespace hudtest {
namespace {

using Vexmoor::UI::Hud::HUDObjective;
using Vexmoor::UI::Hud::HUDObjectivesController;

// ---- The objective list ---------------------------------------------------------------------------

class ObjectivesTest : public HudSceneTest
{
protected:
    // One text serves all the lines, since the list tells them apart by id alone.
    Vexmoor::LanguageKey* Key()
    {
        return Assets().Load<Vexmoor::LanguageKey>("language/Objective Survive.asset.json");
    }
    static engine::AssetDatabase& Assets() { return engine::AssetDatabase::Current(); }
    HUDObjectivesController& List() { return Component<HUDObjectivesController>("Objectives"); }
    // The ids in list order, oldest first. Empty slots and lines whose object is switched off are
    // passed over.
    std::vector<std::string> Active()
    {
        std::vector<std::string> ids;
        for (const auto& line : List().activeObjectives())
            if (line && line->gameObject()->activeSelf()) ids.push_back(line->ID());
        return ids;
    }
};

TEST_F(ObjectivesTest, TheOldestLineGivesWayToAFourthAndAReusedIdGetsANewLine)
{
    // The third argument is the counter's maximum, with 0 for the plain lines here, and the last
    // one says whether the line enters with an animation.
    for (const char* id : {"a", "b", "c"})
        hud->PostNewObjectiveText(id, Key(), 0, false);
    EXPECT_EQ(Active(), (std::vector<std::string>{"a", "b", "c"}));
    // Fetched before the fourth line arrives. The pointer stays usable after that, because a line
    // that gives way is freed and hidden, not destroyed.
    HUDObjective* first = List().Find("a");
    hud->PostNewObjectiveText("d", Key(), 0, false);
    EXPECT_EQ(Active(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(first->IsFree());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    hud->PostNewObjectiveText("b", Key(), 0, false);
    EXPECT_EQ(Active(), (std::vector<std::string>{"b", "c", "d"})) << "an active id is ignored";
    // The list is full with b, c and d, so b gives way as the oldest. The earlier repeat of b did
    // not move it to the end.
    hud->PostNewObjectiveText("a", Key(), 0, false);
    EXPECT_EQ(Active(), (std::vector<std::string>{"c", "d", "a"}));
    hud->ClearHud(false);
    EXPECT_TRUE(Active().empty());
}

TEST_F(ObjectivesTest, TheCounterNeverShowsItsMaximumAndCompletionTicksTheLine)
{
    hud->PostNewObjectiveText("parts", Key(), 3, false);
    HUDObjective& line = *List().Find("parts");
    const engine::Text& counter = *line.counter()->GetComponent<engine::Text>();
    EXPECT_EQ(counter.text(), "0/3");
    EXPECT_TRUE(line.counter()->enabled());
    EXPECT_FALSE(line.completeIcon()->enabled());
    // The text goes 1/3, 2/3 and stays there: the repeated 2 changes nothing, and neither 3 nor 5
    // is shown.
    for (int value : {1, 2, 2, 3, 5})
        hud->SetObjectiveCounter("parts", value);
    EXPECT_EQ(counter.text(), "2/3") << "3 of 3 is left to the completion";
    // An empty or unknown id leaves the existing lines alone.
    hud->SetObjectiveCounter("", 1);
    hud->SetObjectiveCounter("unknown", 1);
    EXPECT_EQ(counter.text(), "2/3");

    hud->SetObjectiveComplete("parts");
    EXPECT_FALSE(line.counter()->enabled());
    EXPECT_FALSE(counter.enabled());
    EXPECT_TRUE(line.completeIcon()->enabled());
    EXPECT_TRUE(line.completeIcon()->isComplete());
    // A completed line stays in view at half strength.
    EXPECT_FLOAT_EQ(line.canvasGroup()->alpha(), 0.5f);
}

TEST_F(ObjectivesTest, AnAnimatedLineEntersFromTheMiddleAndACompletionEndsItsEntryAtItsPlace)
{
    hud->PostNewObjectiveText("survive", Key(), 0, true);
    HUDObjective& line = *List().Find("survive");
    Vexmoor::UI::Hud::HUDObjectiveAnimation& entry = *line.animation();
    engine::Transform& body = *entry.transform();
    // Taken before any step has moved the line, so this is the place the entry has to come back
    // to.
    const engine::Vector3 rest = body.localPosition();
    EXPECT_FLOAT_EQ(line.canvasGroup()->alpha(), 0.0f) << "hidden until the animation has placed it";
    h.Steps(3);
    EXPECT_FLOAT_EQ(line.canvasGroup()->alpha(), 1.0f);
    EXPECT_TRUE(entry.enabled());
    EXPECT_GT(body.localScale().x, 1.4f) << "large in the middle of the screen";
    // That is 864 on a screen 1080 high, give or take 50.
    EXPECT_NEAR(body.position().y, 0.8f * 1080.0f, 50.0f);
    Seconds(2.0f);
    EXPECT_EQ(entry.state(), Vexmoor::UI::Hud::HUDObjectiveAnimation::State::WaitTime);
    // Long enough for the wait and the move to the list to finish; the animation then switches
    // itself off.
    Seconds(6.0f);
    EXPECT_FALSE(entry.enabled()) << "the entry is over";
    EXPECT_FLOAT_EQ(body.localScale().x, 1.0f);
    EXPECT_NEAR((body.localPosition() - rest).magnitude(), 0.0f, 1e-3f);

    // A line completed during its entry is at rest at once, ticked.
    hud->PostNewObjectiveText("gate", Key(), 0, true);
    HUDObjective& gate = *List().Find("gate");
    const engine::Vector3 gateRest = gate.animation()->transform()->localPosition();
    h.Steps(3);
    ASSERT_TRUE(gate.animation()->enabled());
    // Completion comes in the middle of the entry, so it has to stop the animation and also put
    // back the place and the scale that the animation had changed.
    hud->SetObjectiveComplete("gate");
    EXPECT_FALSE(gate.animation()->enabled());
    EXPECT_FLOAT_EQ(gate.animation()->transform()->localScale().x, 1.0f);
    EXPECT_NEAR((gate.animation()->transform()->localPosition() - gateRest).magnitude(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(gate.canvasGroup()->alpha(), 0.5f);
    // A running entry would set the line back to full strength, so a few more steps show that the
    // half strength holds.
    h.Steps(5);
    EXPECT_FLOAT_EQ(gate.canvasGroup()->alpha(), 0.5f) << "the stopped entry does not come back";
}

// ---- The clock and the count-down -----------------------------------------------------------------

TEST_F(HudSceneTest, ALevelsTimeLimitCountsDownAndRaisesTheElapsedEventAtZeroAndEverySecondAfter)
{
    // Set before the HUD opens, because the count-down makes its first tick on opening.
    level->maxTime.enable = true;
    level->maxTime.time = 60.0f;
    Open();
    int elapsed = 0;
    const engine::EventToken token =
        Vexmoor::UI::Hud::HudMenu::OnTimeElsapsed.Add([&elapsed]() { ++elapsed; });
    EXPECT_EQ(TextOf("Time Text"), "00:59") << "the first tick at once";
    // The opening tick leaves 59, so 58 more seconds leave 1. The next second reaches 0 and raises
    // the event, and two more raise it twice again.
    Seconds(58.0f);
    EXPECT_EQ(TextOf("Time Text"), "00:01");
    EXPECT_EQ(elapsed, 0);
    Seconds(1.0f);
    EXPECT_EQ(TextOf("Time Text"), "00:00");
    EXPECT_EQ(elapsed, 1);
    Seconds(2.0f);
    EXPECT_EQ(elapsed, 3);
    // One tick at the opening and 61 s since then make 62.
    EXPECT_FLOAT_EQ(hud->GameTime(), 62.0f) << "the seconds played count every tick";

    // Paused, the clock stands still.
    engine::Time::SetTimeScale(0.0f);
    // Time still passes for the test, but at a scale of 0 no tick comes.
    Seconds(5.0f);
    EXPECT_FLOAT_EQ(hud->GameTime(), 62.0f);
    engine::Time::SetTimeScale(1.0f);

    // The new clock also ticks at once, which gives 1, and three more seconds give 4. Counting up
    // raises no elapsed event, so the count stays at 3.
    hud->SetMaxTime(0.0f);
    EXPECT_EQ(TextOf("Time Text"), "00:01") << "a clock of 0 counts up";
    Seconds(3.0f);
    EXPECT_EQ(TextOf("Time Text"), "00:04");
    EXPECT_EQ(elapsed, 3);
    // The event is static and the listener refers to a local variable, so it has to be taken off
    // before the test returns.
    Vexmoor::UI::Hud::HudMenu::OnTimeElsapsed.Remove(token);
}

TEST_F(HudSceneTest, TheCountDownShowsEachSecondThenHidesAndBroadcastsItsEnd)
{
    int finished = 0;
    Vexmoor::Hermes::AddListener(Vexmoor::HermesEvent::CountdownFinish, [&finished]() { ++finished; });
    hud->StartCountDown(3, engine::Color::red());
    engine::Text& text = Component<engine::Text>("Count Down Text");
    EXPECT_TRUE(text.enabled());
    EXPECT_EQ(text.text(), "3");
    EXPECT_EQ(text.color(), engine::Color::red());
    // The 3 shows from the start, so each number lasts one second and the end comes exactly three
    // seconds after the call.
    Seconds(1.0f);
    EXPECT_EQ(text.text(), "2");
    Seconds(1.0f);
    EXPECT_EQ(text.text(), "1");
    EXPECT_EQ(finished, 0);
    Seconds(1.0f);
    EXPECT_FALSE(text.enabled());
    EXPECT_EQ(finished, 1);
}

// ---- The fades ------------------------------------------------------------------------------------

TEST_F(HudSceneTest, HitsWithinTheSplashTimeWalkThroughTheSplashesAndALaterHitStartsAgain)
{
    engine::Image& splash = Component<engine::Image>("Damage Splash");
    std::vector<engine::Sprite*> shown;
    // The hits are one second apart, well within the 4 s a splash waits, so each counts as
    // following the one before.
    for (int hit = 0; hit < 4; ++hit) {
        hud->ApplyDamageFeedback();
        shown.push_back(splash.sprite());
        Seconds(1.0f);
    }
    ASSERT_NE(shown[0], nullptr);
    EXPECT_NE(shown[1], shown[0]);
    EXPECT_NE(shown[2], shown[1]);
    EXPECT_EQ(shown[3], shown[2]) << "staying on the last";
    EXPECT_TRUE(splash.enabled());
    EXPECT_NEAR(splash.color().a, 1.0f, 1e-4f) << "the splash waits 4 s before it fades";
    // Six seconds after the last hit, both the wait and the fade are over, and the walk begins
    // again at the first sprite.
    Seconds(5.0f);
    hud->ApplyDamageFeedback();
    EXPECT_EQ(splash.sprite(), shown[0]);
    // The wait takes 4 s of this, so the splash is half a second into its fade; the next second
    // takes it past the end.
    Seconds(4.5f);
    EXPECT_LT(splash.color().a, 0.5f);
    Seconds(1.0f);
    EXPECT_LT(splash.color().a, 0.01f) << "faded out";
}

TEST_F(HudSceneTest, TheSceneCoverAnswersItsDurationAndReportsAfterOneSecondOfFading)
{
    engine::Image& cover = Component<engine::Image>("Scene Cover");
    // The answer tells the caller how long the cover needs.
    const float exit = hud->ExitScene();
    EXPECT_FLOAT_EQ(exit, Component<Vexmoor::UI::Hud::HUDFadeController>("Scene Cover").Duration());
    EXPECT_TRUE(cover.enabled());
    Seconds(1.1f);
    EXPECT_GT(cover.color().a, 0.5f);
    EXPECT_TRUE(cover.enabled()) << "faded in: it stays";
    // The next scene's HUD starts with the cover still and full, until the scene plays.
    hud->ClearHud(true);
    EXPECT_TRUE(cover.enabled());
    EXPECT_FLOAT_EQ(cover.color().a, 1.0f);
    // Only this call starts the fade out; at its end the cover is switched off, not just
    // transparent.
    hud->EnterScene();
    Seconds(1.1f);
    EXPECT_FALSE(cover.enabled());
}

TEST_F(HudSceneTest, WithoutARevivalOnOfferTheDeathFadeEndsTheLevel)
{
    hud->OnPlayerDied();
    EXPECT_TRUE(Component<engine::Image>("Death Fade").enabled());
    // Checked on both sides of the one-second fade, at 0.9 s and at 1.1 s.
    Seconds(0.9f);
    EXPECT_FALSE(hud->IsScoreOpened());
    Seconds(0.2f);
    EXPECT_TRUE(hud->IsScoreOpened()) << "the fade reports after 1 s, and no video had loaded";
}

} // namespace
} // namespace hudtest

/*
 * Drives a comic instantiated from its template and checks how it moves between its animator
 * states and when it reports completion. The tests reach it through presses on its buttons, direct
 * calls to its handlers, or a driver that puts the animator straight into a state. They read back
 * the current state, IsComplete and a counter fed by OnComplete. Tests that look at the animator
 * step a frame first.
 */
#include <gtest/gtest.h>

#include "LoadingTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorTestDriver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "game/ui/menus/Comic.h"

namespace {

using Vexmoor::AnimatorIsCurrentState;
using Vexmoor::Comic;

class Comics : public menutest::LoadingContentTest
{
protected:
    void SetUp() override
    {
        LoadingContentTest::SetUp();
        comic = engine::Instantiate<Comic>(*assets().Load<engine::Template>("templates/Comic.template.json"));
        ASSERT_NE(comic, nullptr);
        // Counts rather than sets a flag, so that a second completion shows up as 2.
        comic->OnComplete().Add([this] { ++completions; });
    }
    engine::Animator& animator() { return *comic->Animator(); }
    bool Current(const char* state) const
    {
        return AnimatorIsCurrentState::IsCurrentState(*comic->Animator(), 0,
                                                      engine::Animator::StringToHash(state));
    }
    void Press(const char* button)
    {
        comic->transform()->Find(button)->gameObject()->GetComponent<engine::Button>()->Press();
    }

    Comic* comic = nullptr;
    int completions = 0;
};

TEST_F(Comics, SkipDuringTheIntroCompletesAtOnceAndASecondSkipDoesNothing)
{
    h.Step();
    ASSERT_TRUE(Current("Intro"));
    Press("Skip");
    EXPECT_TRUE(comic->IsComplete());
    EXPECT_EQ(completions, 1);
    Press("Skip");
    EXPECT_EQ(completions, 1);
}

TEST_F(Comics, NextAndPreviousTurnPagesButNotPastTheEndsNorDuringTheIntro)
{
    h.Step();
    Press("Next");
    h.Steps(60);
    EXPECT_TRUE(Current("Page1")) << "the intro plays out; next did nothing during it";
    Press("Prev");
    h.Steps(30);
    EXPECT_TRUE(Current("Page1")) << "nothing before the first page";
    Press("Next");
    h.Steps(30);
    EXPECT_TRUE(Current("Page2"));
    Press("Prev");
    h.Steps(30);
    EXPECT_TRUE(Current("Page1"));
}

TEST_F(Comics, NextDuringATransitionIntoTheLastPageDoesNothing)
{
    h.Step();
    engine::AnimatorTestDriver driver(animator());
    driver.SetFrozen(true);
    driver.SetState(0, "Page2");
    driver.BeginTransition(0, "Page3");
    EXPECT_TRUE(Current("Page3")) << "the transition's target counts as current";
    EXPECT_TRUE(AnimatorIsCurrentState::IsOtherState(animator(), 0, engine::Animator::StringToHash("Page1"),
                                                     engine::Animator::StringToHash("Intro")));
    // Page2 still has a page after it and Page3 has none, so the handler has to judge by the state
    // being entered, not by the one being left.
    comic->OnNext();
    EXPECT_FALSE(animator().GetBool("next")) << "no next trigger is set";
    driver.EndTransition(0);
    EXPECT_TRUE(Current("Page3"));
}

TEST_F(Comics, APageWithTheCompletionBehaviourCompletesTheComicAt90PercentOfItsLength)
{
    h.Step();
    engine::AnimatorTestDriver driver(animator());
    // 0.85 of 2 s is 1.7 s. The next step reaches 1.72 s, short of the 1.8 s that make 90 percent;
    // six more reach 1.84 s.
    driver.SetState(0, "Page3", 0.85f);
    h.Step();
    EXPECT_FALSE(comic->IsComplete());
    // Page3 lasts 2 s: 0.05 of it is 0.1 s, six frames of 0.02 s.
    h.Steps(6);
    EXPECT_TRUE(comic->IsComplete());
    EXPECT_EQ(completions, 1);
    h.Steps(10);
    EXPECT_EQ(completions, 1) << "it completes once";
}

TEST_F(Comics, AnActivationStartsTheComicAgainOnTopOfTheScreens)
{
    h.Step();
    // Completes the comic first, so that the new activation has a completion to clear.
    comic->OnSkip();
    comic->gameObject()->SetActive(false);
    comic->gameObject()->SetActive(true);
    EXPECT_FALSE(comic->IsComplete());
    EXPECT_EQ(comic->GetComponent<engine::Canvas>()->sortingOrder(), Comic::SORTING_ORDER);
    h.Step();
    EXPECT_TRUE(Current("Intro"));
}

TEST_F(Comics, TheWaitForAComicEndsWhenItCompletesOrIsGone)
{
    Vexmoor::WaitForComic wait(comic);
    EXPECT_TRUE(wait.KeepWaiting());
    comic->OnSkip();
    EXPECT_FALSE(wait.KeepWaiting());

    Comic* other =
        engine::Instantiate<Comic>(*assets().Load<engine::Template>("templates/Comic.template.json"));
    Vexmoor::WaitForComic gone(other);
    // Destroyed at once, not at the end of the frame: the wait still refers to this comic and has
    // to notice by itself that it is gone.
    engine::DestroyImmediate(other->gameObject());
    EXPECT_FALSE(gone.KeepWaiting());
    Vexmoor::WaitForComic none(nullptr);
    EXPECT_FALSE(none.KeepWaiting());
}

} // namespace

/*
 * Drives animators one harness step at a time over small controllers built in code and reads back
 * states, times, parameters and logs. A step lasts 0.02 s; the first one enters the default state
 * at time 0, and what a test sets between steps is weighed in the next step. Many exit times and
 * durations lie between two frames, so that float rounding cannot move the result by a frame.
 * Value tables feed parameterised tests for conditions, exit times and speeds, while separate
 * fixtures prepare an animator for play calls and for enabling, rebinding and copying.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/animation/AnimatorTestDriver.h"
#include "engine/scene/Instantiate.h"

namespace engine::animtest {
namespace {

// ---- transitions ------------------------------------------------------------------------------

struct ConditionCase
{
    const char* name;
    Type type;
    Mode mode;
    float threshold;
    std::function<void(Animator&)> set;
    bool moves;
};

class ConditionTransitions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase>
{
};

// A single step both enters A and weighs its transition. With a duration of 0 the animator is not
// in transition afterwards, whether it moved or not.
TEST_P(ConditionTransitions, TakeTheTransitionExactlyWhenTheConditionHolds)
{
    const ConditionCase& c = GetParam();
    AnimatorState a = State("A");
    a.transitions = {To("B", {When("p", c.mode, c.threshold)})};
    Animator& animator = MakeAnimator(Controller({Param("p", c.type)}, {Layer("Base", {a, State("B")})}));
    c.set(animator);
    h.Step();
    EXPECT_EQ(InState(animator, "Base.B"), c.moves);
    EXPECT_FALSE(animator.IsInTransition(0));
}

// The rows at the limit fix the comparisons as strict: 0.5 is not greater than 0.5, and 2 is not
// less than 2. Bool and trigger rows leave the threshold at 0, as their modes do not use it.
const ConditionCase CONDITIONS[] = {
    {"BoolSet", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", true); }, true},
    {"BoolClear", Type::Bool, Mode::If, 0, [](Animator& a) { a.SetBool("p", false); }, false},
    {"BoolIfNotClear", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", false); }, true},
    {"BoolIfNotSet", Type::Bool, Mode::IfNot, 0, [](Animator& a) { a.SetBool("p", true); }, false},
    {"TriggerSet", Type::Trigger, Mode::If, 0, [](Animator& a) { a.SetTrigger("p"); }, true},
    {"TriggerSetThenReset", Type::Trigger, Mode::If, 0,
     [](Animator& a) {
         // Both calls come before a step, so the reset has to withdraw the trigger before a
         // transition could see it.
         a.SetTrigger("p");
         a.ResetTrigger("p");
     },
     false},
    {"FloatAbove", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
    {"FloatAtThreshold", Type::Float, Mode::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
    {"FloatBelow", Type::Float, Mode::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
    {"IntEquals", Type::Int, Mode::Equals, 2, [](Animator& a) { a.SetInteger("p", 2); }, true},
    {"IntNotEquals", Type::Int, Mode::Equals, 2, [](Animator& a) { a.SetInteger("p", 3); }, false},
    {"IntNotEqual", Type::Int, Mode::NotEqual, 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
    {"IntGreater", Type::Int, Mode::Greater, 2, [](Animator& a) { a.SetInteger("p", 3); }, true},
    {"IntLess", Type::Int, Mode::Less, 2, [](Animator& a) { a.SetInteger("p", 2); }, false},
};

INSTANTIATE_TEST_SUITE_P(Modes, ConditionTransitions, ::testing::ValuesIn(CONDITIONS),
                         [](const ::testing::TestParamInfo<ConditionCase>& info) {
                             return std::string(info.param.name);
                         });

// A and B each wait for the same trigger. If taking it did not clear it, the animator would swing
// back and forth between them on the following steps.
TEST_F(AnimatorTest, TriggerIsConsumedOnceByTheTransitionThatTakesIt)
{
    AnimatorState a = State("A");
    AnimatorState b = State("B");
    a.transitions = {To("B", {When("go")})};
    b.transitions = {To("A", {When("go")})};
    Animator& animator = MakeAnimator(Controller({Param("go", Type::Trigger)}, {Layer("Base", {a, b})}));
    h.Step();
    animator.SetTrigger("go");
    // GetBool also reads triggers, which lets the test see the moment the trigger is cleared.
    EXPECT_TRUE(animator.GetBool("go"));
    h.Step();
    EXPECT_TRUE(InState(animator, "B"));
    EXPECT_FALSE(animator.GetBool("go"));
    h.Steps(3);
    EXPECT_TRUE(InState(animator, "B")); // the same trigger does not take the way back
    animator.SetTrigger("go");
    h.Step();
    EXPECT_TRUE(InState(animator, "A"));
}

// A leaves by exit time alone, so a trigger set early has to survive until B, the state that tests
// it. One step makes one move here: B is seen with the trigger still set, and the next step takes
// it to C.
TEST_F(AnimatorTest, TriggerStaysSetUntilAStateUsesIt)
{
    AnimatorState a = State("A", 0.1f);
    AnimatorState b = State("B");
    a.transitions = {AtExit("B", 1.0f)};
    b.transitions = {To("C", {When("go")})};
    Animator& animator =
        MakeAnimator(Controller({Param("go", Type::Trigger)}, {Layer("Base", {a, b, State("C")})}));
    animator.SetTrigger("go");
    h.Step();
    while (InState(animator, "A")) {
        EXPECT_TRUE(animator.GetBool("go")); // nothing in A tests it
        h.Step();
        // Stops the loop if A is never left; the assertion ends the test instead of letting it
        // hang.
        ASSERT_LT(Time::frameCount(), 50);
    }
    EXPECT_TRUE(InState(animator, "B"));
    EXPECT_TRUE(animator.GetBool("go"));
    h.Step();
    EXPECT_TRUE(InState(animator, "C"));
    EXPECT_FALSE(animator.GetBool("go"));
}

// The exit time is in clip lengths, so 1.51 lies in the second pass of a loop, or past the end of
// a clip that plays once.
struct ExitCase
{
    const char* name;
    bool loop;
    float exitTime;
    int frame; // the frame whose evaluation starts the transition (the state is entered in frame 1)
};

class ExitTimes : public AnimatorTest, public ::testing::WithParamInterface<ExitCase>
{
};

// Counts steps until B appears. With a length of 1 s, frame 26 shows 0.50 and frame 27 shows 0.52,
// the first time past 0.51. For 1.51 the frames are 76 with 1.50 and 77 with 1.52.
TEST_P(ExitTimes, TransitionStartsInTheFrameThatPassesTheExitTime)
{
    const ExitCase& c = GetParam();
    AnimatorState a = State("A", 1.0f, c.loop);
    a.transitions = {AtExit("B", c.exitTime)};
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {a, State("B")})}));
    int frame = 0;
    // The limit of 200 turns a transition that never starts into a wrong frame count instead of an
    // endless loop.
    while (!InState(animator, "B") && frame < 200) {
        h.Step();
        ++frame;
    }
    EXPECT_EQ(frame, c.frame);
}

// Frame n shows the time (n - 1) x 0.02.
const ExitCase EXIT_TIMES[] = {
    {"OnceAtAFraction", false, 0.51f, 27},
    {"LoopFirstLoop", true, 0.51f, 27},
    {"PastTheEnd", false, 1.51f, 77},
    {"SecondLoopOnly", true, 1.51f, 77},
};

INSTANTIATE_TEST_SUITE_P(Points, ExitTimes, ::testing::ValuesIn(EXIT_TIMES),
                         [](const ::testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

// An exit time below 1 on a looping state comes round once per loop, and the condition counts when
// that point is passed. Each step adds 0.02 / 0.2 = 0.1, so 0.55 is passed in frame 7 and 1.55 in
// frame 17.
TEST_F(AnimatorTest, ExitTimeWithConditionWaitsForTheNextLoopPoint)
{
    AnimatorState a = State("A", 0.2f, true); // a loop point every 10 frames
    AnimatorStateTransition out = AtExit("B", 0.55f);
    out.conditions = {When("ok")};
    a.transitions = {out};
    Animator& animator =
        MakeAnimator(Controller({Param("ok", Type::Bool)}, {Layer("Base", {a, State("B")})}));
    h.Steps(8); // past the first point (frame 7, time 0.6), condition false
    animator.SetBool("ok", true);
    h.Steps(8);
    // The condition has held since frame 9, yet frame 16 shows 1.5, still short of the next point,
    // so A must stay.
    EXPECT_TRUE(InState(animator, "A"));
    h.Step(); // frame 17: time 1.6 passes 1.55
    EXPECT_TRUE(InState(animator, "B"));
}

// During the blend the source remains the current state and the target is the next one. The
// duration 0.09 falls between frames: four steps after the start the target shows 0.08 and the
// blend goes on, the fifth reaches 0.10 and ends it.
TEST_F(AnimatorTest, TransitionWithDurationShowsBothStatesUntilItEnds)
{
    AnimatorState a = State("A", 1.0f, true, "FROM");
    a.transitions = {To("B", {When("go")}, 0.09f)};
    Animator& animator = MakeAnimator(
        Controller({Param("go", Type::Trigger)}, {Layer("Base", {a, State("B", 1.0f, false, "TO")})}));
    h.Step();
    animator.SetTrigger("go");
    h.Step();
    ASSERT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag("FROM"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsTag("TO"));
    EXPECT_FLOAT_EQ(animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.0f);
    h.Steps(4);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_NEAR(animator.GetNextAnimatorStateInfo(0).normalizedTime, 0.08f, 1e-5f);
    h.Step();
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("B"));
    // B keeps the time it gathered while blending in; becoming the current state does not restart
    // it.
    EXPECT_NEAR(StateTime(animator), 0.1f, 1e-5f);
    // With no transition running the next state's info is empty, which shows as a path hash of 0.
    EXPECT_EQ(animator.GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

// Both A's own transition and the any-state one wait for the same trigger. Ending in Hit rather
// than B shows which is weighed first.
TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndMayRestartTheirDestination)
{
    AnimatorState a = State("A");
    a.transitions = {To("B", {When("hit")})};
    AnimatorControllerLayer base = Layer("Base", {a, State("B"), State("Hit")});
    base.anyStateTransitions = {To("Hit", {When("hit")})};
    Animator& animator = MakeAnimator(Controller({Param("hit", Type::Trigger)}, {base}));
    h.Step();
    animator.SetTrigger("hit");
    h.Step();
    EXPECT_TRUE(InState(animator, "Hit"));
    h.Steps(10);
    animator.SetTrigger("hit");
    h.Step();
    EXPECT_TRUE(InState(animator, "Hit"));
    EXPECT_FLOAT_EQ(StateTime(animator), 0.0f); // re-entered

    // The first controller was built from a copy of this layer, so the change affects just the
    // second one.
    base.anyStateTransitions[0].canTransitionToSelf = false;
    Animator& noSelf = MakeAnimator(Controller({Param("hit", Type::Trigger)}, {base}), "NoSelf");
    noSelf.Play("Hit");
    h.Steps(10);
    noSelf.SetTrigger("hit");
    h.Step();
    // Eleven steps have passed since Hit was played, so a time above 0.1 shows that the last step
    // did not restart it.
    EXPECT_GT(StateTime(noSelf), 0.1f);
    EXPECT_TRUE(noSelf.GetBool("hit")); // not consumed
}

// ---- time -------------------------------------------------------------------------------------

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsInItsWholePart)
{
    Animator& looping = MakeAnimator(Controller({}, {Layer("Base", {State("Run", 0.5f, true)})}), "Looping");
    Animator& once = MakeAnimator(Controller({}, {Layer("Base", {State("Die", 0.5f, false)})}), "Once");
    h.Step();
    EXPECT_FLOAT_EQ(StateTime(looping), 0.0f);
    // Sixty steps after entry make 1.2 s, and 1.2 / 0.5 = 2.4: two full loops and four tenths of
    // the third.
    h.Steps(60);
    AnimatorStateInfo info = looping.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 2.4f, 1e-4f);
    EXPECT_EQ(static_cast<int>(info.normalizedTime), 2);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_NEAR(StateTime(once), 2.4f, 1e-4f); // a clip that does not loop keeps counting
    EXPECT_FALSE(once.GetCurrentAnimatorStateInfo(0).loop);
}

// The factors multiply: expected = 10 x 0.02 x state speed x multiplier x animator speed. A state
// speed of 2 with a multiplier of 0.5 comes back to 0.2, and a factor of 0 holds the state at its
// start.
struct SpeedCase
{
    const char* name;
    float stateSpeed;
    float multiplier;
    float animatorSpeed;
    float expected; // after 10 frames past entry, length 1
};

class Speeds : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase>
{
};

TEST_P(Speeds, ScaleTheStateTime)
{
    const SpeedCase& c = GetParam();
    AnimatorState run = State("Run", 1.0f, true);
    run.speed = c.stateSpeed;
    run.speedParameter = "runSpeed";
    Animator& animator =
        MakeAnimator(Controller({Param("runSpeed", Type::Float, 1.0f)}, {Layer("Base", {run})}));
    // Overrides the default of 1, so the state has to read the live parameter rather than the
    // authored value.
    animator.SetFloat("runSpeed", c.multiplier);
    animator.SetSpeed(c.animatorSpeed);
    // The entry step shows time 0 and is kept apart, so the ten steps after it are the measured
    // ones.
    h.Step();
    h.Steps(10);
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, c.expected, 1e-5f);
    // The info reports the state's own speed and the parameter's factor separately; the animator's
    // speed appears in neither.
    EXPECT_FLOAT_EQ(info.speed, c.stateSpeed);
    EXPECT_FLOAT_EQ(info.speedMultiplier, c.multiplier);
}

const SpeedCase SPEEDS[] = {
    {"Plain", 1.0f, 1.0f, 1.0f, 0.2f},          {"StateSpeed", 2.0f, 1.0f, 1.0f, 0.4f},
    {"Multiplier", 2.0f, 0.5f, 1.0f, 0.2f},     {"AnimatorSpeed", 1.0f, 1.0f, 1.5f, 0.3f},
    {"FrozenAnimator", 1.0f, 1.0f, 0.0f, 0.0f}, {"FrozenByParameter", 1.0f, 0.0f, 1.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Factors, Speeds, ::testing::ValuesIn(SPEEDS),
                         [](const ::testing::TestParamInfo<SpeedCase>& info) {
                             return std::string(info.param.name);
                         });

// Stopping the time scale tells the two modes apart: the scaled animator stands still, while the
// unscaled one gathers 10 x 0.02 = 0.2.
TEST_F(AnimatorTest, UpdateModeChoosesScaledOrUnscaledTime)
{
    Animator& scaled = MakeAnimator(Controller({}, {Layer("Base", {State("Run", 1.0f, true)})}), "Scaled");
    Animator& unscaled =
        MakeAnimator(Controller({}, {Layer("Base", {State("Run", 1.0f, true)})}), "Unscaled");
    unscaled.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Lets both animators enter their state before time is stopped.
    h.Step();
    Time::SetTimeScale(0.0f);
    h.Steps(10);
    EXPECT_FLOAT_EQ(StateTime(scaled), 0.0f);
    EXPECT_NEAR(StateTime(unscaled), 0.2f, 1e-5f);
}

// ---- play -------------------------------------------------------------------------------------

// Plays a state from its frame hook and reads the animator back in its late-frame hook.
class PlayScript : public Behaviour
{
public:
    // Runs once in the next frame hook and is then cleared, so a later step shows normal playback
    // instead of another play call.
    std::function<void(Animator&)> play;
    AnimatorStateInfo seen;
    void OnFrame() override
    {
        if (play) {
            // The script expects an Animator on its own object; the pointer is used without a
            // check.
            play(*GetComponent<Animator>());
            play = nullptr;
        }
    }
    // The late hook comes after the animator's evaluation in the same frame, so it sees what a
    // play call from OnFrame led to.
    void OnLateFrame() override { seen = GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0); }
};

// The controller has no transitions, so a change of state here comes from a play or cross-fade
// call.
class PlayTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        AnimatorStateMachine move;
        move.name = "Move";
        move.states = {State("Walk", 1.0f, true), State("Crawl", 2.0f, true)};
        AnimatorControllerLayer base = Layer("Base", {State("Idle", 1.0f, true)});
        base.stateMachine.stateMachines = {move};
        animator = &MakeAnimator(Controller({}, {base}));
        script = animator->gameObject()->AddComponent<PlayScript>();
        // Six steps leave Idle at 0.10, not 0, so restarting it and letting it run on give
        // different times.
        h.Steps(6);
    }
    Animator* animator = nullptr;
    PlayScript* script = nullptr;
};

// Covers the ways to name a state: full path, short name and hash. A layer of -1 names no layer,
// and Walk is still found in Base. The last case gives no time and enters Crawl at 0, as another
// state was current.
TEST_F(PlayTest, PlayByFullPathShortNameOrHashTakesEffectInTheSameFrame)
{
    struct Case
    {
        std::function<void(Animator&)> play;
        const char* expected;
        float time;
    };
    const Case cases[] = {
        {[](Animator& a) { a.Play("Base.Move.Crawl", 0, 0.25f); }, "Base.Move.Crawl", 0.25f},
        {[](Animator& a) { a.Play("Walk", -1, 0.5f); }, "Base.Move.Walk", 0.5f},
        {[](Animator& a) { a.Play(StringToHash("Base.Idle"), 0, 0.0f); }, "Base.Idle", 0.0f},
        {[](Animator& a) { a.Play("Crawl"); }, "Base.Move.Crawl", 0.0f},
    };
    // The cases share one animator, so each starts from the state the previous one left, and their
    // order matters.
    for (const Case& c : cases) {
        script->play = c.play;
        h.Step();
        EXPECT_TRUE(script->seen.IsName(c.expected)) << c.expected;
        // The time matches exactly because the frame that plays a state does not also advance it.
        EXPECT_FLOAT_EQ(script->seen.normalizedTime, c.time) << c.expected;
        h.Step();
        EXPECT_GT(script->seen.normalizedTime, c.time) << c.expected; // and it plays on from there
    }
}

// Playing the current state without a time is not a restart: Idle goes from 0.10 to 0.12. An
// explicit time of 0 does restart it, as the case with the hash above shows.
TEST_F(PlayTest, PlayWithoutTimeLetsTheCurrentStateGoOn)
{
    float before = StateTime(*animator);
    script->play = [](Animator& a) { a.Play("Idle"); };
    h.Step();
    EXPECT_NEAR(script->seen.normalizedTime, before + 0.02f, 1e-5f);
}

// One call goes by name and one by hash, and each warning repeats what the caller passed. The
// count of two also shows that the step adds no further warning.
TEST_F(PlayTest, UnknownStateWarnsAndChangesNothing)
{
    animator->Play("Base.Run");
    animator->Play(12345, 0);
    h.Step();
    EXPECT_TRUE(InState(*animator, "Base.Idle"));
    std::vector<std::string> warnings = h.log().messages(LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("state \"Base.Run\" could not be found"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("state with hash 12345 could not be found in layer 0"), std::string::npos)
        << warnings[1];
}

// The last argument is where Crawl starts, so it shows 0.5 in the first frame. The blend has
// covered 0.08 after four more steps and passes 0.09 on the fifth.
TEST_F(PlayTest, CrossFadeBlendsForAShareOfTheCurrentState)
{
    animator->CrossFade("Crawl", 0.09f, 0, 0.5f); // 0.09 of Idle's 1 s
    h.Step();
    ASSERT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Crawl"));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f);
    h.Steps(4);
    EXPECT_TRUE(animator->IsInTransition(0));
    h.Step();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState(*animator, "Base.Move.Crawl"));
}

// A fade over a whole length of Idle takes about 50 frames, so it is surely still running when
// Walk is played. The play drops both Idle and Crawl and leaves no blend behind.
TEST_F(PlayTest, PlayCutsARunningTransitionShort)
{
    animator->CrossFade("Crawl", 1.0f);
    h.Step();
    ASSERT_TRUE(animator->IsInTransition(0));
    animator->Play("Walk", 0, 0.0f);
    h.Step();
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(InState(*animator, "Walk"));
}

// ---- enable, rebind, parameters, layers -------------------------------------------------------

class LifecycleTest : public AnimatorTest
{
protected:
    // Moves the bool, the float, the layer weight and the state away from their defaults, so the
    // tests can tell a kept value from a reset one. The controller's own values are false, 1.5,
    // 0.25 and Idle.
    void SetUp() override
    {
        AnimatorTest::SetUp();
        AnimatorState idle = State("Idle", 1.0f, true);
        idle.transitions = {To("Walk", {When("move")})};
        controller = &Controller(
            {Param("move", Type::Bool), Param("walkSpeed", Type::Float, 1.5f)},
            {Layer("Base", {idle, State("Walk", 1.0f, true)}), Layer("Upper", {State("Aim")}, 0.25f)});
        animator = &MakeAnimator(*controller);
        animator->SetBool("move", true);
        animator->SetFloat("walkSpeed", 3.0f);
        animator->SetLayerWeight(1, 0.75f);
        h.Steps(5);
        // A failed assertion in SetUp keeps GoogleTest from running the test body, so the tests
        // can rely on starting in Walk.
        ASSERT_TRUE(InState(*animator, "Walk"));
    }
    AnimatorController* controller = nullptr;
    Animator* animator = nullptr;
};

TEST_F(LifecycleTest, DisablingAndEnablingRestartsAtTheDefaultStatesAndKeepsParameters)
{
    animator->SetEnabled(false);
    h.Steps(3);
    EXPECT_TRUE(InState(*animator, "Walk")); // a disabled animator stays where it was
    // Cleared before enabling again; parameters are kept, so a set "move" would carry Idle on to
    // Walk in the next steps.
    animator->SetBool("move", false);
    animator->SetEnabled(true);
    // Enabling resets the state at once; no step lies between the call and this check.
    EXPECT_TRUE(InState(*animator, "Idle"));
    EXPECT_FLOAT_EQ(StateTime(*animator), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("walkSpeed"), 3.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.75f);
    h.Steps(3);
    EXPECT_TRUE(InState(*animator, "Idle"));
}

// Deactivating the object acts like disabling the animator: time stops, and activation starts
// again at the default state. "move" is still set, but without a step the transition to Walk has
// not been weighed.
TEST_F(LifecycleTest, InactiveObjectDoesNotAdvance)
{
    float before = StateTime(*animator);
    animator->gameObject()->SetActive(false);
    h.Steps(5);
    EXPECT_FLOAT_EQ(StateTime(*animator), before);
    animator->gameObject()->SetActive(true);
    EXPECT_TRUE(InState(*animator, "Idle"));
}

// The reset takes effect inside the call. As "move" goes back to false too, the steps that follow
// leave the animator in Idle.
TEST_F(LifecycleTest, RebindResetsParametersWeightsAndStates)
{
    animator->Rebind();
    EXPECT_FALSE(animator->GetBool("move"));
    EXPECT_FLOAT_EQ(animator->GetFloat("walkSpeed"), 1.5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    EXPECT_TRUE(InState(*animator, "Idle"));
    h.Steps(3);
    EXPECT_TRUE(InState(*animator, "Idle"));
}

// Writes to an unknown name do nothing and reads give 0 or false, with no log entry. A write of
// the wrong type is dropped the same way: the int 7 does not reach the float walkSpeed, which
// stays at 3.
TEST_F(LifecycleTest, MissingParametersAreSilentlyIgnored)
{
    int missing = StringToHash("nothing");
    animator->SetFloat(missing, 1.0f);
    animator->SetInteger("nothing", 2);
    animator->SetBool("nothing", true);
    animator->SetTrigger("nothing");
    animator->ResetTrigger(missing);
    EXPECT_EQ(animator->GetFloat(missing), 0.0f);
    EXPECT_EQ(animator->GetInteger("nothing"), 0);
    EXPECT_FALSE(animator->GetBool("nothing"));
    // Float and bool parameters do not take each other's values.
    animator->SetInteger("walkSpeed", 7);
    animator->SetFloat("move", 1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("walkSpeed"), 3.0f);
    EXPECT_TRUE(animator->GetBool("move"));
    h.Step();
    EXPECT_TRUE(h.log().entries().empty());
}

TEST_F(LifecycleTest, ParameterListAndLayersDescribeTheController)
{
    const std::vector<AnimatorControllerParameter>& parameters = animator->parameters();
    ASSERT_EQ(animator->parameterCount(), 2);
    EXPECT_EQ(parameters[0].nameHash(), StringToHash("move"));
    EXPECT_EQ(parameters[1].type, Type::Float);
    EXPECT_FLOAT_EQ(parameters[1].defaultFloat, 1.5f);

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerName(1), "Upper");
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.Aim"));

    // An index out of range is treated more strictly than an unknown layer name: the call still
    // returns an empty value, but it logs an error. These two calls account for the two errors
    // counted below.
    EXPECT_EQ(animator->GetLayerWeight(5), 0.0f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(5).fullPathHash, 0);
    std::vector<std::string> errors = h.log().messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("layer index 5 is out of range (2 layers)"), std::string::npos) << errors[0];
}

// Without a controller the queries answer with zero or false, and Play is ignored without a log
// entry.
TEST_F(LifecycleTest, StoredSettingsAndNoControllerReadAsEmpty)
{
    animator->SetCullingMode(AnimatorCullingMode::CullCompletely);
    animator->SetApplyRootMotion(true);
    EXPECT_EQ(animator->cullingMode(), AnimatorCullingMode::CullCompletely);
    EXPECT_TRUE(animator->applyRootMotion());

    animator->SetController(nullptr);
    EXPECT_FALSE(animator->isInitialized());
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(animator->parameterCount(), 0);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->Play("Idle");
    h.Step();
    EXPECT_TRUE(h.log().entries().empty());

    // Setting the controller again binds it straight away, and the animator begins at the default
    // state without a step.
    animator->SetController(controller);
    EXPECT_TRUE(animator->isInitialized());
    EXPECT_TRUE(InState(*animator, "Idle"));
}

// The controller is not built beforehand, so the animator is the one to meet the compile error. It
// logs the error as an exception instead of passing it to the caller, and does so once, although a
// query and a step follow.
TEST_F(LifecycleTest, ControllerThatDoesNotCompileLeavesTheAnimatorUninitialised)
{
    AnimatorController broken;
    broken.SetName("Broken");
    broken.layers = {Layer("Base", {})};
    animator->SetController(&broken);
    EXPECT_FALSE(animator->isInitialized());
    EXPECT_EQ(animator->layerCount(), 0);
    h.Step();
    std::vector<std::string> exceptions = h.log().messages(LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u); // once, not at every query
    EXPECT_NE(
        exceptions[0].find("animator controller 'Broken': layers[0].stateMachine: the layer has no states"),
        std::string::npos)
        << exceptions[0];
    // The controller is a local and dies when the test returns, so the animator lets go of it
    // first.
    animator->SetController(nullptr);
}

// The original is deactivated first, so the copy comes into being inactive and has had no
// activation to set it up.
TEST_F(LifecycleTest, AnInactiveCopyAnswersFromItsControllerBeforeItsFirstActivation)
{
    animator->gameObject()->SetActive(false);
    Animator* copy = Instantiate(*animator);
    ASSERT_FALSE(copy->gameObject()->activeInHierarchy());
    // Bound when its fields were copied, not by the getters.
    EXPECT_TRUE(copy->isInitialized());
    EXPECT_EQ(copy->layerCount(), 2);
    // The original holds 3.0 and a weight of 0.75. The copy shows the controller's defaults, so
    // live values are not carried over.
    EXPECT_FLOAT_EQ(copy->GetFloat("walkSpeed"), 1.5f);
    EXPECT_FLOAT_EQ(copy->GetLayerWeight(1), 0.25f);
    EXPECT_TRUE(InState(*copy, "Idle"));
    EXPECT_FLOAT_EQ(StateTime(*copy), 0.0f);
}

TEST_F(LifecycleTest, AnAnimatorWhoseControllerIsGoneReadsAsEmpty)
{
    // Destroys the controller while the animator still refers to it; the fixture's own pointer
    // dangles from here on and must not be used. The animator has to notice by itself and read as
    // empty, without logging.
    m_controllers.clear();
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(animator->parameterCount(), 0);
    EXPECT_EQ(animator->GetFloat("walkSpeed"), 0.0f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
    h.Steps(2);
    EXPECT_FALSE(animator->isInitialized());
    EXPECT_TRUE(h.log().entries().empty());
}

// Separates authored settings from running state. The controller, root motion, update mode and
// culling mode go over to the copy; the parameter value does not, so after one more step the copy
// is in Idle while the original has gone on to Walk.
TEST_F(AnimatorTest, InstantiatedCopyKeepsTheAuthoredFieldsAndRunsItsOwnStateMachine)
{
    AnimatorState idle = State("Idle", 1.0f, true);
    idle.transitions = {To("Walk", {When("move")})};
    Animator& original =
        MakeAnimator(Controller({Param("move", Type::Bool)}, {Layer("Base", {idle, State("Walk")})}));
    original.SetApplyRootMotion(true);
    original.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    original.SetCullingMode(AnimatorCullingMode::CullUpdateTransforms);
    original.SetBool("move", true);
    h.Step();
    Animator* copy = Instantiate(original);
    EXPECT_EQ(copy->controller(), original.controller());
    EXPECT_TRUE(copy->applyRootMotion());
    EXPECT_EQ(copy->updateMode(), AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(copy->cullingMode(), AnimatorCullingMode::CullUpdateTransforms);
    EXPECT_FALSE(copy->GetBool("move")); // parameters are the copy's own
    h.Step();
    EXPECT_TRUE(InState(*copy, "Idle"));
    EXPECT_TRUE(InState(original, "Walk"));
}

// ---- the test driver --------------------------------------------------------------------------

TEST_F(AnimatorTest, DriverScriptsStatesTransitionsAndTime)
{
    AnimatorState idle = State("Idle", 1.0f, true);
    // The entry carries just a type name and no authored object, so the animator has to create the
    // behaviour from the registry.
    idle.behaviours = {AnimatorBehaviourEntry{"CountingBehaviour", nullptr}};
    AnimatorState reload = State("Reload", 1.0f, true, "Reload");
    // A different type from the one on Idle, so that GetBehaviour can pick out the instance
    // belonging to Reload.
    reload.behaviours = {AnimatorBehaviourEntry{"OtherBehaviour", nullptr}};
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {idle, reload, State("Aim")})}));
    int changes = 0;
    // Added before the driver touches the animator, because the entry into the default state Idle
    // is one of the three changes counted below.
    animator.OnStateChange.Add([&](AnimatorStateInfo, int) { ++changes; });
    AnimatorTestDriver driver(animator);
    driver.SetFrozen(true);

    // The last argument is the time given to the target state: the behaviour on Reload reads it
    // back as 0.25 after a hundred frozen steps.
    driver.BeginTransition(0, "Reload", 0.25f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsTag("Reload"));
    h.Steps(100); // frozen: the scripted transition holds
    EXPECT_TRUE(animator.IsInTransition(0));
    auto* other = animator.GetBehaviour<OtherBehaviour>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->enters, 1);
    // One update per step, and a single entry in all that time: freezing stops the clock and the
    // transition but not the callbacks.
    EXPECT_EQ(other->updates, 100); // behaviours still run
    EXPECT_FLOAT_EQ(other->last.normalizedTime, 0.25f);

    driver.EndTransition(0);
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_TRUE(InState(animator, "Reload"));
    driver.SetNormalizedTime(0, 2.5f);
    EXPECT_FLOAT_EQ(StateTime(animator), 2.5f);
    driver.SetState(0, "Base.Aim");
    EXPECT_TRUE(InState(animator, "Aim"));
    // SetState goes through the normal change of state, so the behaviour on the state being left
    // gets its exit call.
    EXPECT_EQ(other->exits, 1);
    EXPECT_EQ(changes, 3); // Idle (default), Reload, Aim

    // An unknown state and an unknown layer count as bad arguments. Ending a transition when none
    // is running is a wrong state of the animator instead, so its exception type differs.
    EXPECT_THROW(driver.SetState(0, "Run"), ArgumentException);
    EXPECT_THROW(driver.SetState(3, "Aim"), ArgumentException);
    EXPECT_THROW(driver.EndTransition(0), InvalidOperationException);

    driver.SetFrozen(false);
    h.Step();
    // Aim was entered at time 0 and stood still while frozen; the first step after release adds
    // one frame of 0.02.
    EXPECT_NEAR(StateTime(animator), 0.02f, 1e-6f);
}

} // namespace
} // namespace engine::animtest

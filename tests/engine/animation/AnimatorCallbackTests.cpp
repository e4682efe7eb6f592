/*
 * Tests what an Animator calls while it plays: clip events, state behaviours, state and transition
 * callbacks, root motion and IK. Each test builds a controller from states and layers, makes
 * animators for it and steps the harness, while components, behaviours or listeners record the
 * calls for the assertions to read. The exact counts rest on one clock: a step is 0.02 s and the
 * first one shows time 0, so thirty steps end at 0.58 s. Methods and behaviours defined here that
 * are found by name must be registered before the animator runs.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/scene/Instantiate.h"

namespace engine::animtest {
namespace {

// Builds an event without an argument; callers set the one parameter they need. The time is a
// fraction of the clip, not seconds: 0.55 in a 0.2 s clip falls at 0.11 s.
AnimationEvent At(float time, const char* method)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = method;
    return event;
}

// ---- clip events ------------------------------------------------------------------------------

TEST_F(AnimatorTest, ClipEventsCallMethodsWithTheirArgumentsInTheFrameThatPassesThem)
{
    ScriptableAsset shell;
    shell.SetName("Shell");
    // The clip lasts 1 s, so here event times equal seconds. Count at 0.25 lies between frame 13,
    // which shows 0.24, and frame 14, which shows 0.26, and is therefore called in frame 14.
    AnimatorState fire = State("Fire", 1.0f, false);
    AnimationEvent count = At(0.25f, "Count");
    count.intParameter = 3;
    AnimationEvent scale = At(0.51f, "Scale");
    scale.floatParameter = 1.5f;
    AnimationEvent say = At(0.75f, "Say");
    say.stringParameter = "bang";
    AnimationEvent use = At(0.99f, "Use");
    // The event is given the address of the local asset, so shell has to live until the steps are
    // done.
    use.objectReferenceParameter = &shell;
    fire.clip.events = {At(0.0f, "Step"), count, scale, say, use};
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {fire})}));
    auto* receiver = animator.gameObject()->AddComponent<EventReceiver>();
    // Use is the last to fire, in frame 51 at 1.00 s. The other 49 steps check that a clip that
    // does not loop sends nothing again.
    h.Steps(100);

    // Frame n shows the time (n - 1) x 0.02; an event fires in the first frame at or past its time.
    struct Expected
    {
        const char* method;
        // The receiver keeps arguments as text, so the float is compared in the six-decimal form
        // of std::to_string and the asset by its name.
        std::string argument;
        std::int64_t frame;
    };
    const Expected expected[] = {{"Step", "", 1},
                                 {"Count", "3", 14},
                                 {"Scale", std::to_string(1.5f), 27},
                                 {"Say", "bang", 39},
                                 {"Use", "Shell", 51}};
    // An ASSERT and not an EXPECT, because the loop below indexes calls and must not run if some
    // are missing.
    ASSERT_EQ(receiver->calls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(receiver->calls[i].method, expected[i].method);
        EXPECT_EQ(receiver->calls[i].argument, expected[i].argument) << expected[i].method;
        EXPECT_EQ(receiver->calls[i].frame, expected[i].frame) << expected[i].method;
    }
    EXPECT_TRUE(h.log().entries().empty());
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOncePerLoop)
{
    AnimatorState run = State("Run", 0.2f, true); // ten frames a loop
    // The event falls at 0.11 s. Frame 6 shows 0.10 and frame 7 shows 0.12, so it comes in frame 7
    // and then every ten frames; the fourth, in frame 37, lies beyond the thirty steps.
    run.clip.events = {At(0.55f, "Step")};
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {run})}));
    auto* receiver = animator.gameObject()->AddComponent<EventReceiver>();
    h.Steps(30);
    ASSERT_EQ(receiver->calls.size(), 3u);
    EXPECT_EQ(receiver->calls[0].frame, 7);
    EXPECT_EQ(receiver->calls[1].frame, 17);
    EXPECT_EQ(receiver->calls[2].frame, 27);
    // The recorded time keeps counting the loops and does not wrap: frame 27 shows 0.52 s, and
    // 0.52 / 0.2 = 2.6.
    EXPECT_NEAR(receiver->calls[2].time, 2.6f, 1e-4f);
}

TEST_F(AnimatorTest, NoEventsFromAnInactiveObjectOrADisabledAnimator)
{
    AnimatorState run = State("Run", 0.2f, true);
    run.clip.events = {At(0.55f, "Step")};
    // All three animators share this controller, so a difference in their counts can only come
    // from the object or component being switched off. The active one shows that the events do
    // arrive.
    AnimatorController& controller = Controller({}, {Layer("Base", {run})});
    Animator& active = MakeAnimator(controller, "Active");
    Animator& inactive = MakeAnimator(controller, "Inactive");
    Animator& disabled = MakeAnimator(controller, "Disabled");
    std::vector<EventReceiver*> receivers;
    for (Animator* animator : {&active, &inactive, &disabled})
        receivers.push_back(animator->gameObject()->AddComponent<EventReceiver>());
    inactive.gameObject()->SetActive(false);
    disabled.SetEnabled(false);
    h.Steps(30);
    EXPECT_EQ(receivers[0]->calls.size(), 3u);
    EXPECT_TRUE(receivers[1]->calls.empty());
    EXPECT_TRUE(receivers[2]->calls.empty());
}

TEST_F(AnimatorTest, EventWithoutReceiverIsAnError)
{
    AnimatorState fire = State("Fire", 1.0f);
    fire.clip.events = {At(0.0f, "Reload")};
    // The object does carry an EventReceiver, but having the component is not enough: a method
    // called Reload must be found.
    MakeAnimator(Controller({}, {Layer("Base", {fire})}), "Gun").gameObject()->AddComponent<EventReceiver>();
    h.Step();
    std::vector<std::string> errors = h.log().messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Animator on 'Gun': clip event \"Reload\" of state \"Base.Fire\" has no receiver");
}

TEST_F(AnimatorTest, LayersWithoutWeightSendNoEvents)
{
    AnimatorState aim = State("Aim", 0.2f, true);
    aim.clip.events = {At(0.55f, "Step")};
    Animator& animator =
        MakeAnimator(Controller({}, {Layer("Base", {State("Idle")}), Layer("Upper", {aim}, 0.0f)}));
    auto* receiver = animator.gameObject()->AddComponent<EventReceiver>();
    h.Steps(10);
    EXPECT_TRUE(receiver->calls.empty());
    // The event that passed while the weight was 0 is not delivered late: the ten steps that
    // follow, one loop, give one call and not two.
    animator.SetLayerWeight(1, 0.5f);
    h.Steps(10);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

// Deactivates its object from a clip event.
class Deactivator : public Behaviour
{
public:
    int moves = 0;
    void Stop() { gameObject()->SetActive(false); }
    void OnAnimatorMove() override { ++moves; }
};

TEST_F(AnimatorTest, AnimatorDeactivatedByAnEventSendsNothingMoreThatFrame)
{
    // Lets an event named "Stop" find Deactivator::Stop.
    TypeRegistry::Global().RegisterMethod<Deactivator>("Stop", &Deactivator::Stop);
    AnimatorState fire = State("Fire", 1.0f);
    // Frame 26 shows 0.50 and frame 27 shows 0.52, so both events fall due in frame 27. Stop goes
    // first and switches the object off, so Step is dropped, and so is the root-motion callback of
    // that frame: moves stays at 26.
    fire.clip.events = {At(0.515f, "Step"), At(0.51f, "Stop")}; // called in time order
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {fire})}));
    auto* deactivator = animator.gameObject()->AddComponent<Deactivator>();
    auto* receiver = animator.gameObject()->AddComponent<EventReceiver>();
    h.Steps(26);
    EXPECT_EQ(deactivator->moves, 26);
    h.Step();
    EXPECT_FALSE(animator.gameObject()->activeSelf());
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_EQ(deactivator->moves, 26);
}

// Counts its root-motion callbacks; the first one of a frame destroys `victims` at once.
class Wrecker : public Behaviour
{
public:
    int moves = 0;
    std::vector<GameObject*> victims;
    void OnAnimatorMove() override
    {
        ++moves;
        // std::exchange empties the list before anything is destroyed, so later frames do not
        // destroy the same objects again. The loop runs over the list taken out, which lives until
        // the loop ends.
        for (GameObject* victim : std::exchange(victims, {}))
            DestroyImmediate(victim);
    }
};

TEST_F(AnimatorTest, AnimatorsDestroyedDuringTheFramesEvaluationsAreNeitherReadNorEvaluated)
{
    // The first animator destroys two that the walk has yet to reach.
    constexpr int COUNT = 12;
    AnimatorController& controller = Controller({}, {Layer("Base", {State("Idle", 1.0f, true)})});
    std::vector<Wrecker*> wreckers;
    for (int i = 0; i < COUNT; ++i) {
        const std::string name = "Character " + std::to_string(i);
        wreckers.push_back(MakeAnimator(controller, name.c_str()).gameObject()->AddComponent<Wrecker>());
    }
    // Every animator gets one callback before any is destroyed; with the two steps below the
    // survivors reach 3.
    h.Step();
    wreckers[0]->victims = {wreckers[3]->gameObject(), wreckers[6]->gameObject()};
    h.Steps(2);
    for (int i = 0; i < COUNT; ++i) {
        // These two pointers refer to destroyed components by now and must not be read.
        if (i == 3 || i == 6) continue;
        EXPECT_EQ(wreckers[i]->moves, 3) << i;
    }
}

// ---- state behaviours -------------------------------------------------------------------------

TEST_F(AnimatorTest, BehavioursGetEnterUpdatesAndExitOnTheirOwnInstances)
{
    AnimatorState a = State("A", 1.0f, true);
    auto authored = std::make_shared<CountingBehaviour>();
    authored->label = "authored";
    a.behaviours = {AnimatorBehaviourEntry{"CountingBehaviour", authored}};
    // With steps of 0.02 s the transition stands at 0.08 in its fifth frame and at 0.10 in its
    // sixth. A length of 0.09 lies between the two, so rounding cannot shift the frame in which it
    // ends.
    a.transitions = {To("B", {When("go")}, 0.09f)};
    AnimatorState b = State("B", 1.0f, true);
    // No authored instance is given, so the behaviour is created from its registered name alone.
    b.behaviours = {AnimatorBehaviourEntry{"OtherBehaviour", nullptr}};
    AnimatorController& controller = Controller({Param("go", Type::Trigger)}, {Layer("Base", {a, b})});
    Animator& first = MakeAnimator(controller, "First");
    Animator& second = MakeAnimator(controller, "Second");

    h.Steps(5);
    first.SetTrigger("go");
    h.Step(); // frame 6: the transition starts
    h.Steps(4);
    EXPECT_TRUE(first.IsInTransition(0));
    h.Step(); // frame 11: it ends
    EXPECT_FALSE(first.IsInTransition(0));

    auto* inA = first.GetBehaviour<CountingBehaviour>();
    auto* inB = first.GetBehaviour<OtherBehaviour>();
    ASSERT_NE(inA, nullptr);
    ASSERT_NE(inB, nullptr);
    // Compared through the base class they share, to show that the two states hold separate
    // instances.
    EXPECT_NE(static_cast<CountingBehaviour*>(inA), static_cast<CountingBehaviour*>(inB));
    EXPECT_EQ(first.GetBehaviours<CountingBehaviour>().size(), 2u); // OtherBehaviour is one too
    // No update in the evaluation of the entry; updates through the transition; exit at its end.
    EXPECT_EQ(inA->enters, 1);
    // A is entered in frame 1, updated in frames 2 to 10 and left in frame 11, which makes 9
    // updates.
    EXPECT_EQ(inA->updates, 9);
    EXPECT_EQ(inA->exits, 1);
    EXPECT_EQ(inA->calls.front(), "enter");
    EXPECT_EQ(inA->calls.back(), "exit");
    EXPECT_EQ(inB->enters, 1);
    // B is entered in frame 6, where the transition starts, and updated in frames 7 to 11. In
    // frames 7 to 10 both states are updated, since both run during a transition.
    EXPECT_EQ(inB->updates, 5);
    EXPECT_EQ(inB->exits, 0);
    EXPECT_TRUE(inB->last.IsName("Base.B"));

    EXPECT_EQ(inA->label, "authored");
    auto* secondA = second.GetBehaviour<CountingBehaviour>();
    ASSERT_NE(secondA, nullptr);
    EXPECT_NE(secondA, inA);
    EXPECT_EQ(secondA->label, "authored");
    // The second animator never gets the trigger, so it stays in A and is updated in frames 2 to
    // 11.
    EXPECT_EQ(secondA->updates, 10);
    EXPECT_EQ(authored->enters, 0); // the authored one only serves as the model
}

class ThrowingBehaviour : public StateMachineBehaviour
{
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override
    {
        throw std::runtime_error("broken enter");
    }
};

TEST_F(AnimatorTest, ExceptionFromABehaviourIsLoggedAndTheAnimatorGoesOn)
{
    StateMachineBehaviourRegistry::Global().Register<ThrowingBehaviour>("ThrowingBehaviour");
    AnimatorState a = State("A", 1.0f, true);
    // The throwing behaviour comes first, so the enter counted by the second one shows that an
    // exception does not skip the behaviours after it.
    a.behaviours = {AnimatorBehaviourEntry{"ThrowingBehaviour", nullptr},
                    AnimatorBehaviourEntry{"CountingBehaviour", nullptr}};
    Animator& animator = MakeAnimator(Controller({}, {Layer("Base", {a})}), "Zombie");
    h.Steps(3);
    std::vector<std::string> exceptions = h.log().messages(LogType::Exception);
    // Three steps give one exception: the state counts as entered although the callback threw, and
    // the enter is not tried again.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Zombie"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("broken enter"), std::string::npos) << exceptions[0];
    EXPECT_EQ(animator.GetBehaviour<CountingBehaviour>()->enters, 1);
    // The third frame shows 2 x 0.02 = 0.04, so the state's time ran on after the exception.
    EXPECT_NEAR(StateTime(animator), 0.04f, 1e-6f);
}

// ---- state and transition callbacks -----------------------------------------------------------

TEST_F(AnimatorTest, StateChangeAndTransitionCallbacksComeInOrder)
{
    AnimatorState idle = State("Idle", 1.0f, true);
    idle.transitions = {To("Walk", {When("walk")}, 0.05f), To("Jump", {When("jump")})};
    Animator& animator =
        MakeAnimator(Controller({Param("walk", Type::Bool), Param("jump", Type::Trigger)},
                                {Layer("Base", {idle, State("Walk", 1.0f, true), State("Jump")})}));
    std::vector<std::string> log;
    // IsName takes the bare state name here, while the behaviour test above passes the form with
    // the layer in front, "Base.B".
    auto name = [](const AnimatorStateInfo& info) {
        for (const char* n : {"Idle", "Walk", "Jump"})
            if (info.IsName(n)) return std::string(n);
        return std::string("?");
    };
    animator.OnStateChange.Add([&](AnimatorStateInfo s, int layer) {
        log.push_back("change " + name(s) + " " + std::to_string(layer));
    });
    animator.OnTransitionBegin.Add([&](AnimatorStateInfo from, AnimatorStateInfo to, int) {
        log.push_back("begin " + name(from) + ">" + name(to));
    });
    animator.OnTransitionEnd.Add([&](AnimatorStateInfo s, int) { log.push_back("end " + name(s)); });

    h.Step();
    animator.SetBool("walk", true);
    // The transition starts at 0 in frame 2 and stands at 0.06 in frame 5, past its 0.05, so it
    // ends within these four steps. The state change is reported at that end and not when the
    // transition begins.
    h.Steps(4);
    animator.Play("Idle", 0, 0.0f);
    // Cleared before the next step because the transition to Walk is listed first: with its
    // condition still true, Idle could leave for Walk and not for Jump.
    animator.SetBool("walk", false);
    animator.SetTrigger("jump");
    // The transition to Jump is given no duration; it begins, ends and changes the state within
    // this one step.
    h.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"change Idle 0", "begin Idle>Walk", "end Walk", "change Walk 0",
                                        "change Idle 0", "begin Idle>Jump", "end Jump", "change Jump 0"}));
}

// ---- root motion and IK -----------------------------------------------------------------------

class MotionRecorder : public Behaviour
{
public:
    std::vector<Vector3> velocities;
    std::vector<Vector3> deltas;
    std::vector<int> ikLayers;
    // Reads the animator inside the callback, so that each entry holds the values of the
    // evaluation that made the call.
    void OnAnimatorMove() override
    {
        Animator* animator = GetComponent<Animator>();
        velocities.push_back(animator->velocity());
        deltas.push_back(animator->deltaPosition());
    }
    void OnAnimatorIK(int layer) override
    {
        // The rotation is set and not added, so repeated calls leave the head at 30 degrees. On an
        // animator without a head bone the call has no effect.
        ikLayers.push_back(layer);
        GetComponent<Animator>()->SetBoneLocalRotation(HumanBodyBones::Head,
                                                       Quaternion::Euler(0.0f, 30.0f, 0.0f));
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(AnimatorTest, RootMotionCallbackGetsThisEvaluationsVelocityInWorldSpace)
{
    AnimatorState walk = State("Walk", 1.0f, true);
    walk.clip.rootMotionVelocity = Vector3(0.0f, 0.0f, 2.0f);
    walk.transitions = {To("Idle", {When("stop")}, 0.1f)};
    Animator& animator =
        MakeAnimator(Controller({Param("stop", Type::Trigger)}, {Layer("Base", {walk, State("Idle")})}));
    animator.transform()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // The clip moves at 2 along z; times 1.5 that is 3, and the yaw of 90 degrees turns +z into
    // +x. One step of 0.02 s then gives a delta of 0.06, present in the first frame although the
    // state still shows time 0.
    animator.SetSpeed(1.5f);
    auto* recorder = animator.gameObject()->AddComponent<MotionRecorder>();
    h.Step();
    ASSERT_EQ(recorder->velocities.size(), 1u);
    ExpectNear(recorder->velocities[0], Vector3(3.0f, 0.0f, 0.0f));
    ExpectNear(recorder->deltas[0], Vector3(0.06f, 0.0f, 0.0f));
    ExpectNear(animator.transform()->position(), Vector3::zero()); // the animator moves nothing itself

    animator.SetSpeed(1.0f);
    animator.SetTrigger("stop");
    // The blend stands at 0.04 / 0.1 = 0.4, so Walk keeps a share of 0.6 and Idle adds no motion:
    // 2 x 0.6 = 1.2, still along world x.
    h.Steps(3); // 0.04 s into a 0.1 s transition to a still state
    ExpectNear(recorder->velocities.back(), Vector3(1.2f, 0.0f, 0.0f));

    animator.SetSpeed(0.0f);
    h.Step();
    // One callback from the first step and three from the transition make 4; the step at speed 0
    // must not add a fifth.
    EXPECT_EQ(recorder->velocities.size(), 4u); // a frozen animator sends nothing
}

TEST_F(AnimatorTest, IKCallbackPerIKLayerWithHumanoidBonesFoundByName)
{
    AnimatorControllerLayer base = Layer("Base", {State("Idle")});
    base.ikPass = true;
    AnimatorControllerLayer legs = Layer("Legs", {State("Stand")});
    legs.ikPass = true;
    // Layers 0 and 2 ask for the IK pass and layer 1 does not, so a frame gives the calls 0 and 2,
    // in layer order.
    Animator& animator = MakeAnimator(Controller({}, {base, Layer("Upper", {State("Aim")}), legs}));
    // The names follow different conventions: a prefix before a colon, a plain name, and lower
    // case with underscores and a side suffix. No object stands for the neck, so that lookup must
    // give null.
    GameObject* hips = GameObject::Create("mixamorig:Hips");
    hips->transform()->SetParent(animator.transform());
    GameObject* spine = GameObject::Create("Spine");
    spine->transform()->SetParent(hips->transform());
    GameObject* arm = GameObject::Create("upper_arm_l");
    arm->transform()->SetParent(spine->transform());
    GameObject* head = GameObject::Create("mixamorig:Head");
    head->transform()->SetParent(spine->transform());
    head->SetActive(false); // bones are found whether active or not
    auto* recorder = animator.gameObject()->AddComponent<MotionRecorder>();
    // A second recorder on the same object: being disabled must silence it without keeping the
    // calls from the first.
    auto* disabled = animator.gameObject()->AddComponent<MotionRecorder>();
    disabled->SetEnabled(false);

    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Hips), hips->transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Spine), spine->transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::LeftUpperArm), arm->transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), head->transform());
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Neck), nullptr);

    h.Steps(2);
    EXPECT_EQ(recorder->ikLayers, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_TRUE(disabled->ikLayers.empty());
    EXPECT_TRUE(disabled->velocities.empty());
    EXPECT_NEAR(Quaternion::Angle(head->transform()->localRotation(), Quaternion::Euler(0.0f, 30.0f, 0.0f)),
                0.0f, 1e-3f);

    animator.SetBoneLocalRotation(HumanBodyBones::Neck, Quaternion::identity()); // missing bone: nothing
    // This head has been returned by the lookup before, so the check below also shows that the old
    // pointer is not handed out after the object is gone.
    DestroyImmediate(head);
    EXPECT_EQ(animator.GetBoneTransform(HumanBodyBones::Head), nullptr);
}

// Takes the callbacks through a base class's overrides.
class InheritedRecorder : public MotionRecorder
{
};

// Takes them through private overrides.
class HiddenRecorder : public Behaviour
{
public:
    // Public so that the test can read the results while the overrides themselves stay private.
    int moves = 0;
    std::vector<int> ikLayers;

private:
    // C++ checks access against the type a call is made through, so a call through the base class
    // reaches a private override by virtual dispatch.
    void OnAnimatorMove() override { ++moves; }
    void OnAnimatorIK(int layer) override { ikLayers.push_back(layer); }
};

TEST_F(AnimatorTest, RootMotionAndIKCallbacksReachInheritedAndPrivateOverrides)
{
    AnimatorControllerLayer base = Layer("Base", {State("Idle")});
    base.ikPass = true;
    // This animator gets no bone objects, so the head rotation that the inherited callback sets
    // goes nowhere and only the recorded calls count.
    Animator& animator = MakeAnimator(Controller({}, {base}));
    auto* inherited = animator.gameObject()->AddComponent<InheritedRecorder>();
    auto* hidden = animator.gameObject()->AddComponent<HiddenRecorder>();
    h.Steps(2);
    EXPECT_EQ(inherited->velocities.size(), 2u);
    EXPECT_EQ(inherited->ikLayers, (std::vector<int>{0, 0}));
    EXPECT_EQ(hidden->moves, 2);
    EXPECT_EQ(hidden->ikLayers, (std::vector<int>{0, 0}));
}

} // namespace
} // namespace engine::animtest

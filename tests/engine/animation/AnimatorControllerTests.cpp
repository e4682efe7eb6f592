/*
 * Builds one valid sample controller in code and checks what becomes of it: the flat graph it
 * compiles to, the copy made from its field description, and the error raised when one part is
 * spoiled. MakeSample is the shared starting point, and the tests address its layers, states and
 * parameters by index, so reordering the sample breaks them. The fault table runs through a
 * parameterised fixture that derives from the same base. Faults are expected from Build(), except
 * an unregistered behaviour type, which must also fail while the fields are being read.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/content/ContentException.h"
#include "engine/scene/FieldTree.h"

namespace engine::animtest {
namespace {

class AnimatorControllerTest : public AnimatorTest
{
protected:
    // Base: Idle, Move{Walk, Crawl} with Move's default Crawl; a Reload state with a behaviour and an event.
    static void MakeSample(AnimatorController& controller)
    {
        controller.SetName("Zombie");
        controller.parameters = {Param("speed", Type::Float), Param("crawl", Type::Bool),
                                 Param("hit", Type::Trigger), Param("type", Type::Int)};
        AnimatorControllerLayer base = Layer("Base", {State("Idle", 2.0f, true, "IDLE")});
        AnimatorStateMachine move;
        move.name = "Move";
        move.defaultState = "Crawl";
        // Crawl is listed second although it is the default, so a compiler that just took the
        // first state would be caught.
        move.states = {State("Walk", 1.0f, true), State("Crawl", 1.5f, true, "MOVE_CRAWL")};
        move.states[0].transitions = {To("Crawl", {When("crawl")})};
        // The initialiser list copies the machine, so it has to be complete before this line;
        // later edits to the local would not reach the layer.
        base.stateMachine.stateMachines = {move};
        // The destination is the name of a machine, not of a state, so compiling has to resolve it
        // to that machine's default state.
        base.stateMachine.states[0].transitions = {To("Move", {When("speed", Mode::Greater, 0.1f)}, 0.25f)};
        AnimatorState reload = State("Reload", 0.8f, false, "Reload");
        reload.speedParameter = "speed";
        reload.clip.events = {AnimationEvent{0.5f, "Count", 3, 0.0f, {}, {}}};
        AnimatorBehaviourEntry entry;
        entry.type = "CountingBehaviour";
        auto authored = std::make_shared<CountingBehaviour>();
        // A value other than the member's empty default, so the round trip can tell a copied field
        // from a freshly built behaviour.
        authored->label = "refill";
        entry.behaviour = authored;
        reload.behaviours = {entry};
        // Appended after Idle, which makes it states[1]; the fault table and the field test rely
        // on that index.
        base.stateMachine.states.push_back(reload);
        base.anyStateTransitions = {To("Base.Reload", {When("hit")})};
        // The second layer gets weight 0 where the helper would give 1, so a lost weight shows up
        // in the copy.
        controller.layers = {base, Layer("Arms", {State("Hold")}, 0.0f)};
    }
};

TEST_F(AnimatorControllerTest, CompilesFullPathsDefaultsAndTransitions)
{
    AnimatorController controller;
    MakeSample(controller);
    // Build() is not called first: asking for the graph has to be enough to get a compiled one.
    std::shared_ptr<const AnimatorGraph> graph = controller.graph();
    ASSERT_EQ(graph->layers.size(), 2u);
    const AnimatorGraph::Layer& base = graph->layers[0];
    ASSERT_EQ(base.stateCount, 4);
    std::vector<std::string> paths;
    // A layer's states lie side by side in the graph's one state list, from firstState for
    // stateCount entries. A machine's own states precede those of its nested machines, so Reload
    // comes before Move.Walk even though Move was added earlier.
    for (int i = base.firstState; i < base.firstState + base.stateCount; ++i)
        paths.push_back(graph->states[static_cast<std::size_t>(i)].fullPath);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Base.Idle", "Base.Reload", "Base.Move.Walk", "Base.Move.Crawl"}));
    // The sample names no default for the base machine, so its first state is expected.
    EXPECT_EQ(graph->states[static_cast<std::size_t>(base.defaultState)].fullPath, "Base.Idle");

    int crawl = graph->FindState(0, StringToHash("Base.Move.Crawl"));
    ASSERT_GE(crawl, 0);
    // The hash of the short name leads to the same index as the hash of the full path.
    EXPECT_EQ(graph->FindState(0, StringToHash("Crawl")), crawl);
    EXPECT_EQ(graph->states[static_cast<std::size_t>(crawl)].tagHash, StringToHash("MOVE_CRAWL"));
    // The search stays inside the given layer: Crawl exists in layer 0, but layer 1 holds just
    // Hold.
    EXPECT_EQ(graph->FindState(1, StringToHash("Crawl")), -1);

    // Idle -> the Move machine enters its default state, Crawl; Walk -> Crawl by a local name.
    const AnimatorGraph::State& idle = graph->states[static_cast<std::size_t>(base.defaultState)];
    ASSERT_EQ(idle.transitionCount, 1);
    EXPECT_EQ(graph->transitions[static_cast<std::size_t>(idle.firstTransition)].destination, crawl);
    ASSERT_EQ(base.anyTransitionCount, 1);
    EXPECT_EQ(graph
                  ->states[static_cast<std::size_t>(
                      graph->transitions[static_cast<std::size_t>(base.firstAnyTransition)].destination)]
                  .fullPath,
              "Base.Reload");
    // The index is the position in the parameter list: speed 0, crawl 1, hit 2, type 3. An unknown
    // name gives -1.
    EXPECT_EQ(graph->FindParameter(StringToHash("type")), 3);
    EXPECT_EQ(graph->FindParameter(StringToHash("missing")), -1);
}

// Sends the sample through its field description and back: one visitor captures the fields into a
// tree, another applies that tree to an empty controller. OnAfterLoad() follows once the fields
// are in place. The lambda resolves object references to themselves, as both controllers live in
// the same process.
TEST_F(AnimatorControllerTest, FieldDescriptionCarriesEverythingIncludingBehaviourFields)
{
    AnimatorController original;
    MakeSample(original);
    FieldCapture capture;
    original.VisitFields(capture);

    AnimatorController copy;
    copy.SetName("Zombie");
    FieldApply apply(capture.root(), [](Object* object) { return object; });
    copy.VisitFields(apply);
    copy.OnAfterLoad();

    ASSERT_EQ(copy.parameters.size(), 4u);
    EXPECT_EQ(copy.parameters[2].type, Type::Trigger);
    const AnimatorState& reload = copy.layers[0].stateMachine.states[1];
    EXPECT_EQ(reload.speedParameter, "speed");
    ASSERT_EQ(reload.clip.events.size(), 1u);
    EXPECT_EQ(reload.clip.events[0].intParameter, 3);
    ASSERT_EQ(reload.behaviours.size(), 1u);
    // The cast gives null if the copy holds another behaviour type, so the pointer is checked
    // before the label is read.
    auto* behaviour = dynamic_cast<CountingBehaviour*>(reload.behaviours[0].behaviour.get());
    ASSERT_NE(behaviour, nullptr);
    // The copy must have a behaviour object of its own; sharing the original's would let a change
    // to one controller reach the other.
    EXPECT_NE(behaviour, original.layers[0].stateMachine.states[1].behaviours[0].behaviour.get());
    EXPECT_EQ(behaviour->label, "refill");
    EXPECT_EQ(copy.layers[0].stateMachine.stateMachines[0].defaultState, "Crawl");
    EXPECT_EQ(copy.layers[1].defaultWeight, 0.0f);
    // Compares the number of states after compiling both, five each: four in Base and one in Arms.
    EXPECT_EQ(copy.graph()->states.size(), original.graph()->states.size());
}

// One way to break the sample. The spoiler changes a single place in an otherwise valid
// controller, so the reported error can be traced to that change; field and problem are fragments
// the message has to contain.
struct FaultCase
{
    const char* name;
    std::function<void(AnimatorController&)> spoil;
    const char* field;   // expected in the message
    const char* problem; // expected in the message
};

class ControllerFaults : public AnimatorControllerTest, public ::testing::WithParamInterface<FaultCase>
{
};

TEST_P(ControllerFaults, NameTheAssetAndTheField)
{
    AnimatorController controller;
    MakeSample(controller);
    GetParam().spoil(controller);
    try {
        controller.Build();
        // FAIL() returns from the test, so the check after the catch block is reached when Build()
        // has thrown.
        FAIL() << "no error for " << GetParam().name;
    } catch (const ContentException& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("animator controller 'Zombie'"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().field), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
    // A failed build must not leave the controller marked as built.
    EXPECT_FALSE(controller.isBuilt());
}

// Returns a reference so that the spoilers edit the controller itself and not a copy.
AnimatorState& Idle(AnimatorController& c)
{
    return c.layers[0].stateMachine.states[0];
}

// The indices follow from the sample. Base already holds Idle and Reload, so a pushed duplicate is
// states[2], and after four parameters the second "hit" is parameters[4]: the later entry gets the
// blame. When a state takes the name of a machine, the machine's name field is the one reported.
const FaultCase FAULTS[] = {
    {"UnknownDestination", [](AnimatorController& c) { Idle(c).transitions[0].destination = "Run"; },
     "layers[0].stateMachine.states[0].transitions[0].destination", "no state or state machine \"Run\""},
    {"UnknownConditionParameter",
     [](AnimatorController& c) { Idle(c).transitions[0].conditions[0].parameter = "sped"; },
     "transitions[0].conditions[0].parameter", "no parameter \"sped\""},
    {"ModeOfAnotherType", [](AnimatorController& c) { Idle(c).transitions[0].conditions[0].mode = Mode::If; },
     "conditions[0].mode", "does not apply to the Float parameter \"speed\""},
    {"DuplicateState",
     [](AnimatorController& c) { c.layers[0].stateMachine.states.push_back(State("Idle")); },
     "states[2].name", "\"Idle\" is used twice"},
    {"StateNamedLikeSubMachine",
     [](AnimatorController& c) { c.layers[0].stateMachine.states.push_back(State("Move")); },
     "stateMachines[0].name", "\"Move\" is used twice"},
    {"EventOutsideTheClip",
     [](AnimatorController& c) { c.layers[0].stateMachine.states[1].clip.events[0].time = 1.5f; },
     "states[1].clip.events[0].time", "between 0 and 1"},
    {"ZeroLength", [](AnimatorController& c) { Idle(c).clip.length = 0.0f; }, "states[0].clip.length",
     "above 0"},
    {"UnregisteredBehaviour",
     [](AnimatorController& c) { c.layers[0].stateMachine.states[1].behaviours[0].type = "Nope"; },
     "states[1].behaviours[0].type", "\"Nope\" is not registered"},
    {"SpeedParameterNotFloat",
     [](AnimatorController& c) { c.layers[0].stateMachine.states[1].speedParameter = "type"; },
     "states[1].speedParameter", "not a Float parameter"},
    {"DuplicateParameter", [](AnimatorController& c) { c.parameters.push_back(Param("hit", Type::Bool)); },
     "parameters[4].name", "declared twice"},
    {"UnknownDefaultState",
     [](AnimatorController& c) { c.layers[0].stateMachine.stateMachines[0].defaultState = "Run"; },
     "stateMachines[0].defaultState", "\"Run\""},
    {"EmptyLayer", [](AnimatorController& c) { c.layers[1].stateMachine.states.clear(); },
     "layers[1].stateMachine", "has no states"},
    {"NegativeDuration", [](AnimatorController& c) { c.layers[0].anyStateTransitions[0].duration = -1.0f; },
     "layers[0].anyStateTransitions[0].duration", "negative"},
};

// GoogleTest builds test names from these strings, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Content, ControllerFaults, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

// The unknown type has to be reported when the fields are applied, before anything asks for a
// build. Capturing the spoiled controller lies outside the try block, as writing the fields is not
// expected to throw.
TEST_F(AnimatorControllerTest, UnregisteredBehaviourTypeFailsWhileLoading)
{
    AnimatorController controller;
    MakeSample(controller);
    controller.layers[0].stateMachine.states[1].behaviours[0].type = "Missing";
    FieldCapture capture;
    controller.VisitFields(capture);
    AnimatorController loaded;
    FieldApply apply(capture.root(), [](Object* object) { return object; });
    try {
        loaded.VisitFields(apply);
        FAIL() << "no error";
    } catch (const ContentException& error) {
        EXPECT_NE(std::string(error.what()).find("\"Missing\" is not registered"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace engine::animtest

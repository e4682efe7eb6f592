/*
 * Supplies what the animator tests share: short builders for parameters, states, conditions,
 * transitions and layers, components and behaviours that record their calls, and a fixture that
 * ties them to a running harness. A test composes a controller from the builders, passes it to
 * Controller() to be compiled and kept, then puts an animator on a new object with MakeAnimator().
 * From there it steps the harness and reads states back through StateTime() and InState(). The
 * type and method registrations go to global registries, so derived fixtures call the base SetUp()
 * first.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace engine::animtest {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// One number fills the defaults for float, int and bool, so the type decides which of them counts.
// A value of 1.5 gives 1.5, 1 and true; the int is cut towards zero.
inline AnimatorControllerParameter Param(std::string name, Type type, float defaultValue = 0.0f)
{
    AnimatorControllerParameter parameter;
    parameter.name = std::move(name);
    parameter.type = type;
    parameter.defaultFloat = defaultValue;
    parameter.defaultInt = static_cast<int>(defaultValue);
    parameter.defaultBool = defaultValue != 0.0f;
    return parameter;
}

inline AnimatorState State(std::string name, float length = 1.0f, bool loop = false, std::string tag = {})
{
    AnimatorState state;
    state.name = std::move(name);
    state.tag = std::move(tag);
    // Reads the name from the state because the argument was moved from two lines above.
    state.clip.name = state.name;
    state.clip.length = length;
    state.clip.loop = loop;
    return state;
}

// The default mode suits bools and triggers, so When("go") reads as "when go is set".
inline AnimatorCondition When(std::string parameter, Mode mode = Mode::If, float threshold = 0.0f)
{
    return AnimatorCondition{std::move(parameter), mode, threshold};
}

// Without conditions or an exit time the transition has nothing to wait on, so callers pass
// conditions or use AtExit(). A duration of 0 switches states within one step.
inline AnimatorStateTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {},
                                  float duration = 0.0f)
{
    AnimatorStateTransition transition;
    transition.destination = std::move(destination);
    transition.conditions = std::move(conditions);
    transition.duration = duration;
    return transition;
}

// The exit time counts in clip lengths, not seconds: 0.5 is the middle of the clip and 1.5 the
// middle of the second pass.
inline AnimatorStateTransition AtExit(std::string destination, float exitTime, float duration = 0.0f)
{
    AnimatorStateTransition transition = To(std::move(destination), {}, duration);
    transition.hasExitTime = true;
    transition.exitTime = exitTime;
    return transition;
}

inline AnimatorControllerLayer Layer(std::string name, std::vector<AnimatorState> states, float weight = 1.0f)
{
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = weight;
    layer.stateMachine.states = std::move(states);
    return layer;
}

// Counts its callbacks; `label` is an authored field, copied into each animator's instance.
class CountingBehaviour : public StateMachineBehaviour
{
public:
    std::string label;
    int enters = 0;
    int updates = 0;
    int exits = 0;
    std::vector<std::string> calls; // "enter 0.00" style, with the state's normalised time
    AnimatorStateInfo last;

    void VisitFields(FieldVisitor& visitor) override
    {
        // The same two calls serve both directions: a capturing visitor reads the label, an
        // applying one writes it through the reference.
        StateMachineBehaviour::VisitFields(visitor);
        Field(visitor, "label", label);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override
    {
        ++enters;
        // Kept by value, so a test can look at the state info after the callback has returned.
        last = info;
        calls.push_back("enter");
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override
    {
        ++updates;
        last = info;
        calls.push_back("update");
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override
    {
        ++exits;
        last = info;
        calls.push_back("exit");
    }
};

// A second behaviour type, to tell instances apart on one state.
class OtherBehaviour : public CountingBehaviour
{
};

// Receives clip events by name and records them with the frame and the layer-0 state time.
class EventReceiver : public Behaviour
{
public:
    struct Call
    {
        std::string method;
        std::string argument;
        std::int64_t frame = 0;
        float time = 0.0f;
    };
    std::vector<Call> calls;

    void Record(std::string method, std::string argument)
    {
        float time = 0.0f;
        // Without an animator on the object the time stays 0, so the receiver also works alone.
        if (Animator* animator = GetComponent<Animator>())
            time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        calls.push_back({std::move(method), std::move(argument), Time::frameCount(), time});
    }
    void Step() { Record("Step", ""); }
    void Count(int value) { Record("Count", std::to_string(value)); }
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "0.500000".
    void Scale(float value) { Record("Scale", std::to_string(value)); }
    void Say(const std::string& value) { Record("Say", value); }
    // A missing asset is recorded as the text "null", so an event without one can be tested too.
    void Use(ScriptableAsset* asset) { Record("Use", asset != nullptr ? asset->name() : "null"); }

    // Clip events name their method as a string; these entries tie each string to a member
    // function. A new handler needs a line here as well.
    static void RegisterMethods()
    {
        TypeRegistry& registry = TypeRegistry::Global();
        registry.RegisterMethod<EventReceiver>("Step", &EventReceiver::Step);
        registry.RegisterMethod<EventReceiver>("Count", &EventReceiver::Count);
        registry.RegisterMethod<EventReceiver>("Scale", &EventReceiver::Scale);
        registry.RegisterMethod<EventReceiver>("Say", &EventReceiver::Say);
        registry.RegisterMethod<EventReceiver>("Use", &EventReceiver::Use);
    }
};

// A fresh runtime, the module's types registered, and helpers to put an animator on an object.
class AnimatorTest : public ::testing::Test
{
protected:
    // Runs before each test, and the registries are global, so the same names may be registered
    // many times in one process.
    void SetUp() override
    {
        RegisterAnimationTypes(TypeRegistry::Global());
        StateMachineBehaviourRegistry::Global().Register<CountingBehaviour>("CountingBehaviour");
        StateMachineBehaviourRegistry::Global().Register<OtherBehaviour>("OtherBehaviour");
        EventReceiver::RegisterMethods();
    }

    // A controller owned by the test, compiled.
    AnimatorController& Controller(std::vector<AnimatorControllerParameter> parameters,
                                   std::vector<AnimatorControllerLayer> layers)
    {
        auto controller = std::make_unique<AnimatorController>();
        controller->SetName("Test");
        controller->parameters = std::move(parameters);
        controller->layers = std::move(layers);
        // Compiling here makes a faulty controller throw in the test that wrote it, before an
        // animator sees it.
        controller->Build();
        // Held by pointer, so references handed out earlier stay valid when the vector grows.
        m_controllers.push_back(std::move(controller));
        return *m_controllers.back();
    }

    Animator& MakeAnimator(AnimatorController& controller, const char* name = "Character")
    {
        GameObject* object = GameObject::Create(name);
        Animator* animator = object->AddComponent<Animator>();
        animator->SetController(&controller);
        return *animator;
    }

    float StateTime(const Animator& animator, int layer = 0)
    {
        return animator.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
    // Tests pass either the full path, such as "Base.Idle", or the short name "Idle".
    bool InState(const Animator& animator, const char* state, int layer = 0)
    {
        return animator.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    // Members are destroyed in reverse order, so the controllers go before the harness does.
    engine::testing::Harness h;
    std::vector<std::unique_ptr<AnimatorController>> m_controllers;
};

} // namespace engine::animtest

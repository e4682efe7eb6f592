#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class Animator;
class AnimatorGraph;

// The state machine of one animator over a compiled controller graph: the parameter values, the
// animator's own instances of the state behaviours, and per layer the current state, the next one
// during a transition and the pending Play, CrossFade or default-state entry; and the evaluation
// that advances them once per frame. Animator is the component around it; this class holds what
// the graph needs at run time and never looks at the controller asset.
//
// Without a graph (unbound) every answer is the empty one (no parameters, no layers, zero state
// infos) and every change does nothing.
//
// One evaluation, layer by layer: the pending request is applied; the states already playing advance
// by the frame time x speed; clip events whose time was passed are called; a finished transition
// ends, or the first transition whose conditions hold starts (any-state transitions first; none
// starts while one runs, and at most one per layer and evaluation); state behaviours get their
// updates. Then the root motion is worked out and the root-motion callback (OnAnimatorMove) and, for
// each layer with an IK pass, OnAnimatorIK go to the enabled scripts of the animator's object. A
// state entered in an evaluation sits at its start time in that evaluation and advances from the
// next one.
//
// Callbacks (behaviours, events, clip events, script hooks) may rebind or restart the evaluator or
// deactivate the animator: Bind, Unbind, RestartLayers and SetRunning(false) stop the evaluation in
// progress at the next check, which follows every callback. Exceptions escaping a callback are logged with
// the object's name and end only that call. Main thread only.
class AnimatorEvaluator
{
public:
    // What a layer is asked to do at its next evaluation.
    enum class RequestKind
    {
        None,
        Default, // enter the default state (after binding or a restart)
        Play,
        CrossFade,
    };

    // Unbound; `animator` is the component whose object receives the callbacks (it outlives this).
    explicit AnimatorEvaluator(Animator& animator);
    ~AnimatorEvaluator();
    AnimatorEvaluator(const AnimatorEvaluator&) = delete;
    AnimatorEvaluator& operator=(const AnimatorEvaluator&) = delete;

    // ---- Binding ---------------------------------------------------------------------------------

    // Runs `graph`: one instance of each of its state behaviours (authored fields copied; null where
    // the type is not registered), parameters at their defaults, layers at their default weights and
    // restarting at their default states.
    void Bind(std::shared_ptr<const AnimatorGraph> graph);
    // Drops the graph and everything made for it.
    void Unbind();
    bool isBound() const { return m_graph != nullptr; }
    const std::shared_ptr<const AnimatorGraph>& graph() const { return m_graph; }

    // Every parameter back to its default (triggers cleared).
    void ResetParameters();
    // Every layer back to its authored weight.
    void ResetLayerWeights();
    // Every layer back to its default state, entered (with its callbacks) at the next evaluation.
    void RestartLayers();
    // Whether the animator is active and enabled. Only a running evaluator evaluates; stopping it
    // also stops an evaluation (or a scripted change) in progress at its next check.
    void SetRunning(bool running) { m_running = running; }
    bool running() const { return m_running; }

    // ---- Parameters, by name hash ----------------------------------------------------------------

    // The controller's parameters; empty when unbound.
    const std::vector<AnimatorControllerParameter>& parameters() const;
    // An undeclared parameter reads as 0 / false and ignores writes. Bool and trigger parameters
    // accept each other's accessors; float and int do not mix.
    float GetFloat(std::int32_t id) const;
    void SetFloat(std::int32_t id, float value);
    int GetInteger(std::int32_t id) const;
    void SetInteger(std::int32_t id, int value);
    bool GetBool(std::int32_t id) const;
    void SetBool(std::int32_t id, bool value);

    // ---- Layers ----------------------------------------------------------------------------------

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    // True for an index of a layer; otherwise logs an error naming the animator's object and the index.
    bool CheckLayer(int layerIndex) const;
    // The accessors below take a checked index.
    const std::string& LayerName(int layerIndex) const;
    // -1 when no layer has that name.
    int LayerIndex(std::string_view layerName) const;
    float LayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);
    AnimatorStateInfo CurrentStateInfo(int layerIndex) const;
    // All zero when the layer is not in a transition.
    AnimatorStateInfo NextStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;

    // The state of the layer whose full path or short name has that hash; -1 when none.
    int FindState(int layerIndex, std::int32_t stateHash) const;
    // Asks for a state at the layer's next evaluation. Layer -1: the first layer that has the state.
    // An unknown state logs a warning (with `stateName` when given, else the hash) and changes
    // nothing; an unknown layer logs an error. Play with `time` NO_TIME keeps a state that is already
    // playing and starts any other at 0; CrossFade lasts `duration` of the current state's length.
    void Request(std::int32_t stateHash, std::string_view stateName, int layer, RequestKind kind, float time,
                 float duration);

    // ---- Evaluation ------------------------------------------------------------------------------

    // One evaluation over `deltaTime` seconds at playback `speed`; with no time to go (a zero delta
    // or speed) nothing advances and no callback runs but for the pending requests. A call from
    // inside a callback of an evaluation does nothing.
    void Evaluate(float deltaTime, float speed);

    // Root motion of the last evaluation: layer 0's states (blended through a transition), in world
    // space.
    const Vector3& velocity() const { return m_velocity; }
    const Vector3& deltaPosition() const { return m_deltaPosition; }

    // This animator's instances of the graph's state behaviours (null where the type is unknown).
    const std::vector<std::unique_ptr<StateMachineBehaviour>>& behaviours() const { return m_behaviours; }

    // ---- Scripted states (AnimatorTestDriver) ----------------------------------------------------
    // Each takes a checked layer and a state index of it; the callbacks run as for real changes.

    // A frozen evaluator advances no time and takes no transitions; behaviours still get their
    // updates and scripts their root-motion and IK callbacks.
    void SetFrozen(bool frozen) { m_frozen = frozen; }
    // The layer plays `state` from `time`, out of any transition, replacing any pending request.
    void ScriptState(int layerIndex, int state, float time);
    // The layer is in a transition of `seconds` from its current state (the default state, entered
    // first, when it has not been yet) to `state`.
    void ScriptTransition(int layerIndex, int state, float time, float seconds);
    // The running transition ends: its destination becomes the current state. False (and nothing
    // happens) when the layer is not in a transition.
    bool ScriptEndTransition(int layerIndex);
    // Moves the current state's time without events.
    void ScriptTime(int layerIndex, float time);

private:
    struct Slot
    {
        int state = -1;
        float time = 0.0f;
        float previousTime = 0.0f;
        bool fresh = false; // entered in this evaluation
    };
    struct LayerRequest
    {
        RequestKind kind = RequestKind::None;
        int state = -1;
        float time = 0.0f;
        float duration = 0.0f;
    };
    struct LayerState
    {
        Slot current;
        Slot next;
        bool started = false; // the current state has been entered (not only chosen)
        bool inTransition = false;
        float transitionTime = 0.0f;
        float transitionDuration = 0.0f;
        float weight = 1.0f;
        LayerRequest request;
    };
    struct ParameterValue
    {
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };

    // The index of the declared parameter with that hash and one of the two types, or -1.
    int ValueIndex(std::int32_t id, AnimatorControllerParameterType type,
                   AnimatorControllerParameterType alsoType) const;

    bool Interrupted() const { return !m_running || m_interrupted; }
    LayerState& LayerAt(int layerIndex) { return m_layers[static_cast<std::size_t>(layerIndex)]; }
    AnimatorStateInfo InfoOf(const Slot& slot) const;
    float SpeedOf(int state) const;

    // The steps of an evaluation. After each callback Interrupted() is checked and layers are looked
    // up again by index.
    void EvaluateLayer(int layerIndex, float delta);
    void AdvanceLayer(int layerIndex, float delta);
    void ApplyRequest(int layerIndex);
    void JumpTo(int layerIndex, int state, float time);
    void EnterState(int layerIndex, bool next);
    void ExitState(int layerIndex, bool next);
    void UpdateState(int layerIndex, bool next);
    // Calls one hook of the state's behaviours in order; false when the animator was interrupted
    // (destroyed, disabled or rebound) by one of them, and the walk stopped there.
    using BehaviourHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
    bool CallBehaviours(int layerIndex, Slot slot, BehaviourHook hook, const char* name);
    bool CheckTransitions(int layerIndex);
    bool TryTransitions(int layerIndex, int first, int count, bool anyState);
    bool ConditionsHold(int firstCondition, int count) const;
    void ConsumeTriggers(int firstCondition, int count);
    void StartTransition(int layerIndex, int destination, float offset, float durationSeconds);
    void EndTransition(int layerIndex);
    void RaiseStateChange(int layerIndex);
    void FireEvents(int layerIndex, bool next);
    void CallEvent(int state, int eventIndex);
    void ComputeRootMotion(float deltaTime, float speed);
    void SendMoveAndIK();

    Animator& m_animator;
    std::shared_ptr<const AnimatorGraph> m_graph;
    std::vector<ParameterValue> m_values;
    std::vector<LayerState> m_layers;
    std::vector<std::unique_ptr<StateMachineBehaviour>> m_behaviours;
    Vector3 m_velocity = Vector3::zero();
    Vector3 m_deltaPosition = Vector3::zero();
    bool m_running = false;
    bool m_evaluating = false;
    bool m_interrupted = false; // the evaluation must stop: rebound or restarted from a callback
    bool m_frozen = false;
};

} // namespace engine

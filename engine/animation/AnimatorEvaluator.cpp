/*
 * Plays a compiled AnimatorGraph for one Animator, holding its parameter values, the playback
 * state of each layer and its own behaviour instances. Evaluate takes the layers in order: each
 * applies its pending request, advances time, fires clip events, ends or starts a transition and
 * sends OnStateUpdate; root motion and the move and IK callbacks follow. Restart, play and
 * crossfade calls only leave a request on the layer for the next evaluation, while the Script
 * methods act at once. Callbacks may rebind, unbind or restart the animator in the middle of this,
 * so code that calls out checks Interrupted() and fetches the layer again before going on.
 */
#include "engine/animation/AnimatorEvaluator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// These give accessors that return references something to refer to while no graph is bound.
const std::vector<AnimatorControllerParameter> NO_PARAMETERS;
const std::string NO_NAME;

// Normalised time of one loop of a state. Exit times below it are met on every loop; at or above
// it, once.
constexpr float ONE_LOOP = 1.0f;

// How many loop points (k + point, k = 0, 1, ...; just `point` when not repeating) lie in the window
// (from, to], or [from, to] when the start counts.
int CountCrossings(float from, float to, float point, bool repeat, bool inclusive)
{
    // Time that runs backwards crosses nothing, so clip events and exit times are not met in
    // reverse playback.
    if (to < from) return 0;
    if (!repeat) return (inclusive ? point >= from : point > from) && point <= to ? 1 : 0;
    // Finds the first loop point at or after the start, with k held at 0 or more so that times
    // before the first loop yield no extra points. From 0.8 to 2.3 with point 0.25, ceil(0.55) is
    // 1 and the first point is 1.25; floor(2.3 - 1.25) + 1 then counts 2 crossings, at 1.25 and
    // 2.25.
    double first = std::max(0.0, std::ceil(static_cast<double>(from) - point)) + point;
    // A point exactly at the start belonged to the previous window, so it moves on by one loop:
    // from 0.25 with point 0.25, the next crossing is 1.25.
    if (!inclusive && first <= from) first += ONE_LOOP;
    if (first > to) return 0;
    return static_cast<int>(std::floor(static_cast<double>(to) - first)) + 1;
}

// Usable in log messages even for a component that has no game object.
std::string ObjectName(const Component& component)
{
    return component.gameObject() != nullptr ? component.gameObject()->name() : std::string("?");
}

// Runs a callback delivered to a component; what escapes it is logged with the object's name.
template <class F> void Guarded(Component& component, const char* hook, F&& call)
{
    // Nothing may unwind through Evaluate from here: m_evaluating would stay set, and each later
    // Evaluate call would return at once.
    try {
        call();
    } catch (const std::exception& error) {
        World::LogHookException(component, hook, error);
    } catch (...) {
        Debug::Write(LogType::Exception, std::string(hook) + ": unknown exception");
    }
}

// Raises one of the animator's events; what escapes a handler is logged with the object's name.
template <class... A> void Raise(Animator& animator, const Event<A...>& event, const char* name, A... args)
{
    // The arguments are values computed before the call, so they do not change when a handler
    // alters the layers.
    try {
        event.Invoke(args...);
    } catch (const std::exception& error) {
        World::LogHookException(animator, name, error);
    }
}

} // namespace

// Only a reference is kept, so the animator has to outlive its evaluator.
AnimatorEvaluator::AnimatorEvaluator(Animator& animator) : m_animator(animator) {}
AnimatorEvaluator::~AnimatorEvaluator() = default;

// ---- binding ----------------------------------------------------------------------------------

void AnimatorEvaluator::Bind(std::shared_ptr<const AnimatorGraph> graph)
{
    // Binding from within a callback replaces the layers under the running evaluation, which must
    // then stop. Evaluate holds the old graph until it has returned.
    if (m_evaluating) m_interrupted = true;
    m_graph = std::move(graph);
    m_behaviours.clear();
    m_behaviours.reserve(m_graph->behaviours.size());
    for (const AnimatorGraph::Behaviour& authored : m_graph->behaviours) {
        // Each animator gets instances of its own, so behaviours can keep state per character. The
        // authored field values are then copied onto the instance, and object references are
        // passed through unchanged.
        std::unique_ptr<StateMachineBehaviour> instance =
            StateMachineBehaviourRegistry::Global().Create(authored.type);
        if (instance) {
            FieldApply apply(authored.fields, [](Object* object) { return object; });
            instance->VisitFields(apply);
        }
        // A null instance is stored too, so that positions keep matching the graph's behaviour
        // list. CallBehaviours skips it.
        m_behaviours.push_back(std::move(instance));
    }
    // The lists get their sizes before the reset methods run, because those loop over the lists
    // and not over the graph.
    m_values.assign(m_graph->parameters.size(), ParameterValue{});
    ResetParameters();
    m_layers.assign(m_graph->layers.size(), LayerState{});
    ResetLayerWeights();
    RestartLayers();
}

// After this, parameter reads give zero or false and there are no layers left to index.
void AnimatorEvaluator::Unbind()
{
    if (m_evaluating) m_interrupted = true;
    m_graph.reset();
    m_behaviours.clear();
    m_values.clear();
    m_layers.clear();
}

// Fills all three values whatever the declared type. A trigger starts unset even when its default
// is true, otherwise it could start a transition that nobody asked for.
void AnimatorEvaluator::ResetParameters()
{
    if (!m_graph) return;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        const AnimatorControllerParameter& parameter = m_graph->parameters[i];
        ParameterValue& value = m_values[i];
        value.floatValue = parameter.defaultFloat;
        value.intValue = parameter.defaultInt;
        value.boolValue =
            parameter.type == AnimatorControllerParameterType::Trigger ? false : parameter.defaultBool;
    }
}

// Kept apart from RestartLayers, so layers can be restarted without losing weights set by scripts.
void AnimatorEvaluator::ResetLayerWeights()
{
    if (!m_graph) return;
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].weight = m_graph->layers[i].defaultWeight;
}

// Queues the default state of each layer without calling any hook; the next evaluation enters it.
// Parameters and weights are left as they are.
void AnimatorEvaluator::RestartLayers()
{
    if (m_evaluating) m_interrupted = true;
    if (!m_graph) return;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        LayerState& layer = m_layers[i];
        int state = m_graph->layers[i].defaultState;
        // Placing the default state here lets state queries answer before the first evaluation,
        // although its OnStateEnter has not been called yet. `started` records that difference.
        layer.current = Slot{state, 0.0f, 0.0f, false};
        layer.next = Slot{};
        layer.started = false;
        layer.inTransition = false;
        layer.transitionTime = 0.0f;
        layer.transitionDuration = 0.0f;
        layer.request = LayerRequest{RequestKind::Default, state, 0.0f, 0.0f};
    }
}

// ---- parameters -------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& AnimatorEvaluator::parameters() const
{
    return m_graph ? m_graph->parameters : NO_PARAMETERS;
}

// Gives -1 for no graph, an unknown id or a parameter of another type, which the getters turn into
// zero or false and the setters ignore without a message. Callers that accept a single type pass
// it twice.
int AnimatorEvaluator::ValueIndex(std::int32_t id, AnimatorControllerParameterType type,
                                  AnimatorControllerParameterType alsoType) const
{
    if (!m_graph) return -1;
    int index = m_graph->FindParameter(id);
    if (index < 0) return -1;
    AnimatorControllerParameterType declared = m_graph->parameters[static_cast<std::size_t>(index)].type;
    return declared == type || declared == alsoType ? index : -1;
}

float AnimatorEvaluator::GetFloat(std::int32_t id) const
{
    constexpr auto FLOAT = AnimatorControllerParameterType::Float;
    int index = ValueIndex(id, FLOAT, FLOAT);
    return index >= 0 ? m_values[static_cast<std::size_t>(index)].floatValue : 0.0f;
}

void AnimatorEvaluator::SetFloat(std::int32_t id, float value)
{
    constexpr auto FLOAT = AnimatorControllerParameterType::Float;
    if (int index = ValueIndex(id, FLOAT, FLOAT); index >= 0)
        m_values[static_cast<std::size_t>(index)].floatValue = value;
}

int AnimatorEvaluator::GetInteger(std::int32_t id) const
{
    constexpr auto INT = AnimatorControllerParameterType::Int;
    int index = ValueIndex(id, INT, INT);
    return index >= 0 ? m_values[static_cast<std::size_t>(index)].intValue : 0;
}

void AnimatorEvaluator::SetInteger(std::int32_t id, int value)
{
    constexpr auto INT = AnimatorControllerParameterType::Int;
    if (int index = ValueIndex(id, INT, INT); index >= 0)
        m_values[static_cast<std::size_t>(index)].intValue = value;
}

// Triggers are read and written through the bool value as well.
bool AnimatorEvaluator::GetBool(std::int32_t id) const
{
    int index =
        ValueIndex(id, AnimatorControllerParameterType::Bool, AnimatorControllerParameterType::Trigger);
    return index >= 0 && m_values[static_cast<std::size_t>(index)].boolValue;
}

// A trigger set here stays set across evaluations until a transition consumes it, it is set to
// false, or the parameters are reset.
void AnimatorEvaluator::SetBool(std::int32_t id, bool value)
{
    if (int index =
            ValueIndex(id, AnimatorControllerParameterType::Bool, AnimatorControllerParameterType::Trigger);
        index >= 0)
        m_values[static_cast<std::size_t>(index)].boolValue = value;
}

// ---- layers and states ------------------------------------------------------------------------

bool AnimatorEvaluator::CheckLayer(int layerIndex) const
{
    // With no graph bound there are no layers, so any index is reported as out of range.
    if (layerIndex >= 0 && layerIndex < static_cast<int>(m_layers.size())) return true;
    Debug::LogError("Animator on '" + ObjectName(m_animator) + "': layer index " +
                    std::to_string(layerIndex) + " is out of range (" + std::to_string(m_layers.size()) +
                    " layers)");
    return false;
}

// Does not check the index; with a graph bound, the caller must pass a valid one.
const std::string& AnimatorEvaluator::LayerName(int layerIndex) const
{
    return m_graph ? m_graph->layers[static_cast<std::size_t>(layerIndex)].name : NO_NAME;
}

int AnimatorEvaluator::LayerIndex(std::string_view layerName) const
{
    if (!m_graph) return -1;
    for (std::size_t i = 0; i < m_graph->layers.size(); ++i)
        if (m_graph->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Indexes without a check, as do the state queries below, so the layer index must have been
// validated first.
float AnimatorEvaluator::LayerWeight(int layerIndex) const
{
    return m_layers[static_cast<std::size_t>(layerIndex)].weight;
}

// The weight is stored without clamping. On layers above the first, a weight of zero or less also
// silences clip events.
void AnimatorEvaluator::SetLayerWeight(int layerIndex, float weight)
{
    LayerAt(layerIndex).weight = weight;
}

AnimatorStateInfo AnimatorEvaluator::CurrentStateInfo(int layerIndex) const
{
    return InfoOf(m_layers[static_cast<std::size_t>(layerIndex)].current);
}

// Outside a transition there is no next state, and a default info is returned.
AnimatorStateInfo AnimatorEvaluator::NextStateInfo(int layerIndex) const
{
    const LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    return layer.inTransition ? InfoOf(layer.next) : AnimatorStateInfo{};
}

bool AnimatorEvaluator::IsInTransition(int layerIndex) const
{
    return m_layers[static_cast<std::size_t>(layerIndex)].inTransition;
}

int AnimatorEvaluator::FindState(int layerIndex, std::int32_t stateHash) const
{
    return m_graph ? m_graph->FindState(layerIndex, stateHash) : -1;
}

// Authored speed times the float parameter, if one is set: 2.0 with a parameter of 0.5 gives 1.0.
// A parameter of zero holds the state still, and a negative product plays it backwards.
float AnimatorEvaluator::SpeedOf(int state) const
{
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(state)];
    float multiplier =
        s.speedParameter >= 0 ? m_values[static_cast<std::size_t>(s.speedParameter)].floatValue : 1.0f;
    return s.speed * multiplier;
}

// Copies everything out of the graph, so the result stays usable if the animator is rebound later.
// An empty slot or a missing graph gives a default info.
AnimatorStateInfo AnimatorEvaluator::InfoOf(const Slot& slot) const
{
    AnimatorStateInfo info;
    if (slot.state < 0 || !m_graph) return info;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    // The time is not wrapped: 2.5 in a looping state means halfway through the third loop.
    info.normalizedTime = slot.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? m_values[static_cast<std::size_t>(s.speedParameter)].floatValue : 1.0f;
    info.loop = s.loop;
    return info;
}

// Finds the state and stores the request; no hook runs here. Each layer holds one request, so a
// later call replaces an earlier one. That includes the pending default state, which is how a Play
// made before the first evaluation starts in the requested state directly.
void AnimatorEvaluator::Request(std::int32_t stateHash, std::string_view stateName, int layer,
                                RequestKind kind, float time, float duration)
{
    if (!m_graph) return;
    int layerIndex = layer;
    int state = -1;
    if (layer < 0) {
        // A negative layer means search them all. The loop stops at the first match, leaving
        // layerIndex on the layer that has it.
        for (int i = 0; i < static_cast<int>(m_layers.size()) && state < 0; ++i) {
            state = m_graph->FindState(i, stateHash);
            layerIndex = i;
        }
    } else if (!CheckLayer(layer)) {
        return;
    } else {
        state = m_graph->FindState(layer, stateHash);
    }
    if (state < 0) {
        std::string message = "Animator on '" + ObjectName(m_animator) + "': state ";
        if (stateName.empty())
            message.append("with hash ").append(std::to_string(stateHash));
        else
            message.append("\"").append(stateName).append("\"");
        message.append(" could not be found");
        if (layer >= 0) message.append(" in layer ").append(std::to_string(layer));
        Debug::LogWarning(message);
        return;
    }
    // NO_TIME is a marker that ApplyRequest interprets, so it must not be clamped to zero like
    // other negative times.
    if (kind == RequestKind::Play && time != Animator::NO_TIME) time = std::max(time, 0.0f);
    LayerAt(layerIndex).request = LayerRequest{kind, state, time, duration};
}

// ---- evaluation -------------------------------------------------------------------------------

void AnimatorEvaluator::Evaluate(float deltaTime, float speed)
{
    // Calls made from inside a callback return at once, so an evaluation is never nested in
    // another on the same evaluator.
    if (!m_running || m_evaluating || !m_graph) return;
    std::shared_ptr<const AnimatorGraph> keep = m_graph; // callbacks may rebind
    m_evaluating = true;
    m_interrupted = false;
    // The delta is signed: a negative speed runs the states backwards.
    float delta = deltaTime * speed;
    // The size is read again on each pass, as callbacks may have replaced the layers.
    for (int i = 0; i < static_cast<int>(m_layers.size()) && !Interrupted(); ++i)
        EvaluateLayer(i, delta);
    // A zero delta still applies requests above, so a state can be entered without time moving,
    // but it produces neither motion nor move and IK callbacks.
    if (!Interrupted() && delta != 0.0f) {
        ComputeRootMotion(deltaTime, speed);
        SendMoveAndIK();
    }
    m_evaluating = false;
    m_interrupted = false;
}

// Requests come first, so a newly played state is already current when time advances. The layer is
// fetched again after each step that may call out, because a rebind replaces the list it lives in.
void AnimatorEvaluator::EvaluateLayer(int layerIndex, float delta)
{
    ApplyRequest(layerIndex);
    if (Interrupted()) return;
    // Freezing stops time, events and transitions, while OnStateUpdate is still sent below.
    if (delta != 0.0f && !m_frozen) {
        AdvanceLayer(layerIndex, delta);
        if (Interrupted()) return;
    }
    if (delta != 0.0f) {
        // A state entered during this evaluation has had OnStateEnter and gets its first
        // OnStateUpdate in the next one.
        if (!LayerAt(layerIndex).current.fresh) UpdateState(layerIndex, false);
        if (Interrupted()) return;
        const LayerState& layer = LayerAt(layerIndex);
        if (layer.inTransition && !layer.next.fresh) UpdateState(layerIndex, true);
        if (Interrupted()) return;
    }
    LayerState& layer = LayerAt(layerIndex);
    // Cleared only at the end, so a state entered at any point in this evaluation keeps its start
    // time until the next one.
    layer.current.fresh = false;
    layer.next.fresh = false;
}

// The layer's time moves on; the events passed fire; a finished transition ends or a new one starts.
void AnimatorEvaluator::AdvanceLayer(int layerIndex, float delta)
{
    LayerState* layer = &LayerAt(layerIndex);
    auto advance = [&](Slot& slot) {
        // A fresh slot was entered in this same evaluation and must not also receive its delta.
        if (slot.state < 0 || slot.fresh) return;
        const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
        slot.previousTime = slot.time;
        // Seconds become a share of the clip: a delta of 0.5 at speed 2 with length 4 adds 0.25.
        // previousTime keeps the start of the window that event and exit time checks use.
        slot.time += delta * SpeedOf(slot.state) / s.length;
    };
    advance(layer->current);
    if (layer->inTransition) {
        advance(layer->next);
        // The blend counts real seconds, independent of either state's speed. The absolute value
        // lets a transition finish during reverse playback too.
        if (!layer->next.fresh) layer->transitionTime += std::abs(delta);
    }

    // Events fire before transitions are checked, so a parameter set by an event receiver can
    // start a transition in the same evaluation.
    FireEvents(layerIndex, false);
    if (Interrupted()) return;
    layer = &LayerAt(layerIndex);
    if (layer->inTransition) {
        FireEvents(layerIndex, true);
        if (Interrupted()) return;
        layer = &LayerAt(layerIndex);
    }

    if (layer->inTransition) {
        // When a transition ends here, new ones are not looked for until the next evaluation.
        if (layer->transitionTime >= layer->transitionDuration) EndTransition(layerIndex);
    } else {
        CheckTransitions(layerIndex);
    }
}

// Carries out the layer's stored request, calling the enter and exit hooks that go with it.
void AnimatorEvaluator::ApplyRequest(int layerIndex)
{
    LayerState& layer = LayerAt(layerIndex);
    LayerRequest request = layer.request;
    // Cleared before any hook runs, so a request made from inside a hook is kept for the next
    // evaluation instead of being wiped afterwards.
    layer.request = LayerRequest{};
    switch (request.kind) {
    case RequestKind::None:
        return;
    // No exit hook is sent: the layers were reset when this request was queued, so there is
    // nothing that counts as left.
    case RequestKind::Default:
        layer.current = Slot{request.state, 0.0f, 0.0f, false};
        layer.next = Slot{};
        layer.started = true;
        layer.inTransition = false;
        EnterState(layerIndex, false);
        if (!Interrupted()) RaiseStateChange(layerIndex);
        return;
    case RequestKind::Play: {
        float time = request.time;
        // Without an explicit time, playing the current state is a no-op unless a transition is
        // running. In that case the jump cancels the transition and the requested state goes on
        // from the time it had, as current or as next. Any other state begins at 0.
        if (time == Animator::NO_TIME) {
            if (layer.current.state == request.state) {
                if (!layer.inTransition) return; // already playing: it goes on
                time = layer.current.time;
            } else if (layer.inTransition && layer.next.state == request.state) {
                time = layer.next.time;
            } else {
                time = 0.0f;
            }
        }
        JumpTo(layerIndex, request.state, time);
        return;
    }
    case RequestKind::CrossFade: {
        if (!layer.started) {
            // Nothing to blend from yet: the state starts at once, in place of the default state.
            JumpTo(layerIndex, request.state, std::max(request.time, 0.0f));
            return;
        }
        if (layer.inTransition) {
            // The running transition is dropped; the blend starts again from the current state.
            ExitState(layerIndex, true);
            if (Interrupted()) return;
            LayerState& again = LayerAt(layerIndex);
            again.next = Slot{};
            again.inTransition = false;
        }
        // The requested duration is a share of the current state's length: 0.25 with a length of 2
        // seconds blends for 0.5 seconds. StartTransition takes seconds.
        const LayerState& now = LayerAt(layerIndex);
        float length = m_graph->states[static_cast<std::size_t>(now.current.state)].length;
        StartTransition(layerIndex, request.state, std::max(request.time, 0.0f), request.duration * length);
        return;
    }
    }
}

void AnimatorEvaluator::JumpTo(int layerIndex, int state, float time)
{
    // A default state that was never entered is not left either.
    if (LayerAt(layerIndex).started) {
        // The incoming state of a running transition was entered as well, so it gets its
        // OnStateExit before the current state gets its own.
        if (LayerAt(layerIndex).inTransition) {
            ExitState(layerIndex, true);
            if (Interrupted()) return;
        }
        ExitState(layerIndex, false);
        if (Interrupted()) return;
    }
    // Fetched only now because the exit hooks above may have changed the layers. The slot is
    // filled before EnterState, which reads it from the layer.
    LayerState& layer = LayerAt(layerIndex);
    layer.started = true;
    layer.current = Slot{state, time, time, false};
    layer.next = Slot{};
    layer.inTransition = false;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = 0.0f;
    // The state change event is raised after OnStateEnter and the events at the start time.
    // Jumping to the state already playing runs the full exit and enter sequence again.
    EnterState(layerIndex, false);
    if (Interrupted()) return;
    RaiseStateChange(layerIndex);
}

// Expects the caller to have filled the slot with the state and its start time.
void AnimatorEvaluator::EnterState(int layerIndex, bool next)
{
    Slot& slot = next ? LayerAt(layerIndex).next : LayerAt(layerIndex).current;
    // Marked before any callback, so that the rest of this evaluation neither advances nor updates
    // the state. A copy is used from here on because hooks may alter the layer.
    slot.fresh = true;
    Slot entered = slot;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(entered.state)];
    if (!CallBehaviours(layerIndex, entered, &StateMachineBehaviour::OnStateEnter, "OnStateEnter")) return;
    // Events at the very start of the state.
    bool eventsOn = layerIndex == 0 || LayerAt(layerIndex).weight > 0.0f;
    for (int e = s.firstEvent; eventsOn && e < s.firstEvent + s.eventCount; ++e) {
        const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(e)];
        // The window is the start time alone, counted inclusively: entering a looping state at
        // 1.25 fires an event at 0.25. FireEvents leaves out the start of its window, so the same
        // event is not called again when time moves on.
        int count = CountCrossings(entered.time, entered.time, event.time, s.loop, true);
        for (int n = 0; n < count; ++n) {
            CallEvent(entered.state, e);
            if (Interrupted()) return;
        }
    }
}

// Only sends the hook; the slot is left for the caller to replace. An empty slot is ignored.
void AnimatorEvaluator::ExitState(int layerIndex, bool next)
{
    const LayerState& layer = LayerAt(layerIndex);
    Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0) return;
    CallBehaviours(layerIndex, slot, &StateMachineBehaviour::OnStateExit, "OnStateExit");
}

// Works on a copy of the slot, so each behaviour sees the same time even if an earlier one changes
// the layer.
void AnimatorEvaluator::UpdateState(int layerIndex, bool next)
{
    const LayerState& layer = LayerAt(layerIndex);
    Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0) return;
    CallBehaviours(layerIndex, slot, &StateMachineBehaviour::OnStateUpdate, "OnStateUpdate");
}

// Calls one hook on the state's behaviours in authored order. A false result means the evaluation
// was interrupted and the caller must stop. An exception from one behaviour is logged and the next
// one still runs.
bool AnimatorEvaluator::CallBehaviours(int layerIndex, Slot slot, BehaviourHook hook, const char* name)
{
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    for (int b = s.firstBehaviour; b < s.firstBehaviour + s.behaviourCount; ++b) {
        StateMachineBehaviour* behaviour = m_behaviours[static_cast<std::size_t>(b)].get();
        if (behaviour == nullptr) continue;
        // Built anew for each behaviour, since the one before may have changed the parameter that
        // drives the speed multiplier.
        AnimatorStateInfo info = InfoOf(slot);
        Guarded(m_animator, name, [&] { (behaviour->*hook)(m_animator, info, layerIndex); });
        if (Interrupted()) return false;
    }
    return true;
}

// All conditions must hold, and an empty list holds. The graph build has already matched modes to
// parameter types, so the value chosen here fits the mode.
bool AnimatorEvaluator::ConditionsHold(int firstCondition, int count) const
{
    for (int c = firstCondition; c < firstCondition + count; ++c) {
        const AnimatorGraph::Condition& condition = m_graph->conditions[static_cast<std::size_t>(c)];
        const ParameterValue& value = m_values[static_cast<std::size_t>(condition.parameter)];
        bool isFloat = m_graph->parameters[static_cast<std::size_t>(condition.parameter)].type ==
                       AnimatorControllerParameterType::Float;
        float number = isFloat ? value.floatValue : static_cast<float>(value.intValue);
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = value.boolValue;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !value.boolValue;
            break;
        case AnimatorConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is stored as a float and rounded to the nearest integer, so 2.6
            // compares as 3.
            holds = value.intValue == static_cast<int>(std::lround(condition.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            holds = value.intValue != static_cast<int>(std::lround(condition.threshold));
            break;
        }
        if (!holds) return false;
    }
    return true;
}

// Called once all conditions of a transition hold, so a trigger on a transition that fails for
// another reason stays set for later.
void AnimatorEvaluator::ConsumeTriggers(int firstCondition, int count)
{
    for (int c = firstCondition; c < firstCondition + count; ++c) {
        int parameter = m_graph->conditions[static_cast<std::size_t>(c)].parameter;
        if (m_graph->parameters[static_cast<std::size_t>(parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            m_values[static_cast<std::size_t>(parameter)].boolValue = false;
    }
}

// Any-state transitions take precedence over the state's own, and at most one transition is
// started per call.
bool AnimatorEvaluator::CheckTransitions(int layerIndex)
{
    const LayerState& layer = LayerAt(layerIndex);
    if (layer.current.state < 0) return false;
    const AnimatorGraph::Layer& compiled = m_graph->layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorGraph::State& state = m_graph->states[static_cast<std::size_t>(layer.current.state)];
    if (TryTransitions(layerIndex, compiled.firstAnyTransition, compiled.anyTransitionCount, true))
        return true;
    return TryTransitions(layerIndex, state.firstTransition, state.transitionCount, false);
}

// Starts the first transition of the range whose exit time (if any) was passed and whose
// conditions hold.
bool AnimatorEvaluator::TryTransitions(int layerIndex, int first, int count, bool anyState)
{
    // Copied because StartTransition below runs callbacks that may change the layer.
    const Slot current = LayerAt(layerIndex).current;
    const AnimatorGraph::State& state = m_graph->states[static_cast<std::size_t>(current.state)];
    for (int t = first; t < first + count; ++t) {
        const AnimatorGraph::Transition& transition = m_graph->transitions[static_cast<std::size_t>(t)];
        if (anyState && !transition.canTransitionToSelf && transition.destination == current.state) continue;
        if (transition.hasExitTime) {
            // The exit time must be passed in this very evaluation while the conditions hold. With
            // 0.9, moving from 1.8 to 1.95 passes 1.9 and qualifies; with 1.0 there is no repeat,
            // so moving from 1.2 to 1.4 does not. A fresh state has no window to test yet.
            if (current.fresh || CountCrossings(current.previousTime, current.time, transition.exitTime,
                                                transition.exitTime < ONE_LOOP, false) == 0)
                continue;
        }
        if (!ConditionsHold(transition.firstCondition, transition.conditionCount)) continue;
        // Consumed before any callback runs, so a trigger that OnStateEnter sets again remains for
        // the next transition.
        ConsumeTriggers(transition.firstCondition, transition.conditionCount);
        // Without a fixed duration the value is a share of the source's length: 0.25 of a 2 second
        // state is 0.5 seconds.
        float seconds = transition.fixedDuration ? transition.duration : transition.duration * state.length;
        StartTransition(layerIndex, transition.destination, transition.offset, seconds);
        return true;
    }
    return false;
}

// Overwrites the next slot without an exit hook, so any running transition must have been ended or
// dropped by the caller.
void AnimatorEvaluator::StartTransition(int layerIndex, int destination, float offset, float durationSeconds)
{
    LayerState& layer = LayerAt(layerIndex);
    layer.next = Slot{destination, offset, offset, false};
    layer.inTransition = true;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = std::max(durationSeconds, 0.0f);
    EnterState(layerIndex, true);
    if (Interrupted()) return;
    const LayerState& started = LayerAt(layerIndex);
    Raise(m_animator, m_animator.OnTransitionBegin, "OnTransitionBegin", InfoOf(started.current),
          InfoOf(started.next), layerIndex);
    if (Interrupted()) return;
    // A transition without duration completes at once, in the same call, yet still raises both its
    // begin and its end event.
    if (LayerAt(layerIndex).transitionDuration <= 0.0f) EndTransition(layerIndex);
}

// The source state gets its exit hook while the layer still shows the transition; then the
// destination becomes current. OnTransitionEnd comes before OnStateChange.
void AnimatorEvaluator::EndTransition(int layerIndex)
{
    ExitState(layerIndex, false);
    if (Interrupted()) return;
    LayerState& layer = LayerAt(layerIndex);
    // The copy keeps the destination's time, since it has been playing during the blend. It also
    // keeps the fresh mark, so a state reached without a blend is not updated in the evaluation
    // that entered it.
    layer.current = layer.next;
    layer.next = Slot{};
    layer.inTransition = false;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = 0.0f;
    Raise(m_animator, m_animator.OnTransitionEnd, "OnTransitionEnd", InfoOf(layer.current), layerIndex);
    if (Interrupted()) return;
    RaiseStateChange(layerIndex);
}

void AnimatorEvaluator::RaiseStateChange(int layerIndex)
{
    Raise(m_animator, m_animator.OnStateChange, "OnStateChange", InfoOf(LayerAt(layerIndex).current),
          layerIndex);
}

// Fires the clip events passed since the last advance. The first layer fires whatever its weight;
// the others need a weight above zero.
void AnimatorEvaluator::FireEvents(int layerIndex, bool next)
{
    const LayerState& layer = LayerAt(layerIndex);
    if (layerIndex > 0 && layer.weight <= 0.0f) return;
    const Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0 || slot.fresh) return;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    for (int e = s.firstEvent; e < s.firstEvent + s.eventCount; ++e) {
        const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(e)];
        // A long step can pass an event several times: from 0.9 to 2.2, an event at 0.1 in a
        // looping state is called twice, for 1.1 and 2.1. The repeats of one event are made
        // together before the next event is looked at.
        int count = CountCrossings(slot.previousTime, slot.time, event.time, s.loop, false);
        for (int n = 0; n < count; ++n) {
            CallEvent(slot.state, e);
            if (Interrupted()) return;
        }
    }
}

// Offers the event to each living script on the animator's object, not just the first that accepts
// it.
void AnimatorEvaluator::CallEvent(int state, int eventIndex)
{
    const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(eventIndex)];
    // The object reference is resolved at each call, while the other argument values were stored
    // when the graph was built.
    event.argument.objectValue = event.object.get();
    GameObject* object = m_animator.gameObject();
    const TypeRegistry& registry = TypeRegistry::Global();
    bool received = false;
    // By index: a receiver may add components.
    for (std::size_t c = 0; c < object->components().size(); ++c) {
        Component* component = object->components()[c].get();
        if (component == &m_animator) continue;
        Behaviour* script = dynamic_cast<Behaviour*>(component);
        if (script == nullptr || !script->IsAlive()) continue;
        Guarded(*script, event.functionName.c_str(), [&] {
            if (registry.Invoke(*script, event.functionName, event.argument)) received = true;
        });
        if (Interrupted()) return;
    }
    // Reported as an error because the authored function name matched no script on the object.
    if (!received)
        Debug::LogError("Animator on '" + ObjectName(m_animator) + "': clip event \"" + event.functionName +
                        "\" of state \"" + m_graph->states[static_cast<std::size_t>(state)].fullPath +
                        "\" has no receiver");
}

// Only the first layer moves the character. The results are stored before OnAnimatorMove is sent,
// so its receivers see the values of this evaluation.
void AnimatorEvaluator::ComputeRootMotion(float deltaTime, float speed)
{
    Vector3 local = Vector3::zero();
    if (!m_layers.empty()) {
        const LayerState& layer = m_layers.front();
        auto velocityOf = [&](const Slot& slot) {
            if (slot.state < 0) return Vector3::zero();
            return m_graph->states[static_cast<std::size_t>(slot.state)].rootMotionVelocity *
                   (SpeedOf(slot.state) * speed);
        };
        local = velocityOf(layer.current);
        if (layer.inTransition) {
            // Blends in step with the transition: 0.1 of 0.4 seconds gives weight 0.25, so speeds
            // of 2 and 4 combine to 2.5. A zero duration counts as fully blended, which also
            // avoids dividing by zero.
            float weight = layer.transitionDuration > 0.0f
                               ? std::min(layer.transitionTime / layer.transitionDuration, 1.0f)
                               : 1.0f;
            local = local * (1.0f - weight) + velocityOf(layer.next) * weight;
        }
    }
    // The authored velocity is in local space; turning it by the transform's rotation makes the
    // character move the way it faces.
    m_velocity = m_animator.transform()->rotation() * local;
    // Uses the unscaled delta time, because the velocity already contains the playback speed.
    m_deltaPosition = m_velocity * deltaTime;
}

// OnAnimatorMove goes out once, followed by one OnAnimatorIK per layer that has its IK pass
// switched on.
void AnimatorEvaluator::SendMoveAndIK()
{
    GameObject* object = m_animator.gameObject();
    // Only behaviours whose class has the callback of its own get it.
    auto send = [&](std::uint32_t hookFlag, const char* hook, auto&& call) {
        // The object's combined hook flags allow an early return when no component has the
        // callback.
        if ((object->componentHooks() & hookFlag) == 0) return;
        // Indexed with the size read on each pass, so a callback that adds components does not
        // break the loop.
        for (std::size_t c = 0; c < object->components().size(); ++c) {
            Component* component = object->components()[c].get();
            if (component == &m_animator || (component->componentType().hooks & hookFlag) == 0) continue;
            auto* script = static_cast<Behaviour*>(component);
            if (!script->isActiveAndEnabled()) continue;
            Guarded(*script, hook, [&] { call(*script); });
            if (Interrupted()) return;
        }
    };
    send(HOOK_ANIMATOR_MOVE, "OnAnimatorMove", [](Behaviour& script) { script.OnAnimatorMove(); });
    for (int i = 0; i < static_cast<int>(m_graph->layers.size()) && !Interrupted(); ++i)
        if (m_graph->layers[static_cast<std::size_t>(i)].ikPass)
            send(HOOK_ANIMATOR_IK, "OnAnimatorIK", [i](Behaviour& script) { script.OnAnimatorIK(i); });
}

// ---- scripted states --------------------------------------------------------------------------

void AnimatorEvaluator::ScriptState(int layerIndex, int state, float time)
{
    LayerState& layer = LayerAt(layerIndex);
    // A default state not entered yet is not left either.
    if (layer.request.kind == RequestKind::Default) layer.started = false;
    // Any waiting request would otherwise undo this state change at the next evaluation.
    layer.request = {};
    JumpTo(layerIndex, state, time);
    // No evaluation follows to clear the mark, and leaving it set would hold the state still for
    // the next one. The count is checked because a hook may have unbound the animator.
    if (layerIndex < layerCount()) LayerAt(layerIndex).current.fresh = false;
}

// Starts a transition at once, outside the normal evaluation. `seconds` is an absolute duration,
// unlike the share of length that a crossfade request carries.
void AnimatorEvaluator::ScriptTransition(int layerIndex, int state, float time, float seconds)
{
    // The transition leaves from the default state when it has not been entered yet.
    if (LayerAt(layerIndex).request.kind == RequestKind::Default) {
        // Enters the waiting default state with its hooks, so that the source of the blend is a
        // state that was properly entered.
        ApplyRequest(layerIndex);
        if (layerIndex >= layerCount()) return;
        LayerAt(layerIndex).current.fresh = false;
    }
    LayerAt(layerIndex).request = {};
    // A running transition is completed first, because StartTransition would replace its
    // destination without an exit hook. That destination thus becomes the source of the new
    // transition.
    if (LayerAt(layerIndex).inTransition) ScriptEndTransition(layerIndex);
    if (layerIndex >= layerCount()) return;
    StartTransition(layerIndex, state, time, seconds);
    if (layerIndex < layerCount()) LayerAt(layerIndex).next.fresh = false;
}

// Completes the running transition whatever time is left. False means there was none.
bool AnimatorEvaluator::ScriptEndTransition(int layerIndex)
{
    if (!LayerAt(layerIndex).inTransition) return false;
    EndTransition(layerIndex);
    if (layerIndex < layerCount()) LayerAt(layerIndex).current.fresh = false;
    return true;
}

// Sets both times so that the jump leaves no window behind: the events and exit times skipped over
// are not treated as passed.
void AnimatorEvaluator::ScriptTime(int layerIndex, float time)
{
    Slot& slot = LayerAt(layerIndex).current;
    slot.time = time;
    slot.previousTime = time;
}

} // namespace engine

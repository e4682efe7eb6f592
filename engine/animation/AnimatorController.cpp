/*
 * Turns authored animator records into the flat, index-linked graph that animators run. The
 * VisitFields methods hand each record's fields to a visitor under fixed names; loading a
 * controller drops its compiled graph, and OnAfterLoad or the next graph() call builds a new one.
 * GraphBuilder registers the parameters first, then for each layer collects the states and only
 * afterwards compiles the transitions, events and behaviours that refer to them by index. Items
 * belonging to one state or layer are appended as one unbroken run and kept as a first index and a
 * count. The first bad field throws ContentException, and a graph is stored only when the whole
 * build has succeeded.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/animation/AnimatorGraph.h"
#include "engine/content/ContentException.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// The three defaults are visited whatever `type` says. The evaluator copies them all, and the
// accessor for the declared type picks the one that counts.
void AnimatorControllerParameter::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "type", type);
    Field(visitor, "defaultFloat", defaultFloat);
    Field(visitor, "defaultInt", defaultInt);
    Field(visitor, "defaultBool", defaultBool);
}

// Values are taken as they come. The time range and the empty name are checked in
// BuildStateDetails, where the full field path is known for the error.
void AnimationEvent::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "time", time);
    Field(visitor, "functionName", functionName);
    Field(visitor, "intParameter", intParameter);
    Field(visitor, "floatParameter", floatParameter);
    Field(visitor, "stringParameter", stringParameter);
    Field(visitor, "objectReferenceParameter", objectReferenceParameter);
}

void AnimatorClip::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "length", length);
    Field(visitor, "loop", loop);
    Field(visitor, "rootMotionVelocity", rootMotionVelocity);
    Field(visitor, "events", events);
}

void AnimatorCondition::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "parameter", parameter);
    Field(visitor, "mode", mode);
    Field(visitor, "threshold", threshold);
}

void AnimatorStateTransition::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "destination", destination);
    Field(visitor, "conditions", conditions);
    Field(visitor, "hasExitTime", hasExitTime);
    Field(visitor, "exitTime", exitTime);
    Field(visitor, "duration", duration);
    Field(visitor, "fixedDuration", fixedDuration);
    Field(visitor, "offset", offset);
    Field(visitor, "canTransitionToSelf", canTransitionToSelf);
}

// The type name has to be visited before anything else, because on loading it decides which class
// of object receives the remaining fields.
void AnimatorBehaviourEntry::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "type", type);
    // An existing behaviour of the same type is kept and loaded in place; one of another type is
    // replaced, since its fields would not match the new type name.
    if (visitor.IsLoading()) {
        // The behaviour's own fields sit beside its type name.
        if (!behaviour || behaviour->typeName() != type) {
            std::unique_ptr<StateMachineBehaviour> made =
                StateMachineBehaviourRegistry::Global().Create(type);
            if (!made)
                throw ContentException("type: state machine behaviour type \"" + type +
                                       "\" is not registered");
            behaviour = std::move(made);
        }
    }
    // When not loading, an entry without a behaviour passes on only its type name. The graph build
    // makes an object for such an entry later.
    if (behaviour) behaviour->VisitFields(visitor);
}

void AnimatorState::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "tag", tag);
    Field(visitor, "speed", speed);
    Field(visitor, "speedParameter", speedParameter);
    Field(visitor, "clip", clip);
    Field(visitor, "transitions", transitions);
    Field(visitor, "behaviours", behaviours);
}

void AnimatorStateMachine::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "defaultState", defaultState);
    Field(visitor, "states", states);
    Field(visitor, "stateMachines", stateMachines);
}

void AnimatorControllerLayer::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "name", name);
    Field(visitor, "defaultWeight", defaultWeight);
    Field(visitor, "ikPass", ikPass);
    Field(visitor, "stateMachine", stateMachine);
    Field(visitor, "anyStateTransitions", anyStateTransitions);
}

AnimatorController::AnimatorController() = default;
AnimatorController::~AnimatorController() = default;

// The old graph describes the records from before the load, so it is dropped here. Animators that
// already hold it through their own shared pointer keep it alive and go on running it.
void AnimatorController::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "parameters", parameters);
    Field(visitor, "layers", layers);
    if (visitor.IsLoading()) m_graph.reset();
}

// Building straight after the load makes a content fault surface here instead of at the first
// animator that asks for the graph.
void AnimatorController::OnAfterLoad()
{
    Build();
}

// The shared pointer lets a caller go on using this graph after a later Build has put another in
// its place.
std::shared_ptr<const AnimatorGraph> AnimatorController::graph()
{
    if (!m_graph) Build();
    return m_graph;
}

// Binary search, which relies on BuildParameters having sorted the pairs by hash. With the entries
// (-5, 1) and (12, 0), hash 12 stops at the second pair and gives parameter 0; hash 3 stops at the
// same pair, differs from it and gives -1.
int AnimatorGraph::FindParameter(std::int32_t hash) const
{
    auto found = std::lower_bound(
        parametersByHash.begin(), parametersByHash.end(), hash,
        [](const std::pair<std::int32_t, int>& entry, std::int32_t h) { return entry.first < h; });
    return found != parametersByHash.end() && found->first == hash ? found->second : -1;
}

// Returns an index into the graph-wide state list, not one relative to the layer. The whole layer
// is searched by full path before any short name is tried, so a full path is never shadowed by a
// short name. When several sub-machines have a state of the same short name, the one collected
// first is returned.
int AnimatorGraph::FindState(int layer, std::int32_t hash) const
{
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const Layer& l = layers[static_cast<std::size_t>(layer)];
    for (int i = l.firstState; i < l.firstState + l.stateCount; ++i)
        if (states[static_cast<std::size_t>(i)].fullPathHash == hash) return i;
    for (int i = l.firstState; i < l.firstState + l.stateCount; ++i)
        if (states[static_cast<std::size_t>(i)].shortNameHash == hash) return i;
    return -1;
}

namespace {

// Builds field paths for error messages: an empty path with "layers" and 2 gives "layers[2]", and
// that path with "anyStateTransitions" and 0 gives "layers[2].anyStateTransitions[0]".
std::string Index(const std::string& path, std::string_view array, std::size_t index)
{
    return path + (path.empty() ? "" : ".") + std::string(array) + "[" + std::to_string(index) + "]";
}

// Compiles one controller; every fault is thrown with the asset's name and the field path.
class GraphBuilder
{
public:
    GraphBuilder(const AnimatorController& controller, AnimatorGraph& graph)
        : m_controller(controller), m_graph(graph)
    {
        // Controllers without an asset path are identified by name in error messages.
        m_file = controller.assetPath().empty() ? "animator controller '" + controller.name() + "'"
                                                : controller.assetPath();
    }

    // Expects an empty graph. Parameters come first because conditions and speed parameters are
    // resolved against m_graph.parameters while the layers are compiled.
    void Run()
    {
        BuildParameters();
        for (std::size_t i = 0; i < m_controller.layers.size(); ++i)
            BuildLayer(m_controller.layers[i], Index("", "layers", i));
    }

private:
    // Points into the controller's own records, so it is valid only while those stay unchanged,
    // which holds for the length of one build.
    struct MachineInfo
    {
        const AnimatorStateMachine* machine;
        std::string path;      // full path prefix of its states
        std::string fieldPath; // where it sits in the content
    };

    // Being noreturn, it can end functions such as DefaultOf and ResolveDestination that have no
    // index to return on failure.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const
    {
        throw ContentException(m_file, field, problem);
    }

    // Parameters keep their authored order, so index i means the same entry in the controller and
    // in the graph. Conditions, speed parameters and the evaluator's value list all use that
    // index.
    void BuildParameters()
    {
        for (std::size_t i = 0; i < m_controller.parameters.size(); ++i) {
            const AnimatorControllerParameter& parameter = m_controller.parameters[i];
            std::string field = Index("", "parameters", i);
            if (parameter.name.empty()) Fail(field + ".name", "must not be empty");
            std::int32_t hash = parameter.nameHash();
            // Compares hashes rather than names because lookups at run time have only the hash.
            // Two names with an equal hash could not be told apart, so they are refused as well.
            for (const auto& [existing, index] : m_graph.parametersByHash)
                if (existing == hash)
                    Fail(field + ".name", "parameter \"" + parameter.name +
                                              "\" is declared twice (also parameters[" +
                                              std::to_string(index) + "])");
            m_graph.parametersByHash.emplace_back(hash, static_cast<int>(i));
            m_graph.parameters.push_back(parameter);
        }
        // Sorting waits until all pairs are in; the duplicate scan above does not need an order,
        // but FindParameter does.
        std::sort(m_graph.parametersByHash.begin(), m_graph.parametersByHash.end());
    }

    // Matches the exact name, unlike the hash lookup used at run time. An empty name finds
    // nothing, as parameters with empty names have been rejected by then.
    int ParameterByName(const std::string& name) const
    {
        for (std::size_t i = 0; i < m_graph.parameters.size(); ++i)
            if (m_graph.parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Compiles one layer into runs within the graph's shared lists. The compiled layer itself is
    // pushed last, after its ranges are known.
    void BuildLayer(const AnimatorControllerLayer& layer, const std::string& field)
    {
        if (layer.name.empty()) Fail(field + ".name", "must not be empty");
        // The layer name begins the full path of its states and is also how a layer is looked up,
        // so it must be unique.
        for (const AnimatorGraph::Layer& other : m_graph.layers)
            if (other.name == layer.name)
                Fail(field + ".name", "layer \"" + layer.name + "\" is declared twice");
        // The layer is pushed only at the end, so the current size is the index it will get. Its
        // states store this index before the layer exists in the list.
        m_layerIndex = static_cast<int>(m_graph.layers.size());
        m_layerName = layer.name;
        // Both lookups cover one layer at a time. Clearing them keeps a transition from resolving
        // to a state of an earlier layer.
        m_statesByPath.clear();
        m_machines.clear();

        AnimatorGraph::Layer compiled;
        compiled.name = layer.name;
        compiled.defaultWeight = layer.defaultWeight;
        compiled.ikPass = layer.ikPass;
        compiled.firstState = static_cast<int>(m_graph.states.size());

        // First the states (so that transitions can name any of them), then everything that refers to them.
        std::vector<std::pair<const AnimatorState*, std::string>> stateFields;
        CollectStates(layer.stateMachine, layer.name, field + ".stateMachine", stateFields);
        // The count includes the states of nested machines, because CollectStates appends the
        // whole tree without a gap.
        compiled.stateCount = static_cast<int>(m_graph.states.size()) - compiled.firstState;
        if (compiled.stateCount == 0) Fail(field + ".stateMachine", "the layer has no states");
        compiled.defaultState = DefaultOf(layer.stateMachine, layer.name, field + ".stateMachine");

        for (std::size_t i = 0; i < stateFields.size(); ++i) {
            const AnimatorState& state = *stateFields[i].first;
            const std::string& stateField = stateFields[i].second;
            // The reference stays valid during BuildStateDetails because that method appends to
            // the other lists of the graph, never to the states.
            AnimatorGraph::State& compiledState =
                m_graph.states[static_cast<std::size_t>(compiled.firstState) + i];
            // Cuts the state's name and the dot before it off the full path: "Base.Move.Run" has
            // 13 characters, less 3 for "Run" and 1 for the dot leaves the 9 of "Base.Move".
            // Destinations are first looked up relative to this path.
            std::string machinePath =
                compiledState.fullPath.substr(0, compiledState.fullPath.size() - state.name.size() - 1);
            BuildStateDetails(state, stateField, machinePath, compiledState);
        }

        // Any-state transitions follow those of the layer's states in the shared list and form a
        // run of their own. Their destinations are resolved from the layer's root.
        compiled.firstAnyTransition = static_cast<int>(m_graph.transitions.size());
        for (std::size_t i = 0; i < layer.anyStateTransitions.size(); ++i)
            AddTransition(layer.anyStateTransitions[i], layer.name, Index(field, "anyStateTransitions", i));
        compiled.anyTransitionCount =
            static_cast<int>(m_graph.transitions.size()) - compiled.firstAnyTransition;
        m_graph.layers.push_back(std::move(compiled));
    }

    // Walks the tree depth first, taking a machine's own states before its sub-machines. With Idle
    // in the root and Walk and Run in a sub-machine Move, the first layer gets Idle 0, Walk 1, Run
    // 2. `stateFields` grows in step with the graph's states, so entry i belongs to state
    // firstState + i; BuildLayer depends on that.
    void CollectStates(const AnimatorStateMachine& machine, const std::string& path, const std::string& field,
                       std::vector<std::pair<const AnimatorState*, std::string>>& stateFields)
    {
        m_machines.push_back({&machine, path, field});
        // States and sub-machines of one machine share this list, because both are addressed as
        // path plus name and a shared name would be ambiguous. The views point at names in the
        // authored records, which outlive the call.
        std::vector<std::string_view> names;
        auto checkName = [&](const std::string& name, const std::string& nameField) {
            if (name.empty()) Fail(nameField, "must not be empty");
            // The dot separates the parts of a path. A state called "Move.Run" would get the same
            // path as state Run in sub-machine Move.
            if (name.find('.') != std::string::npos) Fail(nameField, "\"" + name + "\" must not contain '.'");
            if (std::find(names.begin(), names.end(), name) != names.end())
                Fail(nameField, "\"" + name + "\" is used twice in state machine \"" + path + "\"");
            names.push_back(name);
        };
        for (std::size_t i = 0; i < machine.states.size(); ++i) {
            const AnimatorState& state = machine.states[i];
            std::string stateField = Index(field, "states", i);
            checkName(state.name, stateField + ".name");
            AnimatorGraph::State compiled;
            compiled.fullPath = path + "." + state.name;
            compiled.fullPathHash = StringToHash(compiled.fullPath);
            compiled.shortNameHash = StringToHash(state.name);
            compiled.tagHash = StringToHash(state.tag);
            compiled.layer = m_layerIndex;
            // The size is read before the push below, so it is the index this state is about to
            // receive.
            m_statesByPath.emplace(compiled.fullPath, static_cast<int>(m_graph.states.size()));
            m_graph.states.push_back(std::move(compiled));
            stateFields.emplace_back(&state, stateField);
        }
        for (std::size_t i = 0; i < machine.stateMachines.size(); ++i) {
            const AnimatorStateMachine& sub = machine.stateMachines[i];
            std::string subField = Index(field, "stateMachines", i);
            // The name is checked before the descent because it becomes part of every path below
            // it.
            checkName(sub.name, subField + ".name");
            CollectStates(sub, path + "." + sub.name, subField, stateFields);
        }
    }

    // The state a machine starts in: its default state, or its default sub-machine's.
    int DefaultOf(const AnimatorStateMachine& machine, const std::string& path, const std::string& field)
    {
        // Without a named default the machine's own first state wins, and only a machine with no
        // states of its own looks into its first sub-machine. Later sub-machines are not tried, so
        // the build fails if the first one leads to no state.
        if (machine.defaultState.empty()) {
            if (!machine.states.empty()) return m_statesByPath.at(path + "." + machine.states.front().name);
            if (!machine.stateMachines.empty()) {
                const AnimatorStateMachine& sub = machine.stateMachines.front();
                return DefaultOf(sub, path + "." + sub.name, field + ".stateMachines[0]");
            }
            Fail(field, "state machine \"" + path + "\" has no states");
        }
        // Keys are full paths, so a dotted default such as "Move.Run" finds a nested state here.
        // Sub-machines are matched below by their direct name only.
        auto state = m_statesByPath.find(path + "." + machine.defaultState);
        if (state != m_statesByPath.end()) return state->second;
        for (std::size_t i = 0; i < machine.stateMachines.size(); ++i)
            if (machine.stateMachines[i].name == machine.defaultState)
                return DefaultOf(machine.stateMachines[i], path + "." + machine.defaultState,
                                 Index(field, "stateMachines", i));
        Fail(field + ".defaultState",
             "no state or state machine \"" + machine.defaultState + "\" in \"" + path + "\"");
    }

    // A destination named relative to the machine holding the transition, to the layer, or by full path.
    int ResolveDestination(const std::string& machinePath, const std::string& destination,
                           const std::string& field)
    {
        if (destination.empty()) Fail(field, "must not be empty");
        // The nearest meaning wins. For "Run" in machine "Base.Move" the order is "Base.Move.Run",
        // "Base.Run", "Run". The last form lets authors write full paths; it also lets the bare
        // layer name stand for the root machine, and so for the layer's default state.
        const std::string candidates[] = {machinePath + "." + destination, m_layerName + "." + destination,
                                          destination};
        for (const std::string& candidate : candidates) {
            auto state = m_statesByPath.find(candidate);
            if (state != m_statesByPath.end()) return state->second;
            // A candidate that names a machine is resolved right away to the state it starts in,
            // so compiled transitions refer to states only.
            for (const MachineInfo& info : m_machines)
                if (info.path == candidate && info.machine != nullptr)
                    return DefaultOf(*info.machine, info.path, info.fieldPath);
        }
        Fail(field, "no state or state machine \"" + destination + "\" in layer \"" + m_layerName + "\"");
    }

    // Appends one compiled transition and its conditions. All states of the layer must have been
    // collected, since the destination may come later in the content than the source.
    void AddTransition(const AnimatorStateTransition& transition, const std::string& machinePath,
                       const std::string& field)
    {
        AnimatorGraph::Transition compiled;
        compiled.destination =
            ResolveDestination(machinePath, transition.destination, field + ".destination");
        if (transition.duration < 0.0f) Fail(field + ".duration", "must not be negative");
        // An exit time that is switched off is copied without a check, because the evaluator does
        // not read it.
        if (transition.hasExitTime && transition.exitTime < 0.0f)
            Fail(field + ".exitTime", "must not be negative");
        compiled.hasExitTime = transition.hasExitTime;
        compiled.exitTime = transition.exitTime;
        compiled.duration = transition.duration;
        compiled.fixedDuration = transition.fixedDuration;
        compiled.offset = transition.offset;
        compiled.canTransitionToSelf = transition.canTransitionToSelf;
        // The conditions of one transition are pushed together, so a start and a count describe
        // them. A count of zero is allowed and means that no parameter holds the transition back.
        compiled.firstCondition = static_cast<int>(m_graph.conditions.size());
        for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
            const AnimatorCondition& condition = transition.conditions[i];
            std::string conditionField = Index(field, "conditions", i);
            int parameter = ParameterByName(condition.parameter);
            if (parameter < 0)
                Fail(conditionField + ".parameter", "no parameter \"" + condition.parameter + "\"");
            // The mode is checked against the declared type now, because the evaluator picks the
            // value to compare without reporting a mismatch.
            CheckMode(m_graph.parameters[static_cast<std::size_t>(parameter)], condition.mode,
                      conditionField + ".mode");
            m_graph.conditions.push_back({parameter, condition.mode, condition.threshold});
        }
        compiled.conditionCount = static_cast<int>(m_graph.conditions.size()) - compiled.firstCondition;
        m_graph.transitions.push_back(compiled);
    }

    void CheckMode(const AnimatorControllerParameter& parameter, AnimatorConditionMode mode,
                   const std::string& field) const
    {
        using Type = AnimatorControllerParameterType;
        // Starts as false, so a mode outside the listed cases is refused. Triggers accept only If,
        // Float parameters have no equality test, and numeric modes do not apply to Bool: Equals
        // on a Float parameter fails, while Greater on an Int passes.
        bool fits = false;
        switch (mode) {
        case AnimatorConditionMode::If:
            fits = parameter.type == Type::Bool || parameter.type == Type::Trigger;
            break;
        case AnimatorConditionMode::IfNot:
            fits = parameter.type == Type::Bool;
            break;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            fits = parameter.type == Type::Float || parameter.type == Type::Int;
            break;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            fits = parameter.type == Type::Int;
            break;
        }
        if (!fits)
            Fail(field, std::string("mode ") + std::string(EnumName(mode)) + " does not apply to the " +
                            std::string(EnumName(parameter.type)) + " parameter \"" + parameter.name + "\"");
    }

    // Fills in what CollectStates left open. Events, transitions and behaviours go to the ends of
    // the shared lists, so each state must be finished before the next one is begun.
    void BuildStateDetails(const AnimatorState& state, const std::string& field,
                           const std::string& machinePath, AnimatorGraph::State& compiled)
    {
        compiled.speed = state.speed;
        if (!state.speedParameter.empty()) {
            compiled.speedParameter = ParameterByName(state.speedParameter);
            if (compiled.speedParameter < 0)
                Fail(field + ".speedParameter", "no parameter \"" + state.speedParameter + "\"");
            // The evaluator multiplies by the parameter's float value, which SetFloat changes only
            // for Float parameters.
            if (m_graph.parameters[static_cast<std::size_t>(compiled.speedParameter)].type !=
                AnimatorControllerParameterType::Float)
                Fail(field + ".speedParameter", "\"" + state.speedParameter + "\" is not a Float parameter");
        }
        // Written as a negated comparison so that NaN fails too. The evaluator divides by this
        // length when it advances time.
        if (!(state.clip.length > 0.0f)) Fail(field + ".clip.length", "must be above 0");
        compiled.length = state.clip.length;
        compiled.loop = state.clip.loop;
        compiled.rootMotionVelocity = state.clip.rootMotionVelocity;

        compiled.firstEvent = static_cast<int>(m_graph.events.size());
        for (std::size_t i = 0; i < state.clip.events.size(); ++i) {
            const AnimationEvent& event = state.clip.events[i];
            std::string eventField = Index(field + ".clip", "events", i);
            // The negated form refuses NaN as well. Both ends are allowed.
            if (!(event.time >= 0.0f && event.time <= 1.0f))
                Fail(eventField + ".time", "must be a normalised time between 0 and 1");
            if (event.functionName.empty()) Fail(eventField + ".functionName", "must not be empty");
            AnimatorGraph::Event compiledEvent;
            compiledEvent.time = event.time;
            compiledEvent.functionName = event.functionName;
            compiledEvent.object = event.objectReferenceParameter;
            MethodArgument& argument = compiledEvent.argument;
            argument.intValue = event.intParameter;
            argument.floatValue = event.floatParameter;
            argument.stringValue = event.stringParameter;
            // All values have been stored; `kind` only records which one was authored, taking the
            // first that is set in the order object, string, float, int. An event with the string
            // "step" and the integer 3 is of kind String and still carries 3. If none is set, the
            // kind keeps its initial value. The object pointer is filled in when the event is
            // called.
            if (!event.objectReferenceParameter.isUnset())
                argument.kind = MethodArgument::Kind::Object;
            else if (!event.stringParameter.empty())
                argument.kind = MethodArgument::Kind::String;
            else if (event.floatParameter != 0.0f)
                argument.kind = MethodArgument::Kind::Float;
            else if (event.intParameter != 0)
                argument.kind = MethodArgument::Kind::Int;
            m_graph.events.push_back(std::move(compiledEvent));
        }
        // At this point the state's events are the tail of the shared list, so sorting from
        // firstEvent to the end leaves other states' events alone. Events with equal times keep
        // their authored order.
        compiled.eventCount = static_cast<int>(m_graph.events.size()) - compiled.firstEvent;
        // Events passed in one evaluation are called in time order.
        std::stable_sort(
            m_graph.events.begin() + compiled.firstEvent, m_graph.events.end(),
            [](const AnimatorGraph::Event& a, const AnimatorGraph::Event& b) { return a.time < b.time; });

        // Authored order is kept because it is the priority: the evaluator starts the first
        // transition that qualifies.
        compiled.firstTransition = static_cast<int>(m_graph.transitions.size());
        for (std::size_t i = 0; i < state.transitions.size(); ++i)
            AddTransition(state.transitions[i], machinePath, Index(field, "transitions", i));
        compiled.transitionCount = static_cast<int>(m_graph.transitions.size()) - compiled.firstTransition;

        compiled.firstBehaviour = static_cast<int>(m_graph.behaviours.size());
        for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
            const AnimatorBehaviourEntry& entry = state.behaviours[i];
            std::string behaviourField = Index(field, "behaviours", i);
            // Checked even when the entry carries a behaviour set by code, because each animator
            // later creates its own instance from the type name.
            if (!StateMachineBehaviourRegistry::Global().IsRegistered(entry.type))
                Fail(behaviourField + ".type",
                     "state machine behaviour type \"" + entry.type + "\" is not registered");
            AnimatorGraph::Behaviour compiledBehaviour;
            compiledBehaviour.type = entry.type;
            std::shared_ptr<StateMachineBehaviour> prototype = entry.behaviour;
            // An entry with only a type name gets a new object, and its fields keep the values
            // that object starts with.
            if (!prototype) prototype = StateMachineBehaviourRegistry::Global().Create(entry.type);
            // The field values are captured at build time and applied to each animator's own
            // instance on binding. Changes made to the entry's behaviour afterwards need another
            // Build to reach animators.
            FieldCapture capture;
            prototype->VisitFields(capture);
            compiledBehaviour.fields = capture.root();
            compiledBehaviour.prototype = std::move(prototype);
            m_graph.behaviours.push_back(std::move(compiledBehaviour));
        }
        compiled.behaviourCount = static_cast<int>(m_graph.behaviours.size()) - compiled.firstBehaviour;
    }

    const AnimatorController& m_controller;
    AnimatorGraph& m_graph;
    std::string m_file;
    // The members from here on describe the layer being compiled and are reset by BuildLayer.
    int m_layerIndex = 0;
    std::string m_layerName;
    // Full path to graph-wide state index.
    std::unordered_map<std::string, int> m_statesByPath;
    std::vector<MachineInfo> m_machines;
};

} // namespace

// Compiles into a separate graph and swaps it in at the end. If Run throws, m_graph keeps its
// earlier value, and animators holding the earlier graph are not disturbed in either case.
void AnimatorController::Build()
{
    auto graph = std::make_shared<AnimatorGraph>();
    GraphBuilder(*this, *graph).Run();
    m_graph = std::move(graph);
}

} // namespace engine

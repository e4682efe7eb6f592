#include "engine/animation/Animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/content/ContentException.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/FieldTree.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

const std::vector<AnimatorControllerParameter> NO_PARAMETERS;

// How many loop points (k + point, k = 0, 1, ...; just `point` when not repeating) lie in the window
// (from, to], or [from, to] when the start counts.
int CountCrossings(float from, float to, float point, bool repeat, bool inclusive)
{
    if (to < from) return 0;
    if (!repeat) return (inclusive ? point >= from : point > from) && point <= to ? 1 : 0;
    double first = std::max(0.0, std::ceil(static_cast<double>(from) - point)) + point;
    if (!inclusive && first <= from) first += 1.0;
    if (first > to) return 0;
    return static_cast<int>(std::floor(static_cast<double>(to) - first)) + 1;
}

// Usual rig names of each humanoid bone, normalised (lower case, no separators, no "prefix:").
struct BoneNames
{
    HumanBodyBones bone;
    std::array<std::string_view, 6> names;
};
constexpr BoneNames BONE_NAMES[] = {
    {HumanBodyBones::Hips, {"hips", "pelvis"}},
    {HumanBodyBones::LeftUpperLeg, {"leftupperleg", "leftupleg", "upperlegl", "leftthigh", "thighl"}},
    {HumanBodyBones::RightUpperLeg, {"rightupperleg", "rightupleg", "upperlegr", "rightthigh", "thighr"}},
    {HumanBodyBones::LeftLowerLeg, {"leftlowerleg", "leftleg", "lowerlegl", "leftcalf", "calfl", "leftshin"}},
    {HumanBodyBones::RightLowerLeg,
     {"rightlowerleg", "rightleg", "lowerlegr", "rightcalf", "calfr", "rightshin"}},
    {HumanBodyBones::LeftFoot, {"leftfoot", "footl"}},
    {HumanBodyBones::RightFoot, {"rightfoot", "footr"}},
    {HumanBodyBones::Spine, {"spine"}},
    {HumanBodyBones::Chest, {"chest", "spine1"}},
    {HumanBodyBones::Neck, {"neck"}},
    {HumanBodyBones::Head, {"head"}},
    {HumanBodyBones::LeftShoulder, {"leftshoulder", "shoulderl", "leftclavicle", "claviclel"}},
    {HumanBodyBones::RightShoulder, {"rightshoulder", "shoulderr", "rightclavicle", "clavicler"}},
    {HumanBodyBones::LeftUpperArm, {"leftupperarm", "leftarm", "upperarml"}},
    {HumanBodyBones::RightUpperArm, {"rightupperarm", "rightarm", "upperarmr"}},
    {HumanBodyBones::LeftLowerArm, {"leftlowerarm", "leftforearm", "lowerarml", "forearml"}},
    {HumanBodyBones::RightLowerArm, {"rightlowerarm", "rightforearm", "lowerarmr", "forearmr"}},
    {HumanBodyBones::LeftHand, {"lefthand", "handl"}},
    {HumanBodyBones::RightHand, {"righthand", "handr"}},
    {HumanBodyBones::LeftToes, {"lefttoes", "lefttoebase", "toesl", "toel"}},
    {HumanBodyBones::RightToes, {"righttoes", "righttoebase", "toesr", "toer"}},
    {HumanBodyBones::LeftEye, {"lefteye", "eyel"}},
    {HumanBodyBones::RightEye, {"righteye", "eyer"}},
    {HumanBodyBones::Jaw, {"jaw"}},
    {HumanBodyBones::UpperChest, {"upperchest", "spine2"}},
};

std::string NormaliseBoneName(std::string_view name)
{
    std::size_t colon = name.rfind(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '.') continue;
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

// Runs a callback delivered to a component; what escapes it is logged with the object's name.
template <class F> void Guarded(Component& component, const char* hook, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        World::LogHookException(component, hook, error);
    } catch (...) {
        Debug::Write(LogType::Exception, std::string(hook) + ": unknown exception");
    }
}

std::string ObjectName(const Component& component)
{
    return component.gameObject() != nullptr ? component.gameObject()->name() : std::string("?");
}

} // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

template <class... A> void Animator::Raise(const Event<A...>& event, const char* name, A... args)
{
    try {
        event.Invoke(args...);
    } catch (const std::exception& error) {
        World::LogHookException(*this, name, error);
    }
}

// ---- binding ----------------------------------------------------------------------------------

void Animator::SetController(AnimatorController* controller)
{
    m_controller = controller;
    m_bindFailed = false;
    EnsureGraph();
}

bool Animator::EnsureGraph()
{
    AnimatorController* controller = m_controller.get();
    if (m_graph && m_boundController == controller && controller != nullptr) return true;
    if (m_graph || !m_layers.empty()) {
        // Bound to another controller (or to one that is gone).
        if (m_evaluating) m_interrupted = true;
        m_graph.reset();
        m_boundController = nullptr;
        m_behaviours.clear();
        m_values.clear();
        m_layers.clear();
    }
    if (controller == nullptr) return false;
    if (m_bindFailed) return false;
    try {
        BindGraph(controller->graph());
    } catch (const std::exception& error) {
        m_bindFailed = true;
        Debug::LogException(error, "Animator on '" + ObjectName(*this) + "'");
        return false;
    }
    return true;
}

void Animator::BindGraph(std::shared_ptr<const AnimatorGraph> graph)
{
    if (m_evaluating) m_interrupted = true;
    m_graph = std::move(graph);
    m_boundController = m_controller.get();
    m_behaviours.clear();
    m_behaviours.reserve(m_graph->behaviours.size());
    for (const AnimatorGraph::Behaviour& authored : m_graph->behaviours) {
        std::unique_ptr<StateMachineBehaviour> instance =
            StateMachineBehaviourRegistry::Global().Create(authored.type);
        if (instance) {
            FieldApply apply(authored.fields, [](Object* object) { return object; });
            instance->VisitFields(apply);
        }
        m_behaviours.push_back(std::move(instance));
    }
    m_values.assign(m_graph->parameters.size(), ParameterValue{});
    ResetParameters();
    m_layers.assign(m_graph->layers.size(), LayerState{});
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].weight = m_graph->layers[i].defaultWeight;
    RestartLayers();
}

void Animator::ResetParameters()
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

void Animator::RestartLayers()
{
    if (m_evaluating) m_interrupted = true;
    if (!m_graph) return;
    for (std::size_t i = 0; i < m_layers.size(); ++i) {
        LayerState& layer = m_layers[i];
        int state = m_graph->layers[i].defaultState;
        layer.current = Slot{state, 0.0f, 0.0f, false};
        layer.next = Slot{};
        layer.started = false;
        layer.inTransition = false;
        layer.transitionTime = 0.0f;
        layer.transitionDuration = 0.0f;
        layer.request = Request{RequestKind::Default, state, 0.0f, 0.0f};
    }
}

void Animator::Rebind()
{
    m_bindFailed = false;
    m_bones.fill(Ref<Transform>());
    m_bonesResolved = false;
    AnimatorController* controller = m_controller.get();
    if (controller != nullptr && controller->isBuilt() && m_graph != controller->graph()) {
        m_graph.reset();
        m_boundController = nullptr;
    }
    if (!EnsureGraph()) return;
    ResetParameters();
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].weight = m_graph->layers[i].defaultWeight;
    RestartLayers();
}

void Animator::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "controller", m_controller);
    Field(visitor, "applyRootMotion", m_applyRootMotion);
    Field(visitor, "updateMode", m_updateMode);
    Field(visitor, "cullingMode", m_cullingMode);
    if (visitor.IsLoading()) m_bindFailed = false;
}

void Animator::OnActivate()
{
    Behaviour::OnActivate();
    // A controller rebuilt since the last binding is taken up now.
    AnimatorController* controller = m_controller.get();
    if (controller != nullptr && m_graph && m_boundController == controller && controller->isBuilt() &&
        controller->graph() != m_graph) {
        m_graph.reset();
        m_boundController = nullptr;
    }
    if (EnsureGraph()) RestartLayers();
    Register();
    m_running = true;
}

void Animator::OnDeactivate()
{
    m_running = false;
    Unregister();
    Behaviour::OnDeactivate();
}

void Animator::OnDestroyed()
{
    m_running = false;
    Unregister();
    Behaviour::OnDestroyed();
}

void Animator::Register()
{
    if (m_system != nullptr) return;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        m_system = &runtime->Get<AnimationSystem>();
        m_system->Register(*this);
    }
}

void Animator::Unregister()
{
    if (m_system == nullptr) return;
    m_system->Unregister(*this);
    m_system = nullptr;
}

// ---- parameters -------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const
{
    if (!const_cast<Animator*>(this)->EnsureGraph()) return NO_PARAMETERS;
    return m_graph->parameters;
}

Animator::ParameterValue* Animator::FindValue(std::int32_t id, AnimatorControllerParameterType& type)
{
    if (!EnsureGraph()) return nullptr;
    int index = m_graph->FindParameter(id);
    if (index < 0) return nullptr;
    type = m_graph->parameters[static_cast<std::size_t>(index)].type;
    return &m_values[static_cast<std::size_t>(index)];
}

float Animator::GetFloat(std::int32_t id) const
{
    AnimatorControllerParameterType type{};
    const ParameterValue* value = const_cast<Animator*>(this)->FindValue(id, type);
    return value != nullptr && type == AnimatorControllerParameterType::Float ? value->floatValue : 0.0f;
}

void Animator::SetFloat(std::int32_t id, float value)
{
    AnimatorControllerParameterType type{};
    if (ParameterValue* slot = FindValue(id, type);
        slot != nullptr && type == AnimatorControllerParameterType::Float)
        slot->floatValue = value;
}

int Animator::GetInteger(std::int32_t id) const
{
    AnimatorControllerParameterType type{};
    const ParameterValue* value = const_cast<Animator*>(this)->FindValue(id, type);
    return value != nullptr && type == AnimatorControllerParameterType::Int ? value->intValue : 0;
}

void Animator::SetInteger(std::int32_t id, int value)
{
    AnimatorControllerParameterType type{};
    if (ParameterValue* slot = FindValue(id, type);
        slot != nullptr && type == AnimatorControllerParameterType::Int)
        slot->intValue = value;
}

bool Animator::GetBool(std::int32_t id) const
{
    AnimatorControllerParameterType type{};
    const ParameterValue* value = const_cast<Animator*>(this)->FindValue(id, type);
    return value != nullptr &&
           (type == AnimatorControllerParameterType::Bool ||
            type == AnimatorControllerParameterType::Trigger) &&
           value->boolValue;
}

void Animator::SetBool(std::int32_t id, bool value)
{
    AnimatorControllerParameterType type{};
    if (ParameterValue* slot = FindValue(id, type);
        slot != nullptr &&
        (type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger))
        slot->boolValue = value;
}

void Animator::SetTrigger(std::int32_t id)
{
    SetBool(id, true);
}

void Animator::ResetTrigger(std::int32_t id)
{
    SetBool(id, false);
}

// ---- layers and states ------------------------------------------------------------------------

int Animator::layerCount() const
{
    return const_cast<Animator*>(this)->EnsureGraph() ? static_cast<int>(m_graph->layers.size()) : 0;
}

const Animator::LayerState* Animator::LayerAt(int layerIndex) const
{
    if (!const_cast<Animator*>(this)->EnsureGraph()) return nullptr;
    if (layerIndex < 0 || layerIndex >= static_cast<int>(m_layers.size())) {
        Debug::LogError("Animator on '" + ObjectName(*this) + "': layer index " + std::to_string(layerIndex) +
                        " is out of range (" + std::to_string(m_layers.size()) + " layers)");
        return nullptr;
    }
    return &m_layers[static_cast<std::size_t>(layerIndex)];
}

std::string Animator::GetLayerName(int layerIndex) const
{
    return LayerAt(layerIndex) != nullptr ? m_graph->layers[static_cast<std::size_t>(layerIndex)].name
                                          : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const
{
    if (!const_cast<Animator*>(this)->EnsureGraph()) return -1;
    for (std::size_t i = 0; i < m_graph->layers.size(); ++i)
        if (m_graph->layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layerIndex) const
{
    const LayerState* layer = LayerAt(layerIndex);
    return layer != nullptr ? layer->weight : 0.0f;
}

void Animator::SetLayerWeight(int layerIndex, float weight)
{
    if (LayerAt(layerIndex) != nullptr) m_layers[static_cast<std::size_t>(layerIndex)].weight = weight;
}

float Animator::SpeedOf(int state) const
{
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(state)];
    float multiplier =
        s.speedParameter >= 0 ? m_values[static_cast<std::size_t>(s.speedParameter)].floatValue : 1.0f;
    return s.speed * multiplier;
}

AnimatorStateInfo Animator::InfoOf(const Slot& slot) const
{
    AnimatorStateInfo info;
    if (slot.state < 0 || !m_graph) return info;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = slot.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier =
        s.speedParameter >= 0 ? m_values[static_cast<std::size_t>(s.speedParameter)].floatValue : 1.0f;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const
{
    const LayerState* layer = LayerAt(layerIndex);
    return layer != nullptr ? InfoOf(layer->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const
{
    const LayerState* layer = LayerAt(layerIndex);
    return layer != nullptr && layer->inTransition ? InfoOf(layer->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const
{
    const LayerState* layer = LayerAt(layerIndex);
    return layer != nullptr && layer->inTransition;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    RequestState(StringToHash(stateName), stateName, layer, RequestKind::Play, normalizedTime, 0.0f);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime)
{
    RequestState(stateHash, {}, layer, RequestKind::Play, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    RequestState(StringToHash(stateName), stateName, layer, RequestKind::CrossFade, normalizedTimeOffset,
                 normalizedTransitionDuration);
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    RequestState(stateHash, {}, layer, RequestKind::CrossFade, normalizedTimeOffset,
                 normalizedTransitionDuration);
}

void Animator::RequestState(int stateHash, std::string_view stateName, int layer, RequestKind kind,
                            float time, float duration)
{
    if (!EnsureGraph()) return;
    int layerIndex = layer;
    int state = -1;
    if (layer < 0) {
        for (int i = 0; i < static_cast<int>(m_layers.size()) && state < 0; ++i) {
            state = m_graph->FindState(i, stateHash);
            layerIndex = i;
        }
    } else if (LayerAt(layer) == nullptr) {
        return;
    } else {
        state = m_graph->FindState(layer, stateHash);
    }
    if (state < 0) {
        std::string message = "Animator on '" + ObjectName(*this) + "': state ";
        if (stateName.empty())
            message.append("with hash ").append(std::to_string(stateHash));
        else
            message.append("\"").append(stateName).append("\"");
        message.append(" could not be found");
        if (layer >= 0) message.append(" in layer ").append(std::to_string(layer));
        Debug::LogWarning(message);
        return;
    }
    if (kind == RequestKind::Play && time != NO_TIME) time = std::max(time, 0.0f);
    m_layers[static_cast<std::size_t>(layerIndex)].request = Request{kind, state, time, duration};
}

// ---- evaluation -------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime)
{
    if (!m_running || m_evaluating || !EnsureGraph()) return;
    std::shared_ptr<const AnimatorGraph> keep = m_graph; // callbacks may rebind
    m_evaluating = true;
    m_interrupted = false;
    float delta = deltaTime * m_speed;
    for (int i = 0; i < static_cast<int>(m_layers.size()) && !Interrupted(); ++i)
        EvaluateLayer(i, delta);
    if (!Interrupted() && delta != 0.0f) {
        ComputeRootMotion(deltaTime);
        SendMoveAndIK();
    }
    m_evaluating = false;
    m_interrupted = false;
}

void Animator::EvaluateLayer(int layerIndex, float delta)
{
    ApplyRequest(layerIndex);
    if (Interrupted()) return;
    LayerState* layer = &m_layers[static_cast<std::size_t>(layerIndex)];
    if (delta != 0.0f && !m_frozen) {
        auto advance = [&](Slot& slot) {
            if (slot.state < 0 || slot.fresh) return;
            const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
            slot.previousTime = slot.time;
            slot.time += delta * SpeedOf(slot.state) / s.length;
        };
        advance(layer->current);
        if (layer->inTransition) {
            advance(layer->next);
            if (!layer->next.fresh) layer->transitionTime += std::abs(delta);
        }

        FireEvents(layerIndex, false);
        if (Interrupted()) return;
        layer = &m_layers[static_cast<std::size_t>(layerIndex)];
        if (layer->inTransition) {
            FireEvents(layerIndex, true);
            if (Interrupted()) return;
            layer = &m_layers[static_cast<std::size_t>(layerIndex)];
        }

        if (layer->inTransition) {
            if (layer->transitionTime >= layer->transitionDuration) EndTransition(layerIndex);
        } else {
            CheckTransitions(layerIndex);
        }
        if (Interrupted()) return;
        layer = &m_layers[static_cast<std::size_t>(layerIndex)];
    }

    if (delta != 0.0f) {
        if (!layer->current.fresh) UpdateState(layerIndex, false);
        if (Interrupted()) return;
        layer = &m_layers[static_cast<std::size_t>(layerIndex)];
        if (layer->inTransition && !layer->next.fresh) UpdateState(layerIndex, true);
        if (Interrupted()) return;
        layer = &m_layers[static_cast<std::size_t>(layerIndex)];
    }
    layer->current.fresh = false;
    layer->next.fresh = false;
}

void Animator::ApplyRequest(int layerIndex)
{
    LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    Request request = layer.request;
    layer.request = Request{};
    switch (request.kind) {
    case RequestKind::None:
        return;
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
        if (time == NO_TIME) {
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
            LayerState& again = m_layers[static_cast<std::size_t>(layerIndex)];
            again.next = Slot{};
            again.inTransition = false;
        }
        const LayerState& now = m_layers[static_cast<std::size_t>(layerIndex)];
        float length = m_graph->states[static_cast<std::size_t>(now.current.state)].length;
        StartTransition(layerIndex, request.state, std::max(request.time, 0.0f), request.duration * length);
        return;
    }
    }
}

void Animator::JumpTo(int layerIndex, int state, float time)
{
    // A default state that was never entered is not left either.
    if (m_layers[static_cast<std::size_t>(layerIndex)].started) {
        if (m_layers[static_cast<std::size_t>(layerIndex)].inTransition) {
            ExitState(layerIndex, true);
            if (Interrupted()) return;
        }
        ExitState(layerIndex, false);
        if (Interrupted()) return;
    }
    LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    layer.started = true;
    layer.current = Slot{state, time, time, false};
    layer.next = Slot{};
    layer.inTransition = false;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = 0.0f;
    EnterState(layerIndex, false);
    if (Interrupted()) return;
    RaiseStateChange(layerIndex);
}

void Animator::EnterState(int layerIndex, bool next)
{
    Slot& slot = next ? m_layers[static_cast<std::size_t>(layerIndex)].next
                      : m_layers[static_cast<std::size_t>(layerIndex)].current;
    slot.fresh = true;
    Slot entered = slot;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(entered.state)];
    for (int b = s.firstBehaviour; b < s.firstBehaviour + s.behaviourCount; ++b) {
        StateMachineBehaviour* behaviour = m_behaviours[static_cast<std::size_t>(b)].get();
        if (behaviour == nullptr) continue;
        AnimatorStateInfo info = InfoOf(entered);
        Guarded(*this, "OnStateEnter", [&] { behaviour->OnStateEnter(*this, info, layerIndex); });
        if (Interrupted()) return;
    }
    // Events at the very start of the state.
    bool eventsOn = layerIndex == 0 || m_layers[static_cast<std::size_t>(layerIndex)].weight > 0.0f;
    for (int e = s.firstEvent; eventsOn && e < s.firstEvent + s.eventCount; ++e) {
        const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(e)];
        int count = CountCrossings(entered.time, entered.time, event.time, s.loop, true);
        for (int n = 0; n < count; ++n) {
            CallEvent(entered.state, e);
            if (Interrupted()) return;
        }
    }
}

void Animator::ExitState(int layerIndex, bool next)
{
    const LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0) return;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    for (int b = s.firstBehaviour; b < s.firstBehaviour + s.behaviourCount; ++b) {
        StateMachineBehaviour* behaviour = m_behaviours[static_cast<std::size_t>(b)].get();
        if (behaviour == nullptr) continue;
        AnimatorStateInfo info = InfoOf(slot);
        Guarded(*this, "OnStateExit", [&] { behaviour->OnStateExit(*this, info, layerIndex); });
        if (Interrupted()) return;
    }
}

void Animator::UpdateState(int layerIndex, bool next)
{
    const LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0) return;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    for (int b = s.firstBehaviour; b < s.firstBehaviour + s.behaviourCount; ++b) {
        StateMachineBehaviour* behaviour = m_behaviours[static_cast<std::size_t>(b)].get();
        if (behaviour == nullptr) continue;
        AnimatorStateInfo info = InfoOf(slot);
        Guarded(*this, "OnStateUpdate", [&] { behaviour->OnStateUpdate(*this, info, layerIndex); });
        if (Interrupted()) return;
    }
}

bool Animator::ConditionsHold(int firstCondition, int count) const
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

void Animator::ConsumeTriggers(int firstCondition, int count)
{
    for (int c = firstCondition; c < firstCondition + count; ++c) {
        int parameter = m_graph->conditions[static_cast<std::size_t>(c)].parameter;
        if (m_graph->parameters[static_cast<std::size_t>(parameter)].type ==
            AnimatorControllerParameterType::Trigger)
            m_values[static_cast<std::size_t>(parameter)].boolValue = false;
    }
}

bool Animator::CheckTransitions(int layerIndex)
{
    const LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    const Slot current = layer.current;
    if (current.state < 0) return false;
    const AnimatorGraph::Layer& compiled = m_graph->layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorGraph::State& state = m_graph->states[static_cast<std::size_t>(current.state)];
    auto tryRange = [&](int first, int count, bool anyState) {
        for (int t = first; t < first + count; ++t) {
            const AnimatorGraph::Transition& transition = m_graph->transitions[static_cast<std::size_t>(t)];
            if (anyState && !transition.canTransitionToSelf && transition.destination == current.state)
                continue;
            if (transition.hasExitTime) {
                if (current.fresh || CountCrossings(current.previousTime, current.time, transition.exitTime,
                                                    transition.exitTime < 1.0f, false) == 0)
                    continue;
            }
            if (!ConditionsHold(transition.firstCondition, transition.conditionCount)) continue;
            ConsumeTriggers(transition.firstCondition, transition.conditionCount);
            float seconds =
                transition.fixedDuration ? transition.duration : transition.duration * state.length;
            StartTransition(layerIndex, transition.destination, transition.offset, seconds);
            return true;
        }
        return false;
    };
    if (tryRange(compiled.firstAnyTransition, compiled.anyTransitionCount, true)) return true;
    return tryRange(state.firstTransition, state.transitionCount, false);
}

void Animator::StartTransition(int layerIndex, int destination, float offset, float durationSeconds)
{
    LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    layer.next = Slot{destination, offset, offset, false};
    layer.inTransition = true;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = std::max(durationSeconds, 0.0f);
    EnterState(layerIndex, true);
    if (Interrupted()) return;
    const LayerState& started = m_layers[static_cast<std::size_t>(layerIndex)];
    Raise(OnTransitionBegin, "OnTransitionBegin", InfoOf(started.current), InfoOf(started.next), layerIndex);
    if (Interrupted()) return;
    if (m_layers[static_cast<std::size_t>(layerIndex)].transitionDuration <= 0.0f) EndTransition(layerIndex);
}

void Animator::EndTransition(int layerIndex)
{
    ExitState(layerIndex, false);
    if (Interrupted()) return;
    LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    layer.current = layer.next;
    layer.next = Slot{};
    layer.inTransition = false;
    layer.transitionTime = 0.0f;
    layer.transitionDuration = 0.0f;
    Raise(OnTransitionEnd, "OnTransitionEnd", InfoOf(layer.current), layerIndex);
    if (Interrupted()) return;
    RaiseStateChange(layerIndex);
}

void Animator::RaiseStateChange(int layerIndex)
{
    Raise(OnStateChange, "OnStateChange", InfoOf(m_layers[static_cast<std::size_t>(layerIndex)].current),
          layerIndex);
}

void Animator::FireEvents(int layerIndex, bool next)
{
    const LayerState& layer = m_layers[static_cast<std::size_t>(layerIndex)];
    if (layerIndex > 0 && layer.weight <= 0.0f) return;
    const Slot slot = next ? layer.next : layer.current;
    if (slot.state < 0 || slot.fresh) return;
    const AnimatorGraph::State& s = m_graph->states[static_cast<std::size_t>(slot.state)];
    for (int e = s.firstEvent; e < s.firstEvent + s.eventCount; ++e) {
        const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(e)];
        int count = CountCrossings(slot.previousTime, slot.time, event.time, s.loop, false);
        for (int n = 0; n < count; ++n) {
            CallEvent(slot.state, e);
            if (Interrupted()) return;
        }
    }
}

void Animator::CallEvent(int state, int eventIndex)
{
    const AnimatorGraph::Event& event = m_graph->events[static_cast<std::size_t>(eventIndex)];
    event.argument.objectValue = event.object.get();
    GameObject* object = gameObject();
    const TypeRegistry& registry = TypeRegistry::Global();
    bool received = false;
    // By index: a receiver may add components.
    for (std::size_t c = 0; c < object->components().size(); ++c) {
        Component* component = object->components()[c].get();
        if (component == this) continue;
        Behaviour* script = dynamic_cast<Behaviour*>(component);
        if (script == nullptr || !script->IsAlive()) continue;
        Guarded(*script, event.functionName.c_str(), [&] {
            if (registry.Invoke(*script, event.functionName, event.argument)) received = true;
        });
        if (Interrupted()) return;
    }
    if (!received)
        Debug::LogError("Animator on '" + ObjectName(*this) + "': clip event \"" + event.functionName +
                        "\" of state \"" + m_graph->states[static_cast<std::size_t>(state)].fullPath +
                        "\" has no receiver");
}

void Animator::ComputeRootMotion(float deltaTime)
{
    Vector3 local = Vector3::zero();
    if (!m_layers.empty()) {
        const LayerState& layer = m_layers.front();
        auto velocityOf = [&](const Slot& slot) {
            if (slot.state < 0) return Vector3::zero();
            return m_graph->states[static_cast<std::size_t>(slot.state)].rootMotionVelocity *
                   (SpeedOf(slot.state) * m_speed);
        };
        local = velocityOf(layer.current);
        if (layer.inTransition) {
            float weight = layer.transitionDuration > 0.0f
                               ? std::min(layer.transitionTime / layer.transitionDuration, 1.0f)
                               : 1.0f;
            local = local * (1.0f - weight) + velocityOf(layer.next) * weight;
        }
    }
    m_velocity = transform()->rotation() * local;
    m_deltaPosition = m_velocity * deltaTime;
}

void Animator::SendMoveAndIK()
{
    GameObject* object = gameObject();
    auto send = [&](const char* hook, auto&& call) {
        for (std::size_t c = 0; c < object->components().size(); ++c) {
            Component* component = object->components()[c].get();
            if (component == this) continue;
            Behaviour* script = dynamic_cast<Behaviour*>(component);
            if (script == nullptr || !script->isActiveAndEnabled()) continue;
            Guarded(*script, hook, [&] { call(*script); });
            if (Interrupted()) return;
        }
    };
    send("OnAnimatorMove", [](Behaviour& script) { script.OnAnimatorMove(); });
    for (int i = 0; i < static_cast<int>(m_graph->layers.size()) && !Interrupted(); ++i)
        if (m_graph->layers[static_cast<std::size_t>(i)].ikPass)
            send("OnAnimatorIK", [i](Behaviour& script) { script.OnAnimatorIK(i); });
}

// ---- bones ------------------------------------------------------------------------------------

void Animator::ResolveBones()
{
    m_bones.fill(Ref<Transform>());
    m_bonesResolved = true;
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* current = stack.back();
        stack.pop_back();
        std::string name = NormaliseBoneName(current->gameObject()->name());
        for (const BoneNames& entry : BONE_NAMES) {
            Ref<Transform>& slot = m_bones[static_cast<std::size_t>(entry.bone)];
            if (!slot.isUnset()) continue;
            for (std::string_view candidate : entry.names)
                if (!candidate.empty() && candidate == name) {
                    slot = current;
                    break;
                }
        }
        // Depth first, in child order.
        const std::vector<Transform*>& children = current->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(*child);
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone)
{
    auto index = static_cast<std::size_t>(bone);
    if (index >= m_bones.size() || gameObject() == nullptr) return nullptr;
    if (!m_bonesResolved || (!m_bones[index].isUnset() && !m_bones[index])) ResolveBones();
    return m_bones[index].get();
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& localRotation)
{
    if (Transform* target = GetBoneTransform(bone)) target->SetLocalRotation(localRotation);
}

} // namespace engine

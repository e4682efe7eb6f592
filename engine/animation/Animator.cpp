/*
 * Connects a controller's compiled graph to the evaluator that plays it, and finds humanoid bones
 * by name. Changing calls go through EnsureGraph, which binds on demand, while reading calls go
 * through Current, which never binds and yields defaults when there is nothing valid to read.
 * Activation restarts the layers and registers with the AnimationSystem, which then calls Evaluate
 * each frame until deactivation or destruction. The bone lookup keeps its own cache, independent
 * of the controller.
 */
#include "engine/animation/Animator.h"

#include <cctype>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorGraph.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Lets parameters() return a reference even when no graph is bound.
const std::vector<AnimatorControllerParameter> NO_PARAMETERS;

// Usual rig names of each humanoid bone, normalised (lower case, no separators, no "prefix:").
struct BoneNames
{
    HumanBodyBones bone;
    // Unused places stay empty and are skipped by the lookup.
    std::array<std::string_view, 6> names;
};
// Names must be spelled as NormaliseBoneName returns them; one with a capital, a separator or a
// colon could never match. A name should stand in one row only, since a transform is tested
// against every row and would fill each bone that lists it.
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

// Cuts everything up to the last colon, then drops separators and lowers the case:
// "rig:Left_ForeArm" becomes "leftforearm" and "upper_arm_l" becomes "upperarml".
std::string NormaliseBoneName(std::string_view name)
{
    std::size_t colon = name.rfind(':');
    if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '.') continue;
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which bytes outside ASCII can have where char is signed.
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return result;
}

std::string ObjectName(const Component& component)
{
    return component.gameObject() != nullptr ? component.gameObject()->name() : std::string("?");
}

} // namespace

// The evaluator is built with a reference to a half-constructed animator: members declared after
// it, such as the speed, the bones and m_system, are not initialised yet when its constructor
// runs.
Animator::Animator() : m_evaluator(*this) {}
Animator::~Animator() = default;

// ---- binding ----------------------------------------------------------------------------------

void Animator::SetController(AnimatorController* controller)
{
    m_controller = controller;
    // A failure belongs to the previous attempt, so setting a controller, even the same one again,
    // allows a new try. Setting the controller that is already bound restarts nothing.
    m_bindFailed = false;
    EnsureGraph();
}

bool Animator::EnsureGraph()
{
    AnimatorController* controller = m_controller.get();
    // Compares controllers, not graphs: a controller that was rebuilt in place still counts as
    // bound here. OnActivate and Rebind do the graph comparison.
    if (m_evaluator.isBound() && m_boundController == controller && controller != nullptr) return true;
    if (m_evaluator.isBound() || m_evaluator.layerCount() > 0) {
        // Bound to another controller (or to one that is gone).
        m_evaluator.Unbind();
        m_boundController = nullptr;
    }
    if (controller == nullptr) return false;
    // Evaluate comes through here every frame, so without this flag a broken controller would be
    // tried and logged each time. SetController, Rebind and loading clear it.
    if (m_bindFailed) return false;
    try {
        m_evaluator.Bind(controller->graph());
    } catch (const std::exception& error) {
        m_bindFailed = true;
        Debug::LogException(error, "Animator on '" + ObjectName(*this) + "'");
        return false;
    }
    // Set only after Bind has succeeded, so a failed attempt never passes for a bound controller.
    m_boundController = controller;
    return true;
}

// The null test matters because a controller that is gone reads as null, which would equal an
// empty m_boundController.
const AnimatorEvaluator* Animator::Current() const
{
    const AnimatorController* controller = m_controller.get();
    return m_evaluator.isBound() && controller != nullptr && m_boundController == controller ? &m_evaluator
                                                                                             : nullptr;
}

void Animator::Rebind()
{
    m_bindFailed = false;
    m_bones.fill(Ref<Transform>());
    m_bonesResolved = false;
    AnimatorController* controller = m_controller.get();
    // isBuilt is asked first because this call to graph() stands outside the try block of
    // EnsureGraph. A differing graph is unbound so that EnsureGraph binds the new one.
    if (controller != nullptr && controller->isBuilt() && m_evaluator.graph() != controller->graph()) {
        m_evaluator.Unbind();
        m_boundController = nullptr;
    }
    // Without a usable controller only the failure flag, the bone cache and any outdated binding
    // have been reset.
    if (!EnsureGraph()) return;
    m_evaluator.ResetParameters();
    m_evaluator.ResetLayerWeights();
    m_evaluator.RestartLayers();
}

void Animator::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "controller", m_controller);
    Field(visitor, "applyRootMotion", m_applyRootMotion);
    Field(visitor, "updateMode", m_updateMode);
    Field(visitor, "cullingMode", m_cullingMode);
    if (visitor.IsLoading()) {
        // Loaded fields may name another controller, so an earlier failure no longer counts.
        m_bindFailed = false;
        // A controller set by content (or by a copy) is bound at once, so that the getters see it.
        if (m_controller.get() != m_boundController) EnsureGraph();
    }
}

void Animator::OnActivate()
{
    Behaviour::OnActivate();
    // A controller rebuilt since the last binding is taken up now.
    AnimatorController* controller = m_controller.get();
    if (controller != nullptr && m_evaluator.isBound() && m_boundController == controller &&
        controller->isBuilt() && controller->graph() != m_evaluator.graph()) {
        m_evaluator.Unbind();
        m_boundController = nullptr;
    }
    // Restarts the layers even when the graph was bound long before, but leaves parameters alone,
    // so values set while inactive survive activation as long as the graph stays the same.
    if (EnsureGraph()) m_evaluator.RestartLayers();
    // Registers even without a controller, so that one set later is evaluated without another
    // activation.
    Register();
    m_evaluator.SetRunning(true);
}

void Animator::OnDeactivate()
{
    m_evaluator.SetRunning(false);
    Unregister();
    Behaviour::OnDeactivate();
}

// Repeats the work of OnDeactivate harmlessly if that already ran: Unregister does nothing once
// m_system is null.
void Animator::OnDestroyed()
{
    m_evaluator.SetRunning(false);
    Unregister();
    Behaviour::OnDestroyed();
}

void Animator::Register()
{
    // Guards against a second entry in the system's list, which would advance this animator twice
    // per frame.
    if (m_system != nullptr) return;
    // With no current Runtime the animator stays unregistered, and Register is tried again at the
    // next activation.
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

void Animator::Evaluate(float deltaTime)
{
    // The running test comes first, so an animator that is not running does not bind from here.
    // EnsureGraph also drops the graph of a controller that has gone since the last frame.
    if (!m_evaluator.running() || !EnsureGraph()) return;
    m_evaluator.Evaluate(deltaTime, m_speed);
}

// ---- parameters -------------------------------------------------------------------------------

const std::vector<AnimatorControllerParameter>& Animator::parameters() const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr ? current->parameters() : NO_PARAMETERS;
}

float Animator::GetFloat(std::int32_t id) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr ? current->GetFloat(id) : 0.0f;
}

void Animator::SetFloat(std::int32_t id, float value)
{
    // Binding on demand lets scripts set parameters before the first activation.
    if (EnsureGraph()) m_evaluator.SetFloat(id, value);
}

int Animator::GetInteger(std::int32_t id) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr ? current->GetInteger(id) : 0;
}

void Animator::SetInteger(std::int32_t id, int value)
{
    if (EnsureGraph()) m_evaluator.SetInteger(id, value);
}

bool Animator::GetBool(std::int32_t id) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->GetBool(id);
}

void Animator::SetBool(std::int32_t id, bool value)
{
    if (EnsureGraph()) m_evaluator.SetBool(id, value);
}

void Animator::SetTrigger(std::int32_t id)
{
    // Triggers share the boolean setter; what sets them apart is that the evaluator consumes them.
    SetBool(id, true);
}

void Animator::ResetTrigger(std::int32_t id)
{
    SetBool(id, false);
}

// ---- layers and states ------------------------------------------------------------------------

int Animator::layerCount() const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr ? current->layerCount() : 0;
}

std::string Animator::GetLayerName(int layerIndex) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->CheckLayer(layerIndex) ? current->LayerName(layerIndex)
                                                                 : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr ? current->LayerIndex(layerName) : -1;
}

float Animator::GetLayerWeight(int layerIndex) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->CheckLayer(layerIndex) ? current->LayerWeight(layerIndex) : 0.0f;
}

void Animator::SetLayerWeight(int layerIndex, float weight)
{
    // The order matters: EnsureGraph has to bind before the index can be checked against the
    // layers.
    if (EnsureGraph() && m_evaluator.CheckLayer(layerIndex)) m_evaluator.SetLayerWeight(layerIndex, weight);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->CheckLayer(layerIndex) ? current->CurrentStateInfo(layerIndex)
                                                                 : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->CheckLayer(layerIndex) ? current->NextStateInfo(layerIndex)
                                                                 : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const
{
    const AnimatorEvaluator* current = Current();
    return current != nullptr && current->CheckLayer(layerIndex) && current->IsInTransition(layerIndex);
}

// The name goes along with its hash, whereas the hash overload can only pass an empty name. A time
// left out arrives as NO_TIME, minus infinity, which keeps it distinct from an explicit 0.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    if (EnsureGraph())
        m_evaluator.Request(StringToHash(stateName), stateName, layer, AnimatorEvaluator::RequestKind::Play,
                            normalizedTime, 0.0f);
}

void Animator::Play(std::int32_t stateHash, int layer, float normalizedTime)
{
    if (EnsureGraph())
        m_evaluator.Request(stateHash, {}, layer, AnimatorEvaluator::RequestKind::Play, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    // Request takes the offset before the duration, the reverse of this signature:
    // CrossFade("Run", 0.25f) passes layer -1, offset 0 and duration 0.25.
    if (EnsureGraph())
        m_evaluator.Request(StringToHash(stateName), stateName, layer,
                            AnimatorEvaluator::RequestKind::CrossFade, normalizedTimeOffset,
                            normalizedTransitionDuration);
}

void Animator::CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset)
{
    if (EnsureGraph())
        m_evaluator.Request(stateHash, {}, layer, AnimatorEvaluator::RequestKind::CrossFade,
                            normalizedTimeOffset, normalizedTransitionDuration);
}

// ---- bones ------------------------------------------------------------------------------------

void Animator::ResolveBones()
{
    m_bones.fill(Ref<Transform>());
    // Set even if bones turn out to be missing, so that asking for an absent bone does not walk
    // the hierarchy on every call.
    m_bonesResolved = true;
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* current = stack.back();
        stack.pop_back();
        std::string name = NormaliseBoneName(current->gameObject()->name());
        for (const BoneNames& entry : BONE_NAMES) {
            Ref<Transform>& slot = m_bones[static_cast<std::size_t>(entry.bone)];
            // The first match in walk order keeps the slot; later transforms with a fitting name
            // are ignored.
            if (!slot.isUnset()) continue;
            for (std::string_view candidate : entry.names)
                if (!candidate.empty() && candidate == name) {
                    slot = current;
                    break;
                }
        }
        // Depth first, in child order.
        const std::vector<Transform*>& children = current->children();
        // Pushed in reverse because the stack pops the last entry first: for children [A, B], A
        // and everything below it are visited before B.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(*child);
    }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone)
{
    auto index = static_cast<std::size_t>(bone);
    // A negative value wraps to a huge index and fails this test too, as does LastBone, which
    // equals the array size.
    if (index >= m_bones.size() || gameObject() == nullptr) return nullptr;
    // A slot that was filled but now reads null means its transform is gone, so all bones are
    // looked up again. A slot that was never filled just returns null, so a bone added later is
    // found only after Rebind or once a lost bone forces a new walk.
    if (!m_bonesResolved || (!m_bones[index].isUnset() && !m_bones[index])) ResolveBones();
    return m_bones[index].get();
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& localRotation)
{
    if (Transform* target = GetBoneTransform(bone)) target->SetLocalRotation(localRotation);
}

} // namespace engine

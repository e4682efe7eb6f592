#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorEvaluator.h"
#include "engine/animation/AnimatorTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace engine {

class AnimationSystem;
class AnimatorTestDriver;

// Runs an AnimatorController on its object. Evaluated once per frame by the AnimationSystem (frame
// step 8) while its object is active and it is enabled; an inactive or disabled animator does not
// advance and sends nothing. The state machine itself (layers, transitions, events, behaviours and
// the evaluation order) is the AnimatorEvaluator's; this component binds it to the controller, keeps
// the playback settings and finds the humanoid bones.
//
// The animator binds to its controller when the controller is set (SetController, or loading and
// copying its fields), when it is activated, on Rebind and on any change (a setter, Play, CrossFade)
// made while unbound; a controller that fails to compile is logged once and leaves the animator
// unbound. The getters never bind: an unbound animator, or one whose controller is gone, answers as
// one without a controller.
//
// Parameters are addressed by name or by name hash (StringToHash); a parameter the controller does
// not declare is silently ignored (getters return 0 or false). Bool and trigger parameters accept
// each other's setters; float and int do not mix. Parameters keep their values when the animator is
// disabled and enabled again (which restarts every layer at its default state); Rebind resets both.
class Animator : public Behaviour
{
public:
    static constexpr float NO_TIME = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    static std::int32_t StringToHash(std::string_view name) { return engine::StringToHash(name); }

    AnimatorController* controller() const { return m_controller.get(); }
    // Binds another controller (or none); an active animator restarts at its default states.
    void SetController(AnimatorController* controller);
    // True while bound to its controller, which compiled.
    bool isInitialized() const { return m_evaluator.isBound(); }

    // Parameters.
    const std::vector<AnimatorControllerParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    float GetFloat(std::int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetFloat(std::int32_t id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    int GetInteger(std::int32_t id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    void SetInteger(std::int32_t id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    bool GetBool(std::int32_t id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetBool(std::int32_t id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    // A trigger stays set until a transition that tests it starts, or until it is reset.
    void SetTrigger(std::int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

    // Layers. An index outside the layers logs an error and reads as weight 0 / no state.
    int layerCount() const;
    std::string GetLayerName(int layerIndex) const;
    // -1 when no layer has that name.
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layerIndex) const;
    void SetLayerWeight(int layerIndex, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The destination of the running transition; all zero when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;

    // Jumps to a state (full path or short name, or its hash) at its next evaluation, which is in the
    // same frame when called before the animation step (on an inactive animator it is dropped: activation
    // restarts at the default states). Layer -1: the first layer that has the state.
    // Without a time, a state that is already playing goes on and any other starts at 0. An unknown
    // state logs a warning and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = NO_TIME);
    void Play(std::int32_t stateHash, int layer = -1, float normalizedTime = NO_TIME);
    // Like Play, through a transition lasting `normalizedTransitionDuration` of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(std::int32_t stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);

    // Playback speed of every layer; 0 freezes the animator (no time, transitions, events or callbacks).
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
    AnimatorCullingMode cullingMode() const { return m_cullingMode; }
    void SetCullingMode(AnimatorCullingMode mode) { m_cullingMode = mode; }
    // Stored for the scripts: the animator never moves its object itself.
    bool applyRootMotion() const { return m_applyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_applyRootMotion = apply; }

    // Parameters back to their defaults, every layer back to its default state, bones looked up anew.
    void Rebind();

    // Root motion of the last evaluation: layer 0's states (blended through a transition), in world space.
    const Vector3& velocity() const { return m_evaluator.velocity(); }
    const Vector3& deltaPosition() const { return m_evaluator.deltaPosition(); }

    // A humanoid bone: the first transform under the object (inactive ones included) whose name is the
    // bone's name or a usual rig name for it ("mixamorig:LeftForeArm", "upper_arm_l", ...), ignoring
    // case, spaces, '_' and '-'. Null when there is none.
    Transform* GetBoneTransform(HumanBodyBones bone);
    // Writes the bone's local rotation (nothing when the bone is missing).
    void SetBoneLocalRotation(HumanBodyBones bone, const Quaternion& localRotation);

    // This animator's instances of the controller's state behaviours.
    template <class T> T* GetBehaviour() const
    {
        for (const std::unique_ptr<StateMachineBehaviour>& behaviour : m_evaluator.behaviours())
            if (T* typed = dynamic_cast<T*>(behaviour.get())) return typed;
        return nullptr;
    }
    template <class T> std::vector<T*> GetBehaviours() const
    {
        std::vector<T*> result;
        for (const std::unique_ptr<StateMachineBehaviour>& behaviour : m_evaluator.behaviours())
            if (T* typed = dynamic_cast<T*>(behaviour.get())) result.push_back(typed);
        return result;
    }

    // A layer's current state changed (a transition ended, or a jump), with the new state and the layer.
    Event<AnimatorStateInfo, int> OnStateChange;
    // A transition started: the current state, the destination, the layer.
    Event<AnimatorStateInfo, AnimatorStateInfo, int> OnTransitionBegin;
    // A transition ended: the new current state, the layer.
    Event<AnimatorStateInfo, int> OnTransitionEnd;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class AnimationSystem;
    friend class AnimatorTestDriver;

    // Called by the AnimationSystem once per frame with the frame time of the animator's update mode.
    void Evaluate(float deltaTime);

    // Binds to the current controller unless already bound to it (a bound controller that is gone
    // unbinds). False when there is no controller or it does not compile.
    bool EnsureGraph();
    // The evaluator when it runs the current controller's graph; null otherwise.
    const AnimatorEvaluator* Current() const;
    void Register();
    void Unregister();
    void ResolveBones();

    Ref<AnimatorController> m_controller;
    const AnimatorController* m_boundController = nullptr; // the controller the evaluator's graph came from
    bool m_bindFailed = false;
    AnimatorEvaluator m_evaluator;

    float m_speed = 1.0f;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode m_cullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool m_applyRootMotion = false;

    std::array<Ref<Transform>, static_cast<std::size_t>(HumanBodyBones::LastBone)> m_bones;
    bool m_bonesResolved = false;

    AnimationSystem* m_system = nullptr; // while registered
};

} // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimatorGraph;
class FieldVisitor;

// A call made by a clip when its time passes `time` (normalised, 0..1 of one loop): the method named
// `functionName` on the scripts of the animator's object, with the authored argument. Every argument
// field is passed; the method's signature picks the one it reads.
struct AnimationEvent
{
    float time = 0.0f;
    std::string functionName;
    std::int32_t intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    Ref<Object> objectReferenceParameter; // an asset

    void VisitFields(FieldVisitor& visitor);
};

// The motion of a state: how long one loop lasts, whether it loops, its events and the root-motion
// velocity (local space, per second at speed 1) it gives the character.
struct AnimatorClip
{
    std::string name;
    float length = 1.0f;
    bool loop = false;
    Vector3 rootMotionVelocity = Vector3::zero();
    std::vector<AnimationEvent> events;

    void VisitFields(FieldVisitor& visitor);
};

struct AnimatorCondition
{
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    void VisitFields(FieldVisitor& visitor);
};

// A transition to `destination`: the name of a state or sub-machine (its default state) of the
// machine that holds the transition, or a path from the layer ("Move.Crawl"), or a full path
// ("Base.Move.Crawl"). It starts when all conditions hold and, with an exit time, in the evaluation
// in which the source's normalised time passes the exit time (each loop's point when below 1).
// Triggers among its conditions are consumed when it starts.
struct AnimatorStateTransition
{
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f; // seconds, or a share of the source's length without fixedDuration
    bool fixedDuration = true;
    float offset = 0.0f;             // normalised start time in the destination
    bool canTransitionToSelf = true; // any-state transitions only

    void VisitFields(FieldVisitor& visitor);
};

// A state behaviour by type name, with its authored fields. Content fills `behaviour` from the
// registry; code may set it directly, or leave it null to have the controller make one.
struct AnimatorBehaviourEntry
{
    std::string type;
    std::shared_ptr<StateMachineBehaviour> behaviour;

    void VisitFields(FieldVisitor& visitor);
};

struct AnimatorState
{
    std::string name;
    std::string tag;
    float speed = 1.0f;
    std::string speedParameter; // a float parameter multiplying the speed; empty: none
    AnimatorClip clip;
    std::vector<AnimatorStateTransition> transitions; // tried in order
    std::vector<AnimatorBehaviourEntry> behaviours;

    void VisitFields(FieldVisitor& visitor);
};

struct AnimatorStateMachine
{
    std::string name;         // sub-machines: a part of their states' full paths
    std::string defaultState; // a state or sub-machine of this machine; empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateMachine> stateMachines;

    void VisitFields(FieldVisitor& visitor);
};

struct AnimatorControllerLayer
{
    std::string name; // the first part of its states' full paths
    float defaultWeight = 1.0f;
    bool ikPass = false; // the animator calls OnAnimatorIK for this layer
    AnimatorStateMachine stateMachine;
    std::vector<AnimatorStateTransition> anyStateTransitions; // tried before the current state's

    void VisitFields(FieldVisitor& visitor);
};

// An animator controller (content: animators/*.asset.json): parameters and layers of state machines.
// The authored records are public; Build() checks them and compiles the form animators run, and
// throws ContentException naming the asset and the field of the first fault.
class AnimatorController : public ScriptableAsset
{
public:
    AnimatorController();
    ~AnimatorController() override;

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    void VisitFields(FieldVisitor& visitor) override;
    void OnAfterLoad() override;

    // Compiles the records. Call again after changing them; animators take the new form when
    // they are next rebound or activated.
    void Build();
    bool isBuilt() const { return m_graph != nullptr; }
    // The compiled form, built on first use (throws like Build).
    std::shared_ptr<const AnimatorGraph> graph();

private:
    std::shared_ptr<const AnimatorGraph> m_graph;
};

} // namespace engine

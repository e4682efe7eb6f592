#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ai/BaseCharacterController.h"
#include "game/ai/Blackboard.h"
#include "game/ai/CharacterAvoidanceController.h"
#include "game/ai/FallingState.h"
#include "game/ai/ISceneMobable.h"
#include "game/ai/ITarget.h"
#include "game/core/FPhysics.h"
#include "game/core/IAttackable.h"
#include "game/core/RandomController.h"
#include "game/core/Script.h"

namespace engine {
class Collider;
class FieldVisitor;
} // namespace engine

namespace Vexmoor {

namespace AI::Navigation {
class NavigationController;
}
class TargetManager;

// The mechanics that every non-player character shares, whatever its blackboard: the timed re-think
// of its state machine, the per-frame move of the body through its motor along the heading that its
// navigation reports (or an override rotation), plus the crowd push, a decaying external push, gravity
// and falling, head and chest look-at, root-motion speed, animator transition callbacks, the watch on
// the current target, and moves between scenes. AIController<T> adds the typed blackboard; the
// character's kind supplies the state machine through the abstract operations.
//
// Frame (OnFrame), in order:
//  1. the AI tick: the frame's delta time accumulates; once it exceeds the blackboard's aiRefershTime
//     (strictly) the grounded flag is copied into the blackboard, ArtificialIntelligenceUpdate runs and
//     the accumulator restarts from 0 (at most one tick per frame; the excess is dropped);
//  2. the blackboard's deltaTime = this frame's delta time;
//  3. the heading: towards the blackboard's rotation when isOverrideRotation, else towards the
//     navigation's heading while the navigation is enabled (Slerp by dt × the turn rate); applied to
//     the body when isRotationEnabled;
//  4. when the motor is enabled and isControlerMoveEnable: velocity = facing × speed + up × vertical
//     speed, written to the avoidance element; the smoothed crowd push moves towards the element's
//     push by clamp01(2 dt); the motor moves by (velocity + push + external push) × dt; the external
//     push decays towards zero by clamp01(5 dt);
//  5. falling: grounded characters check for a drop, falling ones accelerate by gravity (clamped);
//  6. the blackboard's position and rotation = the body's.
// Late frame (whatever the game status): animator layer 0's transition callbacks, the motor radius,
// and the target watch (OnTargetDead in every late frame while the watched target is dead, inactive
// or disabled).
//
// The character's object carries a NavigationController, an animator and a motor; a character that
// moves also has an avoidance element. References left unset in content are taken from the object's
// own components at creation. Main thread only.
class BaseAIController : public Script, public virtual ITarget, public virtual ISceneMobable
{
public:
    using RequiredComponents = engine::Requires<RandomController>;

    static constexpr float DEFAULT_PATH_DAMP = 10.0f;
    static constexpr float DEFAULT_ROTATION_DAMP = 1.0f;
    // AddForce divides the force by this.
    static constexpr float MOVE_FORCE_DIVISOR = 80.0f;
    static constexpr float MOVE_FORCE_DECAY = 5.0f;
    static constexpr float AVOIDANCE_SMOOTHING = 2.0f;
    static constexpr float MIN_GRAVITY_SCALER = 0.1f;
    // The ground check fires only while the motor's vertical velocity is below this.
    static constexpr float FALLING_VELOCITY_THRESHOLD = 0.1f;
    // How far GetRandomPoint looks for the navigation mesh.
    static constexpr float RANDOM_POINT_SAMPLE_DISTANCE = 100.0f;
    static constexpr float HEAD_LOOK_MAX_ANGLE = 50.0f;
    static constexpr float CHEST_LOOK_MAX_ANGLE = 60.0f;
    static constexpr float HEAD_IK_SPEED = 3.0f;
    static constexpr float CHEST_IK_SPEED = 5.0f;
    static constexpr float LINK_TURN_SPEED = 10.0f;

    ~BaseAIController() override;

    Blackboard* GetBlackboard() const { return m_blackboard.get(); }

    // Navigation: sets the stop distance, then plans to the point (or follows the object).
    void MoveToPoint(const engine::Vector3& point, float stopDistance);
    void MoveToObject(engine::Transform* goal, float stopDistance);
    // Follows the target's object, stopping at its radius + distance; a missing target does nothing.
    void MoveToTarget(ITarget* target, float distance = 0.0f);
    // Stops the navigation.
    void PauseMove();
    // The navigation's next path corner minus the body position (not normalised).
    engine::Vector3 GetCurrentPathDirection() const;

    // Sets the target as valid and alive; a missing target changes nothing (the old one stays).
    void SetTarget(ITarget* target);

    // With motor and navigation off, places the body, scales it to the creation scale × scale, writes
    // position and rotation into the blackboard, then switches navigation and motor on again. What a
    // pooled character's former life left goes: the navigation forgets the target it followed (it plans
    // nothing until the new life sends it somewhere), and a fall under way is over (the falling logic
    // starts grounded, as on a fresh copy).
    void SetSpawnPosition(const engine::Vector3& position, const engine::Quaternion& rotation, float scale);
    // The local scale at creation.
    const engine::Vector3& GetInitScale() const { return m_scale; }

    // Moves the hidden "RANDOM_POINT" object to the navigation-mesh point nearest (within 100 m) to
    // the body position + forward × r1 + right × r2, each r drawn in [minRadius, maxRadius) from the
    // object's RandomController (to the world origin when no mesh is in reach), and returns it. Every
    // call moves the same object.
    engine::Transform* GetRandomPoint(float minRadius, float maxRadius);

    // Replaces the external push with force / 80; it fades out over about a second.
    void AddForce(const engine::Vector3& force);

    // The shared sphere overlap of FPhysics; calls action(attackable, collider) for each collider that
    // `reaches(collider)` accepts and that carries an IAttackable, in the overlap's order. The reach is
    // asked first: an attack that reaches few of what the sphere holds looks up no attackable on the rest.
    template <class R, class F>
    void OverlapSphereAttack(const engine::Vector3& position, float radius, int mask, R&& reaches, F&& action)
    {
        const int count = FPhysics::OverlapSphere(position, radius, mask);
        for (int i = 0; i < count; ++i) {
            engine::Collider* collider = FPhysics::Get(i);
            if (collider == nullptr || !reaches(*collider)) continue;
            if (IAttackable* attackable = collider->GetComponent<IAttackable>())
                action(*attackable, *collider);
        }
    }

    // The gravity multiplier, at least 0.1.
    void SetGravityScaler(float value);
    float GravityScaler() const { return m_gravityScaler; }
    void SetGravitySpeedClamp(float max) { m_maxGravitySpeed = max; }
    // Enables or disables the motor.
    void SetPhysicController(bool enabled);
    void EnableAvoidance();
    void DisableAvoidance();

    // Moves the object into the scene when it has no parent, then (with a blackboard) OnMoveToScene,
    // then raises OnChangeScene.
    virtual void MoveToScene(engine::Scene scene);

    // ITarget: the motor radius as refreshed at activation and every late frame.
    float GetRadius() const override { return m_controllerRadius; }

    BaseCharacterController* Controller() const { return m_controller.get(); }
    CharacterAvoidanceController* Avoidance() const { return m_avoidance.get(); }
    AI::Navigation::NavigationController* Navigation() const { return m_navigation.get(); }
    engine::Animator* GetAnimator() const { return m_animator.get(); }
    FallingState GetFallingState() const { return m_fallingState; }
    const engine::Vector3& MoveForce() const { return m_moveForce; }
    float GravitySpeed() const { return m_gravitySpeed; }
    float Speed() const { return m_speed; }

    // Raised when the navigation reports its path complete.
    engine::Event<> OnCompletedMove;
    // Raised by the target watch.
    engine::Event<> OnTargetDead;

    // Takes the motor, avoidance element, random source and animator of its own object.
    void OnEditorReset();
    // Also adds a RandomController when the object has none.
    void OnEditorValidate();

    void OnFrame() override;
    void OnLateFrame() override;
    // The frame step reads the blackboard and the navigation; the late one the animator and the motor.
    void PrefetchHookData(engine::HookFlags hook) const override;
    // Root-motion speed: with root motion, the animator velocity's magnitude signed by its local z;
    // without, the blackboard's speed.
    void OnAnimatorMove() override;
    // Head and chest look-at through the animator.
    void OnAnimatorIK(int layerIndex) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    // The navigation's agent took an off-mesh link (NavigationController passes it on at the frame start):
    // starts the routine that, while the character is grounded and on that link, turns it towards the
    // link's end on the horizontal plane by Slerp(rotation, look rotation, dt × 10). It ends on the first
    // frame off the ground, when the agent leaves the link, or when another link is taken.
    virtual void OnAgentBeginLink(const engine::NavMeshLinkData& link);

protected:
    BaseAIController();

    // The kind's state machine, run at each AI tick.
    virtual void ArtificialIntelligenceUpdate() = 0;
    // The target registry's content changed.
    virtual void OnUpdateTargets() = 0;
    virtual void OnAnimatorStateChange(const engine::AnimatorStateInfo& state, int layer) = 0;
    virtual void OnAnimatorTransitionBegin(const engine::AnimatorStateInfo& current,
                                           const engine::AnimatorStateInfo& next, int layer) = 0;
    virtual void OnAnimatorTransitionEnd(const engine::AnimatorStateInfo& current, int layer) = 0;
    // The agent left the link it took (after the base has ended the turn towards it).
    virtual void OnAgentEndLink() = 0;
    // The character left the ground over a drop of `height` (+infinity when nothing is below).
    virtual void OnStartFalling(float height) = 0;
    virtual void OnEndFalling() = 0;
    // The ground below the character, for the height of a drop.
    virtual bool IsHitGrounded(engine::RaycastHit& hit) = 0;
    virtual void OnMoveToScene(engine::Scene scene) = 0;

    // Makes the kind's blackboard (AIController<T>).
    virtual std::unique_ptr<Blackboard> CreateBlackboard() = 0;

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

    // The frame work of steps 1 to 6 above, without any gate.
    void FrameStep();
    // Puts every parameter of the animator back to its controller's default (triggers reset). The
    // animator keeps its parameters while its object is parked in a pool, so each kind's Spawn calls
    // this before it sets its own: a new life never starts with a former one's (a lost leg's "crawl").
    // Nothing without an animator.
    void ResetAnimatorParameters();

    engine::Ref<BaseCharacterController> m_controller;
    engine::Ref<CharacterAvoidanceController> m_avoidance;
    engine::Ref<RandomController> m_random;
    engine::Ref<engine::Animator> m_animator;
    float m_pathRotationDamp = DEFAULT_PATH_DAMP;
    float m_rotationDamp = DEFAULT_ROTATION_DAMP;

private:
    void Move(const engine::Quaternion& heading, float dt);
    void UpdateFalling(float dt);
    void WatchTarget();
    void WatchAnimatorTransitions();
    engine::Routine FollowLink(engine::Vector3 linkEnd, std::uint32_t link);
    void OnNavigationBeginLink(const engine::NavMeshLinkData& link) { OnAgentBeginLink(link); }
    void OnNavigationEndLink();
    void OnNavigationRotation(engine::Quaternion rotation) { m_navigationRotation = rotation; }
    void OnNavigationComplete() { OnCompletedMove.Invoke(); }
    void OnTargetsChanged() { OnUpdateTargets(); }

    std::unique_ptr<Blackboard> m_blackboard;
    bool m_isAnimatorInTransition = false;
    float m_aiTime = 0.0f;
    engine::Vector3 m_scale = engine::Vector3::one();
    bool m_isGround = false;
    float m_controllerRadius = 0.0f;
    float m_speed = 0.0f;
    float m_gravitySpeed = 0.0f;
    float m_gravityScaler = 1.0f;
    float m_maxGravitySpeed = std::numeric_limits<float>::infinity();
    engine::Vector3 m_currentAvoidance;
    engine::Quaternion m_headIKRotation = engine::Quaternion::identity();
    engine::Quaternion m_chestIKRotation = engine::Quaternion::identity();
    engine::Vector3 m_moveForce;
    engine::Quaternion m_navigationRotation = engine::Quaternion::identity();
    engine::Ref<AI::Navigation::NavigationController> m_navigation;
    FallingState m_fallingState = FallingState::Grounded;
    engine::Ref<engine::Transform> m_randomPoint;
    engine::Ref<TargetManager> m_targetManager;
    engine::EventToken m_targetsToken;
    // Links taken this life, and how many of them were left.
    std::uint32_t m_linksBegun = 0;
    std::uint32_t m_linksEnded = 0;
};

} // namespace Vexmoor

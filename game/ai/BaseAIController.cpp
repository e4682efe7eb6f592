/*
 * Drives a character's body from what its blackboard asks for. FrameStep runs the AI step at
 * intervals, turns the body, moves the motor and tracks falling, then reports the position and
 * rotation back through the blackboard. OnAnimatorMove supplies the speed that Move uses,
 * OnAnimatorIK aims the head and chest, and OnLateFrame watches the animator and the target.
 * OnCreate has to make the blackboard before these steps run, and OnActivate clears motion left
 * from an earlier activation.
 */
#include "game/ai/BaseAIController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/AnimatorTypes.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/NavigationController.h"
#include "game/ai/TargetManager.h"

namespace Vexmoor {

namespace {
const char* const RANDOM_POINT_NAME = "RANDOM_POINT";

// Drops the height, so that angles and turns made from the result concern the heading alone.
engine::Vector3 Horizontal(const engine::Vector3& v)
{
    return {v.x, 0.0f, v.z};
}
} // namespace

BaseAIController::BaseAIController() = default;
BaseAIController::~BaseAIController() = default;

// The navigation component is not among the fields: OnCreate looks it up on the object.
void BaseAIController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_controller", m_controller);
    engine::Field(visitor, "m_avoidance", m_avoidance);
    engine::Field(visitor, "m_random", m_random);
    engine::Field(visitor, "m_animator", m_animator);
    engine::Field(visitor, "m_pathRotationDamp", m_pathRotationDamp);
    engine::Field(visitor, "m_rotationDamp", m_rotationDamp);
}

void BaseAIController::OnEditorReset()
{
    m_controller = GetComponent<BaseCharacterController>();
    m_avoidance = GetComponent<CharacterAvoidanceController>();
    m_random = GetComponent<RandomController>();
    m_animator = GetComponent<engine::Animator>();
}

// The random controller is added first so that OnEditorReset finds it. The reset replaces all four
// references with the object's own components, even those already set, while OnCreate fills in
// only the unset ones.
void BaseAIController::OnEditorValidate()
{
    if (GetComponent<RandomController>() == nullptr) gameObject()->AddComponent<RandomController>();
    OnEditorReset();
}

void BaseAIController::OnCreate()
{
    Script::OnCreate();
    // Content written by hand may leave references out: take the object's own, as the editor would.
    if (m_controller.isUnset()) m_controller = GetComponent<BaseCharacterController>();
    if (m_avoidance.isUnset()) m_avoidance = GetComponent<CharacterAvoidanceController>();
    if (m_random.isUnset()) m_random = GetComponent<RandomController>();
    if (m_animator.isUnset()) m_animator = GetComponent<engine::Animator>();

    m_navigation = GetComponent<AI::Navigation::NavigationController>();
    if (AI::Navigation::NavigationController* navigation = m_navigation.get()) {
        navigation->OnChangeRotation().Add(this, &BaseAIController::OnNavigationRotation);
        navigation->OnCompletePath().Add(this, &BaseAIController::OnNavigationComplete);
        navigation->OnBeginLink().Add(this, &BaseAIController::OnNavigationBeginLink);
        navigation->OnEndLink().Add(this, &BaseAIController::OnNavigationEndLink);
    }

    m_randomPoint = engine::GameObject::Create(RANDOM_POINT_NAME, gameObject()->scene())->transform();

    // Comes after the animator reference is settled, because AIController's CreateBlackboard
    // copies it into the new blackboard. It can't move to the constructor, where a virtual call
    // would not reach the derived class.
    m_blackboard = CreateBlackboard();
    // Kept as the base for SetSpawnPosition, which scales from this value and not from the current
    // one.
    m_scale = transform()->localScale();
}

void BaseAIController::OnActivate()
{
    Script::OnActivate();
    m_isGround = false;
    m_isAnimatorInTransition = false;
    m_gravitySpeed = 0.0f;
    m_gravityScaler = 1.0f;
    // No limit on the falling speed until something sets one.
    m_maxGravitySpeed = std::numeric_limits<float>::infinity();
    m_currentAvoidance = engine::Vector3::zero();
    m_aiTime = 0.0f;
    m_speed = 0.0f;
    m_linksBegun = 0;
    m_linksEnded = 0;
    if (m_blackboard) m_blackboard->Refresh();
    if (BaseCharacterController* motor = m_controller.get()) motor->SetEnabled(true);
    m_moveForce = engine::Vector3::zero();
    // Stops a path that may be left from the previous activation.
    PauseMove();
    EnableAvoidance();
    // A motor placed after the controller on the object is not created yet: its radius comes with
    // the first late frame.
    if (BaseCharacterController* motor = m_controller.get(); motor != nullptr && motor->isCreated())
        m_controllerRadius = motor->Radius();
    if (TargetManager* manager = TargetManager::Instance()) {
        m_targetManager = manager;
        // The callback holds a bare this, so OnDeactivate has to remove it by the token. The
        // manager is remembered along with the token, so that the removal goes to the same manager
        // even if Instance() has changed by then.
        m_targetsToken = manager->OnUpdateTargets.Add([this] { OnTargetsChanged(); });
    }
}

void BaseAIController::OnDeactivate()
{
    if (BaseCharacterController* motor = m_controller.get()) motor->SetEnabled(false);
    DisableAvoidance();
    if (TargetManager* manager = m_targetManager.get()) manager->OnUpdateTargets.Remove(m_targetsToken);
    m_targetManager = nullptr;
    m_targetsToken = {};
    Script::OnDeactivate();
}

void BaseAIController::OnDestroyed()
{
    // Release runs while the blackboard still exists. From the reset on the pointer is null, which
    // FollowLink and MoveToScene test for.
    if (m_blackboard) m_blackboard->Release();
    m_blackboard.reset();
    // The random point is a separate object without a parent, so it would outlive the character if
    // it were not destroyed here.
    if (engine::Transform* point = m_randomPoint.get()) engine::Destroy(point->gameObject());
    Script::OnDestroyed();
}

void BaseAIController::OnFrame()
{
    FrameStep();
}

// A speed hint with no effect on results. It should follow what the hooks read early: the
// blackboard and navigation in FrameStep, the animator and motor in OnLateFrame. The size covers
// only the Blackboard base, not what a derived blackboard adds.
void BaseAIController::PrefetchHookData(engine::HookFlags hook) const
{
    // What is asked for lies in the first lines of the controller, which the walk has loaded by now, or
    // is its own member (the navigation's Ref lies further on).
    if (hook == engine::HOOK_FRAME) {
        engine::PrefetchLines(m_blackboard.get(), sizeof(Blackboard));
        engine::PrefetchLines(&m_navigation, sizeof(m_navigation));
    } else if (hook == engine::HOOK_LATE_FRAME) {
        engine::PrefetchReferent(m_animator);
        engine::PrefetchReferent(m_controller);
    }
}

void BaseAIController::FrameStep()
{
    Blackboard& blackboard = *m_blackboard;
    const float dt = engine::Time::deltaTime();

    m_aiTime += dt;
    // The AI step runs once the time since the last one exceeds the interval, and the excess is
    // dropped. At 0.1 s a frame and an interval of 0.25 s it runs on every third frame. The
    // blackboard's isGround is copied only here, so it can lag behind m_isGround, and the AI and
    // UpdateFalling see the same value between steps.
    if (m_aiTime > blackboard.aiRefershTime) {
        blackboard.isGround = m_isGround;
        ArtificialIntelligenceUpdate();
        m_aiTime = 0.0f;
    }
    blackboard.deltaTime = dt;

    engine::Transform& body = *transform();
    engine::Quaternion heading = body.rotation();
    const AI::Navigation::NavigationController* navigation = m_navigation.get();
    // An override turns towards the blackboard's rotation and takes precedence over the path. That
    // field is also overwritten with the reached heading at the end of the step, so a wanted
    // rotation lasts one frame unless it is written again.
    if (blackboard.isOverrideRotation)
        heading = engine::Quaternion::Slerp(heading, blackboard.rotation, dt * m_rotationDamp);
    else if (navigation != nullptr && navigation->enabled())
        heading = engine::Quaternion::Slerp(heading, m_navigationRotation, dt * m_pathRotationDamp);
    // With rotation disabled the body keeps its facing, yet Move and the blackboard still use the
    // computed heading.
    if (blackboard.isRotationEnabled) body.SetRotation(heading);

    // Moving comes before the falling check and the position report, so both see the motor's state
    // after this frame's move.
    Move(heading, dt);
    UpdateFalling(dt);

    blackboard.position = body.position();
    blackboard.rotation = heading;
}

void BaseAIController::Move(const engine::Quaternion& heading, float dt)
{
    Blackboard& blackboard = *m_blackboard;
    BaseCharacterController* motor = m_controller.get();
    blackboard.isControllerEnable = motor != nullptr && motor->enabled();
    // When the motor may not move, the stored force does not decay and m_isGround keeps its last
    // value.
    if (!blackboard.isControllerEnable || !blackboard.isControlerMoveEnable) return;

    const engine::Vector3 velocity =
        (heading * engine::Vector3::forward()) * m_speed + engine::Vector3::up() * m_gravitySpeed;
    if (CharacterAvoidanceController* avoidance = m_avoidance.get()) {
        // The reported velocity leaves out the push and the outside force, so an avoidance push
        // does not feed into the speed that scales the next one.
        avoidance->SetVelocity(velocity);
        m_currentAvoidance = engine::Vector3::Lerp(m_currentAvoidance, avoidance->GetAvoidance(),
                                                   engine::Mathf::Clamp01(AVOIDANCE_SMOOTHING * dt));
    }
    // All three parts are speeds, turned into a distance by dt. The force fades only after this
    // move, so a new force acts at full strength for its first frame.
    motor->Move((velocity + m_currentAvoidance + m_moveForce) * dt);
    m_moveForce = engine::Vector3::Lerp(m_moveForce, engine::Vector3::zero(),
                                        engine::Mathf::Clamp01(MOVE_FORCE_DECAY * dt));
    m_isGround = motor->IsGrounded();
}

void BaseAIController::UpdateFalling(float dt)
{
    Blackboard& blackboard = *m_blackboard;
    // A fall needs both a blackboard that says off the ground and a motor already sinking faster
    // than the threshold, so being briefly ungrounded on the level does not start one. The
    // listener gets the distance to the ground, or infinity when the ray finds none. Gravity
    // starts to build up on the next frame.
    if (m_fallingState == FallingState::Grounded) {
        const BaseCharacterController* motor = m_controller.get();
        const float vertical = motor != nullptr ? motor->Velocity().y : 0.0f;
        if (!blackboard.isGround && vertical < FALLING_VELOCITY_THRESHOLD) {
            engine::RaycastHit hit;
            const bool grounded = IsHitGrounded(hit);
            m_fallingState = FallingState::Falling;
            OnStartFalling(grounded ? hit.distance : std::numeric_limits<float>::infinity());
        }
        return;
    }
    m_gravitySpeed += dt * m_gravityScaler * engine::Physics::gravity().y;
    // Downward speed is negative, so the limit is applied to its opposite: -5 with a maximum of 3
    // becomes -3. An upward value would become zero.
    m_gravitySpeed = -engine::Mathf::Clamp(-m_gravitySpeed, 0.0f, m_maxGravitySpeed);
    if (blackboard.isGround) {
        m_fallingState = FallingState::Grounded;
        m_gravitySpeed = 0.0f;
        OnEndFalling();
    }
}

void BaseAIController::OnLateFrame()
{
    WatchAnimatorTransitions();
    if (const BaseCharacterController* motor = m_controller.get()) m_controllerRadius = motor->Radius();
    WatchTarget();
}

void BaseAIController::WatchAnimatorTransitions()
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr || !animator->isInitialized()) return;
    const bool inTransition = animator->IsInTransition(0);
    const engine::AnimatorStateInfo current = animator->GetCurrentAnimatorStateInfo(0);
    // Compares with the previous late frame, so a transition that begins and ends between two
    // checks raises nothing. When one ends, the current state is already the new one, and the
    // state change is reported after the end.
    if (m_isAnimatorInTransition && !inTransition) {
        OnAnimatorTransitionEnd(current, 0);
        OnAnimatorStateChange(current, 0);
    } else if (!m_isAnimatorInTransition && inTransition) {
        OnAnimatorTransitionBegin(current, animator->GetNextAnimatorStateInfo(0), 0);
    }
    m_isAnimatorInTransition = inTransition;
}

void BaseAIController::WatchTarget()
{
    Blackboard& blackboard = *m_blackboard;
    if (!blackboard.isValidTarget) return;
    const ITarget* target = blackboard.target.get();
    // A target whose object has been destroyed counts as dead.
    const bool gone = target == nullptr || target->IsDead() || !target->gameObject()->activeInHierarchy();
    // A target that still exists but has its component switched off counts here whatever
    // isTargetDead says.
    const bool disabled = target != nullptr && !target->enabled();
    if ((gone && !blackboard.isTargetDead) || disabled) {
        blackboard.isTargetDead = false;
        OnTargetDead.Invoke();
    }
}

void BaseAIController::OnAnimatorMove()
{
    Blackboard& blackboard = *m_blackboard;
    // Without root motion the blackboard sets the speed; with it the animation does, and the
    // blackboard receives the result.
    if (!blackboard.isRootMotion) {
        m_speed = blackboard.speed;
        return;
    }
    const engine::Animator* animator = m_animator.get();
    const engine::Vector3 velocity = animator != nullptr ? animator->velocity() : engine::Vector3::zero();
    const float magnitude = velocity.magnitude();
    // A standing animation has no direction, and the division below would be 0 / 0.
    if (magnitude == 0.0f) {
        m_speed = 0.0f;
        blackboard.speed = 0.0f;
        return;
    }
    const float localZ = transform()->InverseTransformDirection(velocity).z;
    // The full length is kept and only the sign comes from the local forward axis: 3 to the right
    // and 4 backwards gives -5.
    m_speed = magnitude * engine::Mathf::Sign(localZ / magnitude);
    blackboard.speed = m_speed;
}

void BaseAIController::OnAnimatorIK(int /*layerIndex*/)
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    engine::Transform* head = animator->GetBoneTransform(engine::HumanBodyBones::Head);
    engine::Transform* chest = animator->GetBoneTransform(engine::HumanBodyBones::Chest);
    if (head == nullptr || chest == nullptr) return;
    const Blackboard& blackboard = *m_blackboard;
    const float dt = engine::Time::deltaTime();
    const engine::Transform& body = *transform();

    // Starting from the animated pose means that without a target, or with one out of range, the
    // smoothed rotation drifts back to the animation.
    engine::Quaternion headWanted = head->localRotation();
    if (const engine::Transform* target = blackboard.headTarget.get()) {
        const engine::Vector3 look = target->TransformPoint(blackboard.headTargetOffset);
        const engine::Vector3 d = (look - head->position()).normalized();
        // The limit looks at the heading only, so a target high above or far below does not stop
        // the head from following it.
        if (engine::Vector3::Angle(Horizontal(d), Horizontal(body.forward())) < HEAD_LOOK_MAX_ANGLE) {
            const engine::Quaternion parent =
                head->parent() != nullptr ? head->parent()->rotation() : engine::Quaternion::identity();
            // LookRotation gives a world rotation; undoing the parent's rotation makes it local,
            // as SetBoneLocalRotation needs.
            headWanted = engine::Quaternion::Inverse(parent) * engine::Quaternion::LookRotation(d);
        }
    }

    engine::Quaternion chestWanted = chest->localRotation();
    if (const engine::Transform* target = blackboard.chestTarget.get()) {
        const engine::Vector3 f = chest->localRotation() * engine::Vector3::forward();
        const engine::Vector3 n = chest->localRotation() * engine::Vector3::right();
        // In the space the chest's local rotation turns in (its parent's), like f and n.
        const engine::Transform* parent = chest->parent();
        const engine::Vector3 toTarget = target->position() - head->position();
        const engine::Vector3 w = parent != nullptr ? parent->InverseTransformDirection(toTarget) : toTarget;
        // Projecting along the chest's right axis removes the sideways part, so the limit compares
        // only the tilt up or down and rejects targets behind.
        if (engine::Vector3::Angle(engine::Vector3::ProjectOnPlane(f, n),
                                   engine::Vector3::ProjectOnPlane(w, n)) < CHEST_LOOK_MAX_ANGLE)
            chestWanted = engine::Quaternion::LookRotation(w);
    }

    m_headIKRotation = engine::Quaternion::Slerp(m_headIKRotation, headWanted, dt * HEAD_IK_SPEED);
    m_chestIKRotation = engine::Quaternion::Slerp(m_chestIKRotation, chestWanted, dt * CHEST_IK_SPEED);
    animator->SetBoneLocalRotation(engine::HumanBodyBones::Chest, m_chestIKRotation);
    animator->SetBoneLocalRotation(engine::HumanBodyBones::Head, m_headIKRotation);
}

void BaseAIController::OnAgentBeginLink(const engine::NavMeshLinkData& link)
{
    // The new number makes a FollowLink still running for an earlier link stop.
    StartRoutine(FollowLink(link.endPosition, ++m_linksBegun));
}

void BaseAIController::OnNavigationEndLink()
{
    m_linksEnded = m_linksBegun;
    OnAgentEndLink();
}

// Turns the body towards the link's end, a little each frame. The end point is taken by value
// because the routine outlives the link data it came from. Numbers tell it when to stop: after
// links 1 and 2 begin, the routine of link 1 sees 1 != 2 and quits, and when link 2 ends
// m_linksEnded becomes 2, so 2 < 2 fails. Leaving the ground or losing the blackboard also ends
// it.
engine::Routine BaseAIController::FollowLink(engine::Vector3 linkEnd, std::uint32_t link)
{
    while (m_blackboard && m_blackboard->isGround && link == m_linksBegun && m_linksEnded < link) {
        engine::Transform& body = *transform();
        const engine::Vector3 towards = Horizontal(linkEnd - body.position());
        // Directly above or below the end there is no heading to turn to.
        if (towards.sqrMagnitude() > 0.0f)
            body.SetRotation(engine::Quaternion::Slerp(body.rotation(),
                                                       engine::Quaternion::LookRotation(towards),
                                                       engine::Time::deltaTime() * LINK_TURN_SPEED));
        co_await engine::NextFrame();
    }
}

// Requires a navigation component, as MoveToObject does; PauseMove does without one. The stop
// distance goes first, so the new destination is not paired with the old distance.
void BaseAIController::MoveToPoint(const engine::Vector3& point, float stopDistance)
{
    AI::Navigation::NavigationController& navigation = *m_navigation;
    navigation.SetStopDistance(stopDistance);
    navigation.SetDestination(point);
}

void BaseAIController::MoveToObject(engine::Transform* goal, float stopDistance)
{
    AI::Navigation::NavigationController& navigation = *m_navigation;
    navigation.SetStopDistance(stopDistance);
    navigation.SetDestination(goal);
}

void BaseAIController::MoveToTarget(ITarget* target, float distance)
{
    if (!engine::IsAlive(target)) return;
    // The distance counts from the target's edge: radius 0.5 and distance 1.5 stop the character 2
    // from its centre.
    MoveToObject(target->transform(), target->GetRadius() + distance);
}

void BaseAIController::PauseMove()
{
    if (AI::Navigation::NavigationController* navigation = m_navigation.get()) navigation->Stop();
}

// Not normalised: the length is the straight distance left to the next corner.
engine::Vector3 BaseAIController::GetCurrentPathDirection() const
{
    return m_navigation->NextCorner() - transform()->position();
}

// A target that is not alive leaves the current one in place, so this can't be used to clear it.
void BaseAIController::SetTarget(ITarget* target)
{
    if (!engine::IsAlive(target)) return;
    Blackboard& blackboard = *m_blackboard;
    blackboard.isValidTarget = true;
    blackboard.isTargetDead = false;
    blackboard.target = target;
}

// Motor and navigation are off while the body jumps, so neither acts on the transform halfway, and
// the navigation forgets the goal it had at the old place. Both end up enabled, whatever they were
// before. The blackboard is updated here too, since FrameStep would refresh it only at the end of
// its next run, after the AI step.
void BaseAIController::SetSpawnPosition(const engine::Vector3& position, const engine::Quaternion& rotation,
                                        float scale)
{
    BaseCharacterController* motor = m_controller.get();
    AI::Navigation::NavigationController* navigation = m_navigation.get();
    if (motor != nullptr) motor->SetEnabled(false);
    if (navigation != nullptr) {
        navigation->SetEnabled(false);
        navigation->ForgetTarget();
    }
    engine::Transform& body = *transform();
    body.SetPositionAndRotation(position, rotation);
    // Scaling from the creation size keeps repeated spawns from adding up: a base of 2 and a scale
    // of 1.5 give 3 every time.
    body.SetLocalScale(m_scale * scale);
    Blackboard& blackboard = *m_blackboard;
    blackboard.position = position;
    blackboard.rotation = rotation;
    m_fallingState = FallingState::Grounded;
    if (navigation != nullptr) navigation->SetEnabled(true);
    if (motor != nullptr) motor->SetEnabled(true);
}

void BaseAIController::ResetAnimatorParameters()
{
    engine::Animator* animator = m_animator.get();
    if (animator == nullptr) return;
    for (const engine::AnimatorControllerParameter& parameter : animator->parameters()) {
        const std::int32_t id = parameter.nameHash();
        switch (parameter.type) {
        case engine::AnimatorControllerParameterType::Float:
            animator->SetFloat(id, parameter.defaultFloat);
            break;
        case engine::AnimatorControllerParameterType::Int:
            animator->SetInteger(id, parameter.defaultInt);
            break;
        case engine::AnimatorControllerParameterType::Bool:
            animator->SetBool(id, parameter.defaultBool);
            break;
        case engine::AnimatorControllerParameterType::Trigger:
            // A trigger has no default value to restore, so a pending one is cleared.
            animator->ResetTrigger(id);
            break;
        }
    }
}

// The radii bound each offset, forward and right, and not the total distance: offsets of 3 and 4
// put the point 5 away. When no walkable place is near, the point goes to the world origin. The
// controller owns the one transform it returns, so the next call moves it for everyone who kept
// it.
engine::Transform* BaseAIController::GetRandomPoint(float minRadius, float maxRadius)
{
    const engine::Transform& body = *transform();
    RandomController& random = *m_random;
    const float forward = random.Range(minRadius, maxRadius);
    const float right = random.Range(minRadius, maxRadius);
    const engine::Vector3 wanted = body.position() + body.forward() * forward + body.right() * right;
    engine::NavMeshHit hit;
    const bool found = engine::NavMeshQuery::SamplePosition(wanted, hit, RANDOM_POINT_SAMPLE_DISTANCE,
                                                            engine::NavMeshArea::AllAreas);
    engine::Transform& point = *m_randomPoint;
    point.SetPosition(found ? hit.position : engine::Vector3::zero());
    return &point;
}

void BaseAIController::AddForce(const engine::Vector3& force)
{
    // A new force replaces what is left of the previous one.
    m_moveForce = force / MOVE_FORCE_DIVISOR;
}

void BaseAIController::SetGravityScaler(float value)
{
    // The lower bound keeps gravity from being switched off or reversed. With the minimum as first
    // argument, NaN also gives the minimum.
    m_gravityScaler = std::max(MIN_GRAVITY_SCALER, value);
}

void BaseAIController::SetPhysicController(bool enabled)
{
    if (BaseCharacterController* motor = m_controller.get()) motor->SetEnabled(enabled);
}

void BaseAIController::EnableAvoidance()
{
    if (CharacterAvoidanceController* avoidance = m_avoidance.get()) avoidance->SetEnabled(true);
}

void BaseAIController::DisableAvoidance()
{
    if (CharacterAvoidanceController* avoidance = m_avoidance.get()) avoidance->SetEnabled(false);
}

void BaseAIController::MoveToScene(engine::Scene scene)
{
    engine::GameObject* object = gameObject();
    // Only root objects can change scene; a character with a parent stays where its parent is,
    // though its random point still moves.
    if (transform()->parent() == nullptr) engine::SceneManager::MoveGameObjectToScene(object, scene);
    // The random point goes with the character, so that it lives as long as the character's scene.
    if (engine::Transform* point = m_randomPoint.get())
        engine::SceneManager::MoveGameObjectToScene(point->gameObject(), scene);
    if (m_blackboard) OnMoveToScene(scene);
    OnChangeScene.Invoke(scene);
}

} // namespace Vexmoor

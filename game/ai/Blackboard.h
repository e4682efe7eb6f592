#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/ai/ITarget.h"

namespace Vexmoor {

// The AI state of one character, shared by its controller and its kind's state machine. Made by the
// controller when the character is created and refreshed at every activation. Each kind extends it;
// an override of Refresh or Release that does not call the base leaves the base fields alone.
class Blackboard
{
public:
    Blackboard();
    virtual ~Blackboard();
    Blackboard(const Blackboard&) = delete;
    Blackboard& operator=(const Blackboard&) = delete;

    // Seconds between two AI ticks.
    float aiRefershTime = DEFAULT_AI_REFRESH_TIME;
    // The last frame's delta time, written by the controller after the tick.
    float deltaTime = 0.0f;
    float fixedDeltaTime = 0.0f;
    // Signed forward speed: root motion writes it, or the kind writes it when there is none.
    float speed = 0.0f;
    // A target is set and watched.
    bool isValidTarget = false;
    bool isTargetDead = false;
    // The motor's enabled state, refreshed each frame.
    bool isControllerEnable = true;
    // The motor's grounded state, copied at each AI tick.
    bool isGround = false;
    bool isFollowObject = false;
    bool isMoveToDestination = false;
    // Speed comes from the animator's root motion.
    bool isRootMotion = true;
    bool isInitialized = false;
    // Turn towards `rotation` instead of the navigation heading.
    bool isOverrideRotation = false;
    // The body may be moved.
    bool isControlerMoveEnable = true;
    // The turn is applied to the body.
    bool isRotationEnabled = true;
    engine::Ref<engine::Animator> animator;
    // World position at the end of the last frame.
    engine::Vector3 position;
    // The wanted rotation of an override turn; the body's rotation at the end of every frame.
    engine::Quaternion rotation = engine::Quaternion::identity();
    engine::Ref<engine::Transform> destination;
    // The current attack or follow target.
    engine::Ref<ITarget> target;
    // What the head looks at and what the chest turns to (none: no look-at).
    engine::Ref<engine::Transform> headTarget;
    engine::Ref<engine::Transform> chestTarget;
    // The point in headTarget's local space that the head looks at.
    engine::Vector3 headTargetOffset;

    static constexpr float DEFAULT_AI_REFRESH_TIME = 0.2f;

    // Back to the state of a fresh activation: no target or look-at targets, no destination, motion
    // flags on, position zero, rotation identity. Keeps aiRefershTime, isRootMotion, isInitialized,
    // speed and animator.
    virtual void Refresh();
    // Called when the character is destroyed; nothing in the base.
    virtual void Release();
};

} // namespace Vexmoor

#pragma once

#include <initializer_list>
#include <string_view>

#include "game/core/RagdollBones.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// Recognises the eleven ragdoll bones of a zombie's skeleton by the names of their transforms (ordinal,
// ignoring case: the name contains one of the bone's fragments). A template set-up tool: the zombie's
// editor reset puts a joint controller on every rigidbody bone that IsValid accepts, and each joint
// controller takes its bone from ToRagdollBone.
class ZombieBoneUtility
{
public:
    ZombieBoneUtility() = delete;

    // "head".
    static bool IsHead(const engine::Transform& transform);
    // "hips".
    static bool IsHips(const engine::Transform& transform);
    // "spine", "middle_spine", "chest".
    static bool IsSpine(const engine::Transform& transform);
    // Hips or spine.
    static bool IsChest(const engine::Transform& transform);
    // "leftarm", "upper_arm_l", "upperarm_l".
    static bool IsLeftUpperArm(const engine::Transform& transform);
    // "leftforearm", "lower_arm_l", "lowerarm_l".
    static bool IsLeftLowerArm(const engine::Transform& transform);
    // "rightarm", "upper_arm_r", "upperarm_r".
    static bool IsRightUpperArm(const engine::Transform& transform);
    // "rightforearm", "lower_arm_r", "lowerarm_r".
    static bool IsRightLowerArm(const engine::Transform& transform);
    // "leftupleg", "upper_leg_l", "upperleg_l".
    static bool IsLeftUpperLeg(const engine::Transform& transform);
    // "leftleg", "lower_leg_l", "lowerleg_l".
    static bool IsLeftLowerLeg(const engine::Transform& transform);
    // "rightupleg", "upper_leg_r", "upperleg_r".
    static bool IsRightUpperLeg(const engine::Transform& transform);
    // "rightleg", "lower_leg_r", "lowerleg_r".
    static bool IsRightLowerLeg(const engine::Transform& transform);
    // "leftfoot", "foot_l".
    static bool IsLeftFoot(const engine::Transform& transform);
    // "rightfoot", "foot_r".
    static bool IsRightFoot(const engine::Transform& transform);

    // True when the transform's name contains one of the fragments (ordinal, ignoring case).
    static bool Contain(const engine::Transform& transform,
                        std::initializer_list<std::string_view> fragments);
    // One of the eleven bone tests holds (not the foot or chest tests).
    static bool IsValid(const engine::Transform& transform);
    // The first test that holds, in the order hips, spine, head, left upper arm, left lower arm, right
    // upper arm, right lower arm, left upper leg, left lower leg, right upper leg, right lower leg; a name
    // that passes none gives Head.
    static RagdollBones ToRagdollBone(const engine::Transform& transform);
};

} // namespace Vexmoor

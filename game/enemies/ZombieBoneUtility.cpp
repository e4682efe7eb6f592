/*
 * Sorts skeleton bones into ragdoll parts by looking for name fragments. Every single-bone test
 * hands its own list to Contain, and IsChest, IsValid and ToRagdollBone are built from those
 * tests. Nothing is stored between calls, so an answer depends on the transform's name alone. One
 * name can pass several tests, which makes the order of the tests in ToRagdollBone part of its
 * result.
 */
#include "game/enemies/ZombieBoneUtility.h"

#include "engine/scene/Transform.h"
#include "game/core/Utility.h"

namespace Vexmoor {

bool ZombieBoneUtility::Contain(const engine::Transform& transform,
                                std::initializer_list<std::string_view> fragments)
{
    const std::string& name = transform.name();
    // The first match ends the search, so the order of the fragments never changes the answer; an
    // empty list gives false.
    for (std::string_view fragment : fragments)
        if (Utility::StringContain(name, fragment)) return true;
    return false;
}

bool ZombieBoneUtility::IsHead(const engine::Transform& transform)
{
    return Contain(transform, {"head"});
}

bool ZombieBoneUtility::IsHips(const engine::Transform& transform)
{
    return Contain(transform, {"hips"});
}

bool ZombieBoneUtility::IsSpine(const engine::Transform& transform)
{
    return Contain(transform, {"spine", "middle_spine", "chest"});
}

bool ZombieBoneUtility::IsChest(const engine::Transform& transform)
{
    // Overlaps both tests it calls: a bone named "chest" passes through IsSpine, which holds that
    // fragment.
    return IsHips(transform) || IsSpine(transform);
}

bool ZombieBoneUtility::IsLeftUpperArm(const engine::Transform& transform)
{
    // "leftforearm" does not contain "leftarm", because "fore" stands between the two words, so a
    // forearm fails this test.
    return Contain(transform, {"leftarm", "upper_arm_l", "upperarm_l"});
}

bool ZombieBoneUtility::IsLeftLowerArm(const engine::Transform& transform)
{
    return Contain(transform, {"leftforearm", "lower_arm_l", "lowerarm_l"});
}

bool ZombieBoneUtility::IsRightUpperArm(const engine::Transform& transform)
{
    return Contain(transform, {"rightarm", "upper_arm_r", "upperarm_r"});
}

bool ZombieBoneUtility::IsRightLowerArm(const engine::Transform& transform)
{
    return Contain(transform, {"rightforearm", "lower_arm_r", "lowerarm_r"});
}

bool ZombieBoneUtility::IsLeftUpperLeg(const engine::Transform& transform)
{
    return Contain(transform, {"leftupleg", "upper_leg_l", "upperleg_l"});
}

bool ZombieBoneUtility::IsLeftLowerLeg(const engine::Transform& transform)
{
    // "leftupleg" does not contain "leftleg", so an upper leg is not taken for a lower one.
    return Contain(transform, {"leftleg", "lower_leg_l", "lowerleg_l"});
}

bool ZombieBoneUtility::IsRightUpperLeg(const engine::Transform& transform)
{
    return Contain(transform, {"rightupleg", "upper_leg_r", "upperleg_r"});
}

bool ZombieBoneUtility::IsRightLowerLeg(const engine::Transform& transform)
{
    return Contain(transform, {"rightleg", "lower_leg_r", "lowerleg_r"});
}

bool ZombieBoneUtility::IsLeftFoot(const engine::Transform& transform)
{
    return Contain(transform, {"leftfoot", "foot_l"});
}

bool ZombieBoneUtility::IsRightFoot(const engine::Transform& transform)
{
    return Contain(transform, {"rightfoot", "foot_r"});
}

bool ZombieBoneUtility::IsValid(const engine::Transform& transform)
{
    // ToRagdollBone answers Head both for a real head and for an unknown name; this test is what
    // tells the two apart.
    return IsHead(transform) || IsHips(transform) || IsSpine(transform) || IsLeftUpperArm(transform) ||
           IsLeftLowerArm(transform) || IsRightUpperArm(transform) || IsRightLowerArm(transform) ||
           IsLeftUpperLeg(transform) || IsLeftLowerLeg(transform) || IsRightUpperLeg(transform) ||
           IsRightLowerLeg(transform);
}

RagdollBones ZombieBoneUtility::ToRagdollBone(const engine::Transform& transform)
{
    // Order decides for names that pass more than one test: one holding both "hips" and "spine"
    // gives Hips, and one holding "spine" and "head" gives Spine.
    if (IsHips(transform)) return RagdollBones::Hips;
    if (IsSpine(transform)) return RagdollBones::Spine;
    if (IsHead(transform)) return RagdollBones::Head;
    if (IsLeftUpperArm(transform)) return RagdollBones::LeftUpperArm;
    if (IsLeftLowerArm(transform)) return RagdollBones::LeftLowerArm;
    if (IsRightUpperArm(transform)) return RagdollBones::RightUpperArm;
    if (IsRightLowerArm(transform)) return RagdollBones::RightLowerArm;
    if (IsLeftUpperLeg(transform)) return RagdollBones::LeftUpperLeg;
    if (IsLeftLowerLeg(transform)) return RagdollBones::LeftLowerLeg;
    if (IsRightUpperLeg(transform)) return RagdollBones::RightUpperLeg;
    if (IsRightLowerLeg(transform)) return RagdollBones::RightLowerLeg;
    // Feet end here too, as no foot test is made above: "leftfoot" gives Head.
    return RagdollBones::Head;
}

} // namespace Vexmoor

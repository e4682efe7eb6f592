#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Hash.h"

namespace engine {

enum class AnimatorControllerParameterType
{
    Float,
    Int,
    Bool,
    Trigger,
};

// How a transition condition compares its parameter with the threshold.
enum class AnimatorConditionMode
{
    If,       // bool or trigger is set
    IfNot,    // bool is clear
    Greater,  // float or int
    Less,     // float or int
    Equals,   // int
    NotEqual, // int
};

// Which clock drives an animator: the scaled frame time or the real (unscaled) one.
enum class AnimatorUpdateMode
{
    Normal,
    UnscaledTime,
};

// Stored for the game; headless animators always evaluate.
enum class AnimatorCullingMode
{
    AlwaysAnimate,
    CullUpdateTransforms,
    CullCompletely,
};

// Humanoid bones an animator finds by name under its object (GetBoneTransform).
enum class HumanBodyBones
{
    Hips,
    LeftUpperLeg,
    RightUpperLeg,
    LeftLowerLeg,
    RightLowerLeg,
    LeftFoot,
    RightFoot,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    RightShoulder,
    LeftUpperArm,
    RightUpperArm,
    LeftLowerArm,
    RightLowerArm,
    LeftHand,
    RightHand,
    LeftToes,
    RightToes,
    LeftEye,
    RightEye,
    Jaw,
    UpperChest,
    LastBone,
};

// One parameter of a controller, with its default value.
struct AnimatorControllerParameter
{
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;

    std::int32_t nameHash() const { return StringToHash(name); }
    void VisitFields(FieldVisitor& visitor);
};

// What an animator layer is playing: its current state, or the next state during a transition.
// All zero when there is no state.
struct AnimatorStateInfo
{
    std::int32_t fullPathHash = 0;  // hash of "Layer.SubMachine.State"
    std::int32_t shortNameHash = 0; // hash of the state's own name
    std::int32_t tagHash = 0;
    // Whole part: completed loops; fraction: progress in the current loop. Keeps growing past 1 on
    // clips that do not loop.
    float normalizedTime = 0.0f;
    float length = 0.0f; // seconds of one loop at speed 1
    float speed = 0.0f;  // the state's authored speed
    float speedMultiplier = 1.0f;
    bool loop = false;

    // True for the state's full path or short name.
    bool IsName(std::string_view name) const
    {
        std::int32_t hash = StringToHash(name);
        return hash == fullPathHash || hash == shortNameHash;
    }
    bool IsTag(std::string_view tag) const { return StringToHash(tag) == tagHash; }
};

template <> struct EnumNames<AnimatorControllerParameterType>
{
    static constexpr EnumEntry entries[] = {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}};
};
template <> struct EnumNames<AnimatorConditionMode>
{
    static constexpr EnumEntry entries[] = {{"If", 0},   {"IfNot", 1},  {"Greater", 2},
                                            {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}};
};
template <> struct EnumNames<AnimatorUpdateMode>
{
    static constexpr EnumEntry entries[] = {{"Normal", 0}, {"UnscaledTime", 1}};
};
template <> struct EnumNames<AnimatorCullingMode>
{
    static constexpr EnumEntry entries[] = {
        {"AlwaysAnimate", 0}, {"CullUpdateTransforms", 1}, {"CullCompletely", 2}};
};

} // namespace engine

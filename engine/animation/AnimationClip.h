#pragma once

#include <string>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/AnimationCurve.h"

namespace engine {

class FieldVisitor;

// What a legacy clip does when its time reaches its length.
enum class ClipWrapMode
{
    Once, // the last value is written, then the clip stops and rewinds
    Loop,
    ClampForever, // keeps playing, holding the last value
};

enum class CurveValueType
{
    Float,
    Vector3,
};

// A curve written into a field of a script while the clip plays: the component of type `component`
// (its registered or class name) on the object at `path` below the animation's object ("" for the
// object itself, "a/b" as Transform::Find), field `field` as the component describes it
// ("record.field" inside nested records). A float field takes `curve`; a Vector3 field takes
// `curve`, `curveY` and `curveZ` as x, y and z, and a Vector2 field (a rectangle's anchored position)
// the Vector3 binding's `curve` and `curveY`.
struct AnimationCurveBinding
{
    std::string path;
    std::string component;
    std::string field;
    CurveValueType type = CurveValueType::Float;
    AnimationCurve curve;
    AnimationCurve curveY;
    AnimationCurve curveZ;

    void VisitFields(FieldVisitor& visitor);
};

// A clip of the legacy clip player (Animation): curves over time in seconds. Its name (the asset's
// name) is the name the player plays it by.
class AnimationClip : public ScriptableAsset
{
public:
    AnimationClip();
    ~AnimationClip() override;

    float length = 0.0f; // seconds; 0 when loaded: the time of the last key of the curves
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    std::vector<AnimationCurveBinding> curves;

    void VisitFields(FieldVisitor& visitor) override;
    void OnAfterLoad() override;
};

template <> struct EnumNames<ClipWrapMode>
{
    static constexpr EnumEntry entries[] = {{"Once", 0}, {"Loop", 1}, {"ClampForever", 2}};
};
template <> struct EnumNames<CurveValueType>
{
    static constexpr EnumEntry entries[] = {{"Float", 0}, {"Vector3", 1}};
};

} // namespace engine

/*
 * Hands the stored fields of a clip and of its curve bindings to the field visitor, and works out
 * a missing clip length once loading is done.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimationCurveBinding::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "path", path);
    Field(visitor, "component", component);
    Field(visitor, "field", field);
    Field(visitor, "type", type);
    Field(visitor, "curve", curve);
    Field(visitor, "curveY", curveY);
    Field(visitor, "curveZ", curveZ);
}

AnimationClip::AnimationClip() = default;
AnimationClip::~AnimationClip() = default;

void AnimationClip::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "length", length);
    Field(visitor, "wrapMode", wrapMode);
    Field(visitor, "curves", curves);
}

// A length above 0 is kept as loaded. Otherwise the latest key time over all three curves of every
// binding is taken: last keys at 0.5, 2 and 1.5 give 2, and no keys at all give 0.
void AnimationClip::OnAfterLoad()
{
    if (length > 0.0f) return;
    float last = 0.0f;
    for (const AnimationCurveBinding& binding : curves)
        for (const AnimationCurve* curve : {&binding.curve, &binding.curveY, &binding.curveZ})
            for (const Keyframe& key : curve->keys())
                last = std::max(last, key.time);
    length = last;
}

} // namespace engine

/*
 * Enters two components and two assets in the type registry; the names are literals, so renaming a
 * class in code leaves the name it is registered under unchanged.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry)
{
    registry.RegisterComponent<Animator>("Animator");
    registry.RegisterComponent<Animation>("Animation");
    registry.RegisterAsset<AnimatorController>("AnimatorController");
    registry.RegisterAsset<AnimationClip>("AnimationClip");
}

} // namespace engine

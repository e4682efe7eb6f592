#pragma once

namespace engine {

class TypeRegistry;

// Registers the animation module's components (Animator, Animation) and assets (AnimatorController,
// AnimationClip) under their class names. Idempotent.
void RegisterAnimationTypes(TypeRegistry& registry);

} // namespace engine

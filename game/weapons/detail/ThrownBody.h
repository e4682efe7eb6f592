#pragma once

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
struct Vector3;
} // namespace engine

namespace Vexmoor {
class FAudioClip;
class IAttackable;
class ParticleSettings;
} // namespace Vexmoor

namespace Vexmoor::Weapons::detail {

// A body goes back into the hand: parented to it at its origin, unturned and at unit scale, on the WEAPON
// layer, kinematic.
void TakeInHand(engine::GameObject& body, engine::Transform* hand, engine::Rigidbody* rigidbody);
// A thrown body leaves the hand: a root object moves into the active scene, and it and the objects of
// every renderer below it (inactive ones included) take the layer.
void LeaveHand(engine::GameObject& body, int layer);
// What a thrown body struck can be damaged through: the attackable of the struck collider's object, else
// that of the other side's object; null for neither.
IAttackable* AttackableOf(const engine::Collision& collision);
// The clip's sound (its folder, type and sound) at the transform; nothing without a clip or an audio
// manager.
void PlayClip(const FAudioClip* clip, const engine::Transform* at);
// The effect at the position, unturned, once the particle manager has its pools ready (asked for when
// not): an effect not ready yet is not shown.
void PlayEffect(ParticleSettings* effect, const engine::Vector3& position);

} // namespace Vexmoor::Weapons::detail

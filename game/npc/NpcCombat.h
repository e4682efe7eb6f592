#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/IDamage.h"
#include "game/core/IHittable.h"
#include "game/enemies/IHitCollider.h"

namespace Vexmoor {

class BaseAIController;
class IScript;
class ITarget;
class ParticleSettings;
class Script;

// What the soldier, the companion, the civilians and the cat share of their bodies and their fights:
// the body hit volume each builds, the sight and shot casts of the two armed ones, the ray hit and the
// strike they deal. Main thread only.
class NpcCombat
{
public:
    NpcCombat() = delete;

    // The start of the reason with which the death of an escorted character ends the level, followed by
    // the character's object name.
    static constexpr std::string_view DEAD_REASON = "Character is Dead ";

    // The radius of every sphere the armed characters sweep, for their sight and for their shots.
    static constexpr float CAST_RADIUS = 0.2f;

    // The body hit volume: a capsule along Y with the motor's local centre, radius and height, following
    // the character's transform, owned by `owner`, on `layer`, at the root of the character's scene
    // (NpcUtility::CreateHitCollider). Null when the character has no motor to take the shape from.
    static IDynamicHitCollider<IDamage>* CreateBodyCollider(const BaseAIController& character,
                                                            IHittable<IDamage>& owner, int layer);
    // Activates or deactivates the volume's object; nothing without a volume.
    static void SetBodyColliderActive(IHitCollider<IDamage>* volume, bool active);

    // The nearest living target of the mask strictly within `radius` of `center` (the level's target
    // registry); null without one or without a registry.
    static ITarget* NearestTarget(std::int32_t mask, const engine::Vector3& center, float radius);
    // True when a sphere of CAST_RADIUS swept from `origin` along `line`, as far as its length, meets
    // nothing on `mask` (triggers ignored; what the sphere starts inside, such as the caster's own body,
    // does not count).
    static bool IsClear(const engine::Vector3& origin, const engine::Vector3& line, std::int32_t mask);
    // A shot's cast: the nearest collider on `mask` that a sphere of CAST_RADIUS swept from `origin`
    // along the unit `direction` meets within `distance` (triggers ignored); false when none.
    static bool Cast(const engine::Vector3& origin, const engine::Vector3& direction, float distance,
                     std::int32_t mask, engine::RaycastHit& hit);
    // Hands a RaycastDamage of (damage, force, hit, aggressor) to the attackable on the hit collider's
    // object; nothing when it carries none.
    static void DamageHit(const engine::RaycastHit& hit, float damage, float force, Script* aggressor);
    // A close strike: every zombie hit volume (ENEMY_COLLIDERS) touching the sphere takes a HitDamage of
    // `damage`, force 0, from the attacker, without ragdoll.
    static void Strike(BaseAIController& attacker, const engine::Vector3& center, float radius, float damage);

    // Plays the effect at the point, without rotation; nothing without an effect, or before the particle
    // manager has loaded it.
    static void SpawnHitEffect(ParticleSettings* effect, const engine::Vector3& position);

    // Ends the level failed because the character died ("Character is Dead <object name>").
    static void EndLevelForDeath(const IScript& character);

    // The look rotation of the direction from `from` to `to` on the horizontal plane; false (and
    // `rotation` untouched) when the two stand on one vertical.
    static bool HorizontalLook(const engine::Vector3& from, const engine::Vector3& to,
                               engine::Quaternion& rotation);
};

} // namespace Vexmoor

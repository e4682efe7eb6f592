#pragma once

#include "game/core/IHittable.h"
#include "game/core/RagdollBones.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/IZombieHitCollider.h"
#include "game/enemies/ZombieDamage.h"

namespace engine {
class GameObject;
}

namespace Vexmoor {

// The factory of the bone-tagged hit volumes of the bone-aware zombies. A volume lives on its own object,
// named "Hit Collider", on `layer`, at the root of the zombie's scene (the active scene when the zombie is
// missing); it follows its target each physics step, hands its damage to `zombie` and tags it with
// `bone`. Main thread only.
class ZombieUtility
{
public:
    ZombieUtility() = delete;

    // Shaped like the box, capsule or sphere collider of `target` (in that order of preference),
    // following `target`. Throws engine::MissingReferenceException, naming the object, when `target` has
    // none of these colliders; nothing is made then.
    static IZombieHitCollider* CreateHitCollider(engine::GameObject& target, IHittable<ZombieDamage>* zombie,
                                                 RagdollBones bone, int layer);
    // Shaped by the record (a box record gives a box, a capsule record a capsule, any other a sphere),
    // following the record's target.
    static IZombieHitCollider* CreateHitCollider(const HitColliderSettings& setting,
                                                 IHittable<ZombieDamage>* zombie, RagdollBones bone,
                                                 int layer);
};

} // namespace Vexmoor

#pragma once

namespace Vexmoor {

class BaseAIController;

// The attack hit of the zombies that bite (an animation event calls it): every attackable on
// ENEMY_RAYCAST in a sphere in front of the body, within a cone of the body's facing, takes a hit.
class ZombieBite
{
public:
    ZombieBite() = delete;

    // A sphere of radius `reach` at the body's position + up + forward × `stopDistance`; each collider in
    // it with an IAttackable whose object lies within `angle` degrees of the body's forward (measured from
    // the body's position) takes a HitDamage of (`damage`, `force`, the collider, `zombie`, no ragdoll),
    // in the overlap's order.
    static void Strike(BaseAIController& zombie, float stopDistance, float reach, float damage, float force,
                       float angle);
};

} // namespace Vexmoor

#pragma once

namespace Vexmoor {

class BaseAIController;
class BaseZombieBlackboard;
class BaseZombieSettings;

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
    // The bite of the kinds on the shared gait animator (the standard and low-cost zombies): nothing
    // without settings; otherwise Strike with the reach attackDistance + the target's radius, the
    // blackboard's damage and the settings' attackForce and attackAngle.
    static void Strike(BaseAIController& zombie, float stopDistance, const BaseZombieBlackboard& board,
                       const BaseZombieSettings* settings);
};

} // namespace Vexmoor

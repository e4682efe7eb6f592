/*
 * Turns one bite into a sphere query ahead of the zombie, where the first callback filters
 * colliders by angle and the second deals the hit; the blackboard overload only gathers the
 * numbers and forwards them.
 */
#include "game/enemies/ZombieBite.h"

#include "engine/scene/Transform.h"
#include "game/ai/BaseAIController.h"
#include "game/core/HitDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/BaseZombieBlackboard.h"
#include "game/enemies/BaseZombieSettings.h"
#include "game/enemies/ZombieKindUtility.h"

namespace Vexmoor {

void ZombieBite::Strike(BaseAIController& zombie, float stopDistance, float reach, float damage, float force,
                        float angle)
{
    const engine::Transform& body = *zombie.transform();
    const engine::Vector3 p = body.position();
    const engine::Vector3 f = body.forward();
    // With a stopDistance of 1.5 and a reach of 1, the sphere spans 0.5 to 2.5 units ahead at the
    // height of its centre.
    const engine::Vector3 centre = p + engine::Vector3::up() + f * stopDistance;
    // Within the attack cone, measured to the collider's object, which is the attackable's.
    zombie.OverlapSphereAttack(
        centre, reach, LayersAndTags::Mask::ENEMY_RAYCAST,
        [&](const engine::Collider& collider) {
            // The limit itself counts: with an angle of 60, exactly 60 degrees passes and 61
            // fails. Height differences affect the angle too, as nothing is flattened.
            return !(engine::Vector3::Angle(f, collider.transform()->position() - p) > angle);
        },
        [&](IAttackable& attackable, engine::Collider& collider) {
            attackable.ApplyDamage(HitDamage(damage, force, &collider, &zombie, false));
        });
}

void ZombieBite::Strike(BaseAIController& zombie, float stopDistance, const BaseZombieBlackboard& board,
                        const BaseZombieSettings* settings)
{
    if (settings == nullptr) return;
    Strike(zombie, stopDistance, ZombieKindUtility::Reach(board, settings->attackDistance), board.damage,
           settings->attackForce, settings->attackAngle);
}

} // namespace Vexmoor

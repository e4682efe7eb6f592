/*
 * Supplies the building blocks of NPC fights as functions that keep no state: making and switching
 * the body volume, finding a target, testing the sight line, casting a shot and passing on damage.
 * A shot runs Cast and then DamageHit on the same hit record, while a melee blow needs only
 * Strike. A missing motor, target registry or effect makes the call that needs it return null or
 * do nothing.
 */
#include "game/npc/NpcCombat.h"

#include <string>

#include "engine/physics/Physics.h"
#include "game/ai/BaseAIController.h"
#include "game/ai/TargetManager.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/core/RaycastDamage.h"
#include "game/core/Utility.h"
#include "game/enemies/HitColliderSettings.h"
#include "game/enemies/NpcUtility.h"
#include "game/level/GameManager.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

IDynamicHitCollider<IDamage>* NpcCombat::CreateBodyCollider(const BaseAIController& character,
                                                            IHittable<IDamage>& owner, int layer)
{
    const BaseCharacterController* motor = character.Controller();
    if (motor == nullptr) return nullptr;
    CapsuleHitColliderSettings shape;
    shape.direction = CapsuleColliderDirection::Y;
    shape.center = motor->LocalCenter();
    shape.radius = motor->Radius();
    shape.height = motor->Height();
    shape.target = character.transform();
    return NpcUtility::CreateHitCollider(shape, &owner, layer);
}

void NpcCombat::SetBodyColliderActive(IHitCollider<IDamage>* volume, bool active)
{
    Utility::SetActiveIScript(volume, active);
}

ITarget* NpcCombat::NearestTarget(std::int32_t mask, const engine::Vector3& center, float radius)
{
    TargetManager* targets = TargetManager::Instance();
    return targets != nullptr ? targets->Get(mask, center, radius, false) : nullptr;
}

bool NpcCombat::IsClear(const engine::Vector3& origin, const engine::Vector3& line, std::int32_t mask)
{
    const float length = line.magnitude();
    // A zero-length line has nothing in between, and dividing by its length would give no valid
    // direction. Otherwise a line of (3, 0, 4) has length 5 and is swept along (0.6, 0, 0.8) for 5
    // m.
    if (length <= 0.0f) return true;
    engine::RaycastHit hit;
    return !engine::Physics::SphereCast(origin, CAST_RADIUS, line / length, hit, length, mask,
                                        engine::QueryTriggerInteraction::Ignore);
}

bool NpcCombat::Cast(const engine::Vector3& origin, const engine::Vector3& direction, float distance,
                     std::int32_t mask, engine::RaycastHit& hit)
{
    // Unlike IsClear, this passes the direction on as given, so the caller must supply a unit
    // vector.
    return engine::Physics::SphereCast(origin, CAST_RADIUS, direction, hit, distance, mask,
                                       engine::QueryTriggerInteraction::Ignore);
}

void NpcCombat::DamageHit(const engine::RaycastHit& hit, float damage, float force, Script* aggressor)
{
    if (hit.collider == nullptr) return;
    if (IAttackable* attackable = hit.collider->GetComponent<IAttackable>())
        attackable->ApplyDamage(RaycastDamage(damage, force, hit, aggressor));
}

void NpcCombat::Strike(BaseAIController& attacker, const engine::Vector3& center, float radius, float damage)
{
    // The filter accepts every collider it is shown, which leaves the selection to the layer mask
    // and the radius. The second lambda holds the parameters by reference and must not outlive
    // this call.
    attacker.OverlapSphereAttack(
        center, radius, LayersAndTags::Mask::ENEMY_COLLIDER, [](const engine::Collider&) { return true; },
        [&](IAttackable& attackable, engine::Collider& collider) {
            attackable.ApplyDamage(HitDamage(damage, 0.0f, &collider, &attacker, false));
        });
}

void NpcCombat::SpawnHitEffect(ParticleSettings* effect, const engine::Vector3& position)
{
    const ParticleManager* particles = ParticleManager::Instance();
    if (effect == nullptr || particles == nullptr || !particles->IsLoaded(*effect)) return;
    ParticleManager::Spawn(effect, position, engine::Quaternion::identity());
}

void NpcCombat::EndLevelForDeath(const IScript& character)
{
    GameManager::EndLevel(UI::Hud::GameScoreResult::Faild, std::string(DEAD_REASON) + character.name());
}

bool NpcCombat::HorizontalLook(const engine::Vector3& from, const engine::Vector3& to,
                               engine::Quaternion& rotation)
{
    // Height is dropped so that the look does not tilt: from (0, 0, 0) to (3, 2, 4) gives (3, 0,
    // 4), normalized to (0.6, 0, 0.8).
    const engine::Vector3 towards(to.x - from.x, 0.0f, to.z - from.z);
    if (towards.sqrMagnitude() <= 0.0f) return false;
    rotation = engine::Quaternion::LookRotation(towards.normalized());
    return true;
}

} // namespace Vexmoor

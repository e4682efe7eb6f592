/*
 * Steps shared by several zombie kinds, written as static functions that keep nothing between
 * calls and work only on what is passed in or on the managers and player reached through
 * Instance(). At a spawn, a kind checks its settings, starts the fade-in, picks a target and
 * places the parachute. During play, the blackboard functions measure and face the target, and the
 * damage functions place blood and may change the target. Target choice goes through ZombieTarget,
 * and blood is spawned only after IsParticleReady agrees.
 */
#include "game/enemies/ZombieKindUtility.h"

#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "game/ai/BaseAIController.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TargetUtility.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/SpawnInfo.h"
#include "game/level/LevelAction.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/TurretController.h"
#include "game/world/Parachute.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

void ZombieKindUtility::ThrowWrongSettings(std::string_view kind, const Script& zombie,
                                           const EnemySettings* settings, std::string_view expected)
{
    throw engine::InvalidOperationException(
        std::string(kind) + " " + zombie.name() + ": spawned with " +
        (settings != nullptr ? "the settings " + settings->name() : std::string("no settings")) + ", a " +
        std::string(expected) + " is needed");
}

void ZombieKindUtility::StartFadeIn(CharacterSpawnAnimation* fade, const SpawnInfo& spawnInfo)
{
    if (fade == nullptr || !spawnInfo.IsSpawnColorAnimation()) return;
    // The speed goes in before the start, so the fade begins at this record's speed rather than at
    // one left by an earlier spawn of the same object.
    fade->SetSpeed(spawnInfo.spawnAnimationSpeed);
    fade->StartAnimation();
}

ITarget* ZombieKindUtility::ZombieTarget(TargetManager* targets)
{
    return targets != nullptr ? targets->Get(TargetUtility::ZOMBIE_TARGETS) : nullptr;
}

ITarget* ZombieKindUtility::SpawnTarget(const SpawnInfo& spawnInfo)
{
    ITarget* forced = spawnInfo.forceTarget.get();
    // A forced target wins outright; the registry is not asked then.
    return forced != nullptr ? forced : ZombieTarget(spawnInfo.targetManager.get());
}

void ZombieKindUtility::TakeTargetWhenNone(BaseAIController& character)
{
    const Blackboard* board = character.GetBlackboard();
    // A target already held is kept, even when the registry could offer another.
    if (board == nullptr || board->target) return;
    character.SetTarget(ZombieTarget(TargetManager::Instance()));
}

bool ZombieKindUtility::IsParticleReady(const ParticleSettings* settings)
{
    const ParticleManager* manager = ParticleManager::Instance();
    return settings != nullptr && manager != nullptr && manager->IsLoaded(*settings);
}

void ZombieKindUtility::SpawnBlood(ParticleSettings* blood, const IDamage& damage,
                                   const BaseCharacterController* motor)
{
    if (!IsParticleReady(blood)) return;
    const engine::Vector3 direction = damage.GetDirection();
    // A zero direction gives no way to look, so the effect then keeps the identity rotation.
    const engine::Quaternion look = direction.sqrMagnitude() > 0.0f
                                        ? engine::Quaternion::LookRotation(direction)
                                        : engine::Quaternion::identity();
    // LocalCenter is in the motor's own space and has to be turned into a world position. A melee
    // hit without a motor falls back to the position stored in the damage.
    const engine::Vector3 at = damage.GetDamageType() == DamageType::Hit && motor != nullptr
                                   ? motor->transform()->TransformPoint(motor->LocalCenter())
                                   : damage.GetPositon();
    ParticleManager::Spawn(blood, at, look);
}

void ZombieKindUtility::RequirePositive(const engine::ScriptableAsset& asset, const char* field, float value)
{
    // Written as a negated comparison so that NaN is refused along with 0 and negative values; a
    // test for value <= 0 would let NaN through.
    if (!(value > 0.0f))
        throw engine::ContentException(asset.assetPath(), field,
                                       fmt::format("must be above 0, got {}", value));
}

// The result is a plain distance, while TargetDistanceSquared is squared, so square this one
// before comparing. With attackDistance 1.5 and radius 0.5 the reach is 2, to be held against 4.
float ZombieKindUtility::Reach(const Blackboard& board, float attackDistance)
{
    const ITarget* target = board.target.get();
    return attackDistance + (target != nullptr ? target->GetRadius() : 0.0f);
}

float ZombieKindUtility::TargetDistanceSquared(const Blackboard& board)
{
    const ITarget* target = board.target.get();
    // Infinity makes a test for being within reach fail by itself when there is no target.
    if (target == nullptr) return std::numeric_limits<float>::infinity();
    return (target->transform()->position() - board.position).sqrMagnitude();
}

void ZombieKindUtility::LookAtTarget(Blackboard& board)
{
    const ITarget* target = board.target.get();
    if (target == nullptr) return;
    const engine::Vector3 towards = target->transform()->position() - board.position;
    // Height is dropped so that the character turns without tilting: an offset of (3, 2, 4)
    // becomes (3, 0, 4). A target straight above leaves a zero vector, and the old rotation stays.
    const engine::Vector3 horizontal(towards.x, 0.0f, towards.z);
    if (horizontal.sqrMagnitude() > 0.0f) board.rotation = engine::Quaternion::LookRotation(horizontal);
}

void ZombieKindUtility::RetargetToTurret(BaseAIController& character, const IDamage& damage)
{
    // The cast yields null for no aggressor or for another class, and the present target is then
    // left alone.
    if (auto* turret = dynamic_cast<Weapons::TurretController*>(damage.GetAggressor()))
        character.SetTarget(turret);
}

void ZombieKindUtility::StartParachuteDrop(BaseAIController& zombie, const SpawnInfo& spawnInfo)
{
    Parachute* parachute = spawnInfo.parachute.get();
    // Set without a parachute as well, so that a reused zombie loses the cap of an earlier drop.
    zombie.SetGravitySpeedClamp(parachute != nullptr ? parachute->Speed()
                                                     : std::numeric_limits<float>::infinity());
    if (parachute == nullptr) return;
    const BaseCharacterController* motor = zombie.Controller();
    const float height = motor != nullptr ? motor->Height() : 0.0f;
    // A motor 1.8 high with a record position at y 10 puts the parachute at y 11.8; without a
    // motor it sits at the record's position.
    parachute->transform()->SetPosition(spawnInfo.position + engine::Vector3::up() * height);
}

void ZombieKindUtility::PointGuideArrow(const LevelAction& action, engine::Transform* zombie)
{
    if (action.type != ActionType::SpawnBoss) return;
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetArrowTarget(action.enabledArrow ? zombie : nullptr);
}

} // namespace Vexmoor

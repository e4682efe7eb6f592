#pragma once

#include <string_view>

namespace engine {
class ScriptableAsset;
class Transform;
} // namespace engine

namespace Vexmoor {

class BaseAIController;
class BaseCharacterController;
class Blackboard;
class CharacterSpawnAnimation;
class EnemySettings;
class IDamage;
class ITarget;
class ParticleSettings;
class Script;
class TargetManager;
struct LevelAction;
struct SpawnInfo;

// The steps that every zombie kind takes alike whatever its blackboard (the standard and low-cost zombies,
// the police, fat, kamikaze, monk and inspector zombies; their bite is ZombieBite's): the spawn's settings
// check, fade-in and target, the blood of a blow, reach and target distance, the turn to the target, a
// turret's retarget, the registry's target, the SpawnBoss arrow and their settings' checks. Main thread
// only.
class ZombieKindUtility
{
public:
    ZombieKindUtility() = delete;

    // Throws engine::InvalidOperationException "<kind> <object name>: spawned with the settings <name>
    // (no settings), a <expected> is needed".
    [[noreturn]] static void ThrowWrongSettings(std::string_view kind, const Script& zombie,
                                                const EnemySettings* settings, std::string_view expected);
    // Starts the spawn fade-in at the record's speed when the record asks for it (and there is one).
    static void StartFadeIn(CharacterSpawnAnimation* fade, const SpawnInfo& spawnInfo);
    // A target for a zombie from the registry (ZOMBIE_TARGETS); none without a registry or a target.
    static ITarget* ZombieTarget(TargetManager* targets);
    // A spawn's target: the record's forced target, else the zombie target of the record's registry.
    static ITarget* SpawnTarget(const SpawnInfo& spawnInfo);
    // A character without a target takes the zombie target of the level's registry (SetTarget keeps the
    // target it has when the registry offers none).
    static void TakeTargetWhenNone(BaseAIController& character);

    // The hit effect, looking along the blow: at the motor's centre for a melee hit, else at the blow's
    // position. Nothing without the effect or while its pools are not built.
    static void SpawnBlood(ParticleSettings* blood, const IDamage& damage,
                           const BaseCharacterController* motor);
    // The effect is set and its pools are built (a spawn before then would fail).
    static bool IsParticleReady(const ParticleSettings* settings);
    // Settings loading: throws engine::ContentException naming the asset's file and the field unless the
    // value is above 0.
    static void RequirePositive(const engine::ScriptableAsset& asset, const char* field, float value);
    // Of the character's blackboard: attackDistance + the target's radius (attackDistance without a
    // target), and the squared distance from the character to its target (+infinity without one).
    static float Reach(const Blackboard& board, float attackDistance);
    static float TargetDistanceSquared(const Blackboard& board);
    // The override rotation looks at the target on the ground plane (nothing without a target, or with
    // the target straight above or below).
    static void LookAtTarget(Blackboard& board);
    // A sentry turret that dealt the blow becomes the character's target.
    static void RetargetToTurret(BaseAIController& character, const IDamage& damage);
    // The start of a parachute drop (the kinds that land by parachute: the standard and low-cost
    // zombies): the character's fall speed capped at the record's parachute's speed (unlimited without a
    // parachute), and the parachute placed at the record's position raised by the motor's height.
    static void StartParachuteDrop(BaseAIController& zombie, const SpawnInfo& spawnInfo);
    // A SpawnBoss step points the player's guide arrow at `zombie`, or clears it without enabledArrow;
    // other steps are ignored.
    static void PointGuideArrow(const LevelAction& action, engine::Transform* zombie);
};

} // namespace Vexmoor

#pragma once

namespace engine {
class ScriptableAsset;
class Transform;
} // namespace engine

namespace Vexmoor {

class BaseAIController;
class BaseCharacterController;
class Blackboard;
class IDamage;
class ParticleSettings;
struct LevelAction;

// The steps that the zombie kinds take alike whatever their blackboard (the police, fat, kamikaze, monk
// and inspector zombies; their bite is ZombieBite's): the blood of a blow, reach and target distance, the
// turn to the target, a turret's retarget, the SpawnBoss arrow and their settings' checks. Main thread
// only.
class ZombieKindUtility
{
public:
    ZombieKindUtility() = delete;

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
    // A SpawnBoss step points the player's guide arrow at `zombie`, or clears it without enabledArrow;
    // other steps are ignored.
    static void PointGuideArrow(const LevelAction& action, engine::Transform* zombie);
};

} // namespace Vexmoor

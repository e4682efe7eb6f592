#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {
class EventInstance;
class GameObject;
class ScriptableAsset;
class Transform;
} // namespace engine

namespace Vexmoor {

class CharacterSpawnAnimation;
class FAudioClip;
class IDamage;
class EnemySettings;
class EnemySpawner;
class IEnemy;
class ITarget;
class LevelSettings;
class ParticleSettings;
class Script;
class TargetManager;
struct LevelAction;
struct SpawnInfo;

// The steps that the zombie kinds with a single body hit volume (the fat, kamikaze, monk and inspector
// zombies, through SpecialZombie<T>) take alike. Main thread only.
class SpecialZombieUtility
{
public:
    SpecialZombieUtility() = delete;

    // Throws engine::InvalidOperationException "<kind> <object name>: spawned with the settings <name>
    // (no settings), a <expected> is needed".
    // A kind's settings asset with a `health` of 0 or less (its zombies would spawn dead): throws
    // engine::ContentException naming the asset and the field.
    static void CheckHealth(const engine::ScriptableAsset& settings, float health);
    [[noreturn]] static void ThrowWrongSettings(std::string_view kind, const Script& zombie,
                                                const EnemySettings* settings, std::string_view expected);
    // A SpawnBoss step points the player's guide arrow at the body, or clears it when the step's
    // enabledArrow is off; other steps (or no player) do nothing.
    static void ReceiveAction(const LevelAction& action, engine::Transform& body);
    // Starts the spawn fade-in at the record's speed when the record asks for it (and there is one).
    static void StartFadeIn(CharacterSpawnAnimation* fade, const SpawnInfo& spawnInfo);
    // A target for a zombie from the registry (ZOMBIE_TARGETS); none without a registry or a target.
    static ITarget* ZombieTarget(TargetManager* targets);
    // The kill on the level's scoreboard (never a headshot). A kind that the scoreboard does not list is
    // a content error: it is logged, and the caller's report goes on so that the zombie still leaves its
    // wave. Nothing without level settings or a scoreboard.
    static void AddKill(const LevelSettings* level, const EnemySettings& settings);
    // One step of the games-service achievement of special-zombie kills.
    static void CountSpecialKill();
    // Out of the wave: Remove (not forced) on the zombie's spawner, or on the level's when it has none.
    static void LeaveSpawner(IEnemy& enemy, EnemySpawner* spawner);
    // The death blast of the exploding kinds (the fat and the kamikaze): an explosion of the damage, push
    // and radius queued at `centre` with the zombie as its aggressor and the fat zombie's class ignored
    // (ExplosionManager), the blast effect at the zombie's position without a turn, and the clip's sound
    // in "Enemies" / "Zombie Fat" at the zombie. Missing effects are skipped.
    static void Blast(Script& zombie, float damage, float force, float radius, const engine::Vector3& centre,
                      ParticleSettings* effect, const FAudioClip* audio);
    // A one-shot of the clip at the body (the animation event PlaySound); nothing without a clip.
    static void PlayOneShot(const FAudioClip* clip, engine::Transform& body);
    // The voice of the walking kinds: the held event stops, and the clip's event ("event:/Sounds/" +
    // folder + "/" + type + "/" + sound) starts at the position and is released, so that it plays to its
    // end. Nothing without a clip.
    static void StartVoice(engine::EventInstance& voice, const FAudioClip* clip, const engine::Vector3& at);
    // Stops the held voice at once and releases it; nothing when none is held.
    static void StopVoice(engine::EventInstance& voice);
    // The template set-up of the exploding kinds: the ENEMY layer on the whole tree and the motor's
    // shape (slope 45, step 0.4, skin 0.08, minimum move 0.0001, centre (0, 1, 0), radius 0.5, height 2).
    static void ResetExplodingTemplate(engine::GameObject& zombie);
    // The damage's aggressor is of the class ZombieSpecialFat exactly (a fat's spray or blast).
    static bool IsDealtByFat(const IDamage& damage);
    // Plays the blood effect at the point, looking along the direction (no turn for a zero direction),
    // attached to `parent` (world placement) or free without one. Nothing without an effect.
    static void SpawnBlood(ParticleSettings* blood, const engine::Vector3& position,
                           const engine::Vector3& direction, engine::Transform* parent);
};

} // namespace Vexmoor

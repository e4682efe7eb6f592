#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Vexmoor {

class FAudioClip;
class IDamage;
class ParticleSettings;
class Script;

// The steps that the zombie kinds with a single body hit volume (the fat, kamikaze, monk and inspector
// zombies, through SpecialZombie<T>) take alike beyond those of every kind (ZombieKindUtility,
// ZombieKillReport). Main thread only.
class SpecialZombieUtility
{
public:
    SpecialZombieUtility() = delete;

    // One step of the games-service achievement of special-zombie kills (nothing while signed out).
    static void CountSpecialKill();
    // The death blast of the exploding kinds (the fat and the kamikaze): an explosion of the damage, push
    // and radius queued at `centre` with the zombie as its aggressor and the fat zombie's class ignored
    // (ExplosionManager), the blast effect at the zombie's position without a turn, and the clip's sound
    // in "Enemies" / "Zombie Fat" at the zombie. Missing effects are skipped.
    static void Blast(Script& zombie, float damage, float force, float radius, const engine::Vector3& centre,
                      ParticleSettings* effect, const FAudioClip* audio);
    // The template set-up of the exploding kinds: the ENEMY layer on the whole tree and the motor's
    // shape (slope 45, step 0.4, skin 0.08, minimum move 0.0001, centre (0, 1, 0), radius 0.5, height 2).
    static void ResetExplodingTemplate(engine::GameObject& zombie);
    // The damage's aggressor is of the class ZombieSpecialFat exactly (a fat's spray or blast).
    static bool IsDealtByFat(const IDamage& damage);
    // The hit effect of the exploding kinds: at the blow's position, looking along it, attached to the
    // zombie (world placement). Nothing without the effect or while its pools are not built.
    static void SpawnBloodOn(ParticleSettings* blood, const IDamage& damage, engine::Transform& zombie);
};

} // namespace Vexmoor

/*
 * Carries out the shared hit, death and template steps of the special zombies as static calls that
 * keep no state of a zombie between them. Blast names the zombie as the explosion's aggressor, and
 * IsDealtByFat tests the aggressor a damage record carries. Effects, clips and singleton instances
 * are tested before use, so a missing one drops its own step and not the rest of the call.
 */
#include "game/enemies/SpecialZombieUtility.h"

#include <typeindex>
#include <typeinfo>

#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/IDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombieSpecialFat.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

namespace {
constexpr const char* ENEMIES_FOLDER = "Enemies";
constexpr const char* ZOMBIE_FAT_TYPE = "Zombie Fat";
// The motor of the exploding kinds' templates.
constexpr float EXPLODING_SLOPE_LIMIT = 45.0f;
constexpr float EXPLODING_STEP_OFFSET = 0.4f;
constexpr float EXPLODING_SKIN_WIDTH = 0.08f;
constexpr float EXPLODING_MIN_MOVE = 0.0001f;
constexpr float EXPLODING_RADIUS = 0.5f;
constexpr float EXPLODING_HEIGHT = 2.0f;
} // namespace

void SpecialZombieUtility::CountSpecialKill()
{
    if (ServicesManager* services = ServicesManager::Instance())
        services->IncrementAchievement(GamesServiceIds::achievement_the_fury, 1);
}

void SpecialZombieUtility::Blast(Script& zombie, float damage, float force, float radius,
                                 const engine::Vector3& centre, ParticleSettings* effect,
                                 const FAudioClip* audio)
{
    // Static storage keeps this list alive after the call returns, which matters because the
    // explosion is queued. The match is by type_index, so it names this one class and not its
    // subclasses.
    static const std::type_index FAT_ONLY[] = {typeid(ZombieSpecialFat)};
    ExplosionManager::Explosion(damage, force, radius, centre, &zombie, FAT_ONLY);
    engine::Transform& body = *zombie.transform();
    // The effect uses the body's position, not `centre`, so the two may differ when a caller
    // raises the blast's centre.
    if (ZombieKindUtility::IsParticleReady(effect))
        ParticleManager::Spawn(effect, body.position(), engine::Quaternion::identity());
    if (audio != nullptr)
        if (AudioManager* sounds = AudioManager::Instance())
            sounds->Play(ENEMIES_FOLDER, ZOMBIE_FAT_TYPE, audio->sound, &body);
}

void SpecialZombieUtility::ResetExplodingTemplate(engine::GameObject& zombie)
{
    GameObjectExtension::SetLayerRecursivily(zombie, LayersAndTags::Layers::ENEMY);
    engine::CharacterController* motor = zombie.GetComponent<engine::CharacterController>();
    // The layer is already set by now, so an object without a motor still gets that half of the
    // set-up.
    if (motor == nullptr) return;
    motor->SetSlopeLimit(EXPLODING_SLOPE_LIMIT);
    motor->SetStepOffset(EXPLODING_STEP_OFFSET);
    motor->SetSkinWidth(EXPLODING_SKIN_WIDTH);
    motor->SetMinMoveDistance(EXPLODING_MIN_MOVE);
    // Half the height of 2 above the origin: the capsule spans y = 0 to y = 2, with its foot at
    // the object's origin. Change the centre and the height together.
    motor->SetCenter({0.0f, 1.0f, 0.0f});
    motor->SetRadius(EXPLODING_RADIUS);
    motor->SetHeight(EXPLODING_HEIGHT);
}

bool SpecialZombieUtility::IsDealtByFat(const IDamage& damage)
{
    const Script* aggressor = damage.GetAggressor();
    // The null test must come first, since typeid on a dereferenced null polymorphic pointer
    // throws std::bad_typeid.
    return aggressor != nullptr && typeid(*aggressor) == typeid(ZombieSpecialFat);
}

void SpecialZombieUtility::SpawnBloodOn(ParticleSettings* blood, const IDamage& damage,
                                        engine::Transform& zombie)
{
    if (!ZombieKindUtility::IsParticleReady(blood)) return;
    const engine::Vector3 direction = damage.GetDirection();
    // A zero direction has no heading to look along, so the effect is then left unturned.
    const engine::Quaternion look = direction.sqrMagnitude() > 0.0f
                                        ? engine::Quaternion::LookRotation(direction)
                                        : engine::Quaternion::identity();
    ParticleManager::Spawn(blood, &zombie, damage.GetPositon(), look, ParticleManager::Space::World);
}

} // namespace Vexmoor

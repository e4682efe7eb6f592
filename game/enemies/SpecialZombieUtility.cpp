#include "game/enemies/SpecialZombieUtility.h"

#include <string>
#include <typeindex>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/EventInstance.h"
#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ai/TargetManager.h"
#include "game/ai/TargetUtility.h"
#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/enemies/CharacterSpawnAnimation.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/SpawnInfo.h"
#include "game/enemies/ZombieSpecialFat.h"
#include "game/level/LevelAction.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

namespace {
constexpr const char* SOUNDS_PREFIX = "event:/Sounds/";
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

void SpecialZombieUtility::CheckHealth(const engine::ScriptableAsset& settings, float health)
{
    if (!(health > 0.0f))
        throw engine::ContentException(settings.assetPath(), "health",
                                       fmt::format("must be above 0, got {}", health));
}

void SpecialZombieUtility::ThrowWrongSettings(std::string_view kind, const Script& zombie,
                                              const EnemySettings* settings, std::string_view expected)
{
    throw engine::InvalidOperationException(
        std::string(kind) + " " + zombie.name() + ": spawned with " +
        (settings != nullptr ? "the settings " + settings->name() : std::string("no settings")) + ", a " +
        std::string(expected) + " is needed");
}

void SpecialZombieUtility::ReceiveAction(const LevelAction& action, engine::Transform& body)
{
    if (action.type != ActionType::SpawnBoss) return;
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetArrowTarget(action.enabledArrow ? &body : nullptr);
}

void SpecialZombieUtility::StartFadeIn(CharacterSpawnAnimation* fade, const SpawnInfo& spawnInfo)
{
    if (fade == nullptr || !spawnInfo.IsSpawnColorAnimation()) return;
    fade->SetSpeed(spawnInfo.spawnAnimationSpeed);
    fade->StartAnimation();
}

ITarget* SpecialZombieUtility::ZombieTarget(TargetManager* targets)
{
    return targets != nullptr ? targets->Get(TargetUtility::ZOMBIE_TARGETS) : nullptr;
}

void SpecialZombieUtility::AddKill(const LevelSettings* level, const EnemySettings& settings)
{
    Scoreboard* scoreboard = level != nullptr ? level->scoreboard.get() : nullptr;
    if (scoreboard == nullptr) return;
    try {
        scoreboard->AddKill(settings, false);
    } catch (const Scoreboard::InvalidEnemyException& error) {
        Log::Error(error.what());
    }
}

void SpecialZombieUtility::CountSpecialKill()
{
    if (ServicesManager* services = ServicesManager::Instance())
        services->IncrementAchievement(GamesServiceIds::achievement_the_fury, 1);
}

void SpecialZombieUtility::LeaveSpawner(IEnemy& enemy, EnemySpawner* spawner)
{
    if (spawner == nullptr) spawner = EnemySpawner::Instance();
    if (spawner != nullptr) spawner->Remove(&enemy, false);
}

void SpecialZombieUtility::Blast(Script& zombie, float damage, float force, float radius,
                                 const engine::Vector3& centre, ParticleSettings* effect,
                                 const FAudioClip* audio)
{
    static const std::type_index FAT_ONLY[] = {typeid(ZombieSpecialFat)};
    ExplosionManager::Explosion(damage, force, radius, centre, &zombie, FAT_ONLY);
    engine::Transform& body = *zombie.transform();
    if (effect != nullptr) ParticleManager::Spawn(effect, body.position(), engine::Quaternion::identity());
    if (audio != nullptr)
        if (AudioManager* sounds = AudioManager::Instance())
            sounds->Play(ENEMIES_FOLDER, ZOMBIE_FAT_TYPE, audio->sound, &body);
}

void SpecialZombieUtility::PlayOneShot(const FAudioClip* clip, engine::Transform& body)
{
    if (clip == nullptr) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(clip->folder, clip->type, clip->sound, &body);
}

void SpecialZombieUtility::StartVoice(engine::EventInstance& voice, const FAudioClip* clip,
                                      const engine::Vector3& at)
{
    if (clip == nullptr) return;
    StopVoice(voice);
    const std::string path = std::string(SOUNDS_PREFIX) + clip->folder + "/" + clip->type + "/" + clip->sound;
    voice = engine::Audio::system().CreateInstance(path);
    voice.Set3DAttributes(engine::Attributes3D(at));
    voice.Start();
    voice.Release();
}

void SpecialZombieUtility::StopVoice(engine::EventInstance& voice)
{
    if (!voice.isValid()) return;
    voice.Stop(engine::StopMode::Immediate);
    voice.Release();
    voice = {};
}

void SpecialZombieUtility::ResetExplodingTemplate(engine::GameObject& zombie)
{
    GameObjectExtension::SetLayerRecursivily(zombie, LayersAndTags::Layers::ENEMY);
    engine::CharacterController* motor = zombie.GetComponent<engine::CharacterController>();
    if (motor == nullptr) return;
    motor->SetSlopeLimit(EXPLODING_SLOPE_LIMIT);
    motor->SetStepOffset(EXPLODING_STEP_OFFSET);
    motor->SetSkinWidth(EXPLODING_SKIN_WIDTH);
    motor->SetMinMoveDistance(EXPLODING_MIN_MOVE);
    motor->SetCenter({0.0f, 1.0f, 0.0f});
    motor->SetRadius(EXPLODING_RADIUS);
    motor->SetHeight(EXPLODING_HEIGHT);
}

bool SpecialZombieUtility::IsDealtByFat(const IDamage& damage)
{
    const Script* aggressor = damage.GetAggressor();
    return aggressor != nullptr && typeid(*aggressor) == typeid(ZombieSpecialFat);
}

void SpecialZombieUtility::SpawnBlood(ParticleSettings* blood, const engine::Vector3& position,
                                      const engine::Vector3& direction, engine::Transform* parent)
{
    if (blood == nullptr) return;
    const engine::Quaternion rotation = direction.sqrMagnitude() > 0.0f
                                            ? engine::Quaternion::LookRotation(direction)
                                            : engine::Quaternion::identity();
    if (parent != nullptr)
        ParticleManager::Spawn(blood, parent, position, rotation, ParticleManager::Space::World);
    else
        ParticleManager::Spawn(blood, position, rotation);
}

} // namespace Vexmoor

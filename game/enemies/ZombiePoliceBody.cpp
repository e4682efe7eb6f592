#include "game/enemies/ZombiePoliceBody.h"

#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentException.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/GameObject.h"
#include "game/ai/BaseAIController.h"
#include "game/core/AudioManager.h"
#include "game/core/Hermes.h"
#include "game/core/HitDamage.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/core/Utility.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/NpcUtility.h"
#include "game/level/LevelAction.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/TurretController.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor {

namespace {
constexpr const char* SOUNDS_PREFIX = "event:/Sounds/";
const std::int32_t DISSOLVER_ID = engine::Shader::PropertyToID("_DissolverAmount");

void AddMaterials(MaterialSet& set, engine::Renderer* renderer)
{
    if (renderer == nullptr) return;
    for (engine::Material* material : renderer->materials())
        set.Add(material);
}
} // namespace

ZombiePoliceBody::ZombiePoliceBody() = default;
ZombiePoliceBody::~ZombiePoliceBody() = default;

void ZombiePoliceBody::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "m_helmet", m_helmet);
    engine::Field(visitor, "m_shield", m_shield);
    engine::Field(visitor, "m_meshRenderer", m_meshRenderer);
    engine::Field(visitor, "m_weaponRenderer", m_weaponRenderer);
    engine::Field(visitor, "m_headColliderSettings", m_headColliderSettings);
    engine::Field(visitor, "m_bodyColliderSettings", m_bodyColliderSettings);
}

void ZombiePoliceBody::Build(IHittable<IDamage>& owner)
{
    const std::string who = owner.gameObject()->name();
    if (!m_helmet) throw engine::InvalidOperationException("Police zombie " + who + ": m_helmet is not set");
    if (!m_shield) throw engine::InvalidOperationException("Police zombie " + who + ": m_shield is not set");
    const int layer = LayersAndTags::Layers::ENEMY_COLLIDERS;
    m_headVolume = NpcUtility::CreateHitCollider(m_headColliderSettings, &owner, layer);
    m_bodyVolume = NpcUtility::CreateHitCollider(m_bodyColliderSettings, &owner, layer);
    HideVolumes();
}

void ZombiePoliceBody::CollectMaterials()
{
    AddMaterials(m_materials, m_meshRenderer.get());
    AddMaterials(m_materials, m_weaponRenderer.get());
    if (ZombieShield* helmet = m_helmet.get()) AddMaterials(m_materials, helmet->GetRenderer());
    if (ZombieShield* shield = m_shield.get()) {
        AddMaterials(m_materials, shield->GetRenderer());
        AddMaterials(m_materials, shield->GetPhysicPropRenderer());
    }
}

void ZombiePoliceBody::ShowHeadVolume()
{
    Utility::SetActiveIScript(m_headVolume.get(), true);
}

void ZombiePoliceBody::HideVolumes()
{
    Utility::SetActiveIScript(m_headVolume.get(), false);
    Utility::SetActiveIScript(m_bodyVolume.get(), false);
}

void ZombiePoliceBody::MoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(m_headVolume.get(), scene);
    Utility::MoveGameObjectToScene(m_bodyVolume.get(), scene);
    for (ZombieShield* piece : {m_helmet.get(), m_shield.get()})
        if (piece != nullptr) Utility::MoveGameObjectToScene(piece->DeadObject(), scene);
}

void ZombiePoliceBody::Destroy()
{
    for (IDynamicHitCollider<IDamage>* volume : {m_headVolume.get(), m_bodyVolume.get()})
        if (volume != nullptr) engine::Destroy(volume->gameObject());
}

void ZombiePoliceBody::Arm(float shieldHealth, float helmetHealth)
{
    m_materials.SetFloat(DISSOLVER_ID, 0.0f);
    ZombieShield& shield = *m_shield;
    ZombieShield& helmet = *m_helmet;
    shield.Initialize(shieldHealth);
    helmet.Initialize(helmetHealth);
    shield.gameObject()->SetActive(true);
    helmet.gameObject()->SetActive(true);
    HideVolumes();
    Utility::SetActiveIScript(m_bodyVolume.get(), true);
}

void ZombiePoliceBody::ClearDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = false;
    m_isDissolverCompleted = false;
}

void ZombiePoliceBody::StartDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = true;
    m_isDissolverCompleted = false;
}

void ZombiePoliceBody::UpdateDissolve(float speed, float dt)
{
    if (!m_isDissolver || m_isDissolverCompleted) return;
    m_dissolverTime += speed * dt;
    m_materials.SetFloat(DISSOLVER_ID, m_dissolverTime);
    m_isDissolverCompleted = m_dissolverTime > 1.0f;
}

bool ZombiePoliceBody::RedyToRemove() const
{
    if (m_isDissolver && m_isDissolverCompleted) return true;
    const engine::SkinnedMeshRenderer* body = m_meshRenderer.get();
    return body != nullptr && !body->enabled();
}

float ZombiePoliceBody::BodyDamage(const IDamage& damage, const IMortal& target, bool shieldStands,
                                   float absorbed)
{
    float amount = damage.GetDamage(target);
    if (shieldStands && damage.GetDamageType() == DamageType::Explosion) amount *= 1.0f - absorbed;
    return amount;
}

bool ZombiePoliceBody::IsParticleReady(const ParticleSettings* settings)
{
    const ParticleManager* manager = ParticleManager::Instance();
    return settings != nullptr && manager != nullptr && manager->IsLoaded(*settings);
}

void ZombiePoliceBody::SpawnBlood(ParticleSettings* blood, const IDamage& damage,
                                  const BaseCharacterController* motor)
{
    if (!IsParticleReady(blood)) return;
    const engine::Vector3 direction = damage.GetDirection();
    const engine::Quaternion look = direction.sqrMagnitude() > 0.0f
                                        ? engine::Quaternion::LookRotation(direction)
                                        : engine::Quaternion::identity();
    const engine::Vector3 at = damage.GetDamageType() == DamageType::Hit && motor != nullptr
                                   ? motor->transform()->TransformPoint(motor->LocalCenter())
                                   : damage.GetPositon();
    ParticleManager::Spawn(blood, at, look);
}

void ZombiePoliceBody::Attack(BaseAIController& attacker, float stopDistance, float radius, float angle,
                              float damage, float force)
{
    const engine::Transform& body = *attacker.transform();
    const engine::Vector3 p = body.position();
    const engine::Vector3 f = body.forward();
    const engine::Vector3 centre = p + engine::Vector3::up() + f * stopDistance;
    attacker.OverlapSphereAttack(
        centre, radius, LayersAndTags::Mask::ENEMY_RAYCAST,
        [&](const engine::Collider& collider) {
            return !(engine::Vector3::Angle(f, collider.transform()->position() - p) > angle);
        },
        [&](IAttackable& attackable, engine::Collider& collider) {
            attackable.ApplyDamage(HitDamage(damage, force, &collider, &attacker, false));
        });
}

void ZombiePoliceBody::RequirePositive(const engine::ScriptableAsset& asset, const char* field, float value)
{
    if (!(value > 0.0f))
        throw engine::ContentException(asset.assetPath(), field,
                                       fmt::format("must be above 0, got {}", value));
}

float ZombiePoliceBody::Reach(const Blackboard& board, float attackDistance)
{
    const ITarget* target = board.target.get();
    return attackDistance + (target != nullptr ? target->GetRadius() : 0.0f);
}

float ZombiePoliceBody::TargetDistanceSquared(const Blackboard& board)
{
    const ITarget* target = board.target.get();
    if (target == nullptr) return std::numeric_limits<float>::infinity();
    return (target->transform()->position() - board.position).sqrMagnitude();
}

void ZombiePoliceBody::LookAtTarget(Blackboard& board)
{
    const ITarget* target = board.target.get();
    if (target == nullptr) return;
    const engine::Vector3 towards = target->transform()->position() - board.position;
    const engine::Vector3 horizontal(towards.x, 0.0f, towards.z);
    if (horizontal.sqrMagnitude() > 0.0f) board.rotation = engine::Quaternion::LookRotation(horizontal);
}

void ZombiePoliceBody::RetargetToTurret(BaseAIController& character, const IDamage& damage)
{
    if (auto* turret = dynamic_cast<Weapons::TurretController*>(damage.GetAggressor()))
        character.SetTarget(turret);
}

void ZombiePoliceBody::PointGuideArrow(const LevelAction& action, engine::Transform* zombie)
{
    if (action.type != ActionType::SpawnBoss) return;
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        player->SetArrowTarget(action.enabledArrow ? zombie : nullptr);
}

void ZombiePoliceBody::AddKill(const LevelSettings* level, const EnemySettings& kind)
{
    Scoreboard* scoreboard = level != nullptr ? level->scoreboard.get() : nullptr;
    if (scoreboard == nullptr) return;
    try {
        scoreboard->AddKill(kind, false);
    } catch (const Scoreboard::InvalidEnemyException& error) {
        Log::Error(error.what());
    }
}

void ZombiePoliceBody::LeaveSpawner(EnemySpawner* spawner, IEnemy& zombie)
{
    if (EnemySpawner* current = spawner != nullptr ? spawner : EnemySpawner::Instance())
        current->Remove(&zombie, false);
}

void ZombiePoliceBody::BroadcastKill()
{
    Hermes::Broadcast(HermesEvent::KillEnemy);
}

void ZombiePoliceBody::SetTemplateLayers(engine::GameObject& root, const ZombiePoliceBody& parts)
{
    GameObjectExtension::SetLayerRecursivily(root, LayersAndTags::Layers::ENEMY);
    for (const ZombieShield* piece : {parts.Helmet(), parts.Shield()})
        if (piece != nullptr) piece->gameObject()->SetLayer(LayersAndTags::Layers::ENEMY_COLLIDERS);
}

void ZombiePoliceBody::PlayPoliceSound(const char* sound, const engine::Transform* at)
{
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(ENEMIES_FOLDER, ZOMBIE_POLICE, sound, at);
}

void ZombiePoliceBody::PlayEventSound(const FAudioClip* clip, const engine::Vector3& position)
{
    if (clip == nullptr) return;
    StopEventSound();
    const std::string path = std::string(SOUNDS_PREFIX) + clip->folder + "/" + clip->type + "/" + clip->sound;
    m_sound = engine::Audio::system().CreateInstance(path);
    m_sound.Set3DAttributes(engine::Attributes3D(position));
    m_sound.Start();
    m_sound.Release();
}

void ZombiePoliceBody::StopEventSound()
{
    if (!m_sound.isValid()) return;
    m_sound.Stop(engine::StopMode::Immediate);
    m_sound.Release();
    m_sound = {};
}

} // namespace Vexmoor

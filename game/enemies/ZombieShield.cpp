/*
 * Runs an armour piece through its life: creation prepares a hidden broken copy, Initialize arms
 * the piece, and ApplyDamage wears its health down. The last blow and Kill both end in Break,
 * which swaps the piece for the copy and tells the listeners. m_isBroken guards both entrances, so
 * a piece breaks once per Initialize.
 */
#include "game/enemies/ZombieShield.h"

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioManager.h"
#include "game/enemies/ZombieKindUtility.h"
#include "game/enemies/ZombiePoliceBody.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
constexpr const char* ENEMIES_FOLDER = "Enemies";
constexpr const char* ZOMBIE_POLICE = "Zombie Police";
constexpr const char* ARMOR_IMPACT = "Armor Impact";
} // namespace

ZombieShield::ZombieShield() = default;
ZombieShield::~ZombieShield() = default;

void ZombieShield::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_deadObjectPrefab", m_deadObjectPrefab);
    engine::Field(visitor, "m_missingShot", m_missingShot);
    engine::Field(visitor, "m_renderer", m_renderer);
}

void ZombieShield::OnEditorReset()
{
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
}

void ZombieShield::OnCreate()
{
    Actor::OnCreate();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    // Kinematic, so the piece moves with its wearer instead of falling or being pushed by physics.
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(true);
    if (m_renderer.isUnset()) m_renderer = GetComponent<engine::Renderer>();

    const engine::Template* prefab = m_deadObjectPrefab.get();
    if (prefab == nullptr)
        throw engine::InvalidOperationException("ZombieShield " + name() + ": m_deadObjectPrefab is not set");
    engine::GameObject* copy = engine::Instantiate(*prefab);
    // A new instance starts in the active scene, which need not be the piece's own.
    engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
    auto* broken = copy->GetComponent<AttackablePhysicProp>();
    if (broken == nullptr) {
        // The copy already exists in the scene, so it is destroyed before the throw; otherwise it
        // would be left there without an owner.
        engine::Destroy(copy);
        throw engine::InvalidOperationException("ZombieShield " + name() + ": m_deadObjectPrefab (" +
                                                prefab->name() + ") has no AttackablePhysicProp");
    }
    m_deadObject = broken;
    m_physicPropRenderer = copy->GetComponentInChildren<engine::Renderer>(true);
    copy->SetActive(false);
    // Loaded while the level loads, with its wearer's pool, so that the first shot finds it ready.
    ParticleManager::Load(m_missingShot.get());
}

void ZombieShield::OnStart()
{
    Actor::OnStart();
    ParticleManager::Load(m_missingShot.get());
}

void ZombieShield::OnDestroyed()
{
    if (AttackablePhysicProp* broken = m_deadObject.get()) engine::Destroy(broken->gameObject());
    Actor::OnDestroyed();
}

void ZombieShield::Initialize(float health)
{
    m_health = health;
    m_isBroken = false;
    // In a pooled life the copy may still be lying where the last break left it.
    if (AttackablePhysicProp* broken = m_deadObject.get()) broken->gameObject()->SetActive(false);
}

void ZombieShield::ApplyDamage(const IDamage& damage)
{
    if (m_isBroken) return;
    // Armed with 100, a blow of 60 leaves 40 and rings; a further 40 leaves 0 and breaks. A larger
    // blow leaves m_health negative, and the excess is not handed on from here.
    m_health -= damage.GetDamage(*this);
    engine::Transform* attachedTo = transform();
    if (IsDead()) {
        Break(damage.GetForce(*this));
        // Break has just deactivated the piece, and an effect parented to it would be hidden too,
        // so the impact goes on the loose copy instead.
        if (AttackablePhysicProp* broken = m_deadObject.get()) attachedTo = broken->transform();
    } else if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(ENEMIES_FOLDER, ZOMBIE_POLICE, ARMOR_IMPACT, transform());
    }
    const DamageType type = damage.GetDamageType();
    if (type != DamageType::Hit && type != DamageType::Explosion) SpawnImpact(damage, attachedTo);
}

void ZombieShield::Kill()
{
    if (m_isBroken) return;
    // Zeroed before Break, so that listeners of OnDead and OnDie find IsDead true, as they do
    // after a fatal blow.
    m_health = 0.0f;
    Break(Force(0.0f, engine::Vector3::forward(), engine::ForceMode::Force, false));
}

void ZombieShield::Break(const Force& push)
{
    // Set before the events go out, so a listener that damages or kills the piece again returns
    // early instead of breaking it twice.
    m_isBroken = true;
    engine::Transform& piece = *transform();
    const engine::Vector3 position = piece.position();
    const engine::Quaternion rotation = piece.rotation();
    // World scale, because the copy stands at the scene root, where its local scale has no parent
    // to multiply it.
    const engine::Vector3 scale = piece.lossyScale();
    gameObject()->SetActive(false);
    if (AttackablePhysicProp* broken = m_deadObject.get()) {
        // Activated before the push, since an inactive body does not take a force.
        broken->gameObject()->SetActive(true);
        engine::Transform& loose = *broken->transform();
        loose.SetPositionAndRotation(position, rotation);
        loose.SetLocalScale(scale);
        broken->AddForce(push);
    }
    // Raised last, so listeners see the finished swap: the piece inactive, the copy posed and
    // pushed.
    OnDead.Invoke(*this);
    OnDie.Invoke();
}

void ZombieShield::SpawnImpact(const IDamage& damage, engine::Transform* parent)
{
    ParticleSettings* impact = m_missingShot.get();
    // An effect that is not ready is skipped for this blow, not queued.
    if (!ZombieKindUtility::IsParticleReady(impact)) return;
    const engine::Vector3 direction = damage.GetDirection();
    // A zero direction gives LookRotation nothing to face, so the effect then keeps the identity
    // rotation.
    const engine::Quaternion look = direction.sqrMagnitude() > 0.0f
                                        ? engine::Quaternion::LookRotation(direction)
                                        : engine::Quaternion::identity();
    ParticleManager::Spawn(impact, parent, damage.GetPositon(), look, ParticleManager::Space::World);
}

} // namespace Vexmoor

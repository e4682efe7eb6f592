/*
 * Carries one charge through hand, throw and explosion, then leaves the object inactive for reuse.
 * Restore resets the state and Throw only records the impulse, which OnPhysicsStep applies. Damage
 * and the weapon's detonation both run through Explode, which reports back by OnDead. Two flags
 * split the throw: m_isThrow lasts until the impulse is applied, m_isInGround until the explosion
 * or the next Restore.
 */
#include "game/weapons/C4Bomb.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/LayersAndTags.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/detail/ThrownBody.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* WEAPONS_FOLDER = "Weapons";
constexpr const char* C4_SOUND_TYPE = "12-C4";
constexpr const char* EXPLOSION_SOUND = "Explosion";
} // namespace

C4Bomb::C4Bomb() = default;
C4Bomb::~C4Bomb() = default;

void C4Bomb::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_throwScale", m_throwScale);
    engine::Field(visitor, "explosionRadio", explosionRadio);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "explosionForce", explosionForce);
    engine::Field(visitor, "floorImpact", floorImpact);
    engine::Field(visitor, "explosionParticle", explosionParticle);
}

void C4Bomb::OnCreate()
{
    Script::OnCreate();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = m_rigidBody.get())
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    // The collision pair is set up once, at creation. If the player or either collider is absent
    // at that moment, it is skipped.
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    engine::Collider* own = GetComponent<engine::Collider>();
    engine::CharacterController* controller =
        player != nullptr ? player->GetComponent<engine::CharacterController>() : nullptr;
    if (own != nullptr && controller != nullptr) engine::Physics::IgnoreCollision(*own, *controller);
}

void C4Bomb::OnStart()
{
    Script::OnStart();
    ParticleManager::Load(explosionParticle.get());
}

void C4Bomb::Restore(engine::Transform* hand)
{
    gameObject()->SetActive(true);
    detail::TakeInHand(*gameObject(), hand, m_rigidBody.get());
    m_isInGround = false;
    // Also cancels a throw whose physics step has not come yet, so a charge taken back is not
    // launched from the hand.
    m_isThrow = false;
    m_impulse = engine::Vector3::zero();
    floorImpactTriggered = false;
}

void C4Bomb::Throw(const engine::Vector3& impulse)
{
    transform()->SetParent(nullptr, true);
    // Set after detaching, so the scale is not multiplied by that of the hand: the default 1.25
    // gives 1.25 in the world.
    transform()->SetLocalScale({m_throwScale, m_throwScale, m_throwScale});
    gameObject()->SetLayer(LayersAndTags::Layers::DINAMYC_OBJECT);
    m_impulse = impulse;
    m_isInGround = true;
    m_isThrow = true;
}

void C4Bomb::OnPhysicsStep()
{
    if (!m_isThrow) return;
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        // Old motion is cleared so that the impulse alone sets the flight. The body must stop
        // being kinematic before AddForce, since a kinematic body does not respond to forces.
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetIsKinematic(false);
        body->AddForce(m_impulse, engine::ForceMode::Impulse);
    }
    // Cleared after one step; otherwise the impulse would be applied again on each following step.
    m_isThrow = false;
}

void C4Bomb::OnContactEnter(const engine::Collision& /*collision*/)
{
    // Contacts in the hand are ignored, and later bounces of the same throw are silent until
    // Restore clears the trigger.
    if (floorImpactTriggered || !m_isInGround) return;
    floorImpactTriggered = true;
    detail::PlayClip(floorImpact.get(), transform());
}

void C4Bomb::ApplyDamage(const IDamage& /*damage*/)
{
    Explode();
}

void C4Bomb::Explode()
{
    if (!gameObject()->activeInHierarchy()) return;
    const engine::Vector3 position = transform()->position();
    ExplosionManager::Explosion(damage, explosionForce, explosionRadio, position, this, {});
    detail::PlayEffect(explosionParticle.get(), position);
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(WEAPONS_FOLDER, C4_SOUND_TYPE, EXPLOSION_SOUND, transform());
    m_isInGround = false;
    m_isThrow = false;
    // Deactivated before OnDead is raised, so listeners find the charge already spent, and a
    // further Explode from one of them returns at the first test.
    gameObject()->SetActive(false);
    OnDead.Invoke(*this);
}

} // namespace Vexmoor::Weapons

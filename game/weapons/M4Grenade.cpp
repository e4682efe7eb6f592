/*
 * Carries a grenade from launch to blast by means of two flags. Throw only records the impulse and
 * raises m_isThrow; the next physics step turns that request into motion and raises m_isFalling.
 * From then on the step's box cast and the contact callback both lead to Exploit, and both are
 * gated on m_isFalling. Exploit ends by deactivating the object, and the next activation clears
 * the flags for another flight.
 */
#include "game/weapons/M4Grenade.h"

#include "engine/core/FieldVisitor.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/FPhysics.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/detail/ThrownBody.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

namespace {
constexpr const char* WEAPONS_FOLDER = "Weapons";
constexpr const char* M4_SOUND_TYPE = "7-M4";
constexpr const char* EXPLOSION_SOUND = "Grenade Explosion";
constexpr float HALF = 0.5f;
} // namespace

void M4Grenade::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "explosionParticle", explosionParticle);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "explosionRadio", explosionRadio);
    engine::Field(visitor, "explosionForce", explosionForce);
}

void M4Grenade::OnCreate()
{
    Script::OnCreate();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    m_collider = GetComponent<engine::BoxCollider>();
}

void M4Grenade::OnStart()
{
    Script::OnStart();
    ParticleManager::Load(explosionParticle.get());
}

void M4Grenade::OnActivate()
{
    Script::OnActivate();
    // Exploit deactivates the object instead of destroying it, so flags from an earlier flight
    // would survive into the next one if they were not cleared here.
    m_isThrow = false;
    m_isFalling = false;
}

void M4Grenade::Throw(const engine::Vector3& impulse)
{
    gameObject()->SetLayer(LayersAndTags::Layers::GRENADE);
    // The body is not touched here. A second Throw before the next physics step overwrites the
    // first, so only the latest impulse is applied.
    m_impulse = impulse;
    m_isThrow = true;
}

void M4Grenade::Restore(engine::Transform* /*throwPosition*/)
{
    // The pose is local, so the grenade lands on whatever parent it has at this moment; the
    // parameter is not read.
    transform()->SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    gameObject()->SetLayer(LayersAndTags::Layers::WEAPON);
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        body->SetIsKinematic(true);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    }
    m_isFalling = false;
}

void M4Grenade::OnPhysicsStep()
{
    if (m_isThrow) {
        if (engine::Rigidbody* body = m_rigidBody.get()) {
            // Leftover motion is cleared first so that the launch speed depends on the impulse
            // alone: an impulse of 10 on a mass of 0.5 gives 20 units per second.
            body->SetVelocity(engine::Vector3::zero());
            body->SetAngularVelocity(engine::Vector3::zero());
            // Must precede AddForce, because a kinematic body does not respond to forces.
            body->SetIsKinematic(false);
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
            body->AddForce(m_impulse, engine::ForceMode::Impulse);
        }
        // The request is used up even when the body is gone, so the launch is not retried on later
        // steps.
        m_isThrow = false;
        m_isFalling = true;
    }
    if (m_isFalling && Sweep()) Exploit();
}

bool M4Grenade::Sweep() const
{
    const engine::BoxCollider* box = m_collider.get();
    const engine::Rigidbody* body = m_rigidBody.get();
    // Without a collider or a body there is nothing to sweep, and only a contact can still set the
    // grenade off.
    if (box == nullptr || body == nullptr) return false;
    const engine::Transform& pose = *transform();
    const engine::Vector3 center = pose.position() + pose.rotation() * box->center();
    // Speed times step length: 40 units per second with a 0.02 s step gives a cast of 0.8 units.
    // The magnitude carries no direction; that comes from the forward axis below.
    const float distance = body->velocity().magnitude() * engine::Time::fixedDeltaTime();
    return FPhysics::BoxCast(center, box->size() * HALF, pose.rotation(), pose.forward(), distance,
                             LayersAndTags::Mask::PHYSICS_M4_GRENADE) > 0;
}

void M4Grenade::OnContactEnter(const engine::Collision& /*collision*/)
{
    // Contacts made before the launch step has run, or after the blast, are ignored.
    if (m_isFalling) Exploit();
}

void M4Grenade::Exploit()
{
    // Once the object is inactive a further call stops here, so a sweep and a contact that both
    // report the same impact produce one blast.
    if (!gameObject()->activeInHierarchy()) return;
    // Cleared before the explosion is raised, so a contact arriving during the calls below no
    // longer passes its m_isFalling test.
    m_isFalling = false;
    const engine::Vector3 position = transform()->position();
    ExplosionManager::Explosion(damage, explosionForce, explosionRadio, position, this, {});
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(WEAPONS_FOLDER, M4_SOUND_TYPE, EXPLOSION_SOUND, transform());
    detail::PlayEffect(explosionParticle.get(), position);
    // Comes last, since the calls above still use this object and its transform.
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

/*
 * Runs one pooled grenade body through hand, throw, flight and explosion. Restore and Throw set
 * only pose, layer and flags; the push itself waits in m_impulse until OnPhysicsStep finds
 * m_isThrow set and spends it once. From Throw on, m_fuseActivated lets OnFrame count the fuse and
 * OnContactEnter react to hits, until Explode switches the body off. OnActivate clears the state
 * for the next life, so no timer, impulse or velocity is carried over from an earlier throw.
 */
#include "game/weapons/SingleFragmentationGrenade.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/detail/ThrownBody.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

SingleFragmentationGrenade::SingleFragmentationGrenade() = default;
SingleFragmentationGrenade::~SingleFragmentationGrenade() = default;

void SingleFragmentationGrenade::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "detonateTime", detonateTime);
    engine::Field(visitor, "explosionRadio", explosionRadio);
    engine::Field(visitor, "explosionForce", explosionForce);
    engine::Field(visitor, "explosionAudio", explosionAudio);
    engine::Field(visitor, "bounceAudio", bounceAudio);
    engine::Field(visitor, "explosionParticle", explosionParticle);
    engine::Field(visitor, "impactDamage", impactDamage);
    engine::Field(visitor, "impactForce", impactForce);
    engine::Field(visitor, "impactRagdoll", impactRagdoll);
    engine::Field(visitor, "impactPovavility", impactPovavility);
}

void SingleFragmentationGrenade::OnCreate()
{
    Script::OnCreate();
    m_rigidBody = GetComponent<engine::Rigidbody>();
    // Takes the first renderer that sits on a child object. The body's own renderer is passed over
    // because Throw sets the root's scale to one, while MESH_SCALE must land on a separate object.
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>(true))
        if (renderer->gameObject() != gameObject()) {
            m_grenadeMesh = renderer;
            break;
        }
}

void SingleFragmentationGrenade::OnStart()
{
    Script::OnStart();
    ParticleManager::Load(explosionParticle.get());
}

void SingleFragmentationGrenade::OnActivate()
{
    Script::OnActivate();
    m_fuseActivated = false;
    m_currentDetonateTime = 0.0f;
    m_isThrow = false;
    m_impulse = engine::Vector3::zero();
    m_velocity = engine::Vector3::zero();
    m_angularVelocity = engine::Vector3::zero();
}

void SingleFragmentationGrenade::SetMeshScale()
{
    if (engine::Renderer* mesh = m_grenadeMesh.get())
        mesh->transform()->SetLocalScale({MESH_SCALE, MESH_SCALE, MESH_SCALE});
}

void SingleFragmentationGrenade::Restore(engine::Transform* hand)
{
    detail::TakeInHand(*gameObject(), hand, m_rigidBody.get());
    m_fuseActivated = false;
    m_currentDetonateTime = 0.0f;
    // Drops a throw that no physics step has carried out yet, so the body is not pushed while in
    // the hand.
    m_isThrow = false;
    SetMeshScale();
}

void SingleFragmentationGrenade::Throw(const engine::Vector3& impulse)
{
    transform()->SetParent(nullptr, true);
    // With no parent left, local scale is world scale, so this reset has to follow the detaching.
    transform()->SetLocalScale(engine::Vector3::one());
    SetMeshScale();
    detail::LeaveHand(*gameObject(), LayersAndTags::Layers::GRENADE);
    m_impulse = impulse;
    m_fuseActivated = true;
    m_currentDetonateTime = 0.0f;
    m_isThrow = true;
}

void SingleFragmentationGrenade::OnPhysicsStep()
{
    if (!m_isThrow) return;
    if (engine::Rigidbody* body = m_rigidBody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        // One roll serves all three axes: a roll of 10 gives (10, 10, 10), a spin of about 17.3
        // rad/s in total.
        body->SetAngularVelocity(engine::Vector3::one() * engine::Random::Range(-MAX_SPIN, MAX_SPIN));
        body->SetIsKinematic(false);
        body->AddForce(m_impulse, engine::ForceMode::Impulse);
    }
    m_isThrow = false;
}

void SingleFragmentationGrenade::OnFrame()
{
    Script::OnFrame();
    if (m_fuseActivated) {
        m_currentDetonateTime += engine::Time::deltaTime();
        // The explosion comes on the first frame at or past detonateTime: with 3 s and frames of
        // 0.5 s, on the sixth.
        if (m_currentDetonateTime >= detonateTime) {
            Explode();
            return;
        }
    }
    // Keeps the speeds from before a contact, since the collision has already changed the body's
    // own by the time OnContactEnter runs.
    if (const engine::Rigidbody* body = m_rigidBody.get()) {
        m_velocity = body->velocity();
        m_angularVelocity = body->angularVelocity();
    }
}

void SingleFragmentationGrenade::OnContactEnter(const engine::Collision& collision)
{
    if (!m_fuseActivated) return;
    detail::PlayClip(bounceAudio.get(), transform());
    IAttackable* attackable = detail::AttackableOf(collision);
    // Glass is killed outright and leaves early, so it skips the damage roll below.
    if (collision.gameObject != nullptr && collision.gameObject->CompareTag(LayersAndTags::Tags::GLASS)) {
        if (attackable != nullptr) attackable->Kill();
        if (engine::Rigidbody* body = m_rigidBody.get()) {
            body->SetVelocity(m_velocity);
            body->SetAngularVelocity(m_angularVelocity);
        }
        return;
    }
    // A higher impactPovavility hurts fewer targets: at 0.5 a roll of 0.7 deals the damage and 0.3
    // does not; at 1 no roll can pass.
    if (engine::Random::value() > impactPovavility && attackable != nullptr)
        attackable->ApplyDamage(
            HitDamage(impactDamage, impactForce, collision.collider, this, impactRagdoll));
}

void SingleFragmentationGrenade::Explode()
{
    // A body back in its pool is inactive, so a second call in the same life does nothing.
    if (!gameObject()->activeInHierarchy()) return;
    m_fuseActivated = false;
    m_currentDetonateTime = 0.0f;
    const engine::Vector3 position = transform()->position();
    ExplosionManager::Explosion(damage, explosionForce.RandomFloat(), explosionRadio, position, this, {});
    detail::PlayClip(explosionAudio.get(), transform());
    detail::PlayEffect(explosionParticle.get(), position);
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

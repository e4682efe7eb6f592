/*
 * Carries an arrow from rest through flight to sticking in what it hits. Initialize resets it,
 * Throw releases it as a physics body, and OnPhysicsStep casts a ray ahead until Stick pins it.
 * From then on OnLateFrame keeps it on its target, and one shared timer ends both the flight and
 * the stuck phase by deactivating the object. m_isFlying separates the phases.
 */
#include "game/weapons/ArrowObject.h"

#include <algorithm>
#include <exception>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Log.h"
#include "game/core/ObjectExtensions.h"
#include "game/core/RaycastDamage.h"
#include "game/player/PlayerHandler.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

ArrowObject::ArrowObject() = default;
ArrowObject::~ArrowObject() = default;

void ArrowObject::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_rigidbody", m_rigidbody);
    engine::Field(visitor, "m_collider", m_collider);
    engine::Field(visitor, "m_trailRenderer", m_trailRenderer);
}

void ArrowObject::OnCreate()
{
    Script::OnCreate();
    // Only references left unset are searched for, so components assigned in the scene data take
    // precedence.
    if (m_rigidbody.isUnset()) m_rigidbody = GetComponent<engine::Rigidbody>();
    if (m_collider.isUnset()) m_collider = GetComponent<engine::BoxCollider>();
    if (m_trailRenderer.isUnset()) m_trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
    m_timerToDisappear.duration = STICK_TIME;
    m_timerToDisappear.autoReset = false;
    m_timerToDisappear.OnElapsed.Add(this, &ArrowObject::Disappear);
}

ParticleSettings* ArrowObject::ImpactEffect() const
{
    return m_impact.get();
}

void ArrowObject::ClearRigidbody()
{
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

// Undoes what Throw and Stick leave behind, such as the flying scale, the disabled collider and
// the remembered target, so the same arrow can be thrown again.
void ArrowObject::Initialize()
{
    ClearRigidbody();
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(true);
    if (engine::BoxCollider* box = m_collider.get()) box->SetEnabled(true);
    if (engine::TrailRenderer* trail = m_trailRenderer.get()) {
        // The trail is emptied as well as disabled, otherwise the previous flight's streak could
        // show when Throw enables it.
        trail->Clear();
        trail->SetEnabled(false);
    }
    // A timer left from an earlier throw would otherwise deactivate the arrow while it waits to be
    // thrown.
    m_timerToDisappear.Stop();
    m_isFlying = false;
    m_target = engine::Ref<engine::Transform>();
    m_impact = engine::Ref<ParticleSettings>();
    transform()->SetLocalScale(engine::Vector3::one());
}

void ArrowObject::Throw(float force, ParticleSettings* impact)
{
    engine::Transform& self = *transform();
    self.SetParent(nullptr, true);
    engine::SceneManager::MoveGameObjectToScene(gameObject(), engine::SceneManager::GetActiveScene());
    self.SetLocalScale(FLYING_SCALE);
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (const engine::Camera* camera = player->WeaponCamera()) {
            const engine::Vector3 level = camera->transform()->position();
            // The arrow is centred on the weapon camera in world x and y but keeps its own z: with
            // the camera at (1, 2, 5) and the arrow at (1.3, 1.7, 6), it starts from (1, 2, 6).
            self.SetPosition({level.x, level.y, self.position().z});
        }
    m_impact = impact;
    if (engine::TrailRenderer* trail = m_trailRenderer.get()) trail->SetEnabled(true);
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        ClearRigidbody();
        // A kinematic body does not respond to forces, so this has to come before the impulse.
        body->SetIsKinematic(false);
        body->AddForce(self.forward() * force, engine::ForceMode::Impulse);
    }
    m_isFlying = true;
    // An arrow that hits nothing is ended by this timeout; Stick restarts the same timer with its
    // own duration.
    m_timerToDisappear.Start(FLIGHT_TIME_OUT);
    ObjectExtension::SetLayerRecursivily(*gameObject(), LayersAndTags::Layers::GRENADE);
}

void ArrowObject::OnPhysicsStep()
{
    if (!m_isFlying) return;
    const engine::Rigidbody* body = m_rigidbody.get();
    const float speed = body != nullptr ? body->velocity().magnitude() : 0.0f;
    // The ray covers about the distance of one physics step, so a fast arrow does not pass through
    // thin objects: at speed 50 and a step of 0.02 it is 1 unit long before the clamp. The lower
    // bound keeps a slow arrow probing ahead.
    const float lookAhead =
        std::clamp(speed * engine::Time::fixedDeltaTime(), MIN_LOOK_AHEAD, MAX_LOOK_AHEAD);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(transform()->position(), transform()->forward(), hit, lookAhead,
                                 LayersAndTags::Mask::PHYSIC_ARROW, engine::QueryTriggerInteraction::Ignore))
        Stick(hit, speed);
}

void ArrowObject::Stick(const engine::RaycastHit& hit, float speed)
{
    // The push grows with impact speed between the two limits: halfway gives 0.5, unless
    // MIN_PUSH_FACTOR is higher.
    const float factor =
        std::max(MIN_PUSH_FACTOR, engine::Mathf::InverseLerp(MIN_PUSH_SPEED, MAX_PUSH_SPEED, speed));
    engine::Transform& self = *transform();
    engine::Transform* target = hit.transform;
    m_target = target;
    ClearRigidbody();
    if (engine::Rigidbody* body = m_rigidbody.get()) body->SetIsKinematic(true);
    m_isFlying = false;
    if (engine::BoxCollider* box = m_collider.get()) box->SetEnabled(false);
    self.SetPosition(hit.point - self.forward() * SINK_DEPTH);
    m_timerToDisappear.Start(STICK_TIME);
    if (target != nullptr) {
        // The pose is stored relative to the target, after the arrow has been moved to its final
        // place. About one axis, a target at 90 degrees and an arrow at 120 store 30; when the
        // target turns to 100, OnLateFrame sets the arrow to 130.
        m_position = target->InverseTransformPoint(self.position());
        m_rotation = engine::Quaternion::Inverse(target->rotation()) * self.rotation();
    }
    if (ParticleSettings* impact = m_impact.get()) {
        // A failing effect is only logged, so the hit is still passed on to the target below.
        try {
            ParticleManager::Spawn(impact, hit.point + hit.normal * IMPACT_OFFSET,
                                   engine::Quaternion::LookRotation(hit.normal));
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    IAttackable* attackable = target != nullptr ? target->GetComponent<IAttackable>() : nullptr;
    // Delivered last, so the stored pose predates any movement ApplyDamage causes.
    if (attackable != nullptr) attackable->ApplyDamage(RaycastDamage(0.0f, factor * PUSH, hit, this));
}

void ArrowObject::OnFrame()
{
    m_timerToDisappear.Update(engine::Time::deltaTime());
}

void ArrowObject::OnLateFrame()
{
    engine::Transform& self = *transform();
    if (m_isFlying) {
        const engine::Rigidbody* body = m_rigidbody.get();
        const engine::Vector3 velocity = body != nullptr ? body->velocity() : engine::Vector3::zero();
        // A zero velocity gives no direction to look along, so the last rotation stays. Throw
        // removed the parent, which makes the local rotation the world rotation, and the ray in
        // OnPhysicsStep follows it.
        if (velocity != engine::Vector3::zero())
            self.SetLocalRotation(engine::Quaternion::LookRotation(velocity));
        return;
    }
    // Outside flight a running timer means the arrow is stuck. After Initialize the timer is
    // stopped, so a waiting arrow is left where its parent holds it.
    if (!m_timerToDisappear.IsActive()) return;
    // If the target no longer exists, the arrow stays at its last pose until the timer ends.
    if (const engine::Transform* target = m_target.get())
        self.SetPositionAndRotation(target->TransformPoint(m_position), target->rotation() * m_rotation);
}

void ArrowObject::Disappear()
{
    // The object is switched off, not destroyed, and remains available for Initialize.
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

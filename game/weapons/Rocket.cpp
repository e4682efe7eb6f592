/*
 * Carries one pooled projectile from launch to deactivation. Propel merely records a request in
 * m_propel, whose sense is inverted (false means a launch is waiting); the next OnPhysicsStep
 * consumes it, makes the body dynamic and applies the impulse. A contact then leads to Explode, an
 * elapsed timer to OnTimeOut, and both end by deactivating the game object. OnActivate undoes what
 * the previous flight left behind, so Propel has to come after the activation.
 */
#include "game/weapons/Rocket.h"

#include <exception>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/Log.h"
#include "game/player/PlayerHandler.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor::Weapons {

namespace {

void StopSmoke(engine::ParticleSystem* smoke)
{
    if (smoke == nullptr) return;
    // Clearing also removes the particles already emitted; otherwise a reused rocket could show
    // its old trail at the new muzzle position.
    smoke->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
}

} // namespace

Rocket::Rocket() = default;
Rocket::~Rocket() = default;

void Rocket::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "force", force);
    engine::Field(visitor, "explosionRadio", explosionRadio);
    engine::Field(visitor, "explosionForce", explosionForce);
    engine::Field(visitor, "m_timeOut", m_timeOut);
    engine::Field(visitor, "explosionParticle", explosionParticle);
    engine::Field(visitor, "smokeParticle", smokeParticle);
}

void Rocket::OnCreate()
{
    Script::OnCreate();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    StopSmoke(smokeParticle.get());
    // The timer copies the duration here, once; a later change of m_timeOut does not reach it.
    m_timeOutTimer.duration = m_timeOut;
    m_timeOutTimer.autoReset = false;
    m_timeOutTimer.OnElapsed.Add(this, &Rocket::OnTimeOut);
    m_propel = true;
    ParticleManager::Load(explosionParticle.get());
}

void Rocket::OnActivate()
{
    Script::OnActivate();
    m_propel = true;
    m_timeOutTimer.Stop();
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
        body->SetIsKinematic(true);
    }
    StopSmoke(smokeParticle.get());
}

void Rocket::Propel()
{
    m_propel = false;
    if (engine::ParticleSystem* smoke = smokeParticle.get()) smoke->Play();
    m_timeOutTimer.Start();
}

void Rocket::OnPhysicsStep()
{
    // The timer runs before the launch check, so it also advances on steps with nothing to launch.
    // If it elapses inside this call, OnTimeOut has deactivated the object and the
    // isActiveAndEnabled test below ends the step.
    m_timeOutTimer.Update(engine::Time::fixedDeltaTime());
    if (m_propel || !isActiveAndEnabled()) return;
    // The request is consumed before the body is looked up, so a rocket without a rigidbody does
    // not retry on each step.
    m_propel = true;
    engine::Rigidbody* body = m_rigidbody.get();
    if (body == nullptr) return;
    body->SetVelocity(engine::Vector3::zero());
    body->SetAngularVelocity(engine::Vector3::zero());
    // The body must be dynamic before the impulse, because a kinematic body does not respond to
    // forces.
    body->SetIsKinematic(false);
    // An impulse is divided by the mass: a force of 1000 on a body of mass 10 gives a speed of 100
    // along the forward axis.
    body->AddForce(transform()->forward() * force, engine::ForceMode::Impulse);
}

void Rocket::OnContactEnter(const engine::Collision& /*collision*/)
{
    // A step may report several contacts: the first one ends the flight.
    if (!isActiveAndEnabled()) return;
    Explode();
}

void Rocket::Explode()
{
    const engine::Vector3 position = transform()->position();
    ExplosionManager::Explosion(damage, explosionForce, explosionRadio, position, this, {});
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(SOUND_FOLDER, SOUND_TYPE, SOUND_NAME, transform());
    if (ParticleSettings* effect = explosionParticle.get()) {
        engine::Vector3 effectPosition = position;
        // Only the direction to the player counts, not the distance: with the impact at (0, 0, 0)
        // and the player at (10, 0, 0) the effect stands at (0.05, 0, 0). Without a player it
        // stays at the impact.
        if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
            effectPosition +=
                (player->transform()->position() - position).normalized() * EFFECT_TOWARDS_PLAYER;
        // A failed effect is only logged, because an exception leaving here would skip the
        // deactivation below and keep the exploded rocket active.
        try {
            ParticleManager::Spawn(effect, effectPosition, engine::Quaternion::identity());
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    StopSmoke(smokeParticle.get());
    gameObject()->SetActive(false);
}

// The smoke needs no stop here, since OnActivate clears it before the next flight.
void Rocket::OnTimeOut()
{
    gameObject()->SetActive(false);
}

} // namespace Vexmoor::Weapons

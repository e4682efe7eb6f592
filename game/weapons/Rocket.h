#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"
#include "game/core/Timer.h"

namespace engine {
class FieldVisitor;
struct Collision;
} // namespace engine

namespace Vexmoor {
class ParticleSettings;
}

namespace Vexmoor::Weapons {

// The pooled projectile of the rocket launchers: a rigidbody launched by one impulse of `force` along its
// forward axis at the physics step after Propel (velocities zeroed, body made dynamic), then left to the
// physics engine. Its first contact with any collider queues an explosion (the rocket itself as
// aggressor, nothing ignored), plays "Weapons"/"11-Bazooka"/"Explosion" at the rocket, shows
// explosionParticle 0.05 from the impact towards the player and puts the rocket back in its pool. A rocket
// that touches nothing is put back m_timeOut seconds after Propel, without an explosion (the time-out
// counts physics steps, so only while the rocket is active).
//
// Each activation is a fresh life: no launch pending, the time-out stopped, the body kinematic and at
// rest, the smoke stopped and cleared.
class Rocket : public Script
{
public:
    static constexpr float DEFAULT_DAMAGE = 50.0f;
    static constexpr float DEFAULT_FORCE = 1000.0f;
    static constexpr float DEFAULT_EXPLOSION_RADIO = 5.0f;
    static constexpr float DEFAULT_EXPLOSION_FORCE = 100.0f;
    static constexpr float DEFAULT_TIME_OUT = 10.0f;
    // The explosion effect stands this far from the impact, on the player's side.
    static constexpr float EFFECT_TOWARDS_PLAYER = 0.05f;
    // The explosion sound of every rocket, whichever launcher fired it.
    static constexpr std::string_view SOUND_FOLDER = "Weapons";
    static constexpr std::string_view SOUND_TYPE = "11-Bazooka";
    static constexpr std::string_view SOUND_NAME = "Explosion";

    float damage = DEFAULT_DAMAGE;
    // The launch impulse.
    float force = DEFAULT_FORCE;
    float explosionRadio = DEFAULT_EXPLOSION_RADIO;
    float explosionForce = DEFAULT_EXPLOSION_FORCE;
    engine::Ref<ParticleSettings> explosionParticle;
    // The smoke trail on the rocket.
    engine::Ref<engine::ParticleSystem> smokeParticle;

    Rocket();
    ~Rocket() override;

    // The launch: the impulse is pending for the next physics step, the smoke plays and the time-out
    // starts.
    void Propel();
    bool IsLaunchPending() const { return !m_propel; }
    const Timer& TimeOutTimer() const { return m_timeOutTimer; }
    float TimeOut() const { return m_timeOut; }

    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Collision& collision) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes the rigidbody, stops the smoke, builds the time-out and loads the explosion effect, so that it
    // is ready by the first launch of the pool's copies.
    void OnCreate() override;
    void OnActivate() override;

private:
    void Explode();
    void OnTimeOut();

    float m_timeOut = DEFAULT_TIME_OUT;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    // False while the launch impulse is pending.
    bool m_propel = true;
    Timer m_timeOutTimer;
};

} // namespace Vexmoor::Weapons

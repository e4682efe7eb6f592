#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"

namespace engine {

class GameObject;

enum class ParticleSystemSimulationSpace
{
    Local = 0,
    World = 1,
};

// What a system does once it has stopped and its last particle has died.
enum class ParticleSystemStopAction
{
    None = 0,
    Disable = 1,  // deactivates its object
    Destroy = 2,  // destroys its object
    Callback = 3, // Behaviour::OnParticleSystemStopped on its object's behaviours
};

enum class ParticleSystemStopBehavior
{
    StopEmittingAndClear = 0,
    StopEmitting = 1,
};

template <> struct EnumNames<ParticleSystemSimulationSpace>
{
    static constexpr EnumEntry entries[] = {{"Local", 0}, {"World", 1}};
};

template <> struct EnumNames<ParticleSystemStopAction>
{
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Disable", 1}, {"Destroy", 2}, {"Callback", 3}};
};

// One live particle. Position and velocity are in the system's simulation space.
struct Particle
{
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 0.0f;
    float remainingLifetime = 0.0f;
    float startSize = 1.0f;
    Vector3 startSize3D = Vector3::one();
    float rotation = 0.0f; // radians
    Vector3 rotation3D;    // radians
    float angularVelocity = 0.0f;
    Color32 startColor = Color32(255, 255, 255, 255);
};

// Overrides for particles emitted one by one; unset values come from the main module. Position and
// velocity are in the system's simulation space.
struct EmitParams
{
    std::optional<Vector3> position;
    std::optional<Vector3> velocity;
    std::optional<float> startLifetime;
    std::optional<float> startSize;
    std::optional<Vector3> startSize3D;
    std::optional<float> rotation;
    std::optional<Vector3> rotation3D;
    std::optional<float> angularVelocity;
    std::optional<Color32> startColor;
};

// A particle that met a collider during the last simulation step.
struct ParticleCollisionEvent
{
    Vector3 intersection;
    Vector3 normal;
    Vector3 velocity; // world space, at the moment of the hit
    Ref<Component> colliderComponent;
};

// What the physics query answers for one particle's move.
struct ParticleCollisionHit
{
    Vector3 point;
    Vector3 normal;
    Component* collider =
        nullptr; // the collider met; its object receives nothing, the system's scripts are told
};

struct ParticleMainModule
{
    float duration = 5.0f; // seconds of one cycle (at least 0.05)
    bool loop = true;
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    bool startSize3D = false;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startSizeX = 1.0f;
    MinMaxCurve startSizeY = 1.0f;
    MinMaxCurve startSizeZ = 1.0f;
    bool startRotation3D = false;
    MinMaxCurve startRotation = 0.0f; // radians
    MinMaxCurve startRotationX = 0.0f;
    MinMaxCurve startRotationY = 0.0f;
    MinMaxCurve startRotationZ = 0.0f;
    MinMaxGradient startColor = Color::white();
    MinMaxCurve gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    void VisitFields(FieldVisitor& visitor);
};

// count particles at time seconds into each cycle; repeated cycleCount times (0: for the whole cycle)
// every repeatInterval seconds.
struct ParticleBurst
{
    float time = 0.0f;
    MinMaxCurve count = 30.0f;
    int cycleCount = 1;
    float repeatInterval = 0.01f;

    void VisitFields(FieldVisitor& visitor);
};

struct ParticleEmissionModule
{
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    void VisitFields(FieldVisitor& visitor);
};

// Particles that collide stop where they meet a collider (their life ends there). The render system's
// physics query finds the colliders; without one nothing collides.
struct ParticleCollisionModule
{
    bool enabled = false;
    std::int32_t collidesWith = -1; // layer mask
    bool sendCollisionMessages = false;

    void VisitFields(FieldVisitor& visitor);
};

// Draws the particles of the ParticleSystem on its object; its bounds enclose the live particles.
class ParticleSystemRenderer : public Renderer
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;

protected:
    Bounds ComputeBounds() const override;
};

// A particle emitter simulated by the render system at the animation step of each frame (scaled time,
// unless the main module asks for unscaled).
//
// States: stopped, playing, paused. Play starts a cycle; a non-looping system stops emitting after its
// duration, and a system that is no longer emitting stops once its last particle has died, then runs
// its stop action. Stop(StopEmitting) lets the live particles finish; Stop(StopEmittingAndClear) removes
// them and stops at once (the stop action runs at the next simulation step). Emit works in every state
// but paused: particles emitted into a stopped system live out their lives without starting it.
// The child systems are the ParticleSystems on active descendants of its object.
// Deactivating the object stops and clears the system; activating it plays it when playOnAwake is set.
class ParticleSystem : public Component
{
public:
    using RequiredComponents = Requires<ParticleSystemRenderer>;
    static constexpr bool DISALLOW_MULTIPLE = true;

    ParticleSystem();
    ~ParticleSystem() override;

    ParticleMainModule& main() { return m_main; }
    const ParticleMainModule& main() const { return m_main; }
    ParticleEmissionModule& emission() { return m_emission; }
    const ParticleEmissionModule& emission() const { return m_emission; }
    ParticleCollisionModule& collision() { return m_collision; }
    const ParticleCollisionModule& collision() const { return m_collision; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Removes every live particle; the state does not change.
    void Clear(bool withChildren = true);
    // Emits now, at the system's origin with the main module's start values (nothing on an inactive
    // object, while paused, or beyond maxParticles).
    void Emit(int count);
    void Emit(const EmitParams& params, int count);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const;
    // Live particles, or more to come (playing or paused); with children, any of them too.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    // Seconds into the current cycle.
    float time() const;

    std::span<const Particle> particles() const { return m_particles; }
    // Copies up to out.size() particles and returns how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // The collisions of the last simulation step with that object (its colliders), appended after
    // clearing out; returns their number.
    int GetCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;

    // World box around the live particles (sized by their start size); a point at the object without any.
    Bounds particleBounds() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    friend class RenderSystem;
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };

    // One step of the simulation: age and move, collide, emit, then stop when done.
    void Simulate(float scaledDeltaTime, float unscaledDeltaTime);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void EmitOne(const EmitParams* params);
    void EmitOverCycle(float from, float to, float cycleLength);
    void RunStopAction();
    void DeliverCollisions();
    float NextRandom();
    Vector3 ToWorld(const Vector3& point) const;
    template <class F> void ForEachSystem(bool withChildren, F&& visit);

    ParticleMainModule m_main;
    ParticleEmissionModule m_emission;
    ParticleCollisionModule m_collision;

    State m_state = State::Stopped;
    bool m_emitting = false;     // emission wanted (Play) and not yet stopped
    bool m_emissionDone = false; // a non-looping cycle has ended
    bool m_stopActionPending = false;
    double m_time = 0.0; // seconds since Play, start delay included
    float m_delay = 0.0f;
    float m_emitAccumulator = 0.0f;
    std::uint32_t m_random = 0;
    std::vector<Particle> m_particles;
    struct CollisionRecord
    {
        Ref<GameObject> object;
        ParticleCollisionEvent event;
    };
    std::vector<CollisionRecord> m_collisions;
    std::size_t m_collisionCount = 0;
    bool m_registered = false;
    bool m_roomKept = false;
};

} // namespace engine

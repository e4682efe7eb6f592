/*
 * Runs particle systems on the CPU: Play and Stop change a small state machine, and Simulate()
 * advances it one step at a time. A step first ages, moves and collides the live particles, then
 * emits new ones, then decides whether the system has finished, and only then calls out to other
 * code. The emission clock m_time includes the start delay, which is subtracted wherever a
 * position in the cycle is needed. Positions and velocities are kept in simulation space and
 * converted to world space for collision queries, events and bounds.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Particles whose remaining life is within this of zero are gone (frame times do not add up exactly).
constexpr float LIFETIME_EPSILON = 1e-5f;
// Lower limit wherever the duration is used as a divisor or cycle length, so a duration of zero
// cannot cause a division by zero or an endless loop.
constexpr float MIN_DURATION = 0.05f;
// Keeps repeated bursts moving forward in time; a zero interval with an unlimited cycleCount would
// otherwise never leave the burst loop.
constexpr float MIN_BURST_INTERVAL = 0.0001f;
constexpr Vector3 GRAVITY(0.0f, -9.81f, 0.0f);
constexpr std::size_t INITIAL_CAPACITY = 64;

// Visits the particle systems on the active descendants of an object, depth-first in child order.
template <class F> void VisitChildSystems(const GameObject& object, F& visit)
{
    for (Transform* child : object.transform()->children()) {
        GameObject* childObject = child->gameObject();
        // An inactive object's descendants are inactive too, so the whole branch is skipped. An
        // active object without a system is still searched below.
        if (!childObject->activeInHierarchy()) continue;
        if (ParticleSystem* system = childObject->GetComponent<ParticleSystem>()) visit(*system);
        VisitChildSystems(*childObject, visit);
    }
}
} // namespace

void ParticleMainModule::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "duration", duration);
    Field(visitor, "loop", loop);
    Field(visitor, "startDelay", startDelay);
    Field(visitor, "startLifetime", startLifetime);
    Field(visitor, "startSpeed", startSpeed);
    Field(visitor, "startSize3D", startSize3D);
    Field(visitor, "startSize", startSize);
    Field(visitor, "startSizeX", startSizeX);
    Field(visitor, "startSizeY", startSizeY);
    Field(visitor, "startSizeZ", startSizeZ);
    Field(visitor, "startRotation3D", startRotation3D);
    Field(visitor, "startRotation", startRotation);
    Field(visitor, "startRotationX", startRotationX);
    Field(visitor, "startRotationY", startRotationY);
    Field(visitor, "startRotationZ", startRotationZ);
    Field(visitor, "startColor", startColor);
    Field(visitor, "gravityModifier", gravityModifier);
    Field(visitor, "simulationSpace", simulationSpace);
    Field(visitor, "simulationSpeed", simulationSpeed);
    Field(visitor, "useUnscaledTime", useUnscaledTime);
    Field(visitor, "playOnAwake", playOnAwake);
    Field(visitor, "maxParticles", maxParticles);
    Field(visitor, "stopAction", stopAction);
}

void ParticleBurst::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "time", time);
    Field(visitor, "count", count);
    Field(visitor, "cycleCount", cycleCount);
    Field(visitor, "repeatInterval", repeatInterval);
}

void ParticleEmissionModule::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "enabled", enabled);
    Field(visitor, "rateOverTime", rateOverTime);
    Field(visitor, "bursts", bursts);
}

void ParticleCollisionModule::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "enabled", enabled);
    Field(visitor, "collidesWith", collidesWith);
    Field(visitor, "sendCollisionMessages", sendCollisionMessages);
}

Bounds ParticleSystemRenderer::ComputeBounds() const
{
    // The bounds come from the particle system on the same object; without one, the renderer falls
    // back to PointBounds().
    const ParticleSystem* system = GetComponent<ParticleSystem>();
    return system != nullptr ? system->particleBounds() : PointBounds();
}

ParticleSystem::ParticleSystem()
{
    // Each system has its own generator, so particles do not disturb the game's random sequence.
    m_random = 0x9E3779B9u ^ (static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u);
    // Zero is a fixed point of the shifts and XORs in NextRandom(): the generator would return 0
    // forever.
    if (m_random == 0) m_random = 1;
}

ParticleSystem::~ParticleSystem() = default;

// A 32-bit xorshift step. The top 24 bits are divided by 2^24, which a float represents exactly,
// so the result is in [0, 1) and never rounds up to 1.
float ParticleSystem::NextRandom()
{
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random >> 8) / 16777216.0f;
}

// Visits this system even if its object is inactive, then the systems on active descendants. The
// visitors passed here change only playback state and particles, so the hierarchy stays unchanged
// while it is being walked.
template <class F> void ParticleSystem::ForEachSystem(bool withChildren, F&& visit)
{
    visit(*this);
    if (withChildren && gameObject() != nullptr) VisitChildSystems(*gameObject(), visit);
}

void ParticleSystem::Play(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& system) { system.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior)
{
    ForEachSystem(withChildren, [stopBehavior](ParticleSystem& system) { system.StopSelf(stopBehavior); });
}

void ParticleSystem::Pause(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& system) {
        // Stopped systems stay stopped; pausing one would make a later Play resume it instead of
        // starting a new cycle.
        if (system.m_state == State::Playing) system.m_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEachSystem(withChildren, [](ParticleSystem& system) { system.m_particles.clear(); });
}

void ParticleSystem::PlaySelf()
{
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
    // Resuming keeps the clock, the delay and the emission progress.
    if (m_state == State::Paused) {
        m_state = State::Playing;
        return;
    }
    // A system that is still emitting is left alone. One that is only waiting for its last
    // particles to die starts a new cycle, and those particles live on.
    if (m_state == State::Playing && m_emitting && !m_emissionDone) return;
    m_state = State::Playing;
    m_emitting = true;
    m_emissionDone = false;
    // Drops a stop action left over from an earlier Stop, which would otherwise run in the next
    // step of the restarted system.
    m_stopActionPending = false;
    m_time = 0.0;
    m_delay = std::max(0.0f, m_main.startDelay.Evaluate(0.0f, NextRandom()));
    m_emitAccumulator = 0.0f;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior)
{
    // Comes before the state check because Emit() can add particles to a stopped system, and those
    // must be cleared too.
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) m_particles.clear();
    if (m_state == State::Stopped) return;
    m_emitting = false;
    if (m_particles.empty()) {
        m_state = State::Stopped;
        // Only marked here; Simulate() runs the action at the end of its next step, so Stop itself
        // never disables or destroys an object.
        m_stopActionPending = true;
    } else {
        // This also wakes a paused system, whose particles would otherwise never age.
        m_state = State::Playing; // the live particles finish their lives
    }
}

bool ParticleSystem::isEmitting() const
{
    // Also true during the start delay, before the first particle appears.
    return m_state == State::Playing && m_emitting && !m_emissionDone;
}

bool ParticleSystem::IsAlive(bool withChildren) const
{
    // A stopped system still counts as alive while particles added by Emit() remain.
    bool alive = !m_particles.empty() || m_state != State::Stopped;
    if (alive || !withChildren || gameObject() == nullptr) return alive;
    auto visit = [&alive](const ParticleSystem& child) { alive = alive || child.IsAlive(false); };
    VisitChildSystems(*gameObject(), visit);
    return alive;
}

float ParticleSystem::time() const
{
    // Zero during the start delay. With delay 1, duration 5 and m_time 6.5, t is 5.5, which gives
    // 0.5 when looping and 5 when not.
    double t = std::max(0.0, m_time - m_delay);
    double duration = std::max(MIN_DURATION, m_main.duration);
    return static_cast<float>(m_main.loop ? std::fmod(t, duration) : std::min(t, duration));
}

int ParticleSystem::GetParticles(std::span<Particle> out) const
{
    // Copies at most out.size() particles, oldest first, because new ones are appended and
    // Simulate() keeps their order. Positions stay in simulation space.
    std::size_t count = std::min(out.size(), m_particles.size());
    std::copy_n(m_particles.begin(), count, out.begin());
    return static_cast<int>(count);
}

int ParticleSystem::GetCollisionEvents(const GameObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const
{
    out.clear();
    // Only the first m_collisionCount records belong to the latest step; those behind them are old
    // slots kept for reuse.
    for (std::size_t i = 0; i < m_collisionCount; ++i)
        if (m_collisions[i].object.get() == &other) out.push_back(m_collisions[i].event);
    return static_cast<int>(out.size());
}

Vector3 ParticleSystem::ToWorld(const Vector3& point) const
{
    return m_main.simulationSpace == ParticleSystemSimulationSpace::World
               ? point
               : transform()->TransformPoint(point);
}

Bounds ParticleSystem::particleBounds() const
{
    if (m_particles.empty()) return Bounds(transform()->position(), Vector3::zero());
    // Starts at the first particle so that the box does not take in a point where there is none.
    Bounds bounds(ToWorld(m_particles.front().position), Vector3::zero());
    for (const Particle& particle : m_particles) {
        Vector3 size = m_main.startSize3D ? particle.startSize3D : Vector3::one() * particle.startSize;
        Bounds box(ToWorld(particle.position), size);
        bounds.Encapsulate(box);
    }
    return bounds;
}

void ParticleSystem::Emit(int count)
{
    // Stopped systems accept particles as well: Simulate() ages them in every state but Paused.
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || m_state == State::Paused) return;
    for (int i = 0; i < count; ++i)
        EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count)
{
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || m_state == State::Paused) return;
    for (int i = 0; i < count; ++i)
        EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params)
{
    // A full system drops the particle rather than queueing it.
    if (static_cast<int>(m_particles.size()) >= m_main.maxParticles) return;
    const ParticleMainModule& main = m_main;
    // The start settings are sampled at the normalised cycle time. During Simulate() m_time has
    // already moved on, so all particles of a step sample the time at its end.
    float t = time() / std::max(MIN_DURATION, main.duration);
    bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;

    Particle particle;
    particle.startLifetime = params != nullptr && params->startLifetime
                                 ? *params->startLifetime
                                 : main.startLifetime.Evaluate(t, NextRandom());
    // A particle born with no life left is never added.
    if (particle.startLifetime <= LIFETIME_EPSILON) return;
    particle.remainingLifetime = particle.startLifetime;
    // Values from params are taken as they are, so a position or velocity must be in simulation
    // space. The defaults are the object's position and forward axis in world space, or the origin
    // and local forward otherwise.
    if (params != nullptr && params->position)
        particle.position = *params->position;
    else
        particle.position = world ? transform()->position() : Vector3::zero();
    if (params != nullptr && params->velocity) {
        particle.velocity = *params->velocity;
    } else {
        float speed = main.startSpeed.Evaluate(t, NextRandom());
        particle.velocity = (world ? transform()->forward() : Vector3::forward()) * speed;
    }
    if (params != nullptr && params->startSize)
        particle.startSize = *params->startSize;
    else
        particle.startSize = main.startSize.Evaluate(t, NextRandom());
    if (params != nullptr && params->startSize3D)
        particle.startSize3D = *params->startSize3D;
    else if (main.startSize3D)
        particle.startSize3D =
            Vector3(main.startSizeX.Evaluate(t, NextRandom()), main.startSizeY.Evaluate(t, NextRandom()),
                    main.startSizeZ.Evaluate(t, NextRandom()));
    else
        particle.startSize3D = Vector3::one() * particle.startSize;
    if (params != nullptr && params->rotation)
        particle.rotation = *params->rotation;
    else
        particle.rotation = main.startRotation.Evaluate(t, NextRandom());
    if (params != nullptr && params->rotation3D)
        particle.rotation3D = *params->rotation3D;
    else if (main.startRotation3D)
        particle.rotation3D = Vector3(main.startRotationX.Evaluate(t, NextRandom()),
                                      main.startRotationY.Evaluate(t, NextRandom()),
                                      main.startRotationZ.Evaluate(t, NextRandom()));
    else
        particle.rotation3D = Vector3(0.0f, 0.0f, particle.rotation);
    particle.angularVelocity = params != nullptr && params->angularVelocity ? *params->angularVelocity : 0.0f;
    particle.startColor = params != nullptr && params->startColor
                              ? *params->startColor
                              : Color32(main.startColor.Evaluate(t, NextRandom()));
    m_particles.push_back(particle);
}

// Emits for the half-open span [from, to) of one cycle, in seconds since that cycle began. Callers
// must split a step at cycle boundaries, because bursts are placed relative to the cycle's start.
void ParticleSystem::EmitOverCycle(float from, float to, float cycleLength)
{
    if (!m_emission.enabled || to <= from) return;
    float t = from / cycleLength;
    // Fractions of a particle carry over between steps. At a rate of 10 and steps of 0.016 s each
    // step adds 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
    m_emitAccumulator += std::max(0.0f, m_emission.rateOverTime.Evaluate(t, NextRandom())) * (to - from);
    int count = static_cast<int>(std::floor(m_emitAccumulator));
    m_emitAccumulator -= static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        EmitOne(nullptr);

    for (const ParticleBurst& burst : m_emission.bursts) {
        float interval = std::max(MIN_BURST_INTERVAL, burst.repeatInterval);
        // A cycleCount of zero or less repeats until the cycle ends. With time 0, interval 0.5 and
        // the span 0.4 to 0.6, cycle 0 is skipped, cycle 1 emits at 0.5 and cycle 2 ends the loop.
        for (int cycle = 0; burst.cycleCount <= 0 || cycle < burst.cycleCount; ++cycle) {
            float at = burst.time + interval * static_cast<float>(cycle);
            if (at >= cycleLength || at >= to) break;
            // Including from but not to means a burst on the border of two steps fires once, and a
            // burst at time 0 fires in the first step.
            if (at < from) continue;
            int burstCount = static_cast<int>(std::lround(burst.count.Evaluate(t, NextRandom())));
            for (int i = 0; i < burstCount; ++i)
                EmitOne(nullptr);
        }
    }
}

void ParticleSystem::Simulate(float scaledDeltaTime, float unscaledDeltaTime)
{
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || m_state == State::Paused) return;
    // Clamped so that a negative simulationSpeed cannot make particles grow younger or turn the
    // clock back.
    float dt = std::max(0.0f, (m_main.useUnscaledTime ? unscaledDeltaTime : scaledDeltaTime) *
                                  m_main.simulationSpeed);
    float cycleLength = std::max(MIN_DURATION, m_main.duration);
    bool world = m_main.simulationSpace == ParticleSystemSimulationSpace::World;

    // Age, move and collide the live particles; the dead are dropped in place, keeping the order.
    Vector3 gravity = GRAVITY * m_main.gravityModifier.Evaluate(time() / cycleLength, 0.5f);
    // Local particles move in the object's frame, so world-down has to be turned into it.
    if (!world) gravity = transform()->InverseTransformDirection(gravity);
    const RenderSystem::ParticleCollisionQuery& query = RenderSystem::Current().particleCollisionQuery();
    bool colliding = m_collision.enabled && static_cast<bool>(query);
    m_collisionCount = 0;
    // Survivors are copied down over the dead. Since kept never exceeds i, no particle is
    // overwritten before it has been read.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_particles.size(); ++i) {
        Particle particle = m_particles[i];
        particle.remainingLifetime -= dt;
        if (particle.remainingLifetime <= LIFETIME_EPSILON) continue;
        Vector3 from = particle.position;
        // Velocity changes before position, so a step uses the new velocity: from rest, gravity of
        // -9.81 and dt 0.1 give a velocity of -0.981 and a move of -0.0981.
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        particle.rotation += particle.angularVelocity * dt;
        if (colliding && particle.position != from) {
            ParticleCollisionHit hit;
            if (query(ToWorld(from), ToWorld(particle.position), m_collision.collidesWith, hit)) {
                if (hit.collider != nullptr && hit.collider->gameObject() != nullptr) {
                    // Grows only when every slot from earlier steps is in use; m_collisionCount,
                    // not the vector's size, says how many records are valid.
                    if (m_collisionCount == m_collisions.size()) m_collisions.emplace_back();
                    CollisionRecord& record = m_collisions[m_collisionCount++];
                    record.object = hit.collider->gameObject();
                    record.event.intersection = hit.point;
                    record.event.normal = hit.normal;
                    record.event.velocity =
                        world ? particle.velocity : transform()->TransformDirection(particle.velocity);
                    record.event.colliderComponent = hit.collider;
                }
                continue; // its life ends where it hit
            }
        }
        m_particles[kept++] = particle;
    }
    m_particles.resize(kept);

    // Advance the cycle and emit.
    if (m_state == State::Playing) {
        double previous = m_time;
        m_time += dt;
        // Removes the start delay. With delay 0.5, a step from 0.4 to 0.6 emits for 0 to 0.1.
        double from = std::max(0.0, previous - m_delay);
        double to = m_time - m_delay;
        if (m_emitting && !m_emissionDone && to > 0.0) {
            if (!m_main.loop) {
                double end = std::min<double>(to, cycleLength);
                if (from < end) EmitOverCycle(static_cast<float>(from), static_cast<float>(end), cycleLength);
                // Emission ends here, but the system keeps playing until its last particle is
                // gone.
                if (to >= cycleLength) m_emissionDone = true;
            } else {
                // A step may cross several cycles, so it is cut at each border. With length 5, a
                // step from 4.9 to 5.2 becomes 4.9 to 5 and then 0 to 0.2, where bursts at time 0
                // fire again.
                while (from < to) {
                    double cycleStart = std::floor(from / cycleLength) * cycleLength;
                    double segmentEnd = std::min<double>(to, cycleStart + cycleLength);
                    // If rounding leaves a segment without length, from would stop advancing and
                    // the loop would never end.
                    if (segmentEnd <= from) break;
                    EmitOverCycle(static_cast<float>(from - cycleStart),
                                  static_cast<float>(segmentEnd - cycleStart), cycleLength);
                    from = segmentEnd;
                }
            }
        }
        // The start delay counts as more to come, so a system without particles does not stop
        // before its first emission.
        bool moreToCome = m_emitting && (m_main.loop || !m_emissionDone);
        if (!moreToCome && m_particles.empty()) {
            m_state = State::Stopped;
            m_emitting = false;
            m_stopActionPending = true;
        }
    }

    // Callbacks last: they may deactivate or destroy this system.
    Ref<ParticleSystem> self(this);
    if (m_collisionCount > 0 && m_collision.sendCollisionMessages) DeliverCollisions();
    // A collision callback may have destroyed this system, which empties self, or deactivated it,
    // which clears the pending flag in OnDeactivate().
    if (self && m_stopActionPending) {
        // Cleared first, because the action may destroy this system and no member may be touched
        // after it.
        m_stopActionPending = false;
        RunStopAction();
    }
}

void ParticleSystem::DeliverCollisions()
{
    RenderSystem& system = RenderSystem::Current();
    Ref<ParticleSystem> self(this);
    GameObject* own = gameObject();
    // Once per object met in this step, in the order first met; the events stay readable until the next step.
    for (std::size_t i = 0; i < m_collisionCount; ++i) {
        GameObject* other = m_collisions[i].object.get();
        // An earlier callback in this loop may have destroyed the object.
        if (other == nullptr) continue;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = m_collisions[j].object.unsafeGet() == m_collisions[i].object.unsafeGet();
        if (seen) continue;
        system.SendParticleCollision(*own, *other);
        // If a callback only deactivates this system, OnDeactivate() sets m_collisionCount to 0
        // and the loop ends by itself.
        if (!self) return;
    }
}

void ParticleSystem::RunStopAction()
{
    switch (m_main.stopAction) {
    case ParticleSystemStopAction::None:
        break;
    case ParticleSystemStopAction::Disable:
        // Disable and Destroy act on the whole game object, including its other components and
        // children, not just on this system.
        gameObject()->SetActive(false);
        break;
    case ParticleSystemStopAction::Destroy:
        Destroy(gameObject());
        break;
    case ParticleSystemStopAction::Callback:
        RenderSystem::Current().SendToBehaviours(*gameObject(), "OnParticleSystemStopped",
                                                 &Behaviour::OnParticleSystemStopped);
        break;
    }
}

// Only the settings are visited; particles, clock and playback state are not part of the content.
void ParticleSystem::VisitFields(FieldVisitor& visitor)
{
    Component::VisitFields(visitor);
    Field(visitor, "main", m_main);
    Field(visitor, "emission", m_emission);
    Field(visitor, "collision", m_collision);
}

void ParticleSystem::OnCreate()
{
    Component::OnCreate();
    RenderSystem::Current().KeepRoomForParticleSystem();
    m_roomKept = true;
}

void ParticleSystem::OnActivate()
{
    Component::OnActivate();
    RenderSystem::Current().AddParticleSystem(*this);
    m_registered = true;
    // Reserved up front to avoid repeated growth during the first emissions. Clearing keeps the
    // capacity, so later activations usually skip this.
    if (m_particles.capacity() < INITIAL_CAPACITY) m_particles.reserve(INITIAL_CAPACITY);
    // Runs on every activation, not only the first, and starts this system alone.
    if (m_main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDeactivate()
{
    if (m_registered) {
        // TryCurrent() is used because the render system may already be gone when objects are torn
        // down.
        if (RenderSystem* system = RenderSystem::TryCurrent()) system->RemoveParticleSystem(*this);
        m_registered = false;
    }
    // Deactivation ends playback at once and drops any pending stop action. The clock and
    // accumulator can stay as they are because PlaySelf() resets them when it starts from Stopped.
    m_particles.clear();
    m_state = State::Stopped;
    m_emitting = false;
    m_emissionDone = false;
    m_stopActionPending = false;
    m_collisionCount = 0;
    Component::OnDeactivate();
}

void ParticleSystem::OnDestroyed()
{
    // Gives back the room taken in OnCreate(); the flag keeps the two calls paired even if
    // OnCreate() never ran.
    if (m_roomKept) {
        if (RenderSystem* system = RenderSystem::TryCurrent()) system->ReleaseRoomForParticleSystem();
        m_roomKept = false;
    }
    Component::OnDestroyed();
}

} // namespace engine

#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A bullet tracer: one particle that flies from the tracer's position to the hit point at the
// system's start speed and lives twice the flight time. The particle is emitted at the tracer's world
// position with a world velocity, so the system simulates in world space.
class TraceShotParticle final : public Script
{
public:
    using RequiredComponents = engine::Requires<engine::ParticleSystem>;
    static constexpr bool DISALLOW_MULTIPLE = true;
    // The particle lives this many times its flight time.
    static constexpr float LIFETIME_FACTOR = 2.0f;

    TraceShotParticle();
    ~TraceShotParticle() override;

    // Plays the particle system.
    void Play();
    // Emits one particle towards `hitPoint`. A start speed that is not positive, or a hit point at the
    // tracer itself, emits nothing (there is no flight to draw).
    void Add(const engine::Vector3& hitPoint);

    // One value of a curve setting: a constant gives it, a curve or two curves their value at time 0,
    // two constants a uniform random value between them (the engine's global random source); any
    // other mode 0.
    static float ReadSingle(const engine::MinMaxCurve& curve);
    // One colour of a colour setting: a colour gives it, a gradient, two gradients or two colours the
    // value at time 0; any other mode white.
    static engine::Color ReadColor(const engine::MinMaxGradient& gradient);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> m_particleSystem;
};

} // namespace Vexmoor

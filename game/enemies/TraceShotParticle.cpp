/*
 * Draws a shot as a single particle whose start values are worked out here and handed to the
 * particle system. OnCreate caches the system, which Play and Add then use without a null test, so
 * both need it to have run. Add reads the system's main settings through ReadSingle and ReadColor,
 * which reduce a curve or gradient setting to one value.
 */
#include "game/enemies/TraceShotParticle.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

TraceShotParticle::TraceShotParticle() = default;
TraceShotParticle::~TraceShotParticle() = default;

void TraceShotParticle::OnCreate()
{
    Script::OnCreate();
    m_particleSystem = GetComponent<engine::ParticleSystem>();
}

void TraceShotParticle::Play()
{
    m_particleSystem->Play();
}

float TraceShotParticle::ReadSingle(const engine::MinMaxCurve& curve)
{
    switch (curve.mode) {
    case engine::ParticleSystemCurveMode::Constant:
        return curve.constant;
    case engine::ParticleSystemCurveMode::Curve:
    case engine::ParticleSystemCurveMode::TwoCurves:
        // An emitted tracer is at the start of its curve, so time 0 stands for the whole setting.
        return curve.Evaluate(0.0f);
    case engine::ParticleSystemCurveMode::TwoConstants:
        return engine::Random::Range(curve.constantMin, curve.constantMax);
    }
    // Reached when the mode holds a value outside the cases above.
    return 0.0f;
}

engine::Color TraceShotParticle::ReadColor(const engine::MinMaxGradient& gradient)
{
    switch (gradient.mode) {
    case engine::ParticleSystemGradientMode::Color:
        return gradient.color;
    case engine::ParticleSystemGradientMode::Gradient:
    case engine::ParticleSystemGradientMode::TwoGradients:
    case engine::ParticleSystemGradientMode::TwoColors:
        return gradient.Evaluate(0.0f);
    case engine::ParticleSystemGradientMode::RandomColor:
        break;
    }
    return engine::Color::white();
}

void TraceShotParticle::Add(const engine::Vector3& hitPoint)
{
    engine::ParticleSystem& system = *m_particleSystem;
    const engine::Vector3 origin = transform()->position();
    const engine::Vector3 d = hitPoint - origin;
    const float distance = d.magnitude();
    // Read once and kept: with two constants each read draws a new random value, and the lifetime
    // and velocity below must agree on one speed.
    const float speed = ReadSingle(system.main().startSpeed);
    // A speed of 0 would make the particle live for ever, a zero distance give it no direction.
    if (!(speed > 0.0f) || !(distance > 0.0f) || !std::isfinite(speed) || !std::isfinite(distance)) return;

    const engine::ParticleMainModule& main = system.main();
    engine::EmitParams particle;
    particle.position = origin;
    // At distance 50 and speed 100 the flight takes 0.5 s, so the particle lives 1 s.
    particle.startLifetime = distance / speed * LIFETIME_FACTOR;
    particle.angularVelocity = 0.0f;
    // Each axis is read by itself, so random settings give three independent draws.
    if (main.startRotation3D)
        particle.rotation3D =
            engine::Vector3(ReadSingle(main.startRotationX), ReadSingle(main.startRotationY),
                            ReadSingle(main.startRotationZ));
    else
        particle.rotation = ReadSingle(main.startRotation);
    if (main.startSize3D)
        particle.startSize3D = engine::Vector3(ReadSingle(main.startSizeX), ReadSingle(main.startSizeY),
                                               ReadSingle(main.startSizeZ));
    else
        particle.startSize = ReadSingle(main.startSize);
    particle.startColor = static_cast<engine::Color32>(ReadColor(main.startColor));
    // Dividing by the distance first gives a unit direction: d = (30, 0, 40) at speed 100 becomes
    // (60, 0, 80).
    particle.velocity = d / distance * speed;
    system.Emit(particle, 1);
}

} // namespace Vexmoor

#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace engine {

enum class ParticleSystemCurveMode
{
    Constant = 0,
    Curve = 1,
    TwoCurves = 2,
    TwoConstants = 3,
};

template <> struct EnumNames<ParticleSystemCurveMode>
{
    static constexpr EnumEntry entries[] = {
        {"Constant", 0}, {"Curve", 1}, {"TwoCurves", 2}, {"TwoConstants", 3}};
};

// A particle setting that is a constant, a random value between two constants, a curve over the
// system's normalised time, or a random value between two curves. Curves are scaled by curveMultiplier.
struct MinMaxCurve
{
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    AnimationCurve curve;
    AnimationCurve curveMin;
    AnimationCurve curveMax;
    float curveMultiplier = 1.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {}
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max)
    {
    }
    MinMaxCurve(float multiplier, AnimationCurve value)
        : mode(ParticleSystemCurveMode::Curve), curve(std::move(value)), curveMultiplier(multiplier)
    {
    }
    MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
        : mode(ParticleSystemCurveMode::TwoCurves), curveMin(std::move(min)), curveMax(std::move(max)),
          curveMultiplier(multiplier)
    {
    }

    // time in [0, 1] (curves), lerpFactor in [0, 1] between the minimum and the maximum (two-value modes).
    float Evaluate(float time, float lerpFactor = 0.0f) const;

    void VisitFields(FieldVisitor& visitor);
};

struct GradientColorKey
{
    Color color = Color::white();
    float time = 0.0f;
    void VisitFields(FieldVisitor& visitor);
};

struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f;
    void VisitFields(FieldVisitor& visitor);
};

// Colour over [0, 1] through colour keys and alpha keys, blended linearly and held beyond the ends.
// A gradient without keys is opaque white.
class Gradient
{
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& colorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_alphaKeys; }
    // Keys may come in any order.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float time) const;

    void VisitFields(FieldVisitor& visitor);

private:
    void Sort();

    std::vector<GradientColorKey> m_colorKeys;
    std::vector<GradientAlphaKey> m_alphaKeys;
};

enum class ParticleSystemGradientMode
{
    Color = 0,
    Gradient = 1,
    TwoColors = 2,
    TwoGradients = 3,
    RandomColor = 4,
};

template <> struct EnumNames<ParticleSystemGradientMode>
{
    static constexpr EnumEntry entries[] = {
        {"Color", 0}, {"Gradient", 1}, {"TwoColors", 2}, {"TwoGradients", 3}, {"RandomColor", 4}};
};

// A particle colour setting: a colour, a gradient over normalised time, a random blend of two colours
// or two gradients, or a random point of a gradient.
struct MinMaxGradient
{
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::white();
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    Gradient gradient;
    Gradient gradientMin;
    Gradient gradientMax;

    MinMaxGradient() = default;
    MinMaxGradient(const Color& value) : color(value), colorMin(value), colorMax(value) {}
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max)
    {
    }
    MinMaxGradient(Gradient value) : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(value)) {}

    Color Evaluate(float time, float lerpFactor = 0.0f) const;

    void VisitFields(FieldVisitor& visitor);
};

} // namespace engine

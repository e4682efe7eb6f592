/*
 * Turns particle settings into concrete values: the mode picks which of the stored constants,
 * curves, colours or gradients is read, and the rest are ignored. The caller supplies both the
 * time and the blend factor, so evaluation draws no random numbers and the same arguments give the
 * same result. Gradients rely on their keys being sorted by time, which is restored whenever keys
 * are set or loaded.
 */
#include "engine/render/MinMaxCurve.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {

float MinMaxCurve::Evaluate(float time, float lerpFactor) const
{
    switch (mode) {
    case ParticleSystemCurveMode::Constant:
        return constant;
    case ParticleSystemCurveMode::TwoConstants:
        // Constants ignore both time and curveMultiplier. With 2 and 6, a lerpFactor of 0.25 gives
        // 3.
        return Mathf::Lerp(constantMin, constantMax, lerpFactor);
    case ParticleSystemCurveMode::Curve:
        return curve.Evaluate(time) * curveMultiplier;
    case ParticleSystemCurveMode::TwoCurves:
        // The blend comes first and is then scaled: curve values 1 and 3 at factor 0.5 with
        // multiplier 10 give 20.
        return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) * curveMultiplier;
    }
    // Reached only when mode holds a value that is none of the enumerators.
    return 0.0f;
}

void MinMaxCurve::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "mode", mode);
    Field(visitor, "constant", constant);
    Field(visitor, "constantMin", constantMin);
    Field(visitor, "constantMax", constantMax);
    Field(visitor, "curve", curve);
    Field(visitor, "curveMin", curveMin);
    Field(visitor, "curveMax", curveMax);
    Field(visitor, "curveMultiplier", curveMultiplier);
}

void GradientColorKey::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "color", color);
    Field(visitor, "time", time);
}

void GradientAlphaKey::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "alpha", alpha);
    Field(visitor, "time", time);
}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
{
    m_colorKeys = std::move(colorKeys);
    m_alphaKeys = std::move(alphaKeys);
    Sort();
}

// The sort is stable, so keys with equal times keep their given order. Through() turns such a pair
// into a hard step: exactly at that time the first key counts, just after it the second.
void Gradient::Sort()
{
    std::stable_sort(m_colorKeys.begin(), m_colorKeys.end(),
                     [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
    std::stable_sort(m_alphaKeys.begin(), m_alphaKeys.end(),
                     [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

namespace {
// Piecewise-linear blend through sorted keys, held beyond the ends.
template <class Key, class Value, class Get, class Blend>
Value Through(const std::vector<Key>& keys, float time, Value fallback, Get get, Blend blend)
{
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    // Finds the first key at or after time and blends from the one before it. With keys at 0, 0.5
    // and 1, time 0.75 stops at i = 2 with t = 0.5.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float t = span > 0.0f ? (time - keys[i - 1].time) / span : 1.0f;
            return blend(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}
} // namespace

Color Gradient::Evaluate(float time) const
{
    // Colour and alpha keys are evaluated separately, so the two lists may differ in length and
    // times. The alpha inside a colour key is dropped; only the alpha keys set the result's alpha.
    Color rgb = Through(
        m_colorKeys, time, Color::white(), [](const GradientColorKey& key) { return key.color; },
        [](const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); });
    float alpha = Through(
        m_alphaKeys, time, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

void Gradient::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "colorKeys", m_colorKeys);
    Field(visitor, "alphaKeys", m_alphaKeys);
    // Loaded keys come in content order and bypass SetKeys(), so they are sorted here before
    // Evaluate() can rely on them.
    if (visitor.IsLoading()) Sort();
}

Color MinMaxGradient::Evaluate(float time, float lerpFactor) const
{
    switch (mode) {
    case ParticleSystemGradientMode::Color:
        return color;
    case ParticleSystemGradientMode::TwoColors:
        return Color::Lerp(colorMin, colorMax, lerpFactor);
    case ParticleSystemGradientMode::Gradient:
        return gradient.Evaluate(time);
    case ParticleSystemGradientMode::TwoGradients:
        return Color::Lerp(gradientMin.Evaluate(time), gradientMax.Evaluate(time), lerpFactor);
    case ParticleSystemGradientMode::RandomColor:
        // Here lerpFactor is the position in the gradient and time is ignored, so the colour does
        // not depend on when it is sampled.
        return gradient.Evaluate(lerpFactor);
    }
    return Color::white();
}

void MinMaxGradient::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "mode", mode);
    Field(visitor, "color", color);
    Field(visitor, "colorMin", colorMin);
    Field(visitor, "colorMax", colorMax);
    Field(visitor, "gradient", gradient);
    Field(visitor, "gradientMin", gradientMin);
    Field(visitor, "gradientMax", gradientMax);
}

} // namespace engine

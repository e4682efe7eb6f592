/*
 * Holds a light's settings as plain values that are read and changed through accessors, or through
 * a field visitor together with the Behaviour fields.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A light source. Headless: its values are state that scripts and tests read.
class Light : public Behaviour
{
public:
    static constexpr bool DISALLOW_MULTIPLE = true;
    LightType type() const { return m_type; }
    // The setters here store what they are given without clamping, so readers can meet zero or
    // negative values.
    void SetType(LightType type) { m_type = type; }
    const Color& color() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    float range() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    float spotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees) { m_spotAngle = degrees; }

    void VisitFields(FieldVisitor& visitor) override;

private:
    // A light that nothing has configured is a white point light with these values.
    LightType m_type = LightType::Point;
    Color m_color = Color::white();
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
};

} // namespace engine

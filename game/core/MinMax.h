#pragma once

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// An authored float range with random draws (damage, force, delay and count ranges of settings
// assets). The bounds are stored as given, without an ordering check.
class MinMax
{
public:
    MinMax() = default;
    MinMax(float min, float max) : m_min(min), m_max(max) {}

    void Set(float min, float max)
    {
        m_min = min;
        m_max = max;
    }

    float Min() const { return m_min; }
    float Max() const { return m_max; }

    // Uniform in [min, max], both ends included (the engine's global generator, one draw); never
    // outside the bounds, in either order, and exactly the bound when both are equal.
    float RandomFloat() const;
    // Uniform integer from min to max, both included, each bound first truncated toward zero:
    // 1.7..3.9 draws 1, 2 or 3. Throws ArgumentOutOfRangeException when a bound is not a number or
    // its truncation does not fit a 32-bit integer.
    int RandomInt() const;

    void VisitFields(engine::FieldVisitor& visitor);

private:
    float m_min = 0.0f;
    float m_max = 0.0f;
};

} // namespace Vexmoor

#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline through points given in world space or in the object's local space.
class LineRenderer : public Renderer
{
public:
    bool useWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with points at the origin or drops the last points; a negative count throws.
    void SetPositionCount(int count);
    // An index outside [0, positionCount()) throws ArgumentOutOfRangeException.
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& position);
    // Replaces every point (the count follows).
    void SetPositions(std::span<const Vector3> positions);
    // Copies up to out.size() points and returns how many were copied.
    int GetPositions(std::span<Vector3> out) const;
    // A point in world space, whichever space the line uses.
    Vector3 GetWorldPosition(int index) const;

    float startWidth() const { return m_startWidth; }
    void SetStartWidth(float width) { m_startWidth = width; }
    float endWidth() const { return m_endWidth; }
    void SetEndWidth(float width) { m_endWidth = width; }
    float widthMultiplier() const { return m_widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { m_widthMultiplier = multiplier; }
    const Color& startColor() const { return m_startColor; }
    void SetStartColor(const Color& color) { m_startColor = color; }
    const Color& endColor() const { return m_endColor; }
    void SetEndColor(const Color& color) { m_endColor = color; }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    Bounds ComputeBounds() const override;

private:
    void CheckIndex(int index) const;

    std::vector<Vector3> m_positions = {Vector3::zero(), Vector3(0.0f, 0.0f, 1.0f)};
    bool m_useWorldSpace = true;
    bool m_loop = false;
    float m_startWidth = 1.0f;
    float m_endWidth = 1.0f;
    float m_widthMultiplier = 1.0f;
    Color m_startColor = Color::white();
    Color m_endColor = Color::white();
};

// A trail left behind a moving object: while enabled and emitting, the render system records the
// object's world position whenever it has moved at least minVertexDistance from the last point, and
// drops points older than time seconds (scaled time).
class TrailRenderer : public Renderer
{
public:
    float time() const { return m_time; }
    void SetTime(float seconds) { m_time = seconds; }
    float minVertexDistance() const { return m_minVertexDistance; }
    void SetMinVertexDistance(float distance) { m_minVertexDistance = distance; }
    bool emitting() const { return m_emitting; }
    void SetEmitting(bool emitting) { m_emitting = emitting; }
    float startWidth() const { return m_startWidth; }
    void SetStartWidth(float width) { m_startWidth = width; }
    float endWidth() const { return m_endWidth; }
    void SetEndWidth(float width) { m_endWidth = width; }

    int positionCount() const { return static_cast<int>(m_points.size()); }
    // World position of a recorded point, oldest first; a bad index throws ArgumentOutOfRangeException.
    Vector3 GetPosition(int index) const;
    // Removes every recorded point.
    void Clear() { m_points.clear(); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    Bounds ComputeBounds() const override;

private:
    // One recording step of deltaTime seconds.
    void Advance(float deltaTime) override;

    struct Point
    {
        Vector3 position;
        float age = 0.0f;
    };
    std::vector<Point> m_points;
    float m_time = 5.0f;
    float m_minVertexDistance = 0.1f;
    bool m_emitting = true;
    float m_startWidth = 1.0f;
    float m_endWidth = 0.0f;
};

} // namespace engine

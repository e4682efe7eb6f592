/*
 * Keeps the points of lines and trails and derives their bounds from them. A line's points are set
 * by its callers and may be local, so GetWorldPosition converts them before ComputeBounds uses
 * them. A trail records its own points in world space: Advance ages them, drops the expired ones
 * and then, while emitting, adds the current position if it is far enough from the last.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
[[noreturn]] void ThrowBadIndex(const Component& renderer, const char* kind, int index, int count)
{
    throw ArgumentOutOfRangeException(std::string(kind) + " '" + renderer.name() + "': position index " +
                                      std::to_string(index) + " outside [0, " + std::to_string(count) + ")");
}
} // namespace

void LineRenderer::CheckIndex(int index) const
{
    if (index < 0 || index >= positionCount()) ThrowBadIndex(*this, "LineRenderer", index, positionCount());
}

void LineRenderer::SetPositionCount(int count)
{
    if (count < 0)
        throw ArgumentOutOfRangeException("LineRenderer '" + name() + "': position count " +
                                          std::to_string(count) + " is negative");
    // Points that survive keep their values: going from 2 to 4 appends two zero points, and going
    // to 1 keeps only the first.
    m_positions.resize(static_cast<std::size_t>(count), Vector3::zero());
}

Vector3 LineRenderer::GetPosition(int index) const
{
    CheckIndex(index);
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position)
{
    CheckIndex(index);
    m_positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions)
{
    m_positions.assign(positions.begin(), positions.end());
}

int LineRenderer::GetPositions(std::span<Vector3> out) const
{
    std::size_t count = std::min(out.size(), m_positions.size());
    std::copy_n(m_positions.begin(), count, out.begin());
    return static_cast<int>(count);
}

Vector3 LineRenderer::GetWorldPosition(int index) const
{
    Vector3 point = GetPosition(index);
    return m_useWorldSpace ? point : transform()->TransformPoint(point);
}

Bounds LineRenderer::ComputeBounds() const
{
    if (m_positions.empty()) return PointBounds();
    Bounds bounds(GetWorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i)
        bounds.Encapsulate(GetWorldPosition(i));
    return bounds;
}

void LineRenderer::VisitFields(FieldVisitor& visitor)
{
    Renderer::VisitFields(visitor);
    Field(visitor, "positions", m_positions);
    Field(visitor, "useWorldSpace", m_useWorldSpace);
    Field(visitor, "loop", m_loop);
    Field(visitor, "startWidth", m_startWidth);
    Field(visitor, "endWidth", m_endWidth);
    Field(visitor, "widthMultiplier", m_widthMultiplier);
    Field(visitor, "startColor", m_startColor);
    Field(visitor, "endColor", m_endColor);
}

Vector3 TrailRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount()) ThrowBadIndex(*this, "TrailRenderer", index, positionCount());
    return m_points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(float deltaTime)
{
    for (Point& point : m_points)
        point.age += deltaTime;
    std::size_t expired = 0;
    // New points join at the back with age 0 and all age together, so the oldest are in front and
    // the scan can stop at the first survivor. With time 5, ages 5.2, 5.0 and 1.0 drop just one,
    // since an age equal to the limit is kept.
    while (expired < m_points.size() && m_points[expired].age > m_time)
        ++expired;
    if (expired > 0)
        m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(expired));
    // Comes after expiry so that a trail which stopped emitting still fades out.
    if (!m_emitting) return;
    Vector3 position = transform()->position();
    // Distance is measured from the last recorded point, so slow movement adds up: with the
    // default 0.1, two steps of 0.06 along a straight line record a point on the second. The empty
    // test must come first, as back() needs an element.
    if (m_points.empty() || Vector3::Distance(m_points.back().position, position) >= m_minVertexDistance)
        m_points.push_back({position, 0.0f});
}

Bounds TrailRenderer::ComputeBounds() const
{
    if (m_points.empty()) return PointBounds();
    Bounds bounds(m_points.front().position, Vector3::zero());
    for (const Point& point : m_points)
        bounds.Encapsulate(point.position);
    return bounds;
}

// Recorded points are not visited, so they are neither saved nor loaded with the settings.
void TrailRenderer::VisitFields(FieldVisitor& visitor)
{
    Renderer::VisitFields(visitor);
    Field(visitor, "time", m_time);
    Field(visitor, "minVertexDistance", m_minVertexDistance);
    Field(visitor, "emitting", m_emitting);
    Field(visitor, "startWidth", m_startWidth);
    Field(visitor, "endWidth", m_endWidth);
}

} // namespace engine

/*
 * Turns a link authored in local space into the world-space description a mesh build takes, and
 * checks its radius and area only while loading, since the setters store values as given.
 */
#include "engine/navigation/OffMeshLink.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

namespace engine {

OffMeshLink::OffMeshLink() = default;
OffMeshLink::~OffMeshLink() = default;

NavMeshLinkDesc OffMeshLink::worldLink() const
{
    NavMeshLinkDesc link;
    const Transform& body = *transform();
    // The ends follow the object's transform, but the radius below is copied unscaled: with the
    // object at (10, 0, 0), unrotated and unscaled, the default end (0, 0, 1) becomes (10, 0, 1).
    link.start = body.TransformPoint(m_startPoint);
    link.end = body.TransformPoint(m_endPoint);
    link.radius = m_radius;
    link.bidirectional = m_bidirectional;
    link.area = m_area;
    return link;
}

void OffMeshLink::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "startPoint", m_startPoint);
    Field(visitor, "endPoint", m_endPoint);
    Field(visitor, "radius", m_radius);
    // Negating the in-range test also refuses NaN, which fails both comparisons.
    if (visitor.IsLoading() &&
        !(m_radius >= NavMeshLinkDesc::MIN_RADIUS && m_radius <= NavMeshLinkDesc::MAX_RADIUS))
        visitor.Invalid("radius", fmt::format("must be from {} to {}, got {}", NavMeshLinkDesc::MIN_RADIUS,
                                              NavMeshLinkDesc::MAX_RADIUS, m_radius));
    Field(visitor, "bidirectional", m_bidirectional);
    Field(visitor, "area", m_area);
    // NotWalkable needs its own test because the range alone would accept it.
    if (visitor.IsLoading() &&
        (m_area < 0 || m_area >= NavMeshArea::MAX_AREAS || m_area == NavMeshArea::NotWalkable))
        visitor.Invalid("area", fmt::format("must be from 0 to {} and not {} (not walkable), got {}",
                                            NavMeshArea::MAX_AREAS - 1, NavMeshArea::NotWalkable, m_area));
}

} // namespace engine

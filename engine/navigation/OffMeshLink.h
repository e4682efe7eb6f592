#pragma once

#include "engine/navigation/NavMeshTypes.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class FieldVisitor;

// An off-mesh link authored on its object: from `startPoint` to `endPoint`, both in the object's local
// space, joining the mesh within `radius` of each end (NavMeshLinkDesc). The links of a scene's active
// objects, while enabled, go into its navigation mesh when it is built from the scene (a baked mesh
// brings its own); a link moved, changed or disabled afterwards changes nothing until the mesh is built
// again. Loading refuses a radius outside NavMeshLinkDesc's range and an area that cannot be walked,
// naming the field.
class OffMeshLink final : public Behaviour
{
public:
    OffMeshLink();
    ~OffMeshLink() override;

    const Vector3& startPoint() const { return m_startPoint; }
    void SetStartPoint(const Vector3& value) { m_startPoint = value; }
    const Vector3& endPoint() const { return m_endPoint; }
    void SetEndPoint(const Vector3& value) { m_endPoint = value; }
    float radius() const { return m_radius; }
    void SetRadius(float value) { m_radius = value; }
    bool bidirectional() const { return m_bidirectional; }
    void SetBidirectional(bool value) { m_bidirectional = value; }
    int area() const { return m_area; }
    void SetArea(int value) { m_area = value; }

    // The link in world space, as the mesh is built with it.
    NavMeshLinkDesc worldLink() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 m_startPoint;
    Vector3 m_endPoint{0, 0, 1};
    float m_radius = 0.5f;
    bool m_bidirectional = true;
    int m_area = NavMeshArea::Walkable;
};

} // namespace engine

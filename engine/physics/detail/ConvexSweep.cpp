#include "engine/physics/detail/ConvexSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine::detail {

namespace {

// The shape's point at `from` farthest against `normal` (the one nearest a plane it faces).
btVector3 NearestAlong(const btConvexShape& shape, const btTransform& from, const btVector3& normal)
{
    return from * shape.localGetSupportingVertex(-normal * from.getBasis());
}

// Whether the shape, moved by `motion` from `from` without turning, stays wholly past the plane
// normal . x = offset on the side the normal points to.
bool StaysBeyond(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                 const btVector3& normal, btScalar offset)
{
    if (normal.dot(motion) < 0.0f) return false;
    return normal.dot(NearestAlong(shape, from, normal)) > offset;
}

// What a sweep against a box comes to without Bullet's solver, when that is plain.
enum class BoxSweep
{
    Miss,
    Hit,
    Unsure, // an edge or a corner may come first, or the shape overlaps the box already
};

// The box as Bullet sees it is its half extents rounded by its margin: six face planes at the extents
// with the margin, each flat over the extents without it. The shape cannot meet the box before it has
// crossed every face plane it starts beyond; the last one crossed is met first, and exactly there when
// the shape touches it on its flat part.
BoxSweep SweepBox(const btConvexShape& shape, const btTransform& from, const btVector3& motion,
                  const btBoxShape& box, const btTransform& pose, btScalar& fraction, btVector3& normal,
                  btVector3& point)
{
    btVector3 half = box.getHalfExtentsWithoutMargin();
    btScalar margin = box.getMargin();
    const btMatrix3x3& basis = pose.getBasis();
    btScalar latest = -1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        for (btScalar side : {btScalar(1), btScalar(-1)}) {
            btVector3 faceNormal = basis.getColumn(axis) * side;
            btScalar plane = faceNormal.dot(pose.getOrigin()) + half[axis] + margin;
            btVector3 nearest = NearestAlong(shape, from, faceNormal);
            btScalar gap = faceNormal.dot(nearest) - plane;
            if (gap <= 0.0f) continue;
            btScalar approach = -faceNormal.dot(motion);
            if (approach <= 0.0f || gap >= approach) return BoxSweep::Miss; // never crosses it here
            btScalar crossing = gap / approach;
            if (crossing > latest) {
                latest = crossing;
                normal = faceNormal;
                point = nearest + motion * crossing;
            }
        }
    }
    if (latest < 0.0f) return BoxSweep::Unsure;
    btVector3 local = (point - pose.getOrigin()) * basis;
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(normal.dot(basis.getColumn(axis))) < 0.5f && std::abs(local[axis]) > half[axis])
            return BoxSweep::Unsure;
    fraction = latest;
    return BoxSweep::Hit;
}

// Bullet's triangle cast, behind the plane test; hits go to the caller's callback as Bullet's own
// concave sweep reports them (normals in world space, the triangle's index as the shape part).
class TriangleSweep final : public btTriangleConvexcastCallback
{
public:
    TriangleSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& mesh, btScalar meshMargin,
                  btCollisionWorld::ConvexResultCallback& result)
        : btTriangleConvexcastCallback(&shape, from, to, mesh.getWorldTransform(), meshMargin), m_mesh(mesh),
          m_result(result), m_motion(to.getOrigin() - from.getOrigin())
    {
        m_hitFraction = result.m_closestHitFraction;
        m_allowedPenetration = 0.0f;
    }

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        if (!Reachable(triangle)) return;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& hitNormal, const btVector3& hitPoint, btScalar hitFraction,
                       int partId, int triangleIndex) override
    {
        if (hitFraction > m_result.m_closestHitFraction) return hitFraction;
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult hit(&m_mesh, &shapeInfo, hitNormal, hitPoint, hitFraction);
        return m_result.addSingleResult(hit, true);
    }

private:
    // Whether the moving shape may touch the triangle (given in the mesh's frame), on either side.
    bool Reachable(const btVector3* triangle) const
    {
        btVector3 a = m_triangleToWorld * triangle[0];
        btVector3 normal = (m_triangleToWorld * triangle[1] - a).cross(m_triangleToWorld * triangle[2] - a);
        if (normal.length2() <= SIMD_EPSILON) return true; // no plane to judge by
        normal.normalize();
        btScalar plane = normal.dot(a);
        const btConvexShape& shape = *m_convexShape;
        return !StaysBeyond(shape, m_convexShapeFrom, m_motion, normal, plane + m_triangleCollisionMargin) &&
               !StaysBeyond(shape, m_convexShapeFrom, m_motion, -normal, -plane + m_triangleCollisionMargin);
    }

    const btCollisionObject& m_mesh;
    btCollisionWorld::ConvexResultCallback& m_result;
    btVector3 m_motion;
};

void SweepAgainstMesh(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const btCollisionObject& mesh, btCollisionWorld::ConvexResultCallback& result)
{
    const auto& concave = static_cast<const btConcaveShape&>(*mesh.getCollisionShape());
    TriangleSweep sweep(shape, from, to, mesh, concave.getMargin(), result);
    // The triangles within the swept bounds, in the mesh's frame, as Bullet gathers them.
    btTransform toMesh = mesh.getWorldTransform().inverse();
    btVector3 start = toMesh * from.getOrigin();
    btVector3 end = toMesh * to.getOrigin();
    btVector3 shapeMin, shapeMax;
    shape.getAabb(btTransform(toMesh.getBasis() * to.getBasis()), shapeMin, shapeMax);
    btVector3 min = start;
    min.setMin(end);
    btVector3 max = start;
    max.setMax(end);
    concave.processAllTriangles(&sweep, min + shapeMin, max + shapeMax);
}

} // namespace

void SweepAgainst(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  btCollisionObject& other, btCollisionWorld::ConvexResultCallback& result)
{
    const btCollisionShape& otherShape = *other.getCollisionShape();
    int type = otherShape.getShapeType();
    // Meshes as Bullet sweeps them (its own path for an unscaled mesh finds the same triangles).
    if (type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        SweepAgainstMesh(shape, from, to, other, result);
        return;
    }
    if (type == BOX_SHAPE_PROXYTYPE) {
        btScalar fraction = 1.0f;
        btVector3 normal, point;
        BoxSweep box = SweepBox(shape, from, to.getOrigin() - from.getOrigin(),
                                static_cast<const btBoxShape&>(otherShape), other.getWorldTransform(),
                                fraction, normal, point);
        if (box == BoxSweep::Miss) return;
        if (box == BoxSweep::Hit) {
            if (fraction < result.m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult hit(&other, nullptr, normal, point, fraction);
                result.addSingleResult(hit, true);
            }
            return;
        }
    }
    btCollisionWorld::objectQuerySingle(&shape, from, to, &other, &otherShape, other.getWorldTransform(),
                                        result, 0.0f);
}

} // namespace engine::detail

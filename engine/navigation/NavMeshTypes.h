#pragma once

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

// Area indices and area masks. Every polygon of a navigation mesh belongs to one area, 0 to MAX_AREAS - 1;
// a query takes a mask in which bit i admits area i (AllAreas admits every area).
struct NavMeshArea
{
    static constexpr int Walkable = 0;
    // Geometry of this area blocks the way but is never walked on: it yields no polygons.
    static constexpr int NotWalkable = 1;
    static constexpr int AllAreas = -1;
    static constexpr int MAX_AREAS = 16;

    static constexpr int Mask(int area) { return 1 << area; }
};

enum class NavMeshPathStatus
{
    PathComplete, // the path reaches the destination
    PathPartial,  // the destination cannot be reached: the path ends at the nearest reachable point
    PathInvalid,  // no path
};

// Result of a sample or a raycast.
struct NavMeshHit
{
    Vector3 position;
    Vector3 normal;
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0; // mask of the area of the polygon at the hit
    bool hit = false;
};

// The whole mesh as triangles: shared vertices, three indices per triangle, one area per triangle.
struct NavMeshTriangulation
{
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<int> areas;
};

enum class NavMeshObstacleShape
{
    Capsule, // an upright cylinder of `radius` and `height`
    Box,     // a box of `size`, turned by `yaw` about the vertical axis
};

// An obstacle in world space. When carving, it cuts its footprint, widened by the agent radius, out of the
// mesh surfaces that lie within its height (and a step below it).
struct NavMeshObstacleDesc
{
    NavMeshObstacleShape shape = NavMeshObstacleShape::Capsule;
    Vector3 center;
    float radius = 0.5f;   // capsule
    float height = 2.0f;   // capsule, full height
    Vector3 size{1, 1, 1}; // box, full size along its own axes
    float yaw = 0.0f;      // box, degrees; +90 turns the box's x axis onto -z
    bool carving = true;
};

using NavMeshObstacleId = std::uint32_t;

// An off-mesh link: a way between two points of the mesh that no walkable surface joins (over a crate, down
// from a ledge), in world space. It is part of the mesh: built and baked with it. Each end joins the mesh
// polygon nearest it within `radius` sideways and the step height up or down; an end with no polygon there
// leaves the link unconnected (paths never use it); the start must lie within the step height of its
// polygon, the end is looked for below and above it as well (NavMeshLinkConnection). A path crosses the
// link from its start to its end, and
// back as well when `bidirectional`; the link costs its length.
struct NavMeshLinkDesc
{
    static constexpr float MIN_RADIUS = 0.01f;
    static constexpr float MAX_RADIUS = 10.0f;

    Vector3 start;
    Vector3 end;
    float radius = 0.5f;
    bool bidirectional = true;
    int area = NavMeshArea::Walkable; // any area but NotWalkable

    // Throws NavMeshException naming `what` ("navigation build input: link 2") and the first bad value:
    // ends not finite, a radius outside MIN_RADIUS..MAX_RADIUS, an area not from 0 to MAX_AREAS - 1 or
    // NotWalkable.
    void Validate(const std::string& what) const;
};

// Whether each end of a link met the mesh when its tiles were built, and where on the mesh it met it. Detour
// looks for an end's polygon through the whole height of the layer it lies over: an end given in the air
// meets the surface below it.
struct NavMeshLinkConnection
{
    bool start = false;
    bool end = false;
    Vector3 startOnMesh;
    Vector3 endOnMesh;
};

// The off-mesh link an agent crosses, as it reports it: where the crossing starts and ends (on the mesh,
// the way the agent crosses it) and which link of its mesh it is.
struct NavMeshLinkData
{
    Vector3 startPosition;
    Vector3 endPosition;
    int linkIndex = -1; // into NavMesh::links(); -1 for none
};

// Bad build input or settings, a damaged baked file, a misused obstacle id.
class NavMeshException : public Exception
{
public:
    explicit NavMeshException(const std::string& message) : Exception(message) {}
};

} // namespace engine

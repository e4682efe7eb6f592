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

// Bad build input or settings, a damaged baked file, a misused obstacle id.
class NavMeshException : public Exception
{
public:
    explicit NavMeshException(const std::string& message) : Exception(message) {}
};

} // namespace engine

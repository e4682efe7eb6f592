#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/content/ScriptableAsset.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Geometry as data: vertex streams, triangle lists per sub-mesh and bounds. Nothing is uploaded.
class Mesh : public ScriptableAsset
{
public:
    Mesh() = default;
    ~Mesh() override = default;

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<Vector3>& vertices() const { return m_vertices; }
    // Replacing the vertices recalculates the bounds.
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return m_normals; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return m_uv; }
    void SetUV(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors);

    int subMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    // Grows with empty sub-meshes or drops the last ones.
    void SetSubMeshCount(int count);
    // Throws ArgumentOutOfRangeException for a sub-mesh that does not exist.
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Indices come in threes and must name existing vertices, else ArgumentException (nothing changes).
    // The sub-mesh count grows to include subMesh.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    // All sub-meshes' triangles, in sub-mesh order.
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }
    void RecalculateBounds();
    // Removes every vertex and triangle (the sub-mesh count stays).
    void Clear();

    // Content: "vertices", "normals", "uv", "colors", "subMeshes" (each { "triangles": [...] }).
    void VisitFields(FieldVisitor& visitor) override;
    // Checks the streams' lengths and the triangle indices (ContentException naming the field) and
    // computes the bounds.
    void OnAfterLoad() override;

private:
    struct SubMesh
    {
        std::vector<int> triangles;
        void VisitFields(FieldVisitor& visitor);
    };
    // An empty string when the triangles fit the vertices, else the problem.
    std::string CheckTriangles(std::span<const int> triangles) const;

    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<Vector2> m_uv;
    std::vector<Color> m_colors;
    std::vector<SubMesh> m_subMeshes = std::vector<SubMesh>(1);
    Bounds m_bounds;
};

} // namespace engine

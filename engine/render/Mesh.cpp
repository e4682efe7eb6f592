/*
 * Guards mesh data on the two ways it comes in: through the setters, or through VisitFields()
 * followed by OnAfterLoad(). Both ways pass triangle lists to CheckTriangles(), which only
 * describes a problem; each caller wraps that text in its own kind of exception. Indices are
 * checked against the vertices held at that moment, so vertices must be set before the triangles
 * that use them. Bounds are derived from the vertices and recomputed when those are replaced or
 * loaded.
 */
#include "engine/render/Mesh.h"

#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

void Mesh::SubMesh::VisitFields(FieldVisitor& visitor)
{
    Field(visitor, "triangles", triangles);
}

void Mesh::SetVertices(std::vector<Vector3> vertices)
{
    m_vertices = std::move(vertices);
    RecalculateBounds();
}

void Mesh::SetNormals(std::vector<Vector3> normals)
{
    m_normals = std::move(normals);
}

void Mesh::SetUV(std::vector<Vector2> uv)
{
    m_uv = std::move(uv);
}

void Mesh::SetColors(std::vector<Color> colors)
{
    m_colors = std::move(colors);
}

void Mesh::SetSubMeshCount(int count)
{
    if (count < 0)
        throw ArgumentOutOfRangeException("Mesh '" + name() + "': sub-mesh count " + std::to_string(count) +
                                          " is negative");
    m_subMeshes.resize(static_cast<std::size_t>(count));
}

// The reference points into m_subMeshes, so it must not be kept across a call that resizes the
// sub-meshes.
const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    if (subMesh < 0 || subMesh >= subMeshCount())
        throw ArgumentOutOfRangeException("Mesh '" + name() + "': no sub-mesh " + std::to_string(subMesh) +
                                          " (it has " + std::to_string(subMeshCount()) + ")");
    return m_subMeshes[static_cast<std::size_t>(subMesh)].triangles;
}

// Reports only the first problem. With 4 vertices, {0, 1, 4} gives "index 2 is 4, outside the 4
// vertices"; an empty list passes.
std::string Mesh::CheckTriangles(std::span<const int> triangles) const
{
    if (triangles.size() % 3 != 0)
        return "the index count " + std::to_string(triangles.size()) + " is not a multiple of 3";
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount())
            return "index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", outside the " +
                   std::to_string(vertexCount()) + " vertices";
    return {};
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (subMesh < 0)
        throw ArgumentOutOfRangeException("Mesh '" + name() + "': sub-mesh " + std::to_string(subMesh) +
                                          " is negative");
    // Checked before anything is resized or moved, so a throw leaves the mesh as it was.
    std::string problem = CheckTriangles(triangles);
    if (!problem.empty())
        throw ArgumentException("Mesh '" + name() + "': triangles of sub-mesh " + std::to_string(subMesh) +
                                ": " + problem);
    // Setting sub-mesh 3 of a mesh that has one grows the list to 4, leaving 1 and 2 empty.
    if (subMesh >= subMeshCount()) m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
    m_subMeshes[static_cast<std::size_t>(subMesh)].triangles = std::move(triangles);
}

std::vector<int> Mesh::triangles() const
{
    // Indices are joined without an offset because all sub-meshes index the same vertex list.
    std::vector<int> all;
    for (const SubMesh& subMesh : m_subMeshes)
        all.insert(all.end(), subMesh.triangles.begin(), subMesh.triangles.end());
    return all;
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    // Starts at a vertex, not at the origin, so the box holds mesh points only: x values 1 and 3
    // give 1 to 3, not 0 to 3.
    Bounds bounds(m_vertices.front(), Vector3::zero());
    for (const Vector3& vertex : m_vertices)
        bounds.Encapsulate(vertex);
    m_bounds = bounds;
}

void Mesh::Clear()
{
    m_vertices.clear();
    m_normals.clear();
    m_uv.clear();
    m_colors.clear();
    // Emptied one by one, since clearing m_subMeshes itself would lose the sub-mesh count.
    for (SubMesh& subMesh : m_subMeshes)
        subMesh.triangles.clear();
    m_bounds = Bounds();
}

void Mesh::VisitFields(FieldVisitor& visitor)
{
    ScriptableAsset::VisitFields(visitor);
    Field(visitor, "vertices", m_vertices);
    Field(visitor, "normals", m_normals);
    Field(visitor, "uv", m_uv);
    Field(visitor, "colors", m_colors);
    Field(visitor, "subMeshes", m_subMeshes);
}

void Mesh::OnAfterLoad()
{
    // Loading fills the vectors directly, bypassing the setters' checks. An empty stream counts as
    // absent; otherwise it needs one entry per vertex.
    auto checkStream = [this](std::size_t size, const char* field) {
        if (size != 0 && size != m_vertices.size())
            throw ContentException(assetPath(), field,
                                   "has " + std::to_string(size) + " entries for " +
                                       std::to_string(m_vertices.size()) + " vertices");
    };
    checkStream(m_normals.size(), "normals");
    checkStream(m_uv.size(), "uv");
    checkStream(m_colors.size(), "colors");
    for (std::size_t i = 0; i < m_subMeshes.size(); ++i) {
        std::string problem = CheckTriangles(m_subMeshes[i].triangles);
        if (!problem.empty())
            throw ContentException(assetPath(), "subMeshes[" + std::to_string(i) + "].triangles", problem);
    }
    RecalculateBounds();
}

} // namespace engine

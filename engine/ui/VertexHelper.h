#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// One vertex of a UI mesh.
struct UIVertex
{
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    Vector2 uv1;
    Vector2 uv2;
    Vector2 uv3;

    // The canvas's default vertex: at the origin, white, facing the viewer.
    static UIVertex simpleVert() { return UIVertex(); }
};

// Builds the mesh of a graphic: vertices and triangles. Clearing keeps the storage, so a graphic
// that rebuilds its mesh every frame allocates only while its mesh grows.
class VertexHelper
{
public:
    void Clear()
    {
        m_vertices.clear();
        m_indices.clear();
    }

    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    void AddVert(const Vector3& position, const Color32& color, const Vector2& uv0);
    void AddTriangle(int a, int b, int c);
    // Four vertices in order (a quad drawn as the triangles 0-1-2 and 2-3-0).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

    const UIVertex& GetVertex(int index) const { return m_vertices[static_cast<std::size_t>(index)]; }
    void SetVertex(int index, const UIVertex& vertex)
    {
        m_vertices[static_cast<std::size_t>(index)] = vertex;
    }

    const std::vector<UIVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }

    // Copies another helper's mesh, reusing this one's storage.
    void CopyFrom(const VertexHelper& other);

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine

/*
 * Appends vertices and index triples to two growing lists, where indices count from the helper's
 * first vertex.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::AddVert(const Vector3& position, const Color32& color, const Vector2& uv0)
{
    // Normal, tangent and the other uv sets keep UIVertex's defaults.
    UIVertex vertex;
    vertex.position = position;
    vertex.color = color;
    vertex.uv0 = uv0;
    m_vertices.push_back(vertex);
}

void VertexHelper::AddTriangle(int a, int b, int c)
{
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad)
{
    // Taken before the vertices go in: with 4 already present, the quad becomes 4 to 7 and its
    // triangles 4-5-6 and 6-7-4.
    const int start = currentVertCount();
    for (const UIVertex& vertex : quad)
        m_vertices.push_back(vertex);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::CopyFrom(const VertexHelper& other)
{
    m_vertices.assign(other.m_vertices.begin(), other.m_vertices.end());
    m_indices.assign(other.m_indices.begin(), other.m_indices.end());
}

} // namespace engine

/*
 * Wraps the mesh filter, renderer and transform of one decal so that its owner can change its look
 * and visibility. The references are filled in at creation, and the setters quietly do nothing
 * when their component is absent.
 */
#include "game/world/DecalRenderer.h"

#include "engine/core/FieldVisitor.h"

namespace Vexmoor::Decals {

DecalRenderer::DecalRenderer() = default;
DecalRenderer::~DecalRenderer() = default;

void DecalRenderer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_transform", m_transform);
    engine::Field(visitor, "m_meshFilter", m_meshFilter);
    engine::Field(visitor, "m_renderer", m_renderer);
}

void DecalRenderer::OnCreate()
{
    Script::OnCreate();
    // Only references left unset are looked up, so an authored one may point to a component on
    // another object.
    if (m_transform.isUnset()) m_transform = transform();
    if (m_meshFilter.isUnset()) m_meshFilter = GetComponent<engine::MeshFilter>();
    if (m_renderer.isUnset()) m_renderer = GetComponent<engine::Renderer>();
}

void DecalRenderer::SetMesh(engine::Mesh* mesh)
{
    if (engine::MeshFilter* filter = m_meshFilter.get()) filter->SetSharedMesh(mesh);
}

void DecalRenderer::SetMaterial(engine::Material* material)
{
    if (engine::Renderer* renderer = m_renderer.get()) renderer->SetSharedMaterial(material);
}

void DecalRenderer::SetVisible(bool visible)
{
    // Hiding disables the renderer alone; the object stays active and keeps its mesh and material.
    if (engine::Renderer* renderer = m_renderer.get()) renderer->SetEnabled(visible);
}

bool DecalRenderer::IsVisible() const
{
    const engine::Renderer* renderer = m_renderer.get();
    // A decal without a renderer counts as hidden, even after SetVisible(true).
    return renderer != nullptr && renderer->enabled();
}

engine::Transform* DecalRenderer::GetTransform() const
{
    return m_transform.get();
}

} // namespace Vexmoor::Decals

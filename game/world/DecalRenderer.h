#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Decals {

// The drawn part of one authored decal (the decal template's root carries it): a mesh filter and a
// renderer whose mesh and material the decal system sets, and whose renderer it switches off while
// the decal lies on no surface.
class DecalRenderer final : public Script
{
public:
    DecalRenderer();
    ~DecalRenderer() override;

    void SetMesh(engine::Mesh* mesh);
    void SetMaterial(engine::Material* material);
    // Shows or hides the decal (its renderer).
    void SetVisible(bool visible);
    bool IsVisible() const;
    engine::Transform* GetTransform() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Takes its object's transform, mesh filter and renderer when they are not set.
    void OnCreate() override;

private:
    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    engine::Ref<engine::Renderer> m_renderer;
};

} // namespace Vexmoor::Decals

#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// An invisible surface that takes blood (a child of the blood splatter's object): its object lies on
// the BLOOD_WALL layer with the tag "Blood Wall" and a solid mesh collider.
class BloodWall final : public Script
{
public:
    BloodWall();
    ~BloodWall() override;

    engine::MeshRenderer* Mesh() const { return m_meshRenderer.get(); }
    engine::MeshCollider* Collider() const { return m_meshCollider.get(); }

    // The authoring set-up of a new wall: the BLOOD_WALL layer, the tag "Blood Wall", and its mesh
    // collider (taken from its object when none is set) solid.
    void OnEditorReset();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::MeshRenderer> m_meshRenderer;
    engine::Ref<engine::MeshCollider> m_meshCollider;
};

// An empty marker component of the authoring tools; nothing reads it at run time.
class BloodWallIgnoreBuild final : public Script
{
};

} // namespace Vexmoor

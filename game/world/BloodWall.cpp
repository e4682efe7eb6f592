/*
 * Stores a blood wall's renderer and collider references and applies the layer, tag and collider
 * set-up that lets blood rays find the wall.
 */
#include "game/world/BloodWall.h"

#include "engine/core/FieldVisitor.h"
#include "game/core/LayersAndTags.h"

namespace Vexmoor {

BloodWall::BloodWall() = default;
BloodWall::~BloodWall() = default;

void BloodWall::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_meshRenderer", m_meshRenderer);
    engine::Field(visitor, "m_meshCollider", m_meshCollider);
}

void BloodWall::OnEditorReset()
{
    gameObject()->SetLayer(LayersAndTags::Layers::BLOOD_WALL);
    SetTag(std::string(LayersAndTags::Tags::BLOOD_WALL));
    // A collider that is already set is kept; if the object has none either, the solid setting is
    // simply skipped.
    if (!m_meshCollider) m_meshCollider = GetComponent<engine::MeshCollider>();
    if (engine::MeshCollider* collider = m_meshCollider.get()) collider->SetIsTrigger(false);
}

} // namespace Vexmoor

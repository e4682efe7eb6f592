/*
 * Prepares a level's blood walls once, at creation: the object's local pose is reset, the walls
 * below it are collected, and on weaker devices their objects are switched off.
 */
#include "game/world/BloodSplatterBuffer.h"

#include "engine/core/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "game/world/BloodWall.h"

namespace Vexmoor {

BloodSplatterBuffer::BloodSplatterBuffer()
{
    // Room for the expected walls up front; a level with more still works, as the vector grows.
    m_walls.reserve(WALLS_CAPACITY);
}

BloodSplatterBuffer::~BloodSplatterBuffer() = default;

void BloodSplatterBuffer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_force", m_force);
}

void BloodSplatterBuffer::OnCreate()
{
    Script::OnCreate();
    engine::Transform* own = transform();
    own->SetLocalPosition(engine::Vector3::zero());
    own->SetLocalRotation(engine::Quaternion::identity());
    own->SetLocalScale(engine::Vector3::one());
    m_walls.clear();
    for (BloodWall* wall : GetComponentsInChildren<BloodWall>(true))
        m_walls.emplace_back(wall);
    if (!IsLowerHardwareDevice()) return;
    // Walls switched off stay in the list, so GetWalls answers the same set on every device.
    for (const engine::Ref<BloodWall>& wall : m_walls)
        if (wall) wall->gameObject()->SetActive(false);
}

} // namespace Vexmoor

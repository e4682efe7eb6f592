#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/core/ColliderExtensions.h"

namespace Vexmoor {

// The authored shape of a hit volume that a character builds at creation, and the transform (a bone
// or body part) the volume follows. The shape records are fields of the characters' components or
// blackboards.
class HitColliderSettings
{
public:
    virtual ~HitColliderSettings() = default;

    engine::Ref<engine::Transform> target;

    // Editor drawing of the shape at the target; nothing in a build without an editor.
    virtual void OnDrawGizmo(const engine::Color& color) const;

    virtual void VisitFields(engine::FieldVisitor& visitor);

protected:
    HitColliderSettings() = default;
    HitColliderSettings(const HitColliderSettings&) = default;
    HitColliderSettings& operator=(const HitColliderSettings&) = default;
};

class BoxHitColliderSettings final : public HitColliderSettings
{
public:
    engine::Vector3 center;
    engine::Vector3 size = engine::Vector3::one();

    void VisitFields(engine::FieldVisitor& visitor) override;
};

class CapsuleHitColliderSettings final : public HitColliderSettings
{
public:
    float height = 2.0f;
    float radius = 0.5f;
    CapsuleColliderDirection direction = CapsuleColliderDirection::X;
    engine::Vector3 center;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

class SphereHitColliderSettings final : public HitColliderSettings
{
public:
    float radius = 0.5f;
    engine::Vector3 center;

    void VisitFields(engine::FieldVisitor& visitor) override;
};

} // namespace Vexmoor

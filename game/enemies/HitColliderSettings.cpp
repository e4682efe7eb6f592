/*
 * Hands the authored fields of the hit volume shapes to a field visitor, each under a fixed name;
 * every shape visits the shared target first and then its own dimensions.
 */
#include "game/enemies/HitColliderSettings.h"

namespace Vexmoor {

void HitColliderSettings::OnDrawGizmo(const engine::Color& /*color*/) const {}

void HitColliderSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "target", target);
}

void BoxHitColliderSettings::VisitFields(engine::FieldVisitor& visitor)
{
    // The qualified name runs the base version directly; an unqualified call would dispatch back
    // to this override and recurse without end.
    HitColliderSettings::VisitFields(visitor);
    engine::Field(visitor, "center", center);
    engine::Field(visitor, "size", size);
}

void CapsuleHitColliderSettings::VisitFields(engine::FieldVisitor& visitor)
{
    HitColliderSettings::VisitFields(visitor);
    engine::Field(visitor, "height", height);
    engine::Field(visitor, "radius", radius);
    engine::Field(visitor, "direction", direction);
    engine::Field(visitor, "center", center);
}

void SphereHitColliderSettings::VisitFields(engine::FieldVisitor& visitor)
{
    HitColliderSettings::VisitFields(visitor);
    engine::Field(visitor, "radius", radius);
    engine::Field(visitor, "center", center);
}

} // namespace Vexmoor

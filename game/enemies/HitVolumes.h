#pragma once

#include "game/core/IDamage.h"
#include "game/enemies/HitColliderShapes.h"

namespace Vexmoor {

// The hit volumes of owners that take any IDamage (IHittable<IDamage>): the dynamic ones made at run
// time by NpcUtility, the static ones placed in templates (the exploding car finds its mesh volume
// among its children).
class DynamicHitBox final : public Generic::DynamicHitBox<IDamage>
{
};
class DynamicHitCapsule final : public Generic::DynamicHitCapsule<IDamage>
{
};
class DynamicHitSphere final : public Generic::DynamicHitSphere<IDamage>
{
};
class StaticHitBox final : public Generic::StaticHitBox<IDamage>
{
};
class StaticHitCapsule final : public Generic::StaticHitCapsule<IDamage>
{
};
class StaticHitSphere final : public Generic::StaticHitSphere<IDamage>
{
};
class StaticHitMesh final : public Generic::StaticHitMesh<IDamage>
{
};

} // namespace Vexmoor

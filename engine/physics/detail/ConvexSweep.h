#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

// Sweeps a convex shape, moving without turning, from `from` to `to` against one collision object,
// reporting hits to `result` as btCollisionWorld::objectQuerySingle does (no allowed penetration), with
// two short cuts for what a walker meets most. A box is met on the flat of a face without Bullet's
// solver, which stops up to a millimetre short of the contact and costs a run of its distance solver
// for every sweep down to the ground; edges and corners still go to it. A mesh leaves out first every
// triangle that the shape stays wholly on one side of, not moving towards it: on mesh ground, every
// ground triangle under a walker in its up and sideways sweeps.
void SweepAgainst(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  btCollisionObject& other, btCollisionWorld::ConvexResultCallback& result);

} // namespace engine::detail

#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

class BodyRegistry;

// Keeps the physics world and the transforms in step. Before a query or a step it puts the colliders
// that entered into the broadphase and pushes the poses of transforms that scripts moved (a moved scale
// rebuilds the shape); before a step it also applies layer changes and pending MovePosition and
// MoveRotation; after a step it writes the poses of moving bodies back to their transforms, parents
// before children.
class PoseSync
{
public:
    PoseSync(btDiscreteDynamicsWorld& world, BodyRegistry& registry);
    PoseSync(const PoseSync&) = delete;
    PoseSync& operator=(const PoseSync&) = delete;

    // Puts colliders that entered into the broadphase, then pushes moved transforms (the scan is
    // skipped while no transform moved since the last full one).
    void PushMovedTransforms();
    // The same, always, then layers and pending moves (before a step).
    void PrepareStep();
    void WriteBack();

private:
    void PushBodies();
    void PushBodyPose(BodyRecord& record);
    void PushChildren(BodyRecord& record);
    void PushStandalone();
    void RefilterChangedLayers();
    void ApplyPendingMoves();

    btDiscreteDynamicsWorld& m_world;
    BodyRegistry& m_registry;
    std::uint64_t m_syncedEpoch = 0; // transform epoch of the last full scan (when transforms have one)
    bool m_epochValid = false;
    std::vector<BodyRecord*> m_moving;
};

} // namespace engine::detail

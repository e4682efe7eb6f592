#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

// Keeps the physics world and the transforms in step. Before a query or a step it puts the colliders
// that entered into the broadphase and pushes the poses of transforms that scripts moved (a moved scale
// rebuilds the shape); before a step it also applies layer changes and pending MovePosition and
// MoveRotation; after a step it writes the poses of moving bodies back to their transforms, parents
// before children.
//
// Finding what moved: every pose change of any transform adds one to its own change version and one to
// the global change version (a transform's change reaches each of its descendants, once each). While the
// global version is where the last sync left it nothing moved, and nothing is scanned. When the
// change since then is exactly one change of each transform in a character controller's subtree (the
// controller's own move, or a script turning the controller just before it moves), nothing outside that
// subtree can have moved, and only the subtree is pushed. Any other change scans every collider and
// body, as a step does.
class PoseSync
{
public:
    PoseSync(btDiscreteDynamicsWorld& world, BodyRegistry& registry);
    PoseSync(const PoseSync&) = delete;
    PoseSync& operator=(const PoseSync&) = delete;

    // Puts colliders that entered into the broadphase, then pushes moved transforms (the scan is
    // skipped while no transform moved since the last sync).
    void PushMovedTransforms();
    // The same, around a move of the character controller `mover` (a standalone record): when what
    // moved since the last sync is the controller's subtree alone, only that subtree is pushed.
    void PushMovedTransforms(const ColliderRecord& mover);
    // The same, always scanning, then layers and pending moves (before a step).
    void PrepareStep();
    void WriteBack();

private:
    void ScanAll();
    bool OnlySubtreeMoved(const ColliderRecord& mover, std::uint64_t changes);
    void PushSubtree();
    void PushBodies();
    void PushBodyPose(BodyRecord& record);
    void PushChildren(BodyRecord& record);
    void PushStandalone();
    void PushSlot(BodyRegistry::SyncSlot& slot);
    void RefilterChangedLayers();
    void ApplyPendingMoves();

    btDiscreteDynamicsWorld& m_world;
    BodyRegistry& m_registry;
    std::uint64_t m_syncedEpoch = 0; // the global change version at the last sync
    bool m_epochValid = false;       // false: the next sync scans, whatever the version says
    std::vector<BodyRecord*> m_moving;
    // A controller's subtree, as OnlySubtreeMoved walks it: the transforms still to visit, and the
    // records found in it.
    std::vector<const Transform*> m_walk;
    std::vector<ColliderRecord*> m_subtreeColliders;
    std::vector<BodyRecord*> m_subtreeBodies;
};

} // namespace engine::detail

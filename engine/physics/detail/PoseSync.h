#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"

namespace engine::detail {

// Keeps the physics world and the transforms in step. Before a query or a step it puts the colliders
// that entered into the broadphase, applies layer changes (after any game object's layer changed) and
// pushes the poses of transforms that scripts moved (a moved scale rebuilds the shape); before a step
// it also applies pending MovePosition and MoveRotation; after a step it writes the poses of moving
// bodies back to their transforms, parents before children. What moved comes from the registry's
// change log: a sync costs what moved since the last one, not what is in the world. The step's own
// passes over kinematic motions and bounds run here too, over what moved alone.
class PoseSync final : public StepPasses
{
public:
    PoseSync(btDiscreteDynamicsWorld& world, BodyRegistry& registry);
    PoseSync(const PoseSync&) = delete;
    PoseSync& operator=(const PoseSync&) = delete;

    // Puts colliders that entered into the broadphase, applies layer changes, then pushes the
    // transforms moved since the last sync.
    void PushMovedTransforms();
    // The same, then layers and pending moves (before a step). `stepRuns`: the step that follows
    // updates the bounds of awake dynamic bodies and active objects of their own, so the push leaves
    // those to it, and saves the kinematic bodies' motion, which takes their moves.
    void PrepareStep(bool stepRuns);
    void WriteBack();

    // A kinematic body that has not moved since its last save is given the zero velocity of a still
    // body and is not looked at again until its motion is noted. A pending move is applied first.
    void SaveKinematicStates(btScalar timeStep) override;
    // The awake dynamic bodies and the active objects of their own: a kinematic body that moved has its
    // bounds from its save.
    void UpdateStepBounds() override;

private:
    void PushBodyPose(BodyRecord& record);
    void PushChildren(BodyRecord& record);
    // The step that follows updates the body's bounds, so a push before it leaves them.
    bool StepUpdatesBoundsOf(const BodyRecord& record) const;
    void PushSlot(BodyRegistry::SyncSlot& slot);
    void RefilterChangedLayers();
    // Applies the pending moves, but those of kinematic bodies in the world when the step that follows
    // saves their motion (`stepSaves`).
    void ApplyPendingMoves(bool stepSaves);
    void ApplyMove(BodyRecord& record);

    btDiscreteDynamicsWorld& m_world;
    BodyRegistry& m_registry;
    bool m_stepUpdatesBounds = false;
    std::uint64_t m_layerChanges = 0; // GameObject::layerChanges() as of the last layer refilter
    std::vector<BodyRecord*> m_moving;
};

} // namespace engine::detail

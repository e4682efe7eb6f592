#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// The two passes of a step that Bullet runs over every object in the world: saving the kinematic
// bodies' motion and updating the bounds of what is active. Whoever knows what moved runs them over
// that alone.
class StepPasses
{
public:
    // Before the step: each kinematic body takes its pose from its motion state, with the velocity that
    // took it there (btRigidBody::saveKinematicState).
    virtual void SaveKinematicStates(btScalar timeStep) = 0;
    // At the start of the collision detection: the bounds of every object that moved since its bounds
    // were last updated.
    virtual void UpdateStepBounds() = 0;

protected:
    ~StepPasses() = default;
};

// Bullet's discrete dynamics world, with the passes above handed to `passes` once it is set.
class DynamicsWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void SetPasses(StepPasses* passes) { m_passes = passes; }

    void saveKinematicState(btScalar timeStep) override
    {
        if (m_passes != nullptr)
            m_passes->SaveKinematicStates(timeStep);
        else
            btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    }

    void updateAabbs() override
    {
        if (m_passes != nullptr)
            m_passes->UpdateStepBounds();
        else
            btDiscreteDynamicsWorld::updateAabbs();
    }

private:
    StepPasses* m_passes = nullptr;
};

} // namespace engine::detail

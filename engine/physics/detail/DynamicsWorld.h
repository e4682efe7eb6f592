#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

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

// Bullet's simulation island manager, walking only the bodies that can join an island. Bullet's own
// walks every object in the world twice a step, to number the ones that move on their own and to mark
// the others (static and kinematic) as in no island, and a crowd's hit volumes make most of the world:
// thousands of objects fetched for marks that never change. Here an object gets those marks as it
// enters the world (DynamicsWorld::addCollisionObject), and each step walks the world's list of
// non-static bodies alone. They are numbered in the world's order, as Bullet numbers them, so that the
// islands and the order of their bodies come out as Bullet's own.
class IslandManager final : public btSimulationIslandManager
{
public:
    explicit IslandManager(const btAlignedObjectArray<btRigidBody*>& bodies);

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

    // The marks of an object in no island, as Bullet's walks leave them.
    static void MarkOutOfIslands(btCollisionObject& object);

private:
    const btAlignedObjectArray<btRigidBody*>& m_bodies;
    std::vector<btCollisionObject*> m_moving; // the step's bodies that can join an island, in world order
};

// Bullet's discrete dynamics world, with the passes above handed to `passes` once it is set.
//
// Its kinematic bodies are kept off Bullet's list of non-static bodies. Every pass that walks that list
// (gravity, damping and prediction, predictive contacts, integration, motion states, deactivation of
// bodies that may deactivate, which ours never do while kinematic) leaves a kinematic body as it is,
// but for clearing its forces, which it never has, and a crowd's hit volumes make most of the list:
// each pass would fetch every one of them for nothing. Their motion is saved by the pass above (or by
// Bullet's own, which walks all objects). A body changes between kinematic and dynamic only out of the
// world, as Bullet asks.
class DynamicsWorld final : public btDiscreteDynamicsWorld
{
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void SetPasses(StepPasses* passes) { m_passes = passes; }

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::DefaultFilter,
                            int mask = btBroadphaseProxy::AllFilter) override
    {
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
        // Static and kinematic objects are not walked by the island manager: a body that was dynamic
        // would otherwise keep the island it had then.
        if (object->isStaticOrKinematicObject()) IslandManager::MarkOutOfIslands(*object);
    }

    void addRigidBody(btRigidBody* body) override
    {
        btDiscreteDynamicsWorld::addRigidBody(body);
        KeepOffNonStatic(body);
    }

    void addRigidBody(btRigidBody* body, int group, int mask) override
    {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        KeepOffNonStatic(body);
    }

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
    void KeepOffNonStatic(btRigidBody* body)
    {
        int last = m_nonStaticRigidBodies.size() - 1;
        if (body->isKinematicObject() && last >= 0 && m_nonStaticRigidBodies[last] == body)
            m_nonStaticRigidBodies.pop_back();
    }

    StepPasses* m_passes = nullptr;
};

} // namespace engine::detail

#include "engine/physics/detail/DynamicsWorld.h"

#include <algorithm>
#include <new>

namespace engine::detail {

namespace {

// Room for the moving bodies of most scenes: the list grows past it once, not in each step.
constexpr std::size_t RESERVED_MOVING = 64;

bool InWorldOrder(const btCollisionObject* a, const btCollisionObject* b)
{
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
}

} // namespace

IslandManager::IslandManager(const btAlignedObjectArray<btRigidBody*>& bodies) : m_bodies(bodies)
{
    m_moving.reserve(RESERVED_MOVING);
}

void IslandManager::MarkOutOfIslands(btCollisionObject& object)
{
    object.setIslandTag(-1);
    object.setCompanionId(-2);
    object.setHitFraction(1.0f);
}

void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher)
{
    m_moving.clear();
    for (int i = 0; i < m_bodies.size(); ++i) {
        btRigidBody* body = m_bodies[i];
        // A body made static (of no mass) in the world stays on the list.
        if (body->isStaticOrKinematicObject())
            MarkOutOfIslands(*body);
        else
            m_moving.push_back(body);
    }
    // The list is in the world's order until a body leaves: both fill the place left by moving their
    // last element there, but each its own.
    if (!std::is_sorted(m_moving.begin(), m_moving.end(), InWorldOrder))
        std::sort(m_moving.begin(), m_moving.end(), InWorldOrder);
    int index = 0;
    for (btCollisionObject* object : m_moving) {
        object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld* /*world*/)
{
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* object : m_moving) {
        object->setIslandTag(islands.find(index));
        // Where the island builder finds the body: its place in the world's list.
        islands.getElement(index).m_sz = object->getWorldArrayIndex();
        object->setCompanionId(-1);
        ++index;
    }
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
{
    // Bullet's world owns its island manager and destroys it as it was made: in its own memory, by the
    // base class's virtual destructor.
    bool split = m_islandManager->getSplitIslands();
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager(m_nonStaticRigidBodies);
    m_islandManager->setSplitIslands(split);
}

} // namespace engine::detail

/*
 * Defers rigidbody changes to the physics step. The Add methods only append a command with a
 * reference to the body and copies of the values; OnPhysicsStep then runs the commands through
 * their common interface.
 */
#include "game/core/PhysicsManager.h"

#include "engine/physics/Rigidbody.h"

namespace Vexmoor {

namespace {
constexpr std::size_t INITIAL_CAPACITY = 64;

} // namespace

void PhysicsManager::ApplyForce::Excecute()
{
    if (engine::Rigidbody* body = rigidbody.get()) body->AddForce(force, mode);
}

void PhysicsManager::ApplyForceAtPosition::Excecute()
{
    if (engine::Rigidbody* body = rigidbody.get()) body->AddForceAtPosition(force, position, mode);
}

void PhysicsManager::PhysicsAngularVelocity::Excecute()
{
    if (engine::Rigidbody* body = rigidbody.get()) body->SetAngularVelocity(velocity);
}

PhysicsManager::PhysicsManager()
{
    m_excecutors.reserve(INITIAL_CAPACITY);
}

PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::AddForce(engine::Rigidbody& rigidbody, const engine::Vector3& force,
                              engine::ForceMode mode)
{
    m_excecutors.emplace_back(std::in_place_type<ApplyForce>, engine::Ref<engine::Rigidbody>(&rigidbody),
                              force, mode);
}

void PhysicsManager::AddForceAtPosition(engine::Rigidbody& rigidbody, const engine::Vector3& force,
                                        const engine::Vector3& position, engine::ForceMode mode)
{
    m_excecutors.emplace_back(std::in_place_type<ApplyForceAtPosition>,
                              engine::Ref<engine::Rigidbody>(&rigidbody), force, position, mode);
}

// Commands of this kind replace the velocity rather than sum: queuing (0,1,0) and then (0,2,0) for
// one body leaves (0,2,0).
void PhysicsManager::AddAngularVelocity(engine::Rigidbody& rigidbody, const engine::Vector3& velocity)
{
    m_excecutors.emplace_back(std::in_place_type<PhysicsAngularVelocity>,
                              engine::Ref<engine::Rigidbody>(&rigidbody), velocity);
}

void PhysicsManager::OnPhysicsStep()
{
    Singleton<PhysicsManager>::OnPhysicsStep();
    try {
        // A command must not queue another one while this loop runs, because growing the vector
        // would invalidate the iteration.
        for (Command& command : m_excecutors)
            std::visit([](IExcecutor& executor) { executor.Excecute(); }, command);
    } catch (...) {
        // If the second of three commands throws, the first stays applied and the third is
        // discarded; clearing keeps the first from being applied again next step.
        m_excecutors.clear();
        throw;
    }
    m_excecutors.clear();
}

} // namespace Vexmoor

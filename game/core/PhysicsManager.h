#pragma once

#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/Singleton.h"

namespace engine {
class Rigidbody;
}

namespace Vexmoor {

// Queues rigidbody commands and carries them out at its next physics step, in the order queued;
// the queue is empty after every step. A command whose rigidbody has been destroyed meanwhile is
// dropped.
class PhysicsManager final : public Singleton<PhysicsManager>
{
public:
    class IExcecutor
    {
    public:
        virtual ~IExcecutor() = default;
        virtual void Excecute() = 0;
    };

    // Adds the force to the rigidbody with the mode.
    struct ApplyForce final : IExcecutor
    {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Vector3 force;
        engine::ForceMode mode = engine::ForceMode::Force;

        ApplyForce(engine::Ref<engine::Rigidbody> body, const engine::Vector3& forceValue,
                   engine::ForceMode modeValue)
            : rigidbody(std::move(body)), force(forceValue), mode(modeValue)
        {
        }
        void Excecute() override;
    };

    // Adds the force at the world position with the mode.
    struct ApplyForceAtPosition final : IExcecutor
    {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Vector3 force;
        engine::Vector3 position;
        engine::ForceMode mode = engine::ForceMode::Force;

        ApplyForceAtPosition(engine::Ref<engine::Rigidbody> body, const engine::Vector3& forceValue,
                             const engine::Vector3& positionValue, engine::ForceMode modeValue)
            : rigidbody(std::move(body)), force(forceValue), position(positionValue), mode(modeValue)
        {
        }
        void Excecute() override;
    };

    // Replaces the rigidbody's angular velocity.
    struct PhysicsAngularVelocity final : IExcecutor
    {
        engine::Ref<engine::Rigidbody> rigidbody;
        engine::Vector3 velocity;

        PhysicsAngularVelocity(engine::Ref<engine::Rigidbody> body, const engine::Vector3& velocityValue)
            : rigidbody(std::move(body)), velocity(velocityValue)
        {
        }
        void Excecute() override;
    };

    PhysicsManager();
    ~PhysicsManager() override;

    void AddForce(engine::Rigidbody& rigidbody, const engine::Vector3& force,
                  engine::ForceMode mode = engine::ForceMode::Force);
    void AddForceAtPosition(engine::Rigidbody& rigidbody, const engine::Vector3& force,
                            const engine::Vector3& position,
                            engine::ForceMode mode = engine::ForceMode::Force);
    void AddAngularVelocity(engine::Rigidbody& rigidbody, const engine::Vector3& velocity);

    // The number of commands waiting for the next physics step.
    int queuedCount() const { return static_cast<int>(m_excecutors.size()); }

    void OnPhysicsStep() override;

private:
    // The commands are held by value; the queue keeps its capacity between steps.
    using Command = std::variant<ApplyForce, ApplyForceAtPosition, PhysicsAngularVelocity>;
    std::vector<Command> m_excecutors;
};

} // namespace Vexmoor

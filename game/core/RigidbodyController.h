#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/Force.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
class Rigidbody;
} // namespace engine

namespace Vexmoor {

// Buffers pushes of the rigidbody on its object and adds them at its next physics step, each as the
// plain vector direction × amount with the continuous-force mode, in the order stored. Holds at
// most `maxForces` per step (the rest are dropped); a reactivated controller forgets what it held.
class RigidbodyController final : public Script
{
public:
    RigidbodyController();
    ~RigidbodyController() override;

    // Stores the force for the next physics step while fewer than `maxForces` are stored.
    void AddForce(const Force& force);

    std::int32_t maxForces() const { return m_maxForces; }
    std::int32_t storedCount() const { return m_index; }
    engine::Rigidbody* rigidbody() const { return m_rigidbody.get(); }

    // Takes the rigidbody of its own object.
    void OnEditorReset();

    void OnStart() override;
    void OnPhysicsStep() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnActivate() override;

private:
    engine::Ref<engine::Rigidbody> m_rigidbody;
    std::int32_t m_maxForces = 16;
    std::vector<Force> m_forces;
    std::int32_t m_index = 0;
};

} // namespace Vexmoor

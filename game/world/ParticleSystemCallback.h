#pragma once

#include "engine/content/PersistentEvent.h"
#include "engine/core/Ref.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
class ParticleSystem;
} // namespace engine

namespace Vexmoor {

// Sits beside a particle system whose stop action is "callback" and raises m_onStopped (listeners bound
// in the content) when the engine reports that the system has stopped.
class ParticleSystemCallback final : public Script
{
public:
    // Sets the stop action of the system on the object to Callback (nothing without one).
    void OnEditorReset();

    // Raised when the system stopped.
    engine::PersistentEvent<>& OnStopped() { return m_onStopped; }

    void OnParticleSystemStopped() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::PersistentEvent<> m_onStopped;
};

} // namespace Vexmoor

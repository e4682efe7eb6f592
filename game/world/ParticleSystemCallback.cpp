/*
 * Passes the engine's notice that a particle system has stopped on to listeners bound in the
 * content; the editor reset sets the system up to send that notice.
 */
#include "game/world/ParticleSystemCallback.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"

namespace Vexmoor {

void ParticleSystemCallback::OnEditorReset()
{
    if (auto* system = GetComponent<engine::ParticleSystem>())
        system->main().stopAction = engine::ParticleSystemStopAction::Callback;
}

void ParticleSystemCallback::OnParticleSystemStopped()
{
    m_onStopped.Invoke();
}

void ParticleSystemCallback::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_onStopped", m_onStopped);
}

} // namespace Vexmoor

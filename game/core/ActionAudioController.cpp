/*
 * Passes the stored event name to the audio manager when Play is called, and stays silent when
 * there is no manager.
 */
#include "game/core/ActionAudioController.h"

#include "engine/core/FieldVisitor.h"
#include "game/core/AudioManager.h"

namespace Vexmoor {

void ActionAudioController::Play()
{
    AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr) return;
    audio->Play(m_eventName, m_is3DAudio ? transform() : nullptr);
}

void ActionAudioController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_eventName", m_eventName);
    engine::Field(visitor, "m_is3DAudio", m_is3DAudio);
}

} // namespace Vexmoor

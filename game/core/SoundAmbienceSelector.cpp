/*
 * Turns three flags, visited as fields, into one ambience name at start, plays it through the
 * audio manager, and asks the manager to stop when the component is destroyed.
 */
#include "game/core/SoundAmbienceSelector.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/core/AudioManager.h"

namespace Vexmoor {

void SoundAmbienceSelector::OnStart()
{
    // Order is priority: with subway and city both set, the result is "Subway".
    const char* ambience = m_cementeryOutside ? "Cementery" : m_subway ? "Subway" : m_city ? "City" : nullptr;
    if (ambience == nullptr) {
        engine::Debug::Log("Sound Ambience no tiene seleccionado ningún ambiente!");
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->SetAmbience(ambience);
}

void SoundAmbienceSelector::OnDestroyed()
{
    // The stop is requested even when no flag was set.
    if (AudioManager* audio = AudioManager::Instance()) audio->StopAmbience();
    Behaviour::OnDestroyed();
}

void SoundAmbienceSelector::VisitFields(engine::FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    engine::Field(visitor, "cementeryOutside", m_cementeryOutside);
    engine::Field(visitor, "subway", m_subway);
    engine::Field(visitor, "city", m_city);
}

} // namespace Vexmoor

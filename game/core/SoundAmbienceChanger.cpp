/*
 * Flips a stored 0/1 state each time a collider whose object carries the player controller enters
 * the zone, then passes the new state to the audio manager. The state is also a visited field.
 */
#include "game/core/SoundAmbienceChanger.h"

#include "engine/core/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"

namespace Vexmoor {

namespace {
// The player is the object that carries the player controller, found by its class name.
bool CarriesPlayerController(const engine::GameObject& object)
{
    for (const auto& component : object.components())
        if (component->componentType().name == "PlayerController") return true;
    return false;
}
} // namespace

void SoundAmbienceChanger::OnZoneEnter(engine::Collider& other)
{
    engine::GameObject* object = other.gameObject();
    if (object == nullptr || !CarriesPlayerController(*object)) return;
    m_state = m_state == 0 ? 1 : 0;
    // The flip has already happened, so an entry without an audio manager still counts and the
    // next one sends the opposite value.
    if (AudioManager* audio = AudioManager::Instance()) audio->SetAmbienceParameter(m_state);
}

void SoundAmbienceChanger::VisitFields(engine::FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    engine::Field(visitor, "state", m_state);
}

} // namespace Vexmoor

/*
 * Handles the player's touch of an armed pickup and exposes its two settings as content fields.
 */
#include "game/level/ActionTrigger.h"

#include "game/core/AudioManager.h"
#include "game/level/GameManager.h"

namespace Vexmoor {

void ActionTrigger::OnZoneEnter(engine::Collider& other)
{
    if (!IsPlayer(other) || !m_isEnable) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(m_pickSound, transform());
    if (m_completedAction) GameManager::CompletedAction(m_actionType);
    ClearArrow();
    // Deactivating leads to BaseActionTrigger::OnDeactivate, which clears m_isEnable, so the zone
    // needs a new step before it works again.
    gameObject()->SetActive(false);
}

void ActionTrigger::VisitFields(engine::FieldVisitor& visitor)
{
    BaseActionTrigger::VisitFields(visitor);
    engine::Field(visitor, "m_completedAction", m_completedAction);
    engine::Field(visitor, "m_pickSound", m_pickSound);
}

} // namespace Vexmoor

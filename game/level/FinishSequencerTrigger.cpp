/*
 * Turns a collider's entry into the end of a tactical practice, through the player's HUD and the
 * level director.
 */
#include "game/level/FinishSequencerTrigger.h"

#include "engine/core/FieldVisitor.h"
#include "game/level/GameManager.h"
#include "game/level/TargetSequenceManager.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor {

FinishSequencerTrigger::FinishSequencerTrigger() = default;
FinishSequencerTrigger::~FinishSequencerTrigger() = default;

void FinishSequencerTrigger::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_targetSequenceManager", m_targetSequenceManager);
}

TargetSequenceManager* FinishSequencerTrigger::GetTargetSequenceManager() const
{
    return m_targetSequenceManager.get();
}

void FinishSequencerTrigger::OnZoneEnter(engine::Collider& /*other*/)
{
    // Player, HUD and director are each optional: a missing one skips its own step, and the finish
    // still switches itself off. The collider is not examined, so whatever enters counts.
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (UI::Hud::HudMenu* hud = player->Hud()) hud->ActiveArrow(false);
    if (GameManager* manager = GameManager::Instance()) manager->CompletedPractice(PracticeType::Tactical);
    gameObject()->SetActive(false);
}

} // namespace Vexmoor

#pragma once

#include "engine/physics/Collider.h"
#include "game/level/ActionType.h"
#include "game/level/IActionListener.h"
#include "game/level/IActionObject.h"
#include "game/level/Trigger.h"

namespace Vexmoor {

// Base of every zone that takes level steps. It is disarmed after creation, activation and
// deactivation, and armed by a step of one of the kinds Pick, Open, AttackObjective, DestroyDoor,
// MultiPick and CharacterDelivery, which also points the player's guide arrow at it when the step asks
// (never for MultiPick; otherwise the arrow is cleared). Every step's kind is stored; it is the kind
// the zone later reports completed. Subclasses call ReceiveAction first and add their own work.
class BaseActionTrigger : public Trigger<engine::BoxCollider>,
                          public virtual IActionObject,
                          public virtual IActionListener
{
public:
    void ReceiveAction(const LevelAction& action) override;

    ActionType ActionKind() const { return m_actionType; }
    bool IsEnable() const { return m_isEnable; }

protected:
    void OnActivate() override { m_isEnable = false; }
    void OnDeactivate() override { m_isEnable = false; }
    void OnZoneEnter(engine::Collider& /*other*/) override {}
    void OnZoneStay(engine::Collider& /*other*/) override {}
    void OnZoneExit(engine::Collider& /*other*/) override {}

    // Clears the player's guide arrow.
    static void ClearArrow();

    ActionType m_actionType = ActionType::ConfigSpawner;
    bool m_isEnable = false;
};

} // namespace Vexmoor

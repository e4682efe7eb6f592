#pragma once

#include "game/level/BaseActionTrigger.h"

namespace Vexmoor {

// A door the player must walk through once a step opened it: any step opens it (and the kinds that
// arm a zone arm it); then, in the first physics step in which the player stands in its zone, it
// sends the completion signal of that step's kind once and switches its box and itself off.
class PlayerDoor final : public BaseActionTrigger
{
public:
    void ReceiveAction(const LevelAction& action) override;
    bool IsOpen() const { return m_isOpen; }

protected:
    void OnZoneStay(engine::Collider& other) override;

private:
    bool m_isOpen = false;
};

} // namespace Vexmoor

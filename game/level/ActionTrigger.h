#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "game/level/BaseActionTrigger.h"

namespace Vexmoor {

// The pickup and reach zone: once armed, the player walking into it plays its pick sound, sends the
// completion signal of its step's kind (when it completes anything), clears the guide arrow and
// deactivates the zone. Each arming works once. Other colliders, and the player before the zone is
// armed, do nothing.
class ActionTrigger final : public BaseActionTrigger
{
public:
    const std::string& PickSound() const { return m_pickSound; }
    bool CompletedAction() const { return m_completedAction; }
    void SetCompletedAction(bool completed) { m_completedAction = completed; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnZoneEnter(engine::Collider& other) override;

private:
    bool m_completedAction = true;
    std::string m_pickSound;
};

} // namespace Vexmoor

#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// One scoring ring of a practice target's hit zone: its diameter around the zone's centre and the
// points a hit inside it scores.
struct TargetPoints
{
    float distance = 0.0f;
    int points = 0;

    void VisitFields(engine::FieldVisitor& visitor);
};

// The base of every practice range target: raised at its range's sequence step `order` (ExecuteTarget),
// then up (active) until its turn is over (finalized), by time, by the end of its track or by a hit
// (then also destroyed, its object hidden); ResetTarget brings it back down for the range to start
// over. `target` is an authored reference that no logic reads.
class Target : public Script
{
public:
    ~Target() override;

    bool IsTargetActive() const { return m_active; }
    bool IsTargetFinalized() const { return m_finalized; }

    // Raises it; nothing here.
    virtual void ExecuteTarget() {}
    // Back to the start; nothing here.
    virtual void ResetTarget() {}
    // The hit: no longer up, its turn over, destroyed, its object deactivated.
    void Kill();

    void VisitFields(engine::FieldVisitor& visitor) override;

    engine::Ref<engine::GameObject> target;
    bool destroyed = false;
    int order = 0;

protected:
    Target();

    // Every flag back to false and its object active again.
    void ClearFlags();

    bool m_active = false;
    bool m_finalized = false;
};

} // namespace Vexmoor

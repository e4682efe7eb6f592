#pragma once

#include "engine/core/Ref.h"
#include "game/core/Script.h"
#include "game/enemies/ISpawnPoint.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class ActionTarget;

// A marker in a level scene (or in the template a scene entry instantiates) where wave enemies
// appear. It is registered with the spawn-point registry while it is active, so a point the level
// script deactivates stops being chosen at once (and is chosen again after reactivation, then at the
// end of the registry's list).
class SpawnPoint final : public Script, public virtual ISpawnPoint
{
public:
    SpawnPoint();
    ~SpawnPoint() override;

    SpawnPointType Type() const override { return m_type; }
    void SetType(SpawnPointType type) override { m_type = type; }
    ITarget* GetForceTarget() const override;
    int CompareTo(const ISpawnPoint& other) const override;

    void SetForceTarget(ActionTarget* target);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    SpawnPointType m_type = SpawnPointType::Default;
    engine::Ref<ActionTarget> m_forceTarget;
};

} // namespace Vexmoor

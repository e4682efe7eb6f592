#pragma once

#include "game/ai/ITarget.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A place in a level that characters walk to. Never dead, radius 0.5, an Object target. Every travel
// point active when a level loads is handed to the enemies in their spawn record.
class TravelPoint final : public Script, public virtual ITarget
{
public:
    static constexpr float RADIUS = 0.5f;

    TravelPoint();
    ~TravelPoint() override;

    bool IsDead() const override { return false; }
    float GetRadius() const override { return RADIUS; }
    Vexmoor::TargetType GetTargetType() const override { return TargetType::Object; }
};

} // namespace Vexmoor

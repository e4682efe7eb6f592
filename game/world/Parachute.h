#pragma once

#include "engine/core/FieldVisitor.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The parachute that an enemy of a parachute wave lands with. Only what the enemy code reads of it
// is declared here; its flight is built with the level's world.
class Parachute : public Script
{
public:
    // The falling speed under the canopy.
    float Speed() const { return m_speed; }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Script::VisitFields(visitor);
        engine::Field(visitor, "m_speed", m_speed);
    }

protected:
    float m_speed = 3.0f;
};

} // namespace Vexmoor

#pragma once

#include "engine/scene/Behaviour.h"

namespace Vexmoor {

// On a trigger volume: each time the player enters it, the ambience parameter "State" flips between
// 0 and 1. Other colliders are ignored.
class SoundAmbienceChanger final : public engine::Behaviour
{
public:
    int state() const { return m_state; }

    void OnZoneEnter(engine::Collider& other) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int m_state = 0;
};

} // namespace Vexmoor

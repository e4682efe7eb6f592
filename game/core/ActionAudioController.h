#pragma once

#include <string>

#include "game/core/Script.h"

namespace Vexmoor {

// Plays an event through the audio manager when a scene event calls Play: at its own transform when
// the sound is 3D, else without a position.
class ActionAudioController final : public Script
{
public:
    void Play();

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::string m_eventName;
    bool m_is3DAudio = false;
};

} // namespace Vexmoor

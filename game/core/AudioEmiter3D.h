#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Plays an event at its object while it is enabled: started on enable, moved with the object every
// frame, stopped at once and released on disable.
class AudioEmiter3D final : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnFrame() override;
    void OnDeactivate() override;

private:
    std::string m_event;
    engine::EventInstance m_sound;
};

} // namespace Vexmoor

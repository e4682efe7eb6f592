#pragma once

#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/scene/Behaviour.h"

namespace Vexmoor {

// A sound at its object, driven by scene events: started, moved with the object, stopped.
class SoundTrigger final : public engine::Behaviour
{
public:
    // Creates the event at the object's position and starts it (kept until SoundFinish).
    void SoundStart(const std::string& path);
    void UpdateSoundPosition();
    // Stops the sound at once and releases it.
    void SoundFinish();

private:
    engine::EventInstance m_soundInstance;
};

} // namespace Vexmoor

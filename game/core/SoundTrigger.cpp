/*
 * Plays one event instance at the object's position; SoundStart must come first, and the sound
 * follows a moving object only as often as UpdateSoundPosition is called.
 */
#include "game/core/SoundTrigger.h"

#include "engine/audio/AudioRuntime.h"
#include "engine/scene/Transform.h"

namespace Vexmoor {

void SoundTrigger::SoundStart(const std::string& path)
{
    m_soundInstance = engine::Audio::system().CreateInstance(path);
    // Placed before Start, so playback begins at the object.
    m_soundInstance.Set3DAttributes(engine::Attributes3D(transform()->position()));
    m_soundInstance.Start();
}

void SoundTrigger::UpdateSoundPosition()
{
    m_soundInstance.Set3DAttributes(engine::Attributes3D(transform()->position()));
}

void SoundTrigger::SoundFinish()
{
    m_soundInstance.Stop(engine::StopMode::Immediate);
    m_soundInstance.Release();
}

} // namespace Vexmoor

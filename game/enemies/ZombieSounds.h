#pragma once

#include "engine/audio/EventInstance.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class FAudioClip;

// The sounds of a zombie (and of the cat): one-shots at its body through the audio facade, and its voice,
// one held event at a time (a growl, the death voice). Main thread only.
class ZombieSounds
{
public:
    // A one-shot of the clip at the transform; nothing without a clip or an audio facade.
    static void Play(const FAudioClip* clip, const engine::Transform* at);
    // The voice: the current one stops, and the event "event:/Sounds/" + folder + "/" + type + "/" + sound
    // starts at `position` and plays to its end. Nothing without a clip.
    void PlayVoice(const FAudioClip* clip, const engine::Vector3& position);
    // Stops the voice at once; nothing when none is held.
    void StopVoice();
    const engine::EventInstance& voice() const { return m_voice; }

private:
    engine::EventInstance m_voice;
};

} // namespace Vexmoor

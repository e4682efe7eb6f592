/*
 * Plays a zombie's clips in two ways: as one-shots handed to the AudioManager facade, or as a
 * single held voice instance that a new voice or StopVoice can cut short.
 */
#include "game/enemies/ZombieSounds.h"

#include <string>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"

namespace Vexmoor {

namespace {
constexpr const char* SOUNDS_PREFIX = "event:/Sounds/";
} // namespace

void ZombieSounds::Play(const FAudioClip* clip, const engine::Transform* at)
{
    if (clip == nullptr) return;
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(clip->folder, clip->type, clip->sound, at);
}

void ZombieSounds::PlayVoice(const FAudioClip* clip, const engine::Vector3& position)
{
    if (clip == nullptr) return;
    // The old voice has to go first: the assignment below replaces the only handle held here, and
    // the old event could then no longer be stopped.
    StopVoice();
    const std::string path = std::string(SOUNDS_PREFIX) + clip->folder + "/" + clip->type + "/" + clip->sound;
    m_voice = engine::Audio::system().CreateInstance(path);
    m_voice.Set3DAttributes(engine::Attributes3D(position));
    m_voice.Start();
    m_voice.Release();
}

void ZombieSounds::StopVoice()
{
    if (!m_voice.isValid()) return;
    m_voice.Stop(engine::StopMode::Immediate);
    m_voice.Release();
    m_voice = {};
}

} // namespace Vexmoor

/*
 * Starts and stops one music event, whose instance Play creates on the first unmuted call and
 * later calls reuse.
 */
#include "game/core/MusicManager.h"

#include "engine/audio/AudioRuntime.h"
#include "engine/storage/PreferencesSystem.h"

namespace Vexmoor {

void MusicManager::Initialize() {}

void MusicManager::Play()
{
    // The setting is read only here, so muting during playback does not stop music already
    // running.
    if (engine::Preferences::GetInt(MUTE_MUSIC_KEY, 0) != 0) return;
    if (!m_music.isValid()) m_music = engine::Audio::system().CreateInstance(MAIN_THEME);
    m_eventStateChecker = m_music.playbackState();
    if (m_eventStateChecker != engine::PlaybackState::Playing &&
        m_eventStateChecker != engine::PlaybackState::Starting)
        m_music.Start();
}

void MusicManager::Stop()
{
    m_music.Stop(engine::StopMode::Immediate);
}

} // namespace Vexmoor

#pragma once

#include <string_view>

#include "engine/audio/EventInstance.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// Plays the one music event, "event:/Music/Main Theme". Its instance is made once and kept.
class MusicManager final : public Singleton<MusicManager>
{
public:
    static constexpr std::string_view MAIN_THEME = "event:/Music/Main Theme";
    // The saved music-mute setting (an integer preference, not 0 when muted).
    static constexpr std::string_view MUTE_MUSIC_KEY = "mute-music";

    // Nothing to do: passed as the completion of the sound-bank loads.
    void Initialize();
    // Unless the music is muted: makes the instance when there is none, then starts it unless it is
    // playing or starting.
    void Play();
    // Stops the music at once; the instance stays for the next Play.
    void Stop();

private:
    engine::EventInstance m_music;
    engine::PlaybackState m_eventStateChecker = engine::PlaybackState::Stopped;
};

} // namespace Vexmoor

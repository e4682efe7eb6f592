#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioTypes.h"

namespace engine {

class AudioSystem;

// A handle to a mixer bus, found by path with AudioSystem::GetBus ("Bus:/Volume", "Bus:/Volume/Sfx").
// A bus's volume scales, and its pause freezes, every event routed through it or through a bus below it.
// An invalid handle (unknown path, or its audio system or catalogue gone) does nothing and answers
// InvalidHandle. Main thread only.
class Bus
{
public:
    Bus() = default;

    bool isValid() const;
    std::string_view path() const;

    AudioResult SetVolume(float volume);
    float volume() const;

    AudioResult SetPaused(bool paused);
    bool paused() const;

    // Stops every instance of an event routed through this bus or a bus below it.
    AudioResult StopAllEvents(StopMode mode);

    bool operator==(const Bus&) const = default;

private:
    friend class AudioSystem;
    Bus(std::uint32_t system, std::uint32_t catalogue, std::uint32_t index)
        : m_system(system), m_catalogue(catalogue), m_index(index)
    {
    }

    std::uint32_t m_system = 0;
    std::uint32_t m_catalogue = 0;
    std::uint32_t m_index = 0;
};

} // namespace engine

#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/AudioTypes.h"

namespace engine {

class AudioSystem;
struct EventDescription;

// A handle to one playing (or playable) instance of an event, made by AudioSystem::CreateInstance.
// A default-constructed handle, the handle of an instance that was released and has stopped, and a handle
// whose audio system is gone are invalid: every operation on them does nothing and answers InvalidHandle,
// and the getters answer defaults (Stopped, volume 0, no path). Main thread only.
class EventInstance
{
public:
    EventInstance() = default;

    bool isValid() const;

    // Starts the event from its beginning (restarting it when it already plays).
    AudioResult Start();
    AudioResult Stop(StopMode mode);
    // The instance keeps playing; once it has stopped it is destroyed and the handle turns invalid.
    AudioResult Release();

    PlaybackState playbackState() const;

    AudioResult SetPaused(bool paused);
    bool paused() const;

    // Values are clamped to the parameter's range; an unknown name answers ParameterNotFound.
    AudioResult SetParameter(std::string_view name, float value);
    AudioResult GetParameter(std::string_view name, float& value) const;

    AudioResult Set3DAttributes(const Attributes3D& attributes);
    Attributes3D attributes3D() const;

    // A non-negative gain (1 is the authored level).
    AudioResult SetVolume(float volume);
    float volume() const;

    // The event's path; empty when the handle is invalid.
    std::string_view path() const;
    // Null when the handle is invalid.
    const EventDescription* description() const;

    bool operator==(const EventInstance&) const = default;

private:
    friend class AudioSystem;
    EventInstance(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
        : m_system(system), m_slot(slot), m_generation(generation)
    {
    }

    std::uint32_t m_system = 0;
    std::uint32_t m_slot = 0;
    std::uint32_t m_generation = 0;
};

} // namespace engine

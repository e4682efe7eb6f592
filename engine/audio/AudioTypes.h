#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace engine {

// The outcome of an audio operation. Operations on an invalid instance or bus do nothing and answer
// InvalidHandle.
enum class AudioResult
{
    Ok,
    InvalidHandle,
    ParameterNotFound,
    InvalidValue,
};

const char* ToString(AudioResult result);

// Where an instance is in its life. A started instance is Starting until the next update of the audio
// system, then Playing; a stop that allows fade-out keeps it Stopping for the event's fade time.
// Sustaining is never entered: the catalogue authors no sustain points.
enum class PlaybackState
{
    Playing,
    Sustaining,
    Stopped,
    Starting,
    Stopping,
};

const char* ToString(PlaybackState state);

enum class StopMode
{
    AllowFadeOut,
    Immediate,
};

// Position and orientation of an instance or of the listener, in world space.
struct Attributes3D
{
    Vector3 position;
    Vector3 velocity;
    Vector3 forward = Vector3::forward();
    Vector3 up = Vector3::up();

    Attributes3D() = default;
    // At a position, at rest, facing forward.
    explicit Attributes3D(const Vector3& atPosition) : position(atPosition) {}
};

} // namespace engine

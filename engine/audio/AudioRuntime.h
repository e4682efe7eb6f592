#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class Runtime;

// The Runtime's audio middleware: loads the event catalogue of the content pack
// (audio/events.catalogue.json, when there is one) and advances at each frame start on unscaled time.
class AudioRuntime final : public Subsystem
{
public:
    explicit AudioRuntime(Runtime& runtime);
    AudioSystem& system() { return m_system; }
    void OnFrameStart() override;

private:
    Runtime& m_runtime;
    AudioSystem m_system;
};

// The current Runtime's audio middleware.
class Audio
{
public:
    static AudioSystem& system();
};

} // namespace engine

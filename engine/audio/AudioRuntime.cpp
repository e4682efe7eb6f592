/*
 * Ties one AudioSystem to the engine's Runtime, feeding it a catalogue and frame time.
 */
#include "engine/audio/AudioRuntime.h"

#include <filesystem>

#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"

namespace engine {

AudioRuntime::AudioRuntime(Runtime& runtime) : m_runtime(runtime)
{
    std::filesystem::path catalogue = runtime.settings().contentFolder / "audio" / "events.catalogue.json";
    // An empty content folder would leave a relative path that could match a file under the
    // working directory.
    if (!runtime.settings().contentFolder.empty() && std::filesystem::exists(catalogue))
        m_system.LoadCatalogue(AudioCatalogue::FromFile(catalogue));
}

void AudioRuntime::OnFrameStart()
{
    m_system.Update(m_runtime.time().unscaledDeltaTime);
}

AudioSystem& Audio::system()
{
    return Runtime::Current().Get<AudioRuntime>().system();
}

} // namespace engine

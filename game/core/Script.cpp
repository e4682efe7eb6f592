#include "game/core/Script.h"

#include "engine/runtime/Application.h"

namespace Vexmoor {

namespace {
// What a device must offer for the full detail settings.
constexpr int MIN_SHADER_LEVEL = 40;
constexpr int MIN_PROCESSOR_FREQUENCY_MHZ = 1400;
constexpr int MIN_SYSTEM_MEMORY_MB = 1024;
constexpr int MIN_GRAPHICS_MEMORY_MB = 512;
} // namespace

Script::Script() = default;
Script::~Script() = default;

engine::Component& Script::component() const
{
    // The view reaches the live component the way a Ref does: through its life block.
    return static_cast<engine::Component&>(*lifeBlock()->object);
}

bool Script::Equals(const engine::Ref<IScript>& other) const
{
    if (!other) return false;
    return GetInstanceID() == other->GetInstanceID();
}

bool Script::Equals(const engine::Ref<IScript>& a, const engine::Ref<IScript>& b)
{
    bool aAlive = static_cast<bool>(a);
    bool bAlive = static_cast<bool>(b);
    if (!aAlive || !bAlive) return aAlive == bAlive;
    return a->GetInstanceID() == b->GetInstanceID();
}

bool Script::IsDebugBuild()
{
    return engine::Application::isDebugBuild();
}

bool Script::IsLowerHardwareDevice()
{
    // Each test, in order, stops the probe at the first one a weak device fails.
    if (!engine::SystemInfo::supportsInstancing()) return true;
    if (engine::SystemInfo::graphicsShaderLevel() < MIN_SHADER_LEVEL) return true;
    if (engine::SystemInfo::processorFrequency() < MIN_PROCESSOR_FREQUENCY_MHZ) return true;
    if (!engine::SystemInfo::multiThreadedRendering()) return true;
    if (engine::SystemInfo::systemMemorySize() < MIN_SYSTEM_MEMORY_MB) return true;
    return engine::SystemInfo::graphicsMemorySize() < MIN_GRAPHICS_MEMORY_MB;
}

void Script::ApplicationQuit()
{
    engine::Application::Quit();
}

} // namespace Vexmoor

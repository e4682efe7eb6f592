#include "game/core/Script.h"

#include "engine/runtime/Application.h"

namespace Vexmoor {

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
    if (engine::SystemInfo::graphicsShaderLevel() < 40) return true;
    if (engine::SystemInfo::processorFrequency() < 1400) return true;
    if (!engine::SystemInfo::multiThreadedRendering()) return true;
    if (engine::SystemInfo::systemMemorySize() < 1024) return true;
    return engine::SystemInfo::graphicsMemorySize() < 512;
}

void Script::ApplicationQuit()
{
    engine::Application::Quit();
}

} // namespace Vexmoor

#include "game/core/CoreTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/CrashReporting.h"
#include "game/core/DontDestroy.h"
#include "game/core/Hermes.h"
#include "game/core/HideObject.h"
#include "game/core/LogicManager.h"
#include "game/core/MessageManager.h"

namespace Vexmoor {

namespace {
// Owned by the runtime: marks it as booted and stops the crash reporting to it when it goes.
// Made after the runtime's services, so it goes before them.
class CoreBinding final : public engine::Subsystem
{
public:
    explicit CoreBinding(engine::CrashReporter& reporter) : m_reporter(reporter)
    {
        CrashReporting::Set(&reporter);
    }
    ~CoreBinding() override
    {
        if (CrashReporting::Get() == &m_reporter) CrashReporting::Set(nullptr);
    }

private:
    engine::CrashReporter& m_reporter;
};
} // namespace

void RegisterCoreTypes(engine::TypeRegistry& registry)
{
    registry.RegisterComponent<DontDestroy>("DontDestroy");
    registry.RegisterComponent<HideObject>("HideObject");
    registry.RegisterComponent<LogicManager>("LogicManager");
    registry.RegisterComponent<MessageManager>("MessageManager");
    registry.RegisterComponent<MessageListener>("MessageListener");
}

void BootCore(engine::Runtime& runtime)
{
    if (runtime.TryGet<CoreBinding>() != nullptr) return;
    engine::CrashReporter& reporter = runtime.Get<engine::ServicesSystem>().crashReporter();
    runtime.Add(std::make_unique<CoreBinding>(reporter));
    runtime.OnBeforeFirstStart.Add(&Hermes::Init);
}

} // namespace Vexmoor

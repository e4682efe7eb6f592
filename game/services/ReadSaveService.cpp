#include "game/services/ReadSaveService.h"

#include <vector>

namespace Vexmoor::Services {

engine::Routine ReadSaveService::Fetch(std::unordered_set<std::string>& files)
{
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr) continue;
        engine::Routine fetch = controller->Fetch(files);
        co_await fetch;
    }
}

engine::Routine ReadSaveService::Load(std::string fileName, engine::Ref<ISaveData> save)
{
    if (!save) co_return;
    const std::vector<engine::Ref<BaseSaveController>> controllers = m_controllers;
    for (const engine::Ref<BaseSaveController>& entry : controllers) {
        BaseSaveController* controller = entry.get();
        if (controller == nullptr) continue;
        engine::Routine load = controller->Load(fileName, save);
        co_await load;
        if (!save) co_return;
        if (save->IsLoaded()) co_return;
    }
    for (const engine::Ref<BaseSaveController>& entry : controllers)
        if (BaseSaveController* controller = entry.get()) controller->KeepAside(fileName);
}

} // namespace Vexmoor::Services

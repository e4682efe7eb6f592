#include "game/services/ServicesManager.h"

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/services/ServicesSystem.h"
#include "game/core/Log.h"

namespace Vexmoor::Services {

namespace {
engine::GamesService* SignedInService()
{
    engine::Runtime* runtime = engine::Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    engine::GamesService& games = runtime->Get<engine::ServicesSystem>().games();
    return games.IsAuthenticated() ? &games : nullptr;
}
} // namespace

void ServicesManager::UnlockAchievement(std::string_view id)
{
    engine::GamesService* games = SignedInService();
    if (games == nullptr) return;
    std::string name(id);
    games->UnlockAchievement(name, [name](bool succeeded) {
        Log::Info("Unlock Achievement ", name, succeeded ? " -> Succesfull" : " -> Faild");
    });
}

void ServicesManager::IncrementAchievement(std::string_view id, int steps)
{
    engine::GamesService* games = SignedInService();
    if (games == nullptr) return;
    std::string name(id);
    games->IncrementAchievement(name, steps, [name](bool succeeded) {
        Log::Info("Increment Achievement ", name, succeeded ? " -> Succesfull" : " -> Faild");
    });
}

} // namespace Vexmoor::Services

/*
 * Guards the coin operations of the store's pages: a price check against the wallet's ceiling, two
 * wrappers that turn a thrown std::exception into a logged warning and a failure value, and a save
 * request that callers make themselves because neither wrapper saves.
 */
#include "game/ui/store/StorePurchase.h"

#include <exception>
#include <string>

#include "game/core/Log.h"
#include "game/data/GameData.h"
#include "game/services/ServicesManager.h"

namespace Vexmoor {

bool StorePurchase::IsValidPrice(int price)
{
    const Data::GameData* game = Data::GameData::Instance();
    // With a ceiling of 1000, prices 1 to 1000 pass, while -1, 0 and 1001 fail.
    const int ceiling = game != nullptr ? game->MaxMoney() : Data::GameData::DEFAULT_MAX_MONEY;
    return price > 0 && price <= ceiling;
}

std::optional<Data::PurhcaseResult> StorePurchase::Run(const char* page,
                                                       const std::function<Data::PurhcaseResult()>& purchase)
{
    try {
        return purchase();
    } catch (const std::exception& error) {
        Log::Warning(std::string(page) + ": the purchase was refused: " + error.what());
        return std::nullopt;
    }
}

bool StorePurchase::Change(const char* page, const std::function<void()>& change)
{
    try {
        change();
        return true;
    } catch (const std::exception& error) {
        Log::Warning(std::string(page) + ": the change was refused: " + error.what());
        return false;
    }
}

void StorePurchase::Save()
{
    if (ServicesManager* services = ServicesManager::Instance()) services->Save();
}

} // namespace Vexmoor

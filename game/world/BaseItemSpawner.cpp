/*
 * Decides which drop table rows may drop and picks one at random, weighted by rate.
 */
#include "game/world/BaseItemSpawner.h"

#include "engine/core/Random.h"
#include "game/player/PlayerHandler.h"
#include "game/world/BulletItemSettings.h"

namespace Vexmoor::detail {

namespace {
bool IsCounted(const DropItemSettings::ItemData& row)
{
    // The item must be tested here: IsDropRowAvailable accepts an enabled row with a null item,
    // since the failed cast reads as "not ammunition".
    return row.item && IsDropRowAvailable(row);
}
} // namespace

bool IsDropRowAvailable(const DropItemSettings::ItemData& data)
{
    if (!data.enable) return false;
    const auto* ammunition = dynamic_cast<const BulletItemSettings*>(data.item.get());
    if (ammunition == nullptr) return true;
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    return player != nullptr && player->IsWeaponEnable(ammunition->Weapon());
}

int RandomDropRow(std::span<const DropItemSettings::ItemData> items)
{
    if (items.empty()) return -1;
    float sum = 0.0f;
    for (const DropItemSettings::ItemData& row : items)
        if (IsCounted(row)) sum += row.rate;
    // With rates 1 and 3 the sum is 4; a draw of 2.5 passes the first row, leaves 1.5 and picks
    // index 1.
    float r = engine::Random::Range(0.0f, sum);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DropItemSettings::ItemData& row = items[i];
        // Skipped rows still advance i, so the result indexes the full table.
        if (!IsCounted(row)) continue;
        if (r < row.rate) return static_cast<int>(i);
        r -= row.rate;
    }
    return -1;
}

} // namespace Vexmoor::detail

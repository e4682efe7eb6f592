#pragma once

#include <string_view>

#include "game/data/GameDifficultyStats.h"
#include "game/data/PropType.h"
#include "game/data/SkinID.h"
#include "game/services/ScoreData.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {

namespace Weapons {
class WeaponSettings;
}

// The economy values of the game, each read from remote configuration by its key (ServicesManager's
// remote getters: the service's active value, else the defaults asset's). The level director's economy
// getters forward here. Every call reads again (no cache), so a fetched value counts as soon as it is
// activated. An argument without a key gives the "no key" value without reading anything: -1 for
// weapon, attachment and prop prices and achievement rewards, 0 for bullet prices, rental times and
// rental ammunition.
class RemoteEconomy
{
public:
    static constexpr int NO_PRICE = -1;
    static constexpr int SKIN_PRICE = 1000;

    RemoteEconomy() = delete;

    static int GetWeaponPrice(Weapons::WeaponType weapon);
    static int GetWeaponPrice(const Weapons::WeaponSettings& weapon);
    // The rental length in seconds.
    static float GetWeaponRentalTime(Weapons::WeaponType weapon);
    static int GetWeaponRentalAmmo(Weapons::WeaponType weapon);
    // The bullet type matters only for the M4 (its grenades).
    static int GetBulletPrice(Weapons::WeaponType weapon, Weapons::BulletType bullet);
    static int GetAttachmentPrice(Weapons::AttachmentId attachment);
    static int GetPropPrice(Data::PropType prop);
    // 1000 for every skin, without any remote value.
    static int GetSkinPrice(Data::SkinID skin);
    // The coin reward of a games-service achievement id (compared exactly with GamesServiceIds).
    static int GetAchievementReward(std::string_view id);
    static ScoreData GetScoreData();
    // The multipliers of the difficulty selected now (the "game-difficulty" preference): the normal ones
    // are whole numbers, the hard and extreme ones numbers; all 0 for Survival and Practice.
    static Data::GameDifficultyStats GetDifficultyStats();
};

} // namespace Vexmoor

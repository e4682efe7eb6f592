/*
 * Carries out the separate steps that follow a zombie's death: scoring, achievements, leaving the
 * spawner, the kill broadcast and item drops. The functions keep no state of their own and do not
 * call each other, except that Report scores through AddKill. Missing levels, scoreboards,
 * services, spawners or throwers make the step concerned do nothing.
 */
#include "game/enemies/ZombieKillReport.h"

#include <typeinfo>

#include "game/core/Hermes.h"
#include "game/core/Log.h"
#include "game/core/MinMax.h"
#include "game/enemies/EnemySpawner.h"
#include "game/level/LevelSettings.h"
#include "game/level/Scoreboard.h"
#include "game/npc/Miller.h"
#include "game/npc/Soldier.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSettings.h"
#include "game/world/ItemThrower.h"

namespace Vexmoor {

bool ZombieKillReport::Report(EnemySettings& enemy, const LevelSettings* level, bool isHeadshot,
                              Script* aggressor)
{
    AddKill(level, enemy, isHeadshot);
    if (ServicesManager* services = ServicesManager::Instance()) {
        services->UnlockAchievement(GamesServiceIds::achievement_initiated);
        services->IncrementAchievement(GamesServiceIds::achievement_zombie_hunter, 1);
    }
    // The kill and the achievements are already counted here, so a death without an aggressor
    // loses only the headshot credit and returns false.
    if (aggressor == nullptr) return false;
    if (isHeadshot)
        if (const auto* weapon = dynamic_cast<const Weapons::Weapon*>(aggressor))
            if (Weapons::WeaponSettings* definition = weapon->weaponSettings.get()) definition->AddHeadshot();
    // typeid compares the exact type, so a class derived from Soldier or Miller gives false,
    // unlike the weapon cast above, which accepts derived weapons.
    return typeid(*aggressor) == typeid(Soldier) || typeid(*aggressor) == typeid(Miller);
}

void ZombieKillReport::AddKill(const LevelSettings* level, const EnemySettings& kind, bool isHeadshot)
{
    Scoreboard* scoreboard = level != nullptr ? level->scoreboard.get() : nullptr;
    if (scoreboard == nullptr) return;
    // A kind the level's scoreboard does not list is a content error: it is reported, and the rest of the
    // report goes on so that the zombie still leaves the wave.
    try {
        scoreboard->AddKill(kind, isHeadshot);
    } catch (const Scoreboard::InvalidEnemyException& error) {
        Log::Error(error.what());
    }
}

void ZombieKillReport::LeaveSpawner(EnemySpawner* spawner, IEnemy& zombie)
{
    // The spawner passed in takes precedence; the global instance is only the fallback.
    if (EnemySpawner* current = spawner != nullptr ? spawner : EnemySpawner::Instance())
        current->Remove(&zombie, false);
}

void ZombieKillReport::BroadcastKill()
{
    Hermes::Broadcast(HermesEvent::KillEnemy);
}

void ZombieKillReport::ThrowDrops(const LevelSettings* level, ItemThrower* thrower, const MinMax& count,
                                  float roll)
{
    if (level == nullptr || thrower == nullptr) return;
    // A roll equal to the probability still drops: with 0.25, rolls of 0.2 and 0.25 go on and 0.3
    // returns.
    if (level->drops.probavility < roll) return;
    const int drops = count.RandomInt();
    // A drawn count of zero or less throws nothing.
    for (int i = 0; i < drops; ++i)
        thrower->Drop();
}

} // namespace Vexmoor

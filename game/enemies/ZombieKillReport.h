#pragma once

namespace Vexmoor {

class EnemySettings;
class EnemySpawner;
class IEnemy;
class ItemThrower;
class LevelSettings;
class MinMax;
class Script;

// What every zombie kind does once per death to report its kill, and the drop roll of a death.
class ZombieKillReport
{
public:
    ZombieKillReport() = delete;

    // The kill on the level's scoreboard (with the headshot flag; a kind the scoreboard does not list is
    // logged as the content error it is, and the report goes on), the two achievements through the
    // services (nothing while signed out), and one headshot in the statistics of the player's weapon that
    // dealt it. True when the aggressor is a soldier or the companion (exactly those classes): that kill
    // drops nothing.
    static bool Report(EnemySettings& enemy, const LevelSettings* level, bool isHeadshot, Script* aggressor);
    // The shares of the reports of every kind: the kill on the level's scoreboard (a kind the scoreboard
    // does not list is logged as the content error it is, and the report goes on so that the zombie still
    // leaves its wave; nothing without a level or a scoreboard), the spawner's removal (not forced: the
    // spawner waits for RedyToRemove; the current spawner when the spawn gave none), and the global
    // KillEnemy event that the level's kill steps count.
    static void AddKill(const LevelSettings* level, const EnemySettings& kind, bool isHeadshot);
    static void LeaveSpawner(EnemySpawner* spawner, IEnemy& zombie);
    static void BroadcastKill();
    // The drops of a death, thrown at once: when `roll` (0 to 100) does not exceed the level's drop
    // chance, the thrower drops `count.RandomInt()` items. Nothing without a level or a thrower.
    static void ThrowDrops(const LevelSettings* level, ItemThrower* thrower, const MinMax& count, float roll);
};

} // namespace Vexmoor

/*
 * Runs a level's enemy waves, with at most one spawn attempt per frame. Initialize prepares the
 * pools and the shared m_spawnInfo, SetWaveConfig installs a wave with the ISpawner that picks its
 * rows, and UnPause and Pause switch spawning on and off. While the game plays, OnFrame first
 * retires enemies and then tries to spawn. A spawned enemy enters m_activeEnemies, moves to
 * m_pendingEnemies if another wave is installed, and after an unforced Remove waits in
 * m_removeEnemies until it is ready to be deactivated.
 */
#include "game/enemies/EnemySpawner.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/content/Template.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/ai/ITarget.h"
#include "game/ai/TravelPoint.h"
#include "game/core/FMath.h"
#include "game/core/Log.h"
#include "game/enemies/EnemySettings.h"
#include "game/enemies/SpawnPointManager.h"
#include "game/level/Game.h"
#include "game/level/GameManager.h"
#include "game/level/LevelAction.h"
#include "game/level/LevelSettings.h"
#include "game/level/SceneSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/world/Parachute.h"

namespace Vexmoor {

namespace {
// The difficulty of a spawner without a level director: every multiplier 1.
const Data::GameDifficultyStats NEUTRAL_DIFFICULTY(1.0f, 1.0f, 1.0f, 1.0f);

// An inactive object counts as gone, so an enemy deactivated elsewhere drops out of the lists
// without being counted as a kill.
bool IsGone(const engine::Ref<IEnemy>& entry)
{
    const IEnemy* enemy = entry.get();
    return enemy == nullptr || !enemy->gameObject()->activeInHierarchy();
}

// Matches by address and does not dereference `enemy`, which lets Remove search before it has
// checked that the enemy is alive.
std::vector<engine::Ref<IEnemy>>::iterator Find(std::vector<engine::Ref<IEnemy>>& list, const IEnemy* enemy)
{
    return std::find_if(list.begin(), list.end(),
                        [enemy](const engine::Ref<IEnemy>& entry) { return entry.unsafeGet() == enemy; });
}

bool Erase(std::vector<engine::Ref<IEnemy>>& list, const IEnemy* enemy)
{
    auto found = Find(list, enemy);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

// The strategies use up this copy, so the counts in the wave's rows stay intact for a loop.
std::vector<int> CountsOf(const Wave& wave)
{
    std::vector<int> counts;
    counts.reserve(wave.spawnEnemies.size());
    for (const SpawnEnemy& row : wave.spawnEnemies)
        counts.push_back(row.count);
    return counts;
}
} // namespace

// Rows in array order, each its own count. Rows whose count has run out are skipped; the order
// finishes when no row with a count remains.
class EnemySpawner::SequentialSpawner final : public EnemySpawner::ISpawner
{
public:
    explicit SequentialSpawner(const Wave& wave) : m_wave(wave), m_counters(CountsOf(wave)) {}

    // The end is noticed only when NextSpawn is asked for a row beyond the last one, not when the
    // last row is handed out.
    bool IsCompleted(int /*kills*/) const override { return m_finished; }

    const SpawnEnemy* NextSpawn() override
    {
        Advance();
        if (m_finished) return nullptr;
        return &m_wave.spawnEnemies[m_index];
    }

private:
    // Counts of 2, 0 and 1 give row 0 twice; the third call takes counter 0 to -1, skips row 1 and
    // picks row 2, and the fourth finds nothing left and finishes.
    void Advance()
    {
        if (m_finished) return;
        if (m_counters.empty()) {
            m_finished = true;
            return;
        }
        if (--m_counters[m_index] >= 0) return;
        for (std::size_t next = m_index + 1; next < m_counters.size(); ++next) {
            if (m_counters[next] > 0) {
                m_index = next;
                // The row found is handed out by this same call, so its count is charged here.
                --m_counters[m_index];
                return;
            }
        }
        m_finished = true;
    }

    const Wave& m_wave;
    std::vector<int> m_counters;
    std::size_t m_index = 0;
    bool m_finished = false;
};

// Weighted rows among the enabled ones, each at most its own count.
class EnemySpawner::PredefinedSpawner final : public EnemySpawner::ISpawner
{
public:
    explicit PredefinedSpawner(Wave& wave) : m_wave(wave), m_counters(CountsOf(wave))
    {
        // NextSpawn disables rows in the wave itself, and a looping wave is copied from that used
        // one, so each run has to enable them again.
        for (SpawnEnemy& row : m_wave.spawnEnemies)
            row.EnableRate();
    }

    bool IsCompleted(int /*kills*/) const override
    {
        // True for a wave without rows, which therefore completes at once.
        return std::all_of(m_counters.begin(), m_counters.end(), [](int count) { return count <= 0; });
    }

    const SpawnEnemy* NextSpawn() override
    {
        int index = -1;
        SpawnEnemy* row = FMath::Random(index, m_wave.spawnEnemies);
        if (row == nullptr) {
            // A failed draw still costs the first row one count, so a one-row wave that can draw
            // nothing reaches completion instead of retrying forever.
            if (!m_counters.empty()) --m_counters[0];
            return nullptr;
        }
        int& counter = m_counters[static_cast<std::size_t>(index)];
        --counter;
        // A row with count 2 stays enabled after its first draw (2 to 1) and is disabled after its
        // second (1 to 0).
        if (counter < 1) row->DisableRate();
        return row;
    }

private:
    Wave& m_wave;
    std::vector<int> m_counters;
};

// Weighted rows among the enabled ones, until the wave's count of kills.
class EnemySpawner::DefaultSpawner final : public EnemySpawner::ISpawner
{
public:
    explicit DefaultSpawner(Wave& wave) : m_wave(wave)
    {
        for (SpawnEnemy& row : m_wave.spawnEnemies)
            row.EnableRate();
    }

    // Counts kills, not spawns; SpawnPass separately stops spawning once active enemies plus kills
    // reach the count.
    bool IsCompleted(int kills) const override { return kills >= m_wave.count; }

    const SpawnEnemy* NextSpawn() override { return FMath::Random(m_wave.spawnEnemies); }

private:
    Wave& m_wave;
};

EnemySpawner::EnemySpawner()
{
    m_pendingEnemies.reserve(LIST_CAPACITY);
    m_activeEnemies.reserve(LIST_CAPACITY);
    m_removeEnemies.reserve(LIST_CAPACITY);
}

EnemySpawner::~EnemySpawner() = default;

void EnemySpawner::OnDestroyed()
{
    // This is the copy that BuildParachutes instantiated, not the template asset, so the spawner
    // has to destroy it.
    if (Parachute* prefab = m_parachutePrefab.get()) engine::Destroy(prefab->gameObject());
    Singleton<EnemySpawner>::OnDestroyed();
}

engine::Routine EnemySpawner::Initialize(LevelSettings* levelSettings, SceneSettings* sceneSettings,
                                         std::span<const LevelAction> actions, int startIndex)
{
    // Only the sizes are gathered here; the copies are made by the wait at the end of this
    // routine.
    m_pool = std::make_unique<EnemyPool>(actions, startIndex, sceneSettings);

    const engine::Template* parachute = nullptr;
    // The first wave with a parachute supplies the template for the whole level. Later waves only
    // decide, through m_isParachute, whether it is used.
    for (const LevelAction& action : actions) {
        if (action.type == ActionType::ConfigSpawner && action.spawnConfig.parachute) {
            parachute = action.spawnConfig.parachute.get();
            break;
        }
    }
    // The pool tallies ConfigSpawner actions only, so bosses have to be preloaded separately.
    for (const LevelAction& action : actions)
        if (action.type == ActionType::SpawnBoss)
            if (EnemySettings* boss = action.boss.settings.get()) boss->Preload();
    if (parachute != nullptr) BuildParachutes(*parachute, sceneSettings);

    std::vector<engine::Ref<TravelPoint>> travelPoints;
    for (TravelPoint* point : engine::FindObjectsOfType<TravelPoint>())
        travelPoints.emplace_back(point);
    const GameManager* director = GameManager::Instance();
    // This is the base record. SetWaveConfig adds the wave's part, ChoosePoint the place and
    // SpawnOne the row.
    m_spawnInfo = SpawnInfo(this, Player::PlayerHandler::Instance(), levelSettings, std::move(travelPoints),
                            GetComponent<TargetManager>(),
                            director != nullptr ? director->GetDifficultyStats() : NEUTRAL_DIFFICULTY);

    co_await m_pool->Initialize();
}

void EnemySpawner::BuildParachutes(const engine::Template& parachute, SceneSettings* scene)
{
    engine::GameObject* object = engine::Instantiate(parachute);
    // This instance is the model that the pool copies, not a parachute in use, so it is made
    // inactive at once.
    object->SetActive(false);
    if (scene != nullptr) scene->MoveGameObject(object);
    Parachute* prefab = object->GetComponent<Parachute>();
    // Without a pool, m_parachutes stays null and SpawnOne spawns the enemies without parachutes.
    if (prefab == nullptr) {
        engine::Destroy(object);
        Log::Error("EnemySpawner: the parachute template ", parachute.name(), " has no Parachute");
        return;
    }
    m_parachutePrefab = prefab;
    const engine::Scene target = scene != nullptr ? scene->Instance() : engine::Scene();
    m_parachutes = std::make_unique<Pool<Parachute>>(*prefab, PARACHUTE_COUNT, target);
}

void EnemySpawner::SetWaveConfig(const Wave& wave)
{
    // The wave may be the one applied now (a loop): copy it before replacing it.
    Wave applied = wave;
    // The strategy holds a reference to the stored wave, so it must go before that wave is
    // replaced.
    m_spawner.reset();
    m_waveSettings = std::move(applied);
    Wave& current = *m_waveSettings;
    m_kills = 0;
    // Infinity passes any finite spawnDelay, so the first attempt of a wave does not wait.
    m_time = std::numeric_limits<float>::infinity();
    m_isCompleted = false;
    m_isParachute = static_cast<bool>(current.parachute);

    // Sequential wins when both flags are set. The strategies get the stored wave, not the
    // parameter, because they keep a reference to it.
    if (current.sequential)
        m_spawner = std::make_unique<SequentialSpawner>(current);
    else if (current.predefined)
        m_spawner = std::make_unique<PredefinedSpawner>(current);
    else
        m_spawner = std::make_unique<DefaultSpawner>(current);

    // Survivors of the previous wave still count towards the new wave's max, but they neither
    // delay its completion nor add to its kills.
    m_pendingEnemies.insert(m_pendingEnemies.end(), m_activeEnemies.begin(), m_activeEnemies.end());
    m_activeEnemies.clear();

    m_spawnInfo.flags = (current.forceAggresive ? SpawnInfo::FORCE_AGGRESIVE : 0) |
                        (current.forcePeaseful ? SpawnInfo::FORCE_PEASEFUL : 0) |
                        (current.forceSpawnAnimation ? SpawnInfo::FORCE_SPAWN_COLOR_ANIMATION : 0);
    m_spawnInfo.attitude = current.attitude;
    m_spawnInfo.spawnAnimationSpeed = current.spawnAnimationSpeed;
    m_spawnInfo.patrol.refreshTime = current.patrolRefreshTime;
    m_spawnInfo.patrol.type = current.patrolType;

    if (SpawnPointManager* points = SpawnPointManager::Instance()) points->RearmEmptyCircleWarning();
}

void EnemySpawner::UnPause(float delay)
{
    // Only the latest call counts: a new delay replaces one still running.
    if (m_unPauseCoroutine) StopRoutine(m_unPauseCoroutine);
    m_unPauseCoroutine = {};
    m_unPauseCoroutine = StartRoutine(SwitchOnAfter(delay));
}

engine::Routine EnemySpawner::SwitchOnAfter(float delay)
{
    co_await engine::WaitForSeconds(delay);
    m_isActive = true;
    m_unPauseCoroutine = {};
}

void EnemySpawner::Pause()
{
    m_isActive = false;
    // A pending switch-on would undo the stop: a StopSpawn step must win over an earlier StartSpawn.
    if (m_unPauseCoroutine) StopRoutine(m_unPauseCoroutine);
    m_unPauseCoroutine = {};
}

void EnemySpawner::OnFrame()
{
    // The timer also runs while the game is not playing, so the delay may already be over when
    // play resumes.
    m_time += engine::Time::deltaTime();
    if (!Game::IsPlaying()) return;
    // Removal comes first so that the places it frees can be filled in the same frame.
    RemovalPass();
    SpawnPass();
}

void EnemySpawner::RemovalPass()
{
    // Going backwards keeps an erase from shifting entries not yet visited.
    for (std::size_t i = m_removeEnemies.size(); i-- > 0;) {
        IEnemy* enemy = m_removeEnemies[i].get();
        // A destroyed enemy skips this wait and only loses its entry.
        if (enemy != nullptr && !enemy->RedyToRemove()) continue;
        if (enemy != nullptr) enemy->gameObject()->SetActive(false);
        m_removeEnemies.erase(m_removeEnemies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::erase_if(m_activeEnemies, IsGone);
    std::erase_if(m_pendingEnemies, IsGone);
}

void EnemySpawner::SpawnPass()
{
    if (!m_isActive || !m_waveSettings || !m_spawner) return;
    const Wave& wave = *m_waveSettings;
    // Both conditions are needed: a strategy may have handed out its last row while those enemies
    // are still alive.
    if (m_activeEnemies.empty() && m_spawner->IsCompleted(m_kills)) {
        OnCompleted.Invoke();
        m_isCompleted = true;
        // Reinstalling the wave resets the kills, the timer and m_isCompleted. Without a loop
        // m_isCompleted stays true, and this pass does nothing until the next SetWaveConfig.
        if (m_waveSettings && m_waveSettings->loop) {
            SetWaveConfig(*m_waveSettings);
        } else {
            m_spawner.reset();
            m_waveSettings.reset();
        }
        // `wave` refers to settings that were just replaced or dropped, so it must not be read
        // after this point.
        return;
    }
    // With max 5, two survivors of the last wave and three active enemies already block a spawn.
    const int alive = GetActiveCount() + GetPendingCount();
    if (alive >= wave.max) return;
    const bool isDefault = !wave.sequential && !wave.predefined;
    // With count 10, 7 kills and 3 active enemies allow no more. If one of the three vanishes
    // without a kill, the sum drops to 9 and a replacement may spawn.
    if (isDefault && GetActiveCount() + m_kills >= wave.count) return;
    if (m_time < wave.spawnDelay) return;

    // Reset before the attempt, so one that fails also waits the full delay before the next.
    m_time = 0.0f;
    // The point before the row: an attempt that finds no point draws none, so that a predefined or
    // sequential wave keeps every spawn for the next attempt.
    if (!ChoosePoint()) return;
    const SpawnEnemy* row = m_spawner->NextSpawn();
    if (row == nullptr) return;
    SpawnOne(*row);
}

// Fills the place fields of m_spawnInfo; on false they keep their former values.
bool EnemySpawner::ChoosePoint()
{
    SpawnPointManager* points = SpawnPointManager::Instance();
    if (points == nullptr) {
        Log::Error("EnemySpawner: no SpawnPointManager; nothing can spawn.");
        return false;
    }
    ISpawnPoint* point = points->Get();
    if (point == nullptr) return false;
    const engine::Transform& place = *point->transform();
    m_spawnInfo.position = place.position();
    m_spawnInfo.rotation = place.rotation();
    m_spawnInfo.spawnPointID = point->GetInstanceID();
    m_spawnInfo.forceTarget = point->GetForceTarget();
    return true;
}

void EnemySpawner::SpawnOne(const SpawnEnemy& row)
{
    m_spawnInfo.enemySettings = row.enemy;
    m_spawnInfo.ApplySpawnEnemy(row);

    // The pool returns an instance that is already active, which is why the failure path below has
    // to deactivate it.
    IEnemy* enemy = m_pool ? m_pool->Get(row.enemy.get()) : nullptr;
    if (enemy == nullptr) return;
    Parachute* parachute = nullptr;
    try {
        if (m_isParachute && m_parachutes) parachute = m_parachutes->Get();
        m_spawnInfo.parachute = parachute;
        // The enemy reads a separate copy, so a change to m_spawnInfo during the call cannot reach
        // it.
        const SpawnInfo copy = m_spawnInfo;
        enemy->Spawn(copy);
        // Listed only after Spawn returns, so a failed spawn does not count as alive.
        m_activeEnemies.emplace_back(enemy);
    } catch (const std::exception& error) {
        // The instance (and its parachute) go back to their pools: a failed spawn must not keep an
        // instance that no list will ever return.
        Log::Exception(error, "EnemySpawner: the spawn of ", enemy->name(), " failed");
        if (engine::IsAlive(enemy)) enemy->gameObject()->SetActive(false);
        if (engine::IsAlive(parachute)) parachute->gameObject()->SetActive(false);
    }
}

// Spawns an enemy the caller already holds, at its present place. It joins none of the lists, so
// it affects neither max, kills nor wave completion.
void EnemySpawner::Spawn(IEnemy* enemy, EnemySettings* settings, float health, float damage, float speed,
                         float scale, bool spawnAnimation, float spawnAnimationSpeed)
{
    if (!engine::IsAlive(enemy)) return;
    // Fields not overwritten below, such as attitude and patrol, keep the values of the latest
    // wave.
    SpawnInfo copy = m_spawnInfo;
    copy.enemySettings = settings;
    copy.health = health;
    copy.damage = damage;
    copy.speed = speed;
    copy.scale = scale;
    copy.spawnAnimationSpeed = spawnAnimationSpeed;
    const engine::Transform& place = *enemy->transform();
    copy.position = place.position();
    copy.rotation = place.rotation();
    // The flag is only added: passing false does not clear one set by the wave.
    if (spawnAnimation) copy.flags |= SpawnInfo::FORCE_SPAWN_COLOR_ANIMATION;
    enemy->gameObject()->SetActive(true);
    enemy->Spawn(copy);
}

void EnemySpawner::Remove(IEnemy* enemy, bool force)
{
    if (enemy == nullptr) return;
    Erase(m_pendingEnemies, enemy);
    // A repeated Remove finds no entry here, so a kill is counted once. Enemies from an earlier
    // wave are in the pending list and do not count.
    if (Erase(m_activeEnemies, enemy)) ++m_kills;
    if (force) {
        if (engine::IsAlive(enemy)) enemy->gameObject()->SetActive(false);
        return;
    }
    // An enemy may be removed twice (a zombie ended by Kill, then reported dead by a hit): one entry.
    if (engine::IsAlive(enemy) && Find(m_removeEnemies, enemy) == m_removeEnemies.end())
        m_removeEnemies.emplace_back(enemy);
}

// Walks the lists in place, so `action` must not call Remove, SetWaveConfig or anything else that
// changes them.
void EnemySpawner::ForEach(const std::function<void(IEnemy&)>& action) const
{
    if (!action) return;
    for (const engine::Ref<IEnemy>& entry : m_pendingEnemies)
        if (IEnemy* enemy = entry.get()) action(*enemy);
    for (const engine::Ref<IEnemy>& entry : m_activeEnemies)
        if (IEnemy* enemy = entry.get()) action(*enemy);
}

void EnemySpawner::PreloadBoss(IEnemy* enemy)
{
    if (!engine::IsAlive(enemy)) return;
    engine::GameObject* object = enemy->gameObject();
    // Switching the object on and off runs its activation work now instead of at the boss's real
    // entrance, and leaves it inactive.
    object->SetActive(true);
    object->SetActive(false);
}

} // namespace Vexmoor

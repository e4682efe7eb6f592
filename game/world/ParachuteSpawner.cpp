/*
 * Drops pooled parachutes on timers, with one routine per series. Initialize stores the series and
 * builds pools keyed by template instance id; the game start event then refreshes the shared list
 * of points and starts the routines, which wait, check the points and call DropOne. A drop looks a
 * pool up but never makes one, so Initialize has to finish before the first drop falls due for
 * that drop to appear.
 */
#include "game/world/ParachuteSpawner.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"
#include "game/core/FMath.h"
#include "game/core/Hermes.h"
#include "game/world/ItemSpawnPoint.h"
#include "game/world/ParachuteSettings.h"

namespace Vexmoor {

ParachuteSpawner::ParachuteSpawner() = default;
ParachuteSpawner::~ParachuteSpawner() = default;

void ParachuteSpawner::OnCreate()
{
    Singleton<ParachuteSpawner>::OnCreate();
    Hermes::AddListener(HermesEvent::GameStart, this, &ParachuteSpawner::OnGameStart);
}

void ParachuteSpawner::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::GameStart, this, &ParachuteSpawner::OnGameStart);
    m_parachutes.clear();
    Singleton<ParachuteSpawner>::OnDestroyed();
}

engine::Routine ParachuteSpawner::Initialize(std::vector<engine::Ref<ParachuteSettings>> settings)
{
    m_settings = std::move(settings);
    co_await engine::NextFrame();
    for (const engine::Ref<ParachuteSettings>& series : m_settings) {
        if (!series) continue;
        for (const engine::Ref<engine::Template>& parachute : series->drops) {
            // Keying by instance id lets several series that name the same template share one
            // pool.
            if (!parachute || m_parachutes.contains(parachute->GetInstanceID())) continue;
            // A failure is caught per template: that one stays out of the map, and the remaining
            // templates still get their pools.
            try {
                m_parachutes.emplace(parachute->GetInstanceID(),
                                     std::make_unique<TemplatePool<Parachute>>(*parachute, POOL_SIZE,
                                                                               engine::Scene(), "Parachute"));
            } catch (const std::exception& error) {
                engine::Debug::LogError("ParachuteSpawner: " + series->name() + " drops no " +
                                        parachute->name() + ": " + error.what());
            }
        }
    }
}

void ParachuteSpawner::OnGameStart()
{
    // The series all read this one list, so one still running from an earlier start also draws
    // from the new points.
    m_points.clear();
    for (ItemSpawnPoint* point : engine::FindObjectsOfType<ItemSpawnPoint>())
        m_points.emplace_back(point);
    // Only handles of ended routines are removed. Those still running stay listed beside the new
    // ones, so Stop and RunningCount keep covering them.
    std::erase_if(m_series, [](const engine::RoutineHandle& series) {
        return !engine::World::Current().routines().IsRunning(series);
    });
    for (const engine::Ref<ParachuteSettings>& series : m_settings)
        if (series) m_series.push_back(StartRoutine(Series(series)));
}

void ParachuteSpawner::Stop()
{
    for (const engine::RoutineHandle& series : m_series)
        StopRoutine(series);
    m_series.clear();
}

int ParachuteSpawner::RunningCount() const
{
    int running = 0;
    for (const engine::RoutineHandle& series : m_series)
        if (engine::World::Current().routines().IsRunning(series)) ++running;
    return running;
}

Pool<Parachute>* ParachuteSpawner::PoolOf(const engine::Template& parachute) const
{
    auto found = m_parachutes.find(parachute.GetInstanceID());
    return found != m_parachutes.end() ? &found->second->pool() : nullptr;
}

engine::Routine ParachuteSpawner::Series(engine::Ref<ParachuteSettings> settings)
{
    const bool unlimited = settings->unlimited;
    // A draw of 3 gives three rounds of wait and drop, with left going 3, 2, 1, 0.
    int left = settings->count.RandomInt();
    while (settings && (unlimited || left > 0)) {
        co_await engine::WaitForSeconds(settings->time.RandomFloat());
        // The asset reference can become empty during the wait, so it is tested again before it is
        // used.
        if (!settings) co_return;
        if (m_points.empty()) {
            engine::Debug::LogError("ParachuteSpawner: " + settings->name() +
                                    " has no ItemSpawnPoint to drop at");
            co_return;
        }
        DropOne(*settings);
        // The round counts even when DropOne returned without dropping, for instance because the
        // chosen template has no pool.
        if (!unlimited) --left;
    }
}

void ParachuteSpawner::DropOne(const ParachuteSettings& settings)
{
    const ItemSpawnPoint* point = FMath::Random(m_points);
    if (point == nullptr || settings.drops.empty()) return;
    const engine::Template* chosen = settings
                                         .drops[static_cast<std::size_t>(engine::Random::Range(
                                             0, static_cast<int>(settings.drops.size())))]
                                         .get();
    if (chosen == nullptr) return;
    auto found = m_parachutes.find(chosen->GetInstanceID());
    // A template whose pool could not be made was logged by Initialize, so the drop is passed over
    // silently here.
    if (found == m_parachutes.end()) return;
    Parachute* parachute = found->second->Get();
    parachute->transform()->SetPosition(point->transform()->position());
}

} // namespace Vexmoor

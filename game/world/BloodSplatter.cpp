/*
 * Turns queued blood rays into decals through a frame-long pipeline. Add and AddSphere store
 * casters in the array being filled; OnFrame switches the arrays and schedules, for each caster
 * kind, a job that builds raycast commands followed by the raycasts; OnLateFrame waits for them
 * and passes the hits to the decal controller. One job handle covers both kinds, so completing it
 * is enough before results are read or arrays disposed. OnFrame and OnLateFrame must alternate,
 * because a second switch goes back to the array that the first batch reads.
 */
#include "game/world/BloodSplatter.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/jobs/Jobs.h"
#include "game/core/Log.h"
#include "game/world/BloodParticleController.h"

namespace Vexmoor {

// ---- BufferManager ----------------------------------------------------------------------------------

template <class T> void BloodSplatter::BufferManager<T>::Allocate(int capacity)
{
    m_primaryCasters = engine::NativeArray<T>(capacity, engine::Allocator::Persistent);
    m_secondaryCasters = engine::NativeArray<T>(capacity, engine::Allocator::Persistent);
    m_primaryIndex = 0;
    m_secondaryIndex = 0;
    m_mode = Mode::Primary;
}

template <class T> void BloodSplatter::BufferManager<T>::Release()
{
    if (m_primaryCasters.IsCreated()) m_primaryCasters.Dispose();
    if (m_secondaryCasters.IsCreated()) m_secondaryCasters.Dispose();
    m_primaryIndex = 0;
    m_secondaryIndex = 0;
}

template <class T> bool BloodSplatter::BufferManager<T>::Add(const T& caster)
{
    engine::NativeArray<T>& casters = m_mode == Mode::Primary ? m_primaryCasters : m_secondaryCasters;
    int& index = m_mode == Mode::Primary ? m_primaryIndex : m_secondaryIndex;
    // A full array refuses the caster and leaves its index alone. With a capacity of 0 the test 0
    // >= 0 already holds, so every caster is refused.
    if (index >= casters.Length()) return false;
    casters[index++] = caster;
    return true;
}

// Only the array about to be filled has its index reset; the batch keeps its own count. With 3
// casters in the primary array, the batch holds 3, filling moves to the secondary array at 0, and
// Count() answers 0 until the next Add.
template <class T> typename BloodSplatter::BufferManager<T>::Batch BloodSplatter::BufferManager<T>::Switch()
{
    if (m_mode == Mode::Primary) {
        const Batch batch{m_primaryIndex, m_primaryCasters};
        m_mode = Mode::Secondary;
        m_secondaryIndex = 0;
        return batch;
    }
    const Batch batch{m_secondaryIndex, m_secondaryCasters};
    m_mode = Mode::Primary;
    m_primaryIndex = 0;
    return batch;
}

// ---- CreateRaycastCommandsJob and CommandManager ----------------------------------------------------

template <class T> void BloodSplatter::CreateRaycastCommandsJob<T>::Execute(int index)
{
    // The generator is shared by the whole batch and handed on from caster to caster, so a ray's
    // angle depends on its place in the batch. Running the indices out of order or on several
    // workers would change the angles.
    commands[index] = casters[index].CreateCommand(mask, random);
    // The slot still holds the hit of an earlier batch; clearing it keeps an old collider from
    // passing for a new hit.
    results[index] = engine::RaycastHit{};
}

template <class T> void BloodSplatter::CommandManager<T>::Allocate(int capacity)
{
    m_commands = engine::NativeArray<engine::RaycastCommand>(capacity, engine::Allocator::Persistent);
    m_results = engine::NativeArray<engine::RaycastHit>(capacity, engine::Allocator::Persistent);
    // The job's arrays refer to the same storage as the members: what the job writes into its
    // commands is what the raycasts later read from m_commands. The links are made once here and
    // stay valid until Release.
    m_createCommandsJob.commands = m_commands;
    m_createCommandsJob.results = m_results;
    m_createCommandsJob.random = XorShiftRandom(RAY_SEED);
    m_lenght = 0;
}

template <class T> void BloodSplatter::CommandManager<T>::Release()
{
    if (m_commands.IsCreated()) m_commands.Dispose();
    if (m_results.IsCreated()) m_results.Dispose();
    m_lenght = 0;
}

template <class T>
engine::JobHandle BloodSplatter::CommandManager<T>::Schedule(const typename BufferManager<T>::Batch& batch,
                                                             int mask, engine::JobHandle dependsOn)
{
    // The length is stored before the empty test, so an empty batch also sets it to 0 and AddHits
    // reads no results for it.
    m_lenght = batch.count;
    if (m_lenght == 0) return dependsOn;
    m_createCommandsJob.mask = mask;
    m_createCommandsJob.casters = batch.casters;
    // The raycasts take this handle as their dependency, since they may not start before their
    // commands are written.
    const engine::JobHandle commands = engine::Schedule(m_createCommandsJob, m_lenght, dependsOn);
    return engine::RaycastCommand::ScheduleBatch(m_commands, m_results, m_lenght, 1, commands);
}

// The member templates are defined in this source file, so other files can link only against the
// kinds instantiated here. A new caster kind needs its own two lines.
template class BloodSplatter::BufferManager<BloodCaster>;
template class BloodSplatter::BufferManager<BloodSphereCaster>;
template class BloodSplatter::CommandManager<BloodCaster>;
template class BloodSplatter::CommandManager<BloodSphereCaster>;

// ---- BloodSplatter ----------------------------------------------------------------------------------

BloodSplatter::BloodSplatter() = default;
BloodSplatter::~BloodSplatter() = default;

void BloodSplatter::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<BloodSplatter>::VisitFields(visitor);
    engine::Field(visitor, "m_bloodParticle", m_bloodParticle);
    engine::Field(visitor, "m_mask", m_mask);
    engine::Field(visitor, "m_minScale", m_minScale);
    engine::Field(visitor, "m_maxScale", m_maxScale);
    engine::Field(visitor, "m_maxCasters", m_maxCasters);
}

void BloodSplatter::OnCreate()
{
    Singleton<BloodSplatter>::OnCreate();
    // A negative capacity becomes 0 rather than stopping creation: the arrays are still made, and
    // each Add is then refused.
    if (m_maxCasters < 0) {
        Log::Error("BloodSplatter '", name(), "': m_maxCasters must be 0 or more, not ",
                   std::to_string(m_maxCasters), "; no blood is cast");
        m_maxCasters = 0;
    }
    m_casters.Allocate(m_maxCasters);
    m_spheres.Allocate(m_maxCasters);
    m_casterCommands.Allocate(m_maxCasters);
    m_sphereCommands.Allocate(m_maxCasters);
    m_allocated = true;
}

void BloodSplatter::OnDeactivate()
{
    // The batch in flight reads arrays this object owns: nothing may cast into them unseen.
    m_jobHandle.Complete();
    // With the lengths at 0, a later AddHits makes no decals from this batch. Casters still queued
    // in the buffers are kept.
    m_casterCommands.Forget();
    m_sphereCommands.Forget();
    Singleton<BloodSplatter>::OnDeactivate();
}

void BloodSplatter::OnDestroyed()
{
    // The jobs must have finished before the arrays they use are disposed. The m_allocated flag
    // then limits the release to arrays that OnCreate made, and stops Add and OnFrame from
    // touching them afterwards.
    m_jobHandle.Complete();
    if (m_allocated) {
        m_casters.Release();
        m_spheres.Release();
        m_casterCommands.Release();
        m_sphereCommands.Release();
        m_allocated = false;
    }
    Singleton<BloodSplatter>::OnDestroyed();
}

void BloodSplatter::Add(const BloodCaster& caster)
{
    BloodSplatter* splatter = Instance();
    if (splatter == nullptr || !splatter->m_allocated) return;
    // The first refusal ends the loop, as the remaining copies would be refused too. With 998 of
    // 1000 places taken and a count of 5, two copies are stored and three are lost.
    for (int i = 0; i < caster.settings.count; ++i)
        if (!splatter->m_casters.Add(caster)) return;
}

void BloodSplatter::AddSphere(const engine::Vector3& position, const BloodSettings& settings, int resolution)
{
    // Checked before the instance is looked up, so a bad resolution throws even when no splatter
    // exists.
    if (resolution <= 0)
        throw engine::ArgumentException("Blood Splater: Invalied resolution: " + std::to_string(resolution));
    BloodSplatter* splatter = Instance();
    if (splatter == nullptr || !splatter->m_allocated) return;
    // The grid is square, so a resolution that is not a perfect square is rounded down: 10 gives a
    // side of 3 and 9 casters. When the buffer fills up part way, the spray lacks its last rows.
    const int side = BloodSphereCaster::GridSide(resolution);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (!splatter->m_spheres.Add(BloodSphereCaster(position, resolution, settings, x, y))) return;
}

std::size_t BloodSplatter::QueuedCount() const
{
    return static_cast<std::size_t>(m_casters.Count() + m_spheres.Count());
}

void BloodSplatter::OnFrame()
{
    if (!m_allocated) return;
    m_jobHandle = m_casterCommands.Schedule(m_casters.Switch(), m_mask, {});
    // Chaining the spheres after the casters makes this handle stand for both. An empty sphere
    // batch returns the handle it was given, so the casters' jobs are still waited for.
    m_jobHandle = m_sphereCommands.Schedule(m_spheres.Switch(), m_mask, m_jobHandle);
}

void BloodSplatter::OnLateFrame()
{
    m_jobHandle.Complete();
    m_jobHandle = {};
    AddHits(m_casterCommands);
    AddHits(m_sphereCommands);
}

template <class T> void BloodSplatter::AddHits(CommandManager<T>& commands)
{
    BloodParticleController* decals = m_bloodParticle.get();
    // The count is copied first because Forget sets the length to 0. Forgetting comes before the
    // controller test, so the batch is used up even when there is no controller to take the hits.
    const int count = commands.Length();
    commands.Forget();
    if (decals == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = commands.Hit(i);
        // A null collider means the ray hit nothing within its reach.
        if (hit.collider != nullptr) decals->AddBlood(hit.point, hit.normal, m_minScale, m_maxScale);
    }
}

} // namespace Vexmoor

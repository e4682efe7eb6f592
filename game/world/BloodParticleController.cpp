/*
 * Queues blood decals on the main thread, lets a chain of three jobs place, age and remove them,
 * and draws the survivors with one instanced call. AddBlood writes to a pending list, OnFrame
 * copies that list into native arrays and schedules the chain, and OnLateFrame completes it and
 * draws. The jobs and the main thread share the native arrays, so FinishJobs must run before the
 * main thread touches them, including on deactivation and destruction. The start must validate the
 * settings before it allocates, because the limit sizes every per-decal array.
 */
#include "game/world/BloodParticleController.h"

#include <algorithm>
#include <span>

#include "engine/core/FieldVisitor.h"
#include "engine/jobs/Jobs.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/core/Log.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

BloodParticleController::BloodParticleController() = default;
BloodParticleController::~BloodParticleController() = default;

void BloodParticleController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_mesh", m_mesh);
    engine::Field(visitor, "m_material", m_material);
    engine::Field(visitor, "m_customDataProperty", m_customDataProperty);
    engine::Field(visitor, "m_positionOffset", m_positionOffset);
    engine::Field(visitor, "m_attlasSize", m_attlasSize);
    engine::Field(visitor, "m_duration", m_duration);
    engine::Field(visitor, "m_maxParticles", m_maxParticles);
}

void BloodParticleController::OnStart()
{
    Script::OnStart();
    CheckSettings();
    Allocate();
}

// Repairs numeric settings in place, so later code can rely on them, while an unusable mesh or
// material only clears m_canDraw. In that case decals are still queued, aged and removed, but not
// drawn.
void BloodParticleController::CheckSettings()
{
    if (m_maxParticles < 0 || m_maxParticles > engine::Graphics::MAX_INSTANCES) {
        Log::Error("BloodParticleController '", name(), "': m_maxParticles must lie in 0..",
                   std::to_string(engine::Graphics::MAX_INSTANCES), ", not ", std::to_string(m_maxParticles));
        m_maxParticles = std::clamp(m_maxParticles, 0, engine::Graphics::MAX_INSTANCES);
    }
    if (m_attlasSize.x < 1 || m_attlasSize.y < 1) {
        Log::Error("BloodParticleController '", name(), "': m_attlasSize must be 1 or more each way, not ",
                   std::to_string(m_attlasSize.x), " x ", std::to_string(m_attlasSize.y));
        // Each side is raised on its own: 0 x 4 becomes 1 x 4. AddBlood multiplies the sides to
        // get its tile count, which must not be zero.
        m_attlasSize.x = std::max(m_attlasSize.x, 1);
        m_attlasSize.y = std::max(m_attlasSize.y, 1);
    }
    m_canDraw = true;
    if (!m_mesh) {
        Log::Error("BloodParticleController '", name(), "': m_mesh is missing; no blood decal is drawn");
        m_canDraw = false;
    } else if (m_mesh->subMeshCount() < 1) {
        // Draw asks for sub-mesh 0, so the mesh needs at least one.
        Log::Error("BloodParticleController '", name(), "': m_mesh '", m_mesh->name(),
                   "' has no sub-mesh; no blood decal is drawn");
        m_canDraw = false;
    }
    if (!m_material) {
        Log::Error("BloodParticleController '", name(), "': m_material is missing; no blood decal is drawn");
        m_canDraw = false;
    } else if (!m_material->enableInstancing()) {
        Log::Error("BloodParticleController '", name(), "': m_material '", m_material->name(),
                   "' does not enable instancing; no blood decal is drawn");
        m_canDraw = false;
    }
}

// Makes the native arrays the jobs work on and the managed copies that drawing reads, then wires
// the arrays into the jobs once. OnFrame afterwards sets only the values that change between
// frames.
void BloodParticleController::Allocate()
{
    const int capacity = m_maxParticles;
    const auto size = static_cast<std::size_t>(capacity);
    m_jobEmitParticles =
        engine::NativeArray<BloodSplatterEmitParams>(capacity, engine::Allocator::Persistent);
    m_jobParticles = engine::NativeArray<BloodSplatterParticle>(capacity, engine::Allocator::Persistent);
    m_jobCustomData = engine::NativeArray<engine::Vector4>(capacity, engine::Allocator::Persistent);
    m_jobPositions = engine::NativeArray<engine::Vector3>(capacity, engine::Allocator::Persistent);
    m_jobRenderPositions = engine::NativeArray<engine::Matrix4x4>(capacity, engine::Allocator::Persistent);
    // One element is enough: it carries the live count from the jobs back to FinishJobs.
    m_jobCount = engine::NativeArray<int>(1, engine::Allocator::Persistent);
    // Filled to full size up front because AddBlood writes by index and does not grow the vector.
    m_pendingToEmit.assign(size, BloodSplatterEmitParams{});
    m_positions.assign(size, engine::Vector3::zero());
    m_renderPositions.assign(size, engine::Matrix4x4::identity());
    m_cumstomData.assign(size, engine::Vector4());
    m_lightProbes.assign(size, engine::SphericalHarmonicsL2());
    m_occlusionprobes.assign(size, engine::Vector4());
    m_propertyID = engine::Shader::PropertyToID(m_customDataProperty);
    // The block's arrays take their full size once, so that drawing more decals later reuses them.
    m_properties.SetVectorArray(m_propertyID, m_cumstomData);
    m_properties.CopyProbeOcclusionArrayFrom(m_occlusionprobes);
    m_properties.CopySHCoefficientArraysFrom(m_lightProbes);

    m_addParticlesJob.particles = m_jobParticles;
    m_addParticlesJob.emits = m_jobEmitParticles;
    m_addParticlesJob.count = m_jobCount;
    m_updateParticlesJob.customData = m_jobCustomData;
    m_updateParticlesJob.positions = m_jobPositions;
    m_updateParticlesJob.renderPositions = m_jobRenderPositions;
    m_updateParticlesJob.particles = m_jobParticles;
    m_removeParticlesJob.particles = m_jobParticles;
    m_removeParticlesJob.count = m_jobCount;

    m_instanceCount = 0;
    m_emitCount = 0;
    // Set last, as it opens AddBlood and OnFrame to the arrays made above.
    m_allocated = true;
}

void BloodParticleController::AddBlood(const engine::Vector3& position, const engine::Vector3& normal,
                                       float minScale, float maxScale)
{
    // With a limit of 1000, 990 live and 10 pending decals leave no room, since one more makes
    // 1001. Decals taken by a chain in flight still count as pending until FinishJobs moves them
    // to the live count, so they are counted once.
    if (!m_allocated || m_instanceCount + m_emitCount + 1 > m_maxParticles) return;
    const float scale = minScale + (maxScale - minScale) * m_randomScale.NextFloat();
    const auto tiles = static_cast<std::uint32_t>(m_attlasSize.x * m_attlasSize.y);
    const int tile = static_cast<int>(m_randomIndex.NextUInt(tiles));
    // The duration is stored with the decal, so a later change of m_duration does not reach decals
    // already queued.
    m_pendingToEmit[static_cast<std::size_t>(m_emitCount++)] = {position, normal, scale, tile, m_duration};
}

void BloodParticleController::OnFrame()
{
    if (!m_allocated || !engine::SystemInfo::supportsInstancing()) return;
    // Normally the late callback has already completed the chain. If it has not, this must happen
    // before the job arrays are written and the counts read below.
    FinishJobs();
    for (int i = 0; i < m_emitCount; ++i)
        m_jobEmitParticles[i] = m_pendingToEmit[static_cast<std::size_t>(i)];
    m_addParticlesJob.countEmits = m_emitCount;
    m_addParticlesJob.offset = m_positionOffset;
    m_updateParticlesJob.size = m_attlasSize;
    m_updateParticlesJob.deltaTime = engine::Time::deltaTime();

    const engine::JobHandle added = engine::Schedule(m_addParticlesJob);
    // The number of decals to age is fixed at scheduling, before the add job has run, so it is the
    // old live count. With 10 live and 3 pending decals, slots 0 to 9 are aged. The dependencies
    // keep placement, ageing and removal in that order on the shared particle array.
    const engine::JobHandle updated = engine::ScheduleParallel(m_updateParticlesJob, m_instanceCount,
                                                               BloodSplatterUpdateJob::BATCH_SIZE, added);
    m_jobHandle = engine::Schedule(m_removeParticlesJob, updated);
    m_scheduled = true;
    // Both counts are recorded now because AddBlood may raise m_emitCount before the chain is
    // completed, and FinishJobs replaces m_instanceCount.
    m_scheduledEmits = m_emitCount;
    m_updatedCount = m_instanceCount;
}

// Brings the main thread's counts in line with the finished chain. Without a chain in flight it
// changes nothing, so the callbacks can call it in any order and more than once.
bool BloodParticleController::FinishJobs()
{
    if (!m_scheduled) return false;
    m_jobHandle.Complete();
    m_jobHandle = {};
    m_scheduled = false;
    // The count is valid only after Complete, when the add and remove jobs have both finished with
    // it.
    m_instanceCount = m_jobCount[0];
    // The chain took the first m_scheduledEmits pending decals; those queued since wait for the next.
    const auto taken = static_cast<std::ptrdiff_t>(m_scheduledEmits);
    // If the chain took 3 of 5 pending decals, entries 3 and 4 move to 0 and 1 and m_emitCount
    // drops to 2.
    std::copy(m_pendingToEmit.begin() + taken, m_pendingToEmit.begin() + m_emitCount,
              m_pendingToEmit.begin());
    m_emitCount -= m_scheduledEmits;
    m_scheduledEmits = 0;
    return true;
}

void BloodParticleController::OnLateFrame()
{
    // No chain means no new draw data, so nothing is drawn this frame.
    if (!FinishJobs()) return;
    // The ageing pass built the draw data of the decals alive before this frame's placements; the
    // slots past them hold nothing drawn yet.
    const int count = std::min(m_instanceCount, m_updatedCount);
    // With 10 live decals, 3 placed and 2 expired, 11 are live but only 10 are drawn.
    if (count <= 0 || !m_canDraw) return;
    Draw(count);
}

// Copies the jobs' results into vectors and draws them. It must follow FinishJobs, as it reads the
// native arrays directly. The count stays within the vectors because it cannot exceed the live
// count.
void BloodParticleController::Draw(int count)
{
    const auto size = static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        m_positions[slot] = m_jobPositions[i];
        m_renderPositions[slot] = m_jobRenderPositions[i];
        m_cumstomData[slot] = m_jobCustomData[i];
    }
    const std::span<const engine::Vector3> positions(m_positions.data(), size);
    // The spans cover just the first count entries; the vectors keep their full size, and entries
    // past the count may be left from earlier frames.
    engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(
        positions, std::span(m_lightProbes.data(), size), std::span(m_occlusionprobes.data(), size));
    m_properties.SetVectorArray(m_propertyID, std::span<const engine::Vector4>(m_cumstomData.data(), size));
    m_properties.CopyProbeOcclusionArrayFrom(
        std::span<const engine::Vector4>(m_occlusionprobes.data(), size));
    m_properties.CopySHCoefficientArraysFrom(
        std::span<const engine::SphericalHarmonicsL2>(m_lightProbes.data(), size));
    Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    engine::Graphics::DrawMeshInstanced(
        m_mesh.get(), 0, m_material.get(), std::span<const engine::Matrix4x4>(m_renderPositions.data(), size),
        count, &m_properties, engine::ShadowCastingMode::Off, false, 0,
        player != nullptr ? player->MainCamera() : nullptr, engine::LightProbeUsage::CustomProvided);
}

void BloodParticleController::OnDeactivate()
{
    // Completes the chain here rather than leaving it in flight while the frame callbacks are
    // stopped. The live and pending decals are kept.
    FinishJobs();
    Script::OnDeactivate();
}

void BloodParticleController::OnDestroyed()
{
    // The jobs use these arrays, so the chain must be complete before they are disposed of.
    FinishJobs();
    // An object destroyed before its start has no arrays to release. Clearing the flag afterwards
    // makes AddBlood and OnFrame return early.
    if (m_allocated) {
        m_jobEmitParticles.Dispose();
        m_jobParticles.Dispose();
        m_jobCustomData.Dispose();
        m_jobPositions.Dispose();
        m_jobRenderPositions.Dispose();
        m_jobCount.Dispose();
        m_allocated = false;
    }
    Script::OnDestroyed();
}

} // namespace Vexmoor

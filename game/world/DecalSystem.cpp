/*
 * Places decals on surfaces with raycast jobs whose work spans two frames. A frame callback first
 * completes the batch scheduled by the previous one and applies its visibility, then refills the
 * shared command set and schedules the rays, with the placement job chained behind them. Entry i,
 * command i, hit i and decal object i all belong together, so nothing may reorder one of them
 * alone. Because the jobs write to the decals' transforms, deactivation and destruction also
 * complete them first.
 */
#include "game/world/DecalSystem.h"

#include "engine/core/FieldVisitor.h"
#include "engine/jobs/Jobs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/core/Log.h"
#include "game/world/SurfaceRotation.h"

namespace Vexmoor::Decals {

void DecalSettings::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "position", position);
    engine::Field(visitor, "direction", direction);
    engine::Field(visitor, "distance", distance);
    engine::Field(visitor, "mask", mask);
    engine::Field(visitor, "mesh", mesh);
    engine::Field(visitor, "material", material);
}

void ApplyRaycastPosition::Execute(int index, engine::TransformAccess& transform)
{
    const engine::RaycastHit& hit = hits[index];
    // A miss leaves the transform untouched; FinishBatch later reads the same null collider and
    // hides the decal.
    if (hit.collider == nullptr) return;
    // The offset lifts the decal off the surface along its normal: a hit at (2, 0, 3) with normal
    // (0, 1, 0) and offset 0.05 gives (2, 0.05, 3).
    transform.SetPosition(hit.point + hit.normal * offset);
    transform.SetRotation(SurfaceRotation::OnSurface(hit.normal, up));
}

DecalSystem::DecalSystem() = default;
DecalSystem::~DecalSystem() = default;

void DecalSystem::VisitFields(engine::FieldVisitor& visitor)
{
    Singleton<DecalSystem>::VisitFields(visitor);
    engine::Field(visitor, "m_decal", m_decal);
    engine::Field(visitor, "m_offset", m_offset);
    engine::Field(visitor, "m_decals", m_decals);
}

void DecalSystem::OnCreate()
{
    Singleton<DecalSystem>::OnCreate();
    m_commandManager = GetComponent<RaycastCommandTransformSet>();
    m_objects.reserve(m_decals.size());
}

void DecalSystem::OnDeactivate()
{
    // The set's arrays go with this object: no job may read them after.
    FinishBatch();
    Singleton<DecalSystem>::OnDeactivate();
}

void DecalSystem::OnDestroyed()
{
    // The placement job must be done with the decals' transforms before their objects are
    // destroyed below.
    FinishBatch();
    for (const engine::Ref<DecalRenderer>& decal : m_objects)
        if (decal) engine::Destroy(decal->gameObject());
    m_objects.clear();
    Singleton<DecalSystem>::OnDestroyed();
}

void DecalSystem::FinishBatch()
{
    // The hits may be read only once the jobs that fill them have finished.
    m_handler.Complete();
    m_handler = {};
    RaycastCommandTransformSet* set = m_commandManager.get();
    if (set == nullptr || m_batchCount == 0) return;
    const engine::NativeArray<engine::RaycastHit> hits = set->GetHits();
    for (int i = 0; i < m_batchCount && static_cast<std::size_t>(i) < m_objects.size(); ++i)
        if (DecalRenderer* decal = m_objects[static_cast<std::size_t>(i)].get())
            decal->SetVisible(hits[i].collider != nullptr);
    // Zero marks the results as applied, so a second call before the next batch changes no
    // visibility.
    m_batchCount = 0;
}

DecalRenderer* DecalSystem::DecalFor(std::size_t index)
{
    // Objects are made strictly in entry order, so the one being built belongs to entry
    // m_objects.size(), which picks its settings below.
    while (m_objects.size() <= index) {
        engine::Template* decal = m_decal.get();
        if (decal == nullptr) {
            if (!m_templateReported)
                Log::Error("DecalSystem '", name(), "': m_decal is missing; its decals are not placed");
            m_templateReported = true;
            return nullptr;
        }
        engine::GameObject* copy =
            engine::Instantiate(*decal, PARKED_POSITION, engine::Quaternion::identity());
        engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
        DecalRenderer* renderer = copy->GetComponent<DecalRenderer>();
        if (renderer == nullptr) {
            Log::Error("DecalSystem '", name(), "': m_decal '", decal->name(),
                       "' carries no DecalRenderer; its decals are not placed");
            engine::Destroy(copy);
            // Dropping the unusable template sends later calls into the missing-template branch,
            // and the flag set next keeps that branch silent instead of logging every frame.
            m_decal = nullptr;
            m_templateReported = true;
            return nullptr;
        }
        const DecalSettings& entry = m_decals[m_objects.size()];
        renderer->SetMesh(entry.mesh.get());
        renderer->SetMaterial(entry.material.get());
        renderer->SetVisible(false);
        m_objects.emplace_back(renderer);
    }
    return m_objects[index].get();
}

void DecalSystem::OnFrame()
{
    // This comes before the early return, so the last batch still gets its visibility when the
    // entries have since been emptied.
    FinishBatch();
    RaycastCommandTransformSet* set = m_commandManager.get();
    if (m_decals.empty() || set == nullptr) return;

    set->Allocate(static_cast<int>(m_decals.size()));
    for (std::size_t i = 0; i < m_decals.size(); ++i) {
        DecalRenderer* decal = DecalFor(i);
        // Nothing has been scheduled yet and FinishBatch left m_batchCount at 0, so the next frame
        // finds no batch to apply.
        if (decal == nullptr) return;
        const DecalSettings& entry = m_decals[i];
        set->Add(decal->GetTransform(),
                 engine::RaycastCommand(entry.position, entry.direction, entry.distance, entry.mask));
    }
    m_batchCount = set->Count();
    const engine::JobHandle cast = engine::RaycastCommand::ScheduleBatch(set->GetCommands(), set->GetHits(),
                                                                         m_batchCount, COMMANDS_PER_JOB, {});
    ApplyRaycastPosition placement;
    placement.hits = set->GetHits();
    placement.offset = m_offset;
    // Passing the cast's handle as a dependency makes the placement wait until every hit has been
    // written.
    m_handler = engine::ScheduleParallel(placement, set->GetTransformAccess(), cast);
}

} // namespace Vexmoor::Decals

#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/core/Singleton.h"
#include "game/world/DecalRenderer.h"
#include "game/world/RaycastCommandTransformSet.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor::Decals {

// One authored decal: the ray that finds its surface (origin, direction, length, layer mask) and what
// it shows.
struct DecalSettings
{
    engine::Vector3 position;
    engine::Vector3 direction;
    float distance = 0.0f;
    int mask = 0;
    engine::Ref<engine::Mesh> mesh;
    engine::Ref<engine::Material> material;

    void VisitFields(engine::FieldVisitor& visitor);
};

// Decal i of a batch: at its hit point lifted by `offset` along the hit normal, turned so that its
// local Z lies along the normal (reference axis `up`, or (1, 0, 0) near the vertical). A ray that hit
// nothing leaves its decal where it is (the system hides it).
struct ApplyRaycastPosition
{
    engine::NativeArray<engine::RaycastHit> hits;
    float offset = 0.0f;
    engine::Vector3 up = engine::Vector3::up();

    void Execute(int index, engine::TransformAccess& transform);
};

// Lays the scene's authored decals (m_decals) on its surfaces. It makes one decal object per entry from
// m_decal (with the entry's mesh and material, hidden until its ray first finds a surface) the first
// time it meets the entry, and from then on only re-places them: each frame callback completes the
// previous frame's jobs (a decal whose ray hit nothing is hidden, one that hit is shown), then casts
// every entry's ray as a batch (8 commands per job) and runs the placement over the decals'
// transforms after it; the next frame callback completes them. The object count stays that of the
// entries however many frames pass. Nothing runs without entries. Main thread only (the job bodies
// excepted).
class DecalSystem final : public Singleton<DecalSystem>
{
public:
    using RequiredComponents = engine::Requires<RaycastCommandTransformSet>;

    static constexpr float DEFAULT_OFFSET = 0.05f;
    static constexpr int COMMANDS_PER_JOB = 8;
    // Where a decal waits until its first placement.
    static constexpr engine::Vector3 PARKED_POSITION = engine::Vector3(0.0f, 10000.0f, 0.0f);

    DecalSystem();
    ~DecalSystem() override;

    std::vector<DecalSettings>& Decals() { return m_decals; }
    void SetDecalTemplate(engine::Template* decal) { m_decal = decal; }
    // The decal objects made so far, one per entry met.
    const std::vector<engine::Ref<DecalRenderer>>& DecalObjects() const { return m_objects; }
    // Completes the jobs in flight (their placements applied; visibility follows at the next frame).
    void Complete() { m_handler.Complete(); }

    void OnFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    // Completes the jobs in flight and shows the decals whose ray hit, hides the others.
    void FinishBatch();
    // The decal object of entry i, made on first need; null without a template.
    DecalRenderer* DecalFor(std::size_t index);

    engine::Ref<engine::Template> m_decal;
    float m_offset = DEFAULT_OFFSET;
    std::vector<DecalSettings> m_decals;
    engine::JobHandle m_handler;
    engine::Ref<RaycastCommandTransformSet> m_commandManager;
    std::vector<engine::Ref<DecalRenderer>> m_objects;
    int m_batchCount = 0;
    bool m_templateReported = false;
};

} // namespace Vexmoor::Decals

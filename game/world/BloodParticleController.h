#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SphericalHarmonicsL2.h"
#include "game/core/Script.h"
#include "game/world/BloodSplatterJobs.h"
#include "game/world/XorShiftRandom.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The blood decals of a level: up to m_maxParticles quads lying on surfaces, each alive m_duration
// seconds of scaled time and showing one random tile of an x by y atlas, all drawn with one
// GPU-instanced draw per frame (no shadows, layer 0, for the player's view camera), lit by
// interpolated light probes.
//
// A decal added during a frame (AddBlood) is placed by the next frame's jobs and drawn from the frame
// after: each frame callback hands the pending decals to a chain of jobs (place them after the live
// ones; age and build the draw data of the decals that were alive after the last frame, batches of 32;
// remove the expired ones, the last live decal taking each freed slot), and the late callback
// completes the chain and draws what the ageing pass built. Decals added after the frame callback stay
// pending for the next one, whichever of this controller and the blood splatter runs its late step
// first.
//
// On a device without GPU instancing nothing is scheduled or drawn, and AddBlood keeps queueing until
// the pending decals reach the limit. Beyond m_maxParticles live plus pending decals new ones are
// dropped. Every array is made at the start (m_maxParticles entries) and the native ones released at
// destruction: nothing is allocated per frame. A missing mesh or material, a material without
// instancing, an atlas side below 1 or a limit outside 0..1023 is logged at the start naming the field
// (nothing is drawn, the atlas side taken as 1, the limit clamped). Main thread only.
class BloodParticleController final : public Script
{
public:
    static constexpr const char* DEFAULT_CUSTOM_DATA_PROPERTY = "_CustomData";
    static constexpr float DEFAULT_POSITION_OFFSET = 0.05f;
    static constexpr float DEFAULT_DURATION = 60.0f;
    static constexpr int DEFAULT_MAX_PARTICLES = 1000;
    static constexpr std::uint32_t SCALE_SEED = 2015001628u;
    static constexpr std::uint32_t INDEX_SEED = 1839627156u;

    BloodParticleController();
    ~BloodParticleController() override;

    // Queues one decal for the next frame at the position, along the normal, with a scale drawn
    // between the two and a random tile (one number of each generator); dropped when the live and
    // pending decals would exceed the limit, or before the start.
    void AddBlood(const engine::Vector3& position, const engine::Vector3& normal, float minScale,
                  float maxScale);

    // Live decals after the last late frame; decals waiting to be placed.
    int InstanceCount() const { return m_instanceCount; }
    int EmitCount() const { return m_emitCount; }
    int MaxParticles() const { return m_maxParticles; }
    // Live decal i as the last completed chain left it (0 <= i < InstanceCount()).
    const BloodSplatterParticle& Particle(int index) const { return m_jobParticles[index]; }

    void OnFrame() override;
    void OnLateFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    void CheckSettings();
    void Allocate();
    // Completes the chain in flight and takes its counts; true when a chain was in flight.
    bool FinishJobs();
    void Draw(int count);

    engine::Ref<engine::Mesh> m_mesh;
    engine::Ref<engine::Material> m_material;
    std::string m_customDataProperty = DEFAULT_CUSTOM_DATA_PROPERTY;
    float m_positionOffset = DEFAULT_POSITION_OFFSET;
    BloodAtlasSize m_attlasSize;
    float m_duration = DEFAULT_DURATION;
    int m_maxParticles = DEFAULT_MAX_PARTICLES;

    XorShiftRandom m_randomScale{SCALE_SEED};
    XorShiftRandom m_randomIndex{INDEX_SEED};

    BloodSplatterAddJob m_addParticlesJob;
    BloodSplatterUpdateJob m_updateParticlesJob;
    BloodSplatterRemoveJob m_removeParticlesJob;
    engine::JobHandle m_jobHandle;

    engine::NativeArray<BloodSplatterEmitParams> m_jobEmitParticles;
    engine::NativeArray<BloodSplatterParticle> m_jobParticles;
    engine::NativeArray<engine::Vector4> m_jobCustomData;
    engine::NativeArray<engine::Vector3> m_jobPositions;
    engine::NativeArray<engine::Matrix4x4> m_jobRenderPositions;
    engine::NativeArray<int> m_jobCount;

    std::vector<BloodSplatterEmitParams> m_pendingToEmit;
    std::vector<engine::Vector3> m_positions;
    std::vector<engine::Matrix4x4> m_renderPositions;
    std::vector<engine::Vector4> m_cumstomData;
    std::vector<engine::SphericalHarmonicsL2> m_lightProbes;
    std::vector<engine::Vector4> m_occlusionprobes;
    engine::MaterialPropertyBlock m_properties;

    int m_instanceCount = 0;
    int m_emitCount = 0;
    std::int32_t m_propertyID = 0;
    // The chain in flight: the pending decals it took, the live decals it ages and draws.
    bool m_scheduled = false;
    int m_scheduledEmits = 0;
    int m_updatedCount = 0;
    bool m_allocated = false;
    bool m_canDraw = false;
};

} // namespace Vexmoor

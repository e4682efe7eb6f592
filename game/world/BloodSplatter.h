#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/jobs/JobHandle.h"
#include "engine/jobs/NativeArray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "game/core/LayersAndTags.h"
#include "game/core/Singleton.h"
#include "game/world/BloodCaster.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSettings.h"
#include "game/world/BloodSplatterBuffer.h"
#include "game/world/XorShiftRandom.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// The blood of the loaded level: blood rays that the enemies queue (Add, AddSphere) are cast as
// batched parallel raycasts against the blood walls (m_mask) and every hit becomes a blood decal of
// m_bloodParticle at the hit point, along the surface normal, with a scale between m_minScale and
// m_maxScale.
//
// Rays are double-buffered per caster kind: the rays queued since the last frame callback are handed
// to the jobs in this frame callback (command building, one worker in index order, then the batched
// raycasts; the sphere casters' jobs after the ray casters'), and the late callback completes them and
// turns the hits into decals. Rays queued after the frame callback (during the late callback, say)
// wait for the next frame. At most m_maxCasters rays of each kind are queued per frame: the rest are
// dropped. Every batch of ray casters draws its angles from the same seed, so the k-th ray of every
// batch draws the same number.
//
// All arrays are made at creation with m_maxCasters entries and released at destruction: nothing is
// allocated per frame. Add and AddSphere act on the current instance (nothing without one) and are
// main-thread operations, at any time of the frame; only the arrays not handed to the jobs are written.
class BloodSplatter final : public Singleton<BloodSplatter>
{
public:
    using RequiredComponents = engine::Requires<BloodSplatterBuffer>;

    static constexpr int DEFAULT_MAX_CASTERS = 1000;
    static constexpr float DEFAULT_MIN_SCALE = 1.0f;
    static constexpr float DEFAULT_MAX_SCALE = 5.0f;
    // The seed of every batch's angles.
    static constexpr std::uint32_t RAY_SEED = 1467151303u;

    BloodSplatter();
    ~BloodSplatter() override;

    // Queues caster.settings.count copies of the caster (none for a count of 0 or less).
    static void Add(const BloodCaster& caster);
    // Queues an all-round spray: n x n sphere casters, n = floor(sqrt(resolution)), for y then x from 0
    // to n - 1. Throws engine::ArgumentException "Blood Splater: Invalied resolution: <resolution>" for
    // a resolution of 0 or less (with or without an instance), queuing nothing.
    static void AddSphere(const engine::Vector3& position, const BloodSettings& settings, int resolution);

    // The rays queued for the next frame callback, of both kinds.
    std::size_t QueuedCount() const;
    int MaxCasters() const { return m_maxCasters; }

    void SetBloodParticle(BloodParticleController* controller) { m_bloodParticle = controller; }
    BloodParticleController* BloodParticle() const { return m_bloodParticle.get(); }

    void OnFrame() override;
    void OnLateFrame() override;
    void VisitFields(engine::FieldVisitor& visitor) override;

    // Two arrays of casters: one filled by the main thread while the other is cast.
    template <class T> class BufferManager
    {
    public:
        enum class Mode
        {
            Primary = 0,
            Secondary = 1,
        };
        // The casters handed over by Switch: the first `count` of `casters`.
        struct Batch
        {
            int count = 0;
            engine::NativeArray<T> casters;
        };

        // Both arrays with `capacity` zero-filled entries.
        void Allocate(int capacity);
        void Release();
        // Writes the caster into the array being filled; false (dropped) when it is full.
        bool Add(const T& caster);
        // Hands over the array being filled and starts filling the other one from 0.
        Batch Switch();
        // The casters in the array being filled.
        int Count() const { return m_mode == Mode::Primary ? m_primaryIndex : m_secondaryIndex; }

    private:
        engine::NativeArray<T> m_primaryCasters;
        engine::NativeArray<T> m_secondaryCasters;
        int m_primaryIndex = 0;
        int m_secondaryIndex = 0;
        Mode m_mode = Mode::Primary;
    };

    // Command i of a batch: caster i's raycast command; result i cleared.
    template <class T> struct CreateRaycastCommandsJob
    {
        engine::NativeArray<engine::RaycastCommand> commands;
        engine::NativeArray<engine::RaycastHit> results;
        engine::NativeArray<T> casters;
        int mask = 0;
        // Copied into each scheduled job, so every batch starts from the seed.
        XorShiftRandom random;

        void Execute(int index);
    };

    // The commands and hits of one caster kind, and the batch in flight.
    template <class T> class CommandManager
    {
    public:
        void Allocate(int capacity);
        void Release();
        // Builds and casts the batch's commands after `dependsOn`; answers the last job's handle
        // (`dependsOn` itself for an empty batch).
        engine::JobHandle Schedule(const typename BufferManager<T>::Batch& batch, int mask,
                                   engine::JobHandle dependsOn);
        // The casters of the batch in flight (0 once its hits were read).
        int Length() const { return m_lenght; }
        // Hit i of the completed batch.
        const engine::RaycastHit& Hit(int index) const { return m_results[index]; }
        void Forget() { m_lenght = 0; }

    private:
        engine::NativeArray<engine::RaycastCommand> m_commands;
        engine::NativeArray<engine::RaycastHit> m_results;
        CreateRaycastCommandsJob<T> m_createCommandsJob;
        int m_lenght = 0;
    };

protected:
    void OnCreate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    template <class T> void AddHits(CommandManager<T>& commands);

    engine::Ref<BloodParticleController> m_bloodParticle;
    int m_mask = LayersAndTags::Mask::BLOOD_WALL;
    float m_minScale = DEFAULT_MIN_SCALE;
    float m_maxScale = DEFAULT_MAX_SCALE;
    int m_maxCasters = DEFAULT_MAX_CASTERS;

    BufferManager<BloodCaster> m_casters;
    BufferManager<BloodSphereCaster> m_spheres;
    CommandManager<BloodCaster> m_casterCommands;
    CommandManager<BloodSphereCaster> m_sphereCommands;
    engine::JobHandle m_jobHandle;
    bool m_allocated = false;
};

} // namespace Vexmoor

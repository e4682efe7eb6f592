#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SphericalHarmonicsL2.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Behaviour;
class Camera;
class GameObject;
class Renderer;
class Runtime;

// One instanced draw recorded by Graphics::DrawMeshInstanced: what would have been drawn, kept until
// the next frame starts.
struct DrawBatch
{
    Ref<Mesh> mesh;
    int subMeshIndex = 0;
    Ref<Material> material;
    int count = 0;
    std::vector<Matrix4x4> matrices; // the first count matrices given
    bool hasProperties = false;
    MaterialPropertyBlock properties; // a copy taken at the call
    ShadowCastingMode castShadows = ShadowCastingMode::On;
    bool receiveShadows = true;
    int layer = 0;
    Ref<Camera> camera; // null: every camera
    LightProbeUsage lightProbeUsage = LightProbeUsage::BlendProbes;
    std::int64_t frame = 0;
};

// The headless renderer of a Runtime: it knows the cameras, renderers and particle systems, simulates
// particles at the animation step (after the animators), records trails and decides renderer visibility
// against the main camera at the layout step, keeps the instanced draws of the frame and the light-probe
// data. Made on first use: `RenderSystem::Current()`.
class RenderSystem : public Subsystem
{
public:
    // The physics query that lets particles collide: a segment from one position to the next (world
    // space) against the colliders of the layer mask. The physics module installs one; without it
    // particles pass through everything.
    using ParticleCollisionQuery = std::function<bool(const Vector3& from, const Vector3& to,
                                                      std::int32_t layerMask, ParticleCollisionHit& hit)>;

    static constexpr int PRIORITY = 100;

    explicit RenderSystem(Runtime& runtime);
    ~RenderSystem() override;

    // The render system of the current Runtime (made when missing) / or null when it has none.
    static RenderSystem& Current();
    static RenderSystem* TryCurrent();

    int priority() const override { return PRIORITY; }
    void OnFrameStart() override;
    void OnAnimate(float deltaTime) override;
    void OnLayout() override;

    // Cameras.
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return m_cameras; }

    // Instanced draws since the frame started.
    std::span<const DrawBatch> drawBatches() const { return {m_batches.data(), m_batchCount}; }

    // Light probes: every position interpolates to the stored ambient probe and occlusion.
    const SphericalHarmonicsL2& ambientProbe() const { return m_ambientProbe; }
    void SetAmbientProbe(const SphericalHarmonicsL2& probe) { m_ambientProbe = probe; }
    const Vector4& ambientProbeOcclusion() const { return m_ambientOcclusion; }
    void SetAmbientProbeOcclusion(const Vector4& occlusion) { m_ambientOcclusion = occlusion; }
    void RebuildLightProbes() { ++m_lightProbeRebuilds; }
    int lightProbeRebuildCount() const { return m_lightProbeRebuilds; }

    void SetParticleCollisionQuery(ParticleCollisionQuery query) { m_collisionQuery = std::move(query); }
    const ParticleCollisionQuery& particleCollisionQuery() const { return m_collisionQuery; }

    // Calls a hook on every behaviour of the object, enabled or not, in component order; what a hook
    // throws is logged and the others still run.
    void SendToBehaviours(GameObject& object, const char* hookName, void (Behaviour::*hook)());
    void SendParticleCollision(GameObject& object, GameObject& other);

private:
    friend class Camera;
    friend class Renderer;
    friend class ParticleSystem;
    friend class Graphics;

    // A list that tolerates removal while it is being walked (the slot is cleared, then compacted).
    // Every item that exists may keep a place in it, from its creation to its destruction, so that
    // activating one (a pooled object used again) never grows the list.
    template <class T> struct Registry
    {
        std::vector<T*> items;
        int walking = 0;
        bool holes = false;
        std::size_t room = 0;
        void Add(T* item) { items.push_back(item); }
        void Remove(T* item);
        void Compact();
        void KeepRoom();
        void ReleaseRoom()
        {
            if (room > 0) --room;
        }
    };

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    // Renderers are listed while they are drawn, and a renderer no longer drawn until the layout has
    // told it it became invisible.
    void AddRenderer(Renderer& renderer);
    void RemoveRenderer(Renderer& renderer);
    void KeepRoomForRenderer();
    void ReleaseRoomForRenderer();
    void AddParticleSystem(ParticleSystem& system);
    void RemoveParticleSystem(ParticleSystem& system);
    void KeepRoomForParticleSystem();
    void ReleaseRoomForParticleSystem();
    DrawBatch& NewBatch();
    // The behaviours of the object, as Refs, in a list of this nesting level.
    std::vector<Ref<Behaviour>>& AcquireScratch(GameObject& object);
    void ReleaseScratch() { --m_scratchDepth; }

    Runtime& m_runtime;
    std::vector<Camera*> m_cameras;
    Registry<Renderer> m_renderers;
    Registry<ParticleSystem> m_particleSystems;
    std::vector<DrawBatch> m_batches; // the first m_batchCount are this frame's
    std::size_t m_batchCount = 0;
    SphericalHarmonicsL2 m_ambientProbe;
    Vector4 m_ambientOcclusion = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    int m_lightProbeRebuilds = 0;
    ParticleCollisionQuery m_collisionQuery;
    std::deque<std::vector<Ref<Behaviour>>> m_scratch; // one per nesting level of the Send calls
    std::size_t m_scratchDepth = 0;
};

} // namespace engine

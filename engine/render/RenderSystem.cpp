/*
 * Drives particle simulation and renderer visibility from the frame hooks, and hands out reusable
 * storage for draw batches and hook calls. The animation hook steps the particle systems; the
 * layout hook advances the renderers, compares their bounds with the main camera and tells
 * behaviours when visibility flips. User code runs inside these passes and may add, remove or
 * destroy objects, so registries put off erasing while they are walked and behaviours are held as
 * Refs.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// During a walk the slot is nulled rather than erased, so later items keep their index. With A, B,
// C listed and A removing itself at index 0, erasing would move B to 0 and the walk would go on to
// C, missing B.
template <class T> void RenderSystem::Registry<T>::Remove(T* item)
{
    auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    if (walking > 0) {
        *found = nullptr;
        holes = true;
    } else {
        items.erase(found);
    }
}

template <class T> void RenderSystem::Registry<T>::KeepRoom()
{
    // Growth at least doubles, so reserving one place at a time rarely reallocates: a fifth place
    // with capacity 4 reserves max(5, 8) = 8.
    ++room;
    if (items.capacity() < room) items.reserve(std::max(room, 2 * items.capacity()));
}

template <class T> void RenderSystem::Registry<T>::Compact()
{
    // A nested walk leaves the holes alone, since the outer one still relies on its index; they go
    // when the outermost walk ends.
    if (walking == 0 && holes) {
        std::erase(items, nullptr);
        holes = false;
    }
}

namespace {
// Walks a registry by index (items added during the walk are seen, removed ones are skipped).
template <class T, class F> void Walk(T& registry, F&& visit)
{
    ++registry.walking;
    try {
        // Size and slot are read afresh on each turn because a visit may grow the vector and move
        // its storage.
        for (std::size_t i = 0; i < registry.items.size(); ++i)
            if (auto* item = registry.items[i]) visit(*item);
    } catch (...) {
        // Without this the count would stay above zero and removals would leave holes for good.
        --registry.walking;
        registry.Compact();
        throw;
    }
    --registry.walking;
    registry.Compact();
}
} // namespace

RenderSystem::RenderSystem(Runtime& runtime) : m_runtime(runtime) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Current()
{
    return Runtime::Current().Get<RenderSystem>();
}

RenderSystem* RenderSystem::TryCurrent()
{
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr ? runtime->TryGet<RenderSystem>() : nullptr;
}

void RenderSystem::OnFrameStart()
{
    // Only the count is reset; the batches stay allocated with their old contents for NewBatch to
    // hand out again.
    m_batchCount = 0;
}

void RenderSystem::OnAnimate(float deltaTime)
{
    float unscaled = m_runtime.time().unscaledDeltaTime;
    Walk(m_particleSystems,
         [deltaTime, unscaled](ParticleSystem& system) { system.Simulate(deltaTime, unscaled); });
}

void RenderSystem::OnLayout()
{
    float deltaTime = m_runtime.time().deltaTime;
    // One view for the whole pass; a hook that destroys the camera ends visibility for the rest.
    Ref<Camera> view = mainCamera();
    std::array<Plane, 6> planes{};
    if (view) planes = view->frustumPlanes();
    Walk(m_renderers, [this, deltaTime, &view, &planes](Renderer& renderer) {
        if (!renderer.IsAlive()) return;
        Camera* camera = view.get();
        bool drawn = renderer.isActiveAndEnabled();
        // Advancing comes before the bounds are read, so visibility is judged on this frame's
        // state.
        if (drawn) renderer.Advance(deltaTime);
        bool visible = drawn && camera != nullptr &&
                       camera->CanSee(renderer.bounds(), renderer.gameObject()->layer(), planes);
        // No longer drawn, it leaves the list as it becomes invisible (before its hooks, which may
        // draw it again, and list it again, or destroy it).
        if (!drawn) renderer.Unlist();
        if (visible == renderer.m_visible) return;
        // Stored before the hooks run, as they may destroy the renderer, which is not touched
        // afterwards.
        renderer.m_visible = visible;
        if (visible)
            SendToBehaviours(*renderer.gameObject(), "OnBecameVisible", &Behaviour::OnBecameVisible);
        else
            SendToBehaviours(*renderer.gameObject(), "OnBecameInvisible", &Behaviour::OnBecameInvisible);
    });
}

Camera* RenderSystem::mainCamera() const
{
    // With several matches, the one added first wins.
    for (Camera* camera : m_cameras)
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

void RenderSystem::AddCamera(Camera& camera)
{
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end())
        m_cameras.push_back(&camera);
}

void RenderSystem::RemoveCamera(Camera& camera)
{
    std::erase(m_cameras, &camera);
}

void RenderSystem::AddRenderer(Renderer& renderer)
{
    m_renderers.Add(&renderer);
}

void RenderSystem::RemoveRenderer(Renderer& renderer)
{
    m_renderers.Remove(&renderer);
}

void RenderSystem::AddParticleSystem(ParticleSystem& system)
{
    m_particleSystems.Add(&system);
}

void RenderSystem::RemoveParticleSystem(ParticleSystem& system)
{
    m_particleSystems.Remove(&system);
}

void RenderSystem::KeepRoomForRenderer()
{
    m_renderers.KeepRoom();
}

void RenderSystem::ReleaseRoomForRenderer()
{
    m_renderers.ReleaseRoom();
}

void RenderSystem::KeepRoomForParticleSystem()
{
    m_particleSystems.KeepRoom();
}

void RenderSystem::ReleaseRoomForParticleSystem()
{
    m_particleSystems.ReleaseRoom();
}

DrawBatch& RenderSystem::NewBatch()
{
    // The returned batch may hold an earlier draw's values, so the caller must set every field.
    // The reference lasts only until the next call, which may move the vector.
    if (m_batchCount == m_batches.size()) m_batches.emplace_back();
    return m_batches[m_batchCount++];
}

std::vector<Ref<Behaviour>>& RenderSystem::AcquireScratch(GameObject& object)
{
    // A hook can trigger another send, which then takes the next list while the outer loop still
    // reads its own. Growing the deque at its end keeps references to the earlier lists valid.
    // Each call needs a matching ReleaseScratch, innermost first.
    if (m_scratchDepth == m_scratch.size()) m_scratch.emplace_back();
    std::vector<Ref<Behaviour>>& behaviours = m_scratch[m_scratchDepth++];
    behaviours.clear();
    for (const std::unique_ptr<Component>& component : object.components())
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(behaviour);
    return behaviours;
}

void RenderSystem::SendToBehaviours(GameObject& object, const char* hookName, void (Behaviour::*hook)())
{
    // Refs: a hook may destroy the object or its other behaviours on the spot.
    std::vector<Ref<Behaviour>>& behaviours = AcquireScratch(object);
    World& world = m_runtime.world();
    for (const Ref<Behaviour>& ref : behaviours)
        if (Behaviour* behaviour = ref.get())
            world.SafeCall(*behaviour, hookName, [behaviour, hook] { (behaviour->*hook)(); });
    ReleaseScratch();
}

void RenderSystem::SendParticleCollision(GameObject& object, GameObject& other)
{
    std::vector<Ref<Behaviour>>& behaviours = AcquireScratch(object);
    World& world = m_runtime.world();
    // Checked again before each call: once a hook has destroyed the other object, the remaining
    // behaviours are skipped and the reference is no longer used.
    Ref<GameObject> target(&other);
    for (const Ref<Behaviour>& ref : behaviours) {
        Behaviour* behaviour = ref.get();
        if (behaviour == nullptr || !target) continue;
        world.SafeCall(*behaviour, "OnParticleCollision",
                       [behaviour, &other] { behaviour->OnParticleCollision(other); });
    }
    ReleaseScratch();
}

} // namespace engine

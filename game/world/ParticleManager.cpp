/*
 * Plays particle effects from pools of inactive copies, grouped by settings asset and variant.
 * Load enters a placeholder in the cache and starts a routine that fills it over several frames;
 * Spawn converts the placement and passes it to Play, which activates a free copy and lists it in
 * m_actives. OnFrame then moves attached copies and deactivates finished ones, which makes them
 * free again. Load must come first, and its routine must have finished, before an effect can be
 * played.
 */
#include "game/world/ParticleManager.h"

#include <algorithm>
#include <string>

#include "engine/content/Template.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

ParticleManager::ParticleManager()
{
    m_actives.reserve(START_MEMORY_SIZE);
    m_cache.reserve(START_MEMORY_SIZE);
}

void ParticleManager::Load(ParticleSettings* settings)
{
    ParticleManager* manager = Instance();
    if (manager == nullptr || settings == nullptr) return;
    const std::int32_t key = settings->GetInstanceID();
    if (manager->m_cache.contains(key)) return;
    // The placeholder goes in before the routine starts, so a second Load of the same asset stops
    // at the check above, and Play can tell an effect that is loading from one that was never
    // loaded.
    manager->m_cache.emplace(key, Entry());
    manager->StartRoutine(manager->LoadRoutine(engine::Ref<ParticleSettings>(settings)));
}

engine::ParticleSystem* ParticleManager::Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                               const engine::Quaternion& rotation)
{
    // Without a target the spaces have no effect: no conversion takes place and Play uses the
    // values as world placement.
    return Spawn(settings, nullptr, position, Space::Self, rotation, Space::Self, engine::Vector3::one());
}

engine::ParticleSystem* ParticleManager::Spawn(ParticleSettings* settings, const engine::Vector3& position,
                                               const engine::Quaternion& rotation,
                                               const engine::Vector3& scale)
{
    return Spawn(settings, nullptr, position, Space::Self, rotation, Space::Self, scale);
}

engine::ParticleSystem* ParticleManager::Spawn(ParticleSettings* settings, engine::Transform* target,
                                               const engine::Vector3& position,
                                               const engine::Quaternion& rotation, Space space)
{
    return Spawn(settings, target, position, space, rotation, space, engine::Vector3::one());
}

engine::ParticleSystem* ParticleManager::Spawn(ParticleSettings* settings, engine::Transform* target,
                                               const engine::Vector3& position,
                                               const engine::Quaternion& rotation, Space space,
                                               const engine::Vector3& scale)
{
    return Spawn(settings, target, position, space, rotation, space, scale);
}

engine::ParticleSystem* ParticleManager::Spawn(ParticleSettings* settings, engine::Transform* target,
                                               const engine::Vector3& position, Space positionSpace,
                                               const engine::Quaternion& rotation, Space rotationSpace,
                                               const engine::Vector3& scale)
{
    // This check precedes the one for the manager, so a null asset throws even when there is no
    // manager.
    if (settings == nullptr) throw engine::NullReferenceException("ParticleSettings");
    ParticleManager* manager = Instance();
    if (manager == nullptr) return nullptr;
    engine::Vector3 localPosition = position;
    engine::Quaternion localRotation = rotation;
    // Local values are stored because OnFrame applies them again to wherever the target is by
    // then. With an unrotated, unscaled target at (10, 0, 0), the world position (12, 0, 0)
    // becomes (2, 0, 0); once the target is at (20, 0, 0), the copy is put at (22, 0, 0).
    if (target != nullptr && positionSpace == Space::World)
        localPosition = target->InverseTransformPoint(position);
    // This is the rotation that gives the requested one when multiplied by the target's: for a
    // target turned 90 degrees about an axis, a request of 120 degrees about the same axis is
    // stored as 30.
    if (target != nullptr && rotationSpace == Space::World)
        localRotation = engine::Quaternion::Inverse(target->rotation()) * rotation;
    return manager->Play(*settings, target, localPosition, localRotation, scale);
}

bool ParticleManager::IsLoaded(const ParticleSettings& settings) const
{
    auto found = m_cache.find(settings.GetInstanceID());
    return found != m_cache.end() && found->second.loaded;
}

int ParticleManager::CopyCount(const ParticleSettings& settings) const
{
    auto found = m_cache.find(settings.GetInstanceID());
    if (found == m_cache.end()) return 0;
    std::size_t count = 0;
    for (const Variant& variant : found->second.variants)
        count += variant.copies.size();
    return static_cast<int>(count);
}

engine::Routine ParticleManager::LoadRoutine(engine::Ref<ParticleSettings> settings)
{
    // The key is read before the first wait, since the asset may be gone when the cache is
    // searched again at the end.
    const std::int32_t key = settings->GetInstanceID();
    co_await engine::NextFrame();
    // The pools grow in this local list and reach the cache entry in one move at the end, so Play
    // does not meet a variant that is still being filled.
    std::vector<Variant> variants;
    const std::size_t count = settings ? settings->particleSystem.size() : 0;
    variants.reserve(count);
    for (std::size_t i = 0; i < count && settings; ++i) {
        Variant& variant = variants.emplace_back();
        variant.prefab = settings->particleSystem[i];
        // A negative count is taken as 0. Such a variant starts without copies, and Play makes its
        // first one on demand.
        const int copies = std::max(settings->instanceCount, 0);
        variant.copies.reserve(static_cast<std::size_t>(copies));
        for (int n = 0; n < copies; ++n)
            MakeCopy(variant);
        co_await engine::NextFrame();
    }
    auto found = m_cache.find(key);
    // OnDestroyed may have cleared the cache during a wait. The copies built here then belong to
    // no pool, so the routine destroys them itself.
    if (found == m_cache.end()) {
        for (Variant& variant : variants)
            for (const engine::Ref<engine::ParticleSystem>& copy : variant.copies)
                if (copy) engine::Destroy(copy->transform()->root()->gameObject());
        co_return;
    }
    found->second.variants = std::move(variants);
    found->second.loaded = true;
}

engine::ParticleSystem* ParticleManager::MakeCopy(Variant& variant)
{
    // An empty template reference yields no copy and no exception, so Play answers null when it
    // draws this variant.
    if (!variant.prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*variant.prefab);
    engine::SceneManager::MoveGameObjectToScene(copy, gameObject()->scene());
    // An inactive root is the mark of a free copy; Play looks for exactly that.
    copy->SetActive(false);
    // The copy has just been deactivated, so the search has to include inactive objects.
    engine::ParticleSystem* system = copy->GetComponentInChildren<engine::ParticleSystem>(true);
    if (system == nullptr) {
        // The copy is not in the pool yet, so nothing else would destroy it once the exception
        // leaves.
        engine::Destroy(copy);
        throw engine::InvalidOperationException("Particle: the variant " + variant.prefab->name() +
                                                " has no particle system.");
    }
    variant.copies.emplace_back(system);
    ++m_copyCount;
    // The capacity at least doubles when it must grow, which keeps reallocations rare: from a
    // capacity of 64, the 65th copy asks for max(65, 128) = 128.
    if (m_actives.capacity() < m_copyCount)
        m_actives.reserve(std::max(m_copyCount, 2 * m_actives.capacity()));
    return system;
}

engine::ParticleSystem* ParticleManager::Play(ParticleSettings& settings, engine::Transform* target,
                                              const engine::Vector3& position,
                                              const engine::Quaternion& rotation,
                                              const engine::Vector3& scale)
{
    auto found = m_cache.find(settings.GetInstanceID());
    if (found == m_cache.end())
        throw engine::InvalidOperationException("Particle: " + settings.name() + " is not loading.");
    if (!found->second.loaded)
        throw engine::InvalidOperationException("Particle: " + settings.name() + " Pool is null.");
    std::vector<Variant>& variants = found->second.variants;
    if (variants.empty()) return nullptr;
    Variant& variant =
        variants[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(variants.size())))];
    engine::ParticleSystem* system = nullptr;
    // The first live copy with an inactive root is taken; references whose copy has been destroyed
    // are passed over.
    for (const engine::Ref<engine::ParticleSystem>& copy : variant.copies)
        if (copy && !copy->transform()->root()->gameObject()->activeSelf()) {
            system = copy.get();
            break;
        }
    // Growing waits until the loop is over, because MakeCopy appends to the vector the loop walks.
    // The new copy stays in the pool for later plays.
    if (system == nullptr) system = MakeCopy(variant);
    if (system == nullptr) return nullptr;

    // An attached copy is put on its target at once, so that its first particles are not born where
    // the relative values would put them in world space.
    engine::Transform* placed = system->transform()->root();
    placed->SetLocalScale(scale);
    if (target != nullptr)
        placed->SetPositionAndRotation(target->TransformPoint(position), target->rotation() * rotation);
    else
        placed->SetPositionAndRotation(position, rotation);
    // Activation also marks the copy as busy for later calls.
    placed->gameObject()->SetActive(true);
    system->Play();

    ParticleSystemInstance& instance = m_actives.emplace_back();
    instance.particleSystem = system;
    instance.transform = placed;
    instance.target = target;
    instance.hasTarget = target != nullptr;
    instance.localPosition = position;
    instance.localRotation = rotation;
    instance.localScale = scale;
    return system;
}

void ParticleManager::Return(const ParticleSystemInstance& instance)
{
    // The object may already have been destroyed, in which case there is nothing to deactivate.
    if (engine::Transform* placed = instance.transform.get()) placed->gameObject()->SetActive(false);
}

void ParticleManager::OnFrame()
{
    // Walking backwards makes erasing safe: when B dies in A, B, C, C moves down to index 1, but
    // it has already been visited. An empty list ends the loop at once.
    for (std::size_t i = m_actives.size(); i-- > 0;) {
        const ParticleSystemInstance& instance = m_actives[i];
        const engine::ParticleSystem* system = instance.particleSystem.get();
        // A system that was destroyed counts as dead, so its entry is removed below as well.
        if (system != nullptr && system->IsAlive()) {
            engine::Transform* placed = instance.transform.get();
            const engine::Transform* target = instance.target.get();
            if (instance.hasTarget && target != nullptr && placed != nullptr && placed->parent() == nullptr) {
                placed->SetPositionAndRotation(target->TransformPoint(instance.localPosition),
                                               target->rotation() * instance.localRotation);
                // The scales multiply per axis: a target scale of (2, 2, 2) and a local scale of
                // (0.5, 1, 1) give (1, 2, 2). The copy has no parent here, so its local scale is
                // its world scale.
                placed->SetLocalScale(engine::Vector3::Scale(target->lossyScale(), instance.localScale));
            }
            continue;
        }
        // Return has to come before the erase, because instance refers to the element being
        // removed.
        Return(instance);
        m_actives.erase(m_actives.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ParticleManager::OnDestroyed()
{
    Singleton<ParticleManager>::OnDestroyed();
    for (const ParticleSystemInstance& instance : m_actives)
        Return(instance);
    m_actives.clear();
    // Playing copies are listed in their variant's pool too, so this loop reaches both free and
    // busy ones. The root is destroyed because the particle system may sit on a child of the copy.
    for (auto& [key, entry] : m_cache)
        for (Variant& variant : entry.variants)
            for (const engine::Ref<engine::ParticleSystem>& copy : variant.copies)
                if (copy) engine::Destroy(copy->transform()->root()->gameObject());
    m_cache.clear();
    m_copyCount = 0;
}

} // namespace Vexmoor

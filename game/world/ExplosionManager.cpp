/*
 * Queues explosions in a ring buffer and deals their damage one explosion per playing frame. The
 * static calls copy their arguments into an entry for the manager's queue, OnFrame takes out the
 * oldest, and Resolve hands its damage to what the sphere overlaps. Receivers may queue more
 * explosions while one is being resolved, so an entry leaves the ring before any receiver runs.
 */
#include "game/world/ExplosionManager.h"

#include <string>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "game/core/IAttackable.h"
#include "game/core/LayersAndTags.h"
#include "game/level/Game.h"
#include "game/world/ExplosionDamage.h"

namespace Vexmoor {

namespace {
bool IsIgnored(const ExplosionManager::ExplosionInfo& info, const IAttackable& attackable)
{
    // typeid on the reference gives the object's dynamic class, so a class derived from a listed
    // one is still damaged.
    const std::type_index exact(typeid(attackable));
    for (std::size_t i = 0; i < info.blackListCount; ++i)
        if (info.blackList[i] == exact) return true;
    return false;
}
} // namespace

ExplosionManager::ExplosionManager()
{
    // The ring starts with real slots because the index arithmetic divides by its size, and
    // doubling an empty ring would leave it empty.
    m_explosionData.resize(EXPLOSION_DATA_SIZE);
}

ExplosionManager::~ExplosionManager() = default;

void ExplosionManager::Explosion(float damage, float force, float radius, const engine::Vector3& position,
                                 Script* aggressor, std::initializer_list<std::type_index> ignoreTypes)
{
    Explosion(damage, force, radius, position, aggressor,
              std::span<const std::type_index>(ignoreTypes.begin(), ignoreTypes.size()));
}

void ExplosionManager::Explosion(float damage, float force, float radius, const engine::Vector3& position,
                                 Script* aggressor, std::span<const std::type_index> ignoreTypes)
{
    // The limit protects the fixed blackList array filled below, and it is checked before the
    // manager is looked up, so too long a list throws even without a manager.
    if (ignoreTypes.size() > MAX_IGNORED_TYPES)
        throw engine::ArgumentException("ExplosionManager: an explosion ignores at most " +
                                        std::to_string(MAX_IGNORED_TYPES) + " classes, got " +
                                        std::to_string(ignoreTypes.size()));
    ExplosionManager* manager = Instance();
    if (manager == nullptr) return;
    ExplosionInfo info;
    info.damage = damage;
    info.force = force;
    info.radius = radius;
    info.position = position;
    info.aggressor = aggressor;
    for (const std::type_index& type : ignoreTypes)
        info.blackList[info.blackListCount++] = type;
    manager->Enqueue(std::move(info));
}

void ExplosionManager::Enqueue(ExplosionInfo&& info)
{
    if (m_count == m_explosionData.size()) {
        std::vector<ExplosionInfo> grown(2 * m_explosionData.size());
        // Growing unrolls the ring so the oldest entry lands at 0. With 32 full slots and the head
        // at 30, entry 2 comes from (30 + 2) % 32 = 0, and the new explosion then goes to slot 32
        // of 64.
        for (std::size_t i = 0; i < m_count; ++i)
            grown[i] = std::move(m_explosionData[(m_head + i) % m_explosionData.size()]);
        m_explosionData = std::move(grown);
        m_head = 0;
    }
    m_explosionData[(m_head + m_count) % m_explosionData.size()] = std::move(info);
    ++m_count;
}

void ExplosionManager::OnFrame()
{
    if (!Game::IsPlaying() || m_count == 0) return;
    ExplosionInfo info = std::move(m_explosionData[m_head]);
    // Resetting the slot drops what is left of the entry, including its aggressor reference,
    // instead of keeping it until the slot is reused.
    m_explosionData[m_head] = ExplosionInfo();
    m_head = (m_head + 1) % m_explosionData.size();
    --m_count;
    Resolve(info);
}

void ExplosionManager::Resolve(const ExplosionInfo& info)
{
    const int found =
        FPhysics::OverlapSphere(info.position, info.radius, LayersAndTags::Mask::EXPLOSION_RAYCAST);
    for (int i = 0; i < found; ++i)
        m_found[static_cast<std::size_t>(i)] = FPhysics::Get(i);
    for (int i = 0; i < found; ++i) {
        engine::Collider* collider = m_found[static_cast<std::size_t>(i)].get();
        // Checked at this point because a receiver earlier in the loop may have destroyed a
        // collider found later.
        if (collider == nullptr) continue;
        IAttackable* attackable = collider->gameObject()->GetComponent<IAttackable>();
        if (attackable == nullptr || IsIgnored(info, *attackable)) continue;
        attackable->ApplyDamage(ExplosionDamage(info.damage, info.force, info.radius, info.position, collider,
                                                info.aggressor.get()));
    }
    // Clears the used slots so that no collider references linger between explosions.
    for (int i = 0; i < found; ++i)
        m_found[static_cast<std::size_t>(i)] = nullptr;
}

} // namespace Vexmoor

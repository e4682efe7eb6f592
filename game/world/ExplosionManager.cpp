#include "game/world/ExplosionManager.h"

#include "game/core/Script.h"
#include "game/level/Game.h"

namespace Vexmoor {

ExplosionManager::ExplosionManager()
{
    m_explosionData.reserve(EXPLOSION_DATA_SIZE);
}

ExplosionManager::~ExplosionManager() = default;

void ExplosionManager::Explosion(float damage, float force, float radius, const engine::Vector3& position,
                                 Script* aggressor, std::span<const std::type_index> ignoreTypes)
{
    ExplosionManager* manager = Instance();
    if (manager == nullptr) return;
    manager->m_explosionData.push_back(
        {damage, force, radius, position, aggressor, {ignoreTypes.begin(), ignoreTypes.end()}});
}

void ExplosionManager::OnFrame()
{
    if (!Game::IsPlaying() || m_explosionData.empty()) return;
    m_explosionData.erase(m_explosionData.begin());
}

} // namespace Vexmoor

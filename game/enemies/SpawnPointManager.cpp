/*
 * Keeps the active spawn points and picks one by weighted chance, either from all of them or from
 * those in a ring around the player. The ring mode first filters the registry into a reusable
 * buffer and then draws from that, so the buffer's contents hold only until the next fill. An
 * empty draw throws in Random, but Get avoids this in ring mode by returning null.
 */
#include "game/enemies/SpawnPointManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "game/core/Log.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor {

namespace {
// Initial room of the registry and of the candidate buffer.
constexpr std::size_t POINT_CAPACITY = 32;

// Compares the stored pointer through unsafeGet, so a match does not depend on get still returning
// the point.
auto SamePoint(const ISpawnPoint* point)
{
    return [point](const engine::Ref<ISpawnPoint>& entry) { return entry.unsafeGet() == point; };
}
} // namespace

SpawnPointManager::SpawnPointManager()
{
    m_points.reserve(POINT_CAPACITY);
    m_buffer.reserve(POINT_CAPACITY);
}

SpawnPointManager::~SpawnPointManager() = default;

void SpawnPointManager::Add(ISpawnPoint* point)
{
    if (!engine::IsAlive(point)) return;
    // A second entry for the same point would double its weight in the draw and survive a single
    // Remove.
    if (std::any_of(m_points.begin(), m_points.end(), SamePoint(point))) return;
    m_points.emplace_back(point);
}

void SpawnPointManager::Remove(ISpawnPoint* point)
{
    auto found = std::find_if(m_points.begin(), m_points.end(), SamePoint(point));
    if (found != m_points.end()) m_points.erase(found);
}

int SpawnPointManager::GetRate(const ISpawnPoint& point)
{
    return point.Type() == SpawnPointType::Door ? DOOR_RATE : DEFAULT_RATE;
}

// Draws a number below the summed rates and walks the list, subtracting each rate until the number
// falls inside one. With rates 10 and 30, a draw of 15 fails against 10, becomes 5, and picks the
// second point.
ISpawnPoint* SpawnPointManager::Random(const std::vector<engine::Ref<ISpawnPoint>>& points)
{
    int total = 0;
    for (const engine::Ref<ISpawnPoint>& entry : points)
        if (const ISpawnPoint* point = entry.get()) total += GetRate(*point);
    if (total == 0) throw engine::InvalidOperationException("SpawnPointManager::Random() invalid buffer");
    int r = engine::Random::Range(0, total);
    for (const engine::Ref<ISpawnPoint>& entry : points) {
        ISpawnPoint* point = entry.get();
        // Must skip the same entries as the summing loop, or the draw would no longer match the
        // total.
        if (point == nullptr) continue;
        const int rate = GetRate(*point);
        if (r < rate) return point;
        r -= rate;
    }
    return nullptr;
}

ISpawnPoint* SpawnPointManager::GetDefault()
{
    return Random(m_points);
}

void SpawnPointManager::FillInnerCircle(const engine::Vector3& center, float minRadius, float maxRadius)
{
    m_buffer.clear();
    m_debugPosition = center;
    const float min2 = minRadius * minRadius;
    const float max2 = maxRadius * maxRadius;
    for (const engine::Ref<ISpawnPoint>& entry : m_points) {
        ISpawnPoint* point = entry.get();
        if (point == nullptr) continue;
        const engine::Vector3 position = point->transform()->position();
        // Height is tested on its own and left out of the distance, so the ring is flat and points
        // on other floors drop out.
        if (std::fabs(position.y - center.y) > MAX_HEIGHT) continue;
        const float dx = position.x - center.x;
        const float dz = position.z - center.z;
        const float d2 = dx * dx + dz * dz;
        // Doors ignore the minimum radius. With radii 10 and 30, a point 5 away has a squared
        // distance of 25: a door passes, while another type fails against 100. Points exactly on a
        // limit are left out.
        const bool inside =
            point->Type() == SpawnPointType::Door ? 0.0f < d2 && d2 < max2 : min2 < d2 && d2 < max2;
        if (inside) m_buffer.push_back(entry);
    }
}

// Throws when the ring holds no point, unlike Get.
ISpawnPoint* SpawnPointManager::GetInnerCircle(const engine::Vector3& center, float minRadius,
                                               float maxRadius)
{
    FillInnerCircle(center, minRadius, maxRadius);
    return Random(m_buffer);
}

ISpawnPoint* SpawnPointManager::Get()
{
    switch (m_mode) {
    case ModeType::Default:
        return GetDefault();
    case ModeType::InnerCircle: {
        // Cleared here as well as in the fill, so that without a player the buffer is empty and
        // holds no candidates from an earlier call.
        m_buffer.clear();
        if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
            FillInnerCircle(player->transform()->position(), m_minRadius, m_maxRadius);
        if (!m_buffer.empty()) return Random(m_buffer);
        // No point around the player: none at all rather than one far from him (the spawner waits).
        if (!m_emptyCircleWarned) {
            m_emptyCircleWarned = true;
            Log::Warning("SpawnPointManager::Get() no spawn point in the inner circle; the spawn waits.");
        }
        return nullptr;
    }
    }
    throw engine::IndexOutOfRangeException("SpawnPointManager::Get() invalid mode.");
}

} // namespace Vexmoor

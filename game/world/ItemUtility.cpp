/*
 * Picks a random landing spot beside an object, moves it onto the navigation mesh and asks
 * ItemSpawner for the drop. Both Drop overloads meet in DropAt, where a null kind stands for a
 * random item of the level's table.
 */
#include "game/world/ItemUtility.h"

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/Transform.h"
#include "game/world/ItemSpawner.h"

namespace Vexmoor {

namespace {
constexpr int SIDE_ROLLS = 100;
} // namespace

ItemUtility::SpawnData ItemUtility::GetSpawnInfo(const engine::Transform& transform, float radius)
{
    const int side = engine::Random::Range(0, SIDE_ROLLS);
    const engine::Vector3 aside = side <= RIGHT_SIDE_LAST_ROLL ? transform.right() : -transform.right();
    const float turn = static_cast<float>(engine::Random::Range(MIN_TURN, MAX_TURN));
    SpawnData info;
    info.direction = engine::Quaternion::AngleAxis(turn, engine::Vector3::up()) * aside;
    // Turning keeps the unit length, so the spot is radius away: with no turn and radius 2, a roll
    // of 50 puts it 2 to the right and a roll of 51 puts it 2 to the left.
    info.destination = transform.position() + info.direction * radius;
    return info;
}

Item* ItemUtility::Drop(const engine::Transform& startPosition, const engine::Transform& transform,
                        float radius)
{
    return DropAt(nullptr, startPosition, transform, radius);
}

Item* ItemUtility::Drop(ItemSettings* item, const engine::Transform& startPosition,
                        const engine::Transform& transform, float radius)
{
    // Passing null on would drop a random item instead of nothing.
    if (item == nullptr) return nullptr;
    return DropAt(item, startPosition, transform, radius);
}

Item* ItemUtility::DropAt(ItemSettings* item, const engine::Transform& startPosition,
                          const engine::Transform& transform, float radius)
{
    const SpawnData info = GetSpawnInfo(transform, radius);
    engine::NavMeshHit hit;
    // Sampled before the spawner is asked, so a spot too far from the mesh takes nothing from a
    // pool.
    if (!engine::NavMeshQuery::SamplePosition(info.destination, hit, NAVIGATION_SAMPLE_DISTANCE,
                                              NAVIGATION_AREA_MASK))
        return nullptr;
    if (item == nullptr)
        return ItemSpawner::Drop(startPosition.position(), hit.position, info.direction, transform.up());
    return ItemSpawner::Drop(item, startPosition.position(), hit.position, info.direction, transform.up());
}

} // namespace Vexmoor

#pragma once

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

class Item;
class ItemSettings;

// Where a dropped pickup lands: beside the dropping object, on the navigation mesh.
class ItemUtility
{
public:
    // A pickup lands on the navigation mesh within this distance of its spot, on this area mask.
    static constexpr float NAVIGATION_SAMPLE_DISTANCE = 2.0f;
    static constexpr int NAVIGATION_AREA_MASK = 1;
    // Rolls of 0..99: up to this one land on the right, the others on the left.
    static constexpr int RIGHT_SIDE_LAST_ROLL = 50;
    // The side is turned about the vertical by whole degrees from MIN_TURN to MAX_TURN - 1.
    static constexpr int MIN_TURN = -30;
    static constexpr int MAX_TURN = 30;

    struct SpawnData
    {
        engine::Vector3 direction;
        engine::Vector3 destination;
    };

    ItemUtility() = delete;

    // A spot `radius` from the transform's position along its right axis (51 rolls in 100) or its left,
    // turned about the world vertical by a random whole number of degrees from -30 to 29.
    static SpawnData GetSpawnInfo(const engine::Transform& transform, float radius);
    // Drops a random item of the level's table (or the given kind) from the start transform's position to the
    // navigation mesh point nearest the spot of GetSpawnInfo, when there is one within 2 m; nothing
    // otherwise. The hop bulges along the spot's direction and the reference transform's up axis. Answers the
    // item dropped, or null.
    static Item* Drop(const engine::Transform& startPosition, const engine::Transform& transform,
                      float radius);
    static Item* Drop(ItemSettings* item, const engine::Transform& startPosition,
                      const engine::Transform& transform, float radius);

private:
    static Item* DropAt(ItemSettings* item, const engine::Transform& startPosition,
                        const engine::Transform& transform, float radius);
};

} // namespace Vexmoor

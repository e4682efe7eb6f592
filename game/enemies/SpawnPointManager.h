#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/DontDestroy.h"
#include "game/core/Singleton.h"
#include "game/enemies/ISpawnPoint.h"

namespace Vexmoor {

// The persistent registry of the active spawn points of every loaded scene, and the choice of one
// point for each wave spawn: weighted by type (an ordinary point 100, a door 20), either among all
// points or, in the inner-circle mode, among the points around the player.
//
// Inner circle: a point more than MAX_HEIGHT above or below the centre is out; an ordinary point is in
// when its squared horizontal distance d² from the centre lies strictly between MinRadius² and
// MaxRadius², a door when 0 < d² < MaxRadius² (doors count inside the inner radius too). When no point
// is in range (or there is no player), Get answers none, so that nothing spawns far from the player,
// and logs a warning, once until RearmEmptyCircleWarning (the spawner rearms it at each wave and tries
// again after its spawn delay). Main thread only.
class SpawnPointManager final : public Singleton<SpawnPointManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    enum class ModeType : std::int32_t
    {
        Default = 0,
        InnerCircle = 1,
    };

    static constexpr float MAX_HEIGHT = 2.0f;
    static constexpr int DEFAULT_RATE = 100;
    static constexpr int DOOR_RATE = 20;

    SpawnPointManager();
    ~SpawnPointManager() override;

    // Append to or remove from the registry (a point is registered once).
    void Add(ISpawnPoint* point);
    void Remove(ISpawnPoint* point);

    // In InnerCircle mode, a point of the inner circle around the player, or null when none is in range
    // (see above); in Default mode, GetDefault. Throws engine::IndexOutOfRangeException
    // "SpawnPointManager::Get() invalid mode." for any other mode, and what the weighted choice throws.
    ISpawnPoint* Get();
    // The weighted choice over every registered point. Throws engine::InvalidOperationException
    // "SpawnPointManager::Random() invalid buffer" when none is registered.
    ISpawnPoint* GetDefault();
    // Fills the candidate buffer around `center` and makes the weighted choice over it (throws as
    // GetDefault when it is empty).
    ISpawnPoint* GetInnerCircle(const engine::Vector3& center, float minRadius, float maxRadius);
    // The weight of a point: 100 for an ordinary point, 20 for a door.
    static int GetRate(const ISpawnPoint& point);

    ModeType Mode() const { return m_mode; }
    void SetMode(ModeType mode) { m_mode = mode; }
    float MinRadius() const { return m_minRadius; }
    void SetMinRadius(float radius) { m_minRadius = radius; }
    float MaxRadius() const { return m_maxRadius; }
    void SetMaxRadius(float radius) { m_maxRadius = radius; }

    // Lets the next empty inner circle log its warning again.
    void RearmEmptyCircleWarning() { m_emptyCircleWarned = false; }

    int Count() const { return static_cast<int>(m_points.size()); }
    ISpawnPoint* At(int index) const { return m_points.at(static_cast<std::size_t>(index)).get(); }
    // The candidates of the last inner-circle query.
    const std::vector<engine::Ref<ISpawnPoint>>& Candidates() const { return m_buffer; }

private:
    void FillInnerCircle(const engine::Vector3& center, float minRadius, float maxRadius);
    static ISpawnPoint* Random(const std::vector<engine::Ref<ISpawnPoint>>& points);

    std::vector<engine::Ref<ISpawnPoint>> m_points;
    std::vector<engine::Ref<ISpawnPoint>> m_buffer;
    engine::Vector3 m_debugPosition;
    ModeType m_mode = ModeType::Default;
    float m_minRadius = 0.0f;
    float m_maxRadius = 0.0f;
    bool m_emptyCircleWarned = false;
};

} // namespace Vexmoor

#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Pool.h"
#include "game/core/Script.h"

namespace Vexmoor {
class EnemySpawner;
class IEnemy;
} // namespace Vexmoor

namespace Vexmoor::UI::Hud {

// Small arrows that warn of enemies close behind the player. Each frame, every pending and active
// enemy of the enemy spawner that lies behind the player's body (on the horizontal plane), closer than
// maxDistance and less than maxAngle off the backward line gets an arrow, turned about the view axis
// by the yaw from the enemy's direction to the player's forward and placed m_offset out along its own
// up direction. At most POOL_SIZE enemies get one in a frame (the first met in the spawner's order);
// arrows not used this frame hide. Without a spawner nothing changes. The arrows and the per-enemy
// handler are made once, so a frame allocates nothing.
class HudZombieArrowController final : public Script
{
public:
    static constexpr int POOL_SIZE = 20;

    // The arrows of one frame: Begin, Get for each enemy given one, End.
    class PoolController
    {
    public:
        PoolController(engine::Image& arrow, engine::Transform* parent);
        void Begin() { m_index = 0; }
        // The next arrow, activated; null once every arrow is used this frame.
        engine::Image* Get();
        // Hides the arrows used last frame and not this one.
        void End();
        int actives() const { return m_actives; }

    private:
        Pool<engine::Image> m_pool;
        int m_index = 0;
        int m_actives = 0;
    };

    float maxDistance = 6.0f;
    float maxAngle = 70.0f;

    HudZombieArrowController();
    ~HudZombieArrowController() override;

    // Arrows shown in the last frame.
    int ShownArrows() const { return m_pool ? m_pool->actives() : 0; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void PlaceArrow(IEnemy& enemy);

    engine::Vector3 m_offset{0.0f, 20.0f, 0.0f};
    engine::Ref<engine::Image> m_arrow;
    std::unique_ptr<PoolController> m_pool;
    std::function<void(IEnemy&)> m_handler;
    engine::Ref<engine::Transform> m_playerTransform;
    engine::Ref<EnemySpawner> m_spawner;
};

} // namespace Vexmoor::UI::Hud

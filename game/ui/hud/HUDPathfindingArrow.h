#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/Script.h"

namespace Vexmoor::UI::Hud {

// The guide arrow: it points along the navigation path from the player to the target, seen from the
// player's head. Every 0.5 s of scaled time the path is computed again (to the walkable point nearest
// to the target within 200 m, or the target's own position) over the walkable area; a computation
// that fails keeps the corners it had. Each frame the arrow heads for the nearest corner from the one
// reached so far on (the next one once within 1 m), never an earlier one of the same path; a new,
// shorter path starts the search at its first corner. Its sprite is the heading sector's: the yaw from
// the head's forward to the corner, both on the horizontal plane, in sectors of 360 / sprite count
// degrees. With no corners the arrow keeps its sprite. Enabling the arrow shows its image, disabling
// hides it. The corner buffer is allocated once.
class HUDPathfindingArrow final : public Script
{
public:
    static constexpr int MAX_CORNERS = 200;
    static constexpr float REFRESH_TIME = 0.5f;
    static constexpr float SAMPLE_DISTANCE = 200.0f;
    // The walkable area's mask of the path queries.
    static constexpr int WALKABLE_AREA = 1;
    // A corner this close (squared metres) counts as reached.
    static constexpr float REACHED_SQR_DISTANCE = 1.0f;

    // Stores the three transforms and restarts the path routine.
    void SetTarget(engine::Transform* target, engine::Transform* head, engine::Transform* player);

    // The corner the arrow heads for and the corners in use.
    int index() const { return m_index; }
    int length() const { return m_length; }
    engine::Sprite* shownSprite() const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

private:
    engine::Routine PathRoutine();
    void ComputePath();
    bool HasTransforms() const;

    engine::Ref<engine::Image> m_renderer;
    std::vector<engine::Ref<engine::Sprite>> m_sprites;
    engine::Ref<engine::Transform> m_target;
    engine::Ref<engine::Transform> m_head;
    engine::Ref<engine::Transform> m_player;
    engine::NavMeshPath m_path;
    engine::RoutineHandle m_routine;
    std::array<engine::Vector3, MAX_CORNERS> m_corners{};
    int m_index = 0;
    int m_length = 0;
    engine::Quaternion m_rotation = engine::Quaternion::identity();
};

} // namespace Vexmoor::UI::Hud

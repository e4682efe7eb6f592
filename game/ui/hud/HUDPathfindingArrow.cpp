/*
 * Two loops at different rates share m_corners and m_length. PathRoutine wakes at intervals and
 * has ComputePath rewrite them, while OnFrame only reads them, chooses a corner and turns its
 * direction into one of the sprites. m_index outlives a path refresh, so OnFrame checks it against
 * the current length before using it. Nothing moves until SetTarget has supplied all three
 * transforms.
 */
#include "game/ui/hud/HUDPathfindingArrow.h"

#include <cmath>
#include <span>

#include "engine/navigation/NavMeshTypes.h"
#include "engine/navigation/NavigationSystem.h"

namespace Vexmoor::UI::Hud {

void HUDPathfindingArrow::OnActivate()
{
    Script::OnActivate();
    if (engine::Image* image = m_renderer.get()) image->SetEnabled(true);
    // A deactivation stopped the routine: a target set before goes on being followed.
    if (!HasTransforms()) return;
    // Stopping the old handle first keeps two path loops from running side by side.
    if (m_routine) StopRoutine(m_routine);
    m_routine = StartRoutine(PathRoutine());
}

void HUDPathfindingArrow::OnDeactivate()
{
    if (engine::Image* image = m_renderer.get()) image->SetEnabled(false);
    Script::OnDeactivate();
}

bool HUDPathfindingArrow::HasTransforms() const
{
    return m_target && m_head && m_player;
}

engine::Sprite* HUDPathfindingArrow::shownSprite() const
{
    const engine::Image* image = m_renderer.get();
    return image != nullptr ? image->sprite() : nullptr;
}

void HUDPathfindingArrow::SetTarget(engine::Transform* target, engine::Transform* head,
                                    engine::Transform* player)
{
    m_target = target;
    m_head = head;
    m_player = player;
    // The handle is cleared as well as stopped, so an inactive arrow holds no stale routine; it
    // only stores the transforms, and OnActivate starts the loop later.
    if (m_routine) StopRoutine(m_routine);
    m_routine = {};
    if (isActiveAndEnabled()) m_routine = StartRoutine(PathRoutine());
}

engine::Routine HUDPathfindingArrow::PathRoutine()
{
    while (true) {
        // Tested on each pass because ComputePath dereferences the target and the player without a
        // check of its own.
        if (HasTransforms()) ComputePath();
        co_await engine::WaitForSeconds(REFRESH_TIME);
    }
}

void HUDPathfindingArrow::ComputePath()
{
    const engine::Vector3 target = m_target->position();
    engine::NavMeshHit hit;
    const engine::Vector3 destination =
        engine::NavMeshQuery::SamplePosition(target, hit, SAMPLE_DISTANCE, engine::NavMeshArea::AllAreas)
            ? hit.position
            : target;
    // Returning before m_length is written is what keeps the previous corners in use after a
    // failure.
    if (!engine::NavMeshQuery::CalculatePath(m_player->position(), destination, WALKABLE_AREA, m_path))
        return;
    m_length = m_path.GetCornersNonAlloc(std::span<engine::Vector3>(m_corners));
}

void HUDPathfindingArrow::OnFrame()
{
    if (!HasTransforms() || m_length <= 0) return;
    const engine::Vector3 player = m_player->position();
    // The nearest corner from the one reached on (from the first when a shorter path left none there).
    int from = m_index < m_length ? m_index : 0;
    int nearest = from;
    // Squared distances are enough for comparing, and REACHED_SQR_DISTANCE is squared to match.
    float nearestDistance = (m_corners[static_cast<std::size_t>(from)] - player).sqrMagnitude();
    for (int i = from + 1; i < m_length; ++i) {
        const float distance = (m_corners[static_cast<std::size_t>(i)] - player).sqrMagnitude();
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    // With 4 corners and corner 2 nearest at 0.5 m, 0.25 < 1 moves the aim to corner 3. If corner
    // 3 itself is reached, the step gives 4 and the next line brings it back to 3, the last one.
    if (nearestDistance < REACHED_SQR_DISTANCE) ++nearest;
    m_index = nearest < m_length ? nearest : m_length - 1;

    const engine::Vector3 corner = m_corners[static_cast<std::size_t>(m_index)];
    const engine::Vector3 forward = engine::Vector3::ProjectOnPlane(m_head->forward(), engine::Vector3::up());
    const engine::Vector3 heading = engine::Vector3::ProjectOnPlane(corner - player, engine::Vector3::up());
    m_rotation = engine::Quaternion::FromToRotation(forward, heading);
    const int count = static_cast<int>(m_sprites.size());
    engine::Image* image = m_renderer.get();
    if (count == 0 || image == nullptr) return;
    const float sector = 360.0f / static_cast<float>(count);
    const float yaw = m_rotation.eulerAngles().y;
    // With 8 sprites a sector is 45 degrees: a yaw of 350 gives 7.78, rounds to 8 and wraps to
    // sprite 0, so sprite 0 is centred on straight ahead. The double modulo also maps a negative
    // index into range, -2 becoming 6.
    const int index = static_cast<int>(std::floor(std::nearbyint(yaw / sector)));
    image->SetSprite(m_sprites[static_cast<std::size_t>(((index % count) + count) % count)].get());
}

void HUDPathfindingArrow::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_sprites", m_sprites);
}

} // namespace Vexmoor::UI::Hud

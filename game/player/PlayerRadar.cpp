/*
 * Converts enemy positions into icon positions on the HUD, in a loop that waits and then
 * refreshes. Each refresh resets m_index, lets ProcessEnemy claim pool icons from the front as the
 * spawner hands enemies over, and releases the rest. Initialize must run first, since it supplies
 * the pool, the radius and the loop itself.
 */
#include "game/player/PlayerRadar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "game/core/FMath.h"
#include "game/core/Pool.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/ui/hud/HudMenu.h"
#include "game/ui/widgets/RadarIcon.h"

namespace Vexmoor::Player {

namespace {
constexpr float HALF = 0.5f;
// Horizontal distances below this are the radar's own position.
constexpr float CENTRE_DISTANCE = 0.00001f;
} // namespace

const engine::Quaternion PlayerRadar::HUD_ROTATION = engine::Quaternion::Euler(90.0f, 0.0f, 180.0f);

void PlayerRadar::Initialize(UI::Hud::HudMenu* hud, EnemySpawner* spawner, float radius, float refreshRate)
{
    m_transform = transform();
    m_hud = hud;
    m_radarSize = hud != nullptr ? hud->GetRadarSize() : 0.0f;
    m_radarIcons = hud != nullptr ? hud->GetRadarPool() : nullptr;
    m_spawner = spawner;
    m_radius = radius;
    // Stopping the old loop first keeps a second Initialize from leaving two loops running.
    if (m_routine) StopRoutine(m_routine);
    m_routine = StartRoutine(RefreshRoutine(refreshRate));
}

void PlayerRadar::OnDestroyed()
{
    m_radarIcons = nullptr;
    Script::OnDestroyed();
}

engine::Routine PlayerRadar::RefreshRoutine(float period)
{
    for (;;) {
        // The wait comes first, so the first refresh happens one period after Initialize.
        co_await engine::WaitForSecondsRealtime(period);
        Refresh();
    }
}

void PlayerRadar::Refresh()
{
    // The pool belongs to the HUD: once the HUD is gone, so are its icons.
    if (!m_hud) m_radarIcons = nullptr;
    m_position = m_transform ? m_transform->position() : transform()->position();
    m_index = 0;
    if (EnemySpawner* spawner = m_spawner.get())
        spawner->ForEach([this](IEnemy& enemy) { ProcessEnemy(enemy); });
    if (m_radarIcons == nullptr) return;
    // m_index is now the number of icons used: with two placed out of five, icons 2, 3 and 4 are
    // released.
    for (int i = m_index; i < m_radarIcons->Count(); ++i)
        m_radarIcons->Release(i);
}

void PlayerRadar::ProcessEnemy(IEnemy& enemy)
{
    if (m_radarIcons == nullptr || m_index >= m_radarIcons->Count()) return;
    const engine::Vector3 position = enemy.transform()->position();
    if (!FMath::Sphere(position, m_position, m_radius)) return;
    RadarIcon* icon = m_radarIcons->Get(m_index);
    const engine::Transform* frame = m_transform ? m_transform.get() : transform();
    const engine::Vector3 local = frame->InverseTransformPoint(position);
    const float distance = std::sqrt(local.x * local.x + local.z * local.z);
    // For radius 20, radar size 200 and a local offset of (3, 0, 4), the distance is 5 and f is
    // 0.25. The icon lies 25 from the centre, at (15, 20, 0) after the rotation.
    const float f = std::clamp(distance / m_radius, 0.0f, 1.0f);
    engine::Vector3 placed = engine::Vector3::zero();
    // At the centre there is no direction to divide out, so the icon keeps the zero position.
    if (distance > CENTRE_DISTANCE)
        placed = HUD_ROTATION * engine::Vector3(-local.x / distance, 0.0f, -local.z / distance) *
                 (f * m_radarSize * HALF);
    if (icon != nullptr) {
        icon->gameObject()->SetActive(true);
        icon->SetSprite(enemy.GetRadarIcon());
        icon->transform()->SetLocalPosition(placed);
    }
    ++m_index;
}

} // namespace Vexmoor::Player

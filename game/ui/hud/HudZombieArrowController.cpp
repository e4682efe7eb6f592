/*
 * Points small arrows at enemies behind the player. OnFrame refreshes the player and spawner
 * references, then brackets the enemy walk with the pool's Begin and End; for each enemy the
 * stored handler calls PlaceArrow, which takes an arrow from the pool only after the distance and
 * angle tests pass. The pool hands out slots from 0 upwards each frame, and End relies on that to
 * find the ones to hide.
 */
#include "game/ui/hud/HudZombieArrowController.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "game/enemies/EnemySpawner.h"
#include "game/enemies/IEnemy.h"
#include "game/player/PlayerHandler.h"

namespace Vexmoor::UI::Hud {

// ---- PoolController -------------------------------------------------------------------------------

HudZombieArrowController::PoolController::PoolController(engine::Image& arrow, engine::Transform* parent)
    : m_pool(arrow, POOL_SIZE, parent)
{
}

engine::Image* HudZombieArrowController::PoolController::Get()
{
    if (m_index >= m_pool.Count()) return nullptr;
    engine::Image* arrow = m_pool.Get(m_index++);
    if (arrow != nullptr) arrow->gameObject()->SetActive(true);
    return arrow;
}

void HudZombieArrowController::PoolController::End()
{
    // Slots below m_index are in use this frame. With 5 arrows last frame and 3 now, slots 3 and 4
    // are released; with more arrows than last frame the loop does not run.
    for (int i = m_index; i < m_actives; ++i)
        m_pool.Release(i);
    m_actives = m_index;
}

// ---- HudZombieArrowController ---------------------------------------------------------------------

HudZombieArrowController::HudZombieArrowController() = default;
HudZombieArrowController::~HudZombieArrowController() = default;

void HudZombieArrowController::OnCreate()
{
    Script::OnCreate();
    if (engine::Image* arrow = m_arrow.get()) m_pool = std::make_unique<PoolController>(*arrow, transform());
    m_handler = [this](IEnemy& enemy) { PlaceArrow(enemy); };
}

void HudZombieArrowController::OnFrame()
{
    const Player::PlayerHandler* player = Player::PlayerHandler::Instance();
    m_playerTransform = player != nullptr ? player->transform() : nullptr;
    m_spawner = EnemySpawner::Instance();
    const EnemySpawner* spawner = m_spawner.get();
    // Leaving before Begin keeps last frame's arrows and their count as they were.
    if (spawner == nullptr || !m_playerTransform || !m_pool) return;
    m_pool->Begin();
    spawner->ForEach(m_handler);
    m_pool->End();
}

void HudZombieArrowController::PlaceArrow(IEnemy& enemy)
{
    const engine::Transform* body = m_playerTransform.get();
    // Points from the enemy to the player, so for an enemy straight behind it runs along the
    // player's forward.
    const engine::Vector3 offset = body->position() - enemy.transform()->position();
    const float distance = offset.magnitude();
    // The zero test also protects the division by distance below.
    if (distance <= 0.0f || distance >= maxDistance) return;
    const engine::Vector3 away = engine::Vector3::ProjectOnPlane(offset / distance, engine::Vector3::up());
    const engine::Vector3 forward = engine::Vector3::ProjectOnPlane(body->forward(), engine::Vector3::up());
    // With the player at the origin facing +z, an enemy at (0, 0, -3) gives away (0, 0, 1) and
    // angle 0, and passes; one at (0, 0, 3) gives a negative dot product and is dropped. The dot
    // test keeps to the rear half even if maxAngle is above 90.
    if (engine::Vector3::Dot(away, forward) < 0.0f || engine::Vector3::Angle(away, forward) >= maxAngle)
        return;
    engine::Image* arrow = m_pool->Get();
    if (arrow == nullptr) return;
    auto* rect = dynamic_cast<engine::RectTransform*>(arrow->transform());
    if (rect == nullptr) return;
    rect->SetAnchoredPosition(engine::Vector2::zero());
    const float yaw = engine::Quaternion::FromToRotation(away, forward).eulerAngles().y;
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 0.0f, yaw);
    rect->SetLocalRotation(turn);
    // With the default offset (0, 20, 0), a yaw of 0 places the arrow at (0, 20) and a yaw of 90
    // at (-20, 0).
    const engine::Vector3 place = turn * m_offset;
    rect->SetAnchoredPosition(engine::Vector2(place.x, place.y));
}

void HudZombieArrowController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_offset", m_offset);
    engine::Field(visitor, "m_arrow", m_arrow);
    engine::Field(visitor, "maxDistance", maxDistance);
    engine::Field(visitor, "maxAngle", maxAngle);
}

} // namespace Vexmoor::UI::Hud

/*
 * Finds, tracks and times the attack on a target, and keeps the turret's health. OnFrame drives
 * two timers: the decision timer takes or drops a target through OnDecision, and the shot timer,
 * which runs only while a target is held, calls the derived class's OnShoot. Between these ticks
 * the head turns each frame, towards the target in Attack and in a steady sweep otherwise. Damage
 * leads through ApplyDamage to Kill, which stops all of this until Assemble or SetHealth gives
 * health back. The search buffers are shared by all turrets.
 */
#include "game/weapons/TurretController.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"

namespace Vexmoor::Weapons {

namespace {

constexpr std::string_view DESTROYED_TEXT = "Turret is destroyed, repear to use.";
constexpr float DESTROYED_TEXT_SECONDS = 2.0f;

} // namespace

TurretController::TurretController() = default;
TurretController::~TurretController() = default;

// One static buffer serves every turret, so its content holds only until the next search;
// SearchTarger copies the chosen target into m_target before it returns. Searches must therefore
// not overlap, for instance on two threads.
std::array<engine::Collider*, TurretController::BUFFER_SIZE>& TurretController::OverlapCache()
{
    static std::array<engine::Collider*, BUFFER_SIZE> cache{};
    return cache;
}

std::array<TurretController::OverlapElement, TurretController::BUFFER_SIZE>& TurretController::Elements()
{
    static std::array<OverlapElement, BUFFER_SIZE> elements{};
    return elements;
}

void TurretController::Init()
{
    // The static arrays outlive single turrets, so this drops the raw pointers that the last
    // searches left behind.
    OverlapCache().fill(nullptr);
    Elements().fill(OverlapElement{});
}

void TurretController::VisitFields(engine::FieldVisitor& visitor)
{
    PhysicProp::VisitFields(visitor);
    engine::Field(visitor, "m_offset", m_offset);
    engine::Field(visitor, "m_radius", m_radius);
    engine::Field(visitor, "m_idleRotationSpeed", m_idleRotationSpeed);
    engine::Field(visitor, "m_rotationY", m_rotationY);
    engine::Field(visitor, "m_rotationX", m_rotationX);
    engine::Field(visitor, "m_shotTransform", m_shotTransform);
    engine::Field(visitor, "m_rotationDamp", m_rotationDamp);
    engine::Field(visitor, "m_refreshTime", m_refreshTime);
    engine::Field(visitor, "m_shootTime", m_shootTime);
}

void TurretController::OnEditorReset()
{
    PhysicProp::OnEditorReset();
    SetAutoDisable(false);
    gameObject()->SetLayer(LayersAndTags::Layers::DINAMYC_OBJECT);
    gameObject()->SetTag(std::string(LayersAndTags::Tags::TURRET));
}

void TurretController::OnCreate()
{
    PhysicProp::OnCreate();
    m_obstacle = GetComponent<engine::NavMeshObstacle>();
    // The durations are handed over here once; changing m_refreshTime or m_shootTime later does
    // not alter the timers.
    m_AItimer.duration = m_refreshTime;
    m_AItimer.autoReset = true;
    m_AItimer.OnElapsed.Add(this, &TurretController::OnDecision);
    m_AItimer.Start();
    m_shootTimer.duration = m_shootTime;
    m_shootTimer.autoReset = true;
    // Not started here, unlike the decision timer: OnDecision starts it when a target is taken.
    m_shootTimer.OnElapsed.Add(this, &TurretController::OnShotTimer);
}

void TurretController::OnActivate()
{
    PhysicProp::OnActivate();
    // Both head joints return to their rest pose, so a reactivated turret does not begin at its
    // last aim.
    if (engine::Transform* pitch = m_rotationX.get()) pitch->SetLocalRotation(engine::Quaternion::identity());
    if (engine::Transform* yaw = m_rotationY.get()) yaw->SetLocalRotation(engine::Quaternion::identity());
}

// A capsule gives its radius, another shape the largest entry of its size: (1, 2, 0.5) gives 2.
// Without an obstacle the fallback constant is used.
float TurretController::GetRadius() const
{
    const engine::NavMeshObstacle* obstacle = m_obstacle.get();
    if (obstacle == nullptr) return FALLBACK_TARGET_RADIUS;
    if (obstacle->shape() == engine::NavMeshObstacleShape::Capsule) return obstacle->radius();
    const engine::Vector3& size = obstacle->size();
    return std::max({size.x, size.y, size.z});
}

// Health above zero clears m_killed, so a repaired turret can die again. Setting zero here does
// not call Kill, so there is no OnDead, no text and no wreck.
void TurretController::SetHealth(float health)
{
    m_health = health;
    if (!IsDead()) m_killed = false;
}

// Health goes in first, since OnFrame skips thinking while the turret is dead. The old target, its
// shot timer and leftover recoil are then cleared, so the turret starts out sweeping.
void TurretController::Assemble(float health)
{
    SetHealth(health);
    m_recoilRotation = 0.0f;
    ChangeTarget();
    m_AItimer.Start();
}

// ---- Thinking -----------------------------------------------------------------------------------

void TurretController::OnFrame()
{
    PhysicProp::OnFrame();
    // A dead turret keeps its base-class frame but neither decides, shoots nor turns.
    if (IsDead()) return;
    const float deltaTime = engine::Time::deltaTime();
    // Decisions run before shots, so a target dropped in this frame has stopped the shot timer
    // before its update. The state is read after both, so the head also follows the new decision
    // at once.
    m_AItimer.Update(deltaTime);
    m_shootTimer.Update(deltaTime);
    if (m_state == State::Attack && m_target.transform)
        Aim(deltaTime);
    else
        Sweep(deltaTime);
}

void TurretController::Aim(float deltaTime)
{
    const engine::Transform* target = m_target.transform.get();
    const engine::CharacterController* controller = m_target.controller.get();
    engine::Transform* shot = m_shotTransform.get();
    if (target == nullptr || controller == nullptr || shot == nullptr) return;
    // Aims at the centre of the character's collision capsule, not at its origin, which may lie at
    // the feet.
    const engine::Vector3 aim = target->TransformPoint(controller->center());
    const engine::Vector3 euler = engine::Quaternion::LookRotation(aim - shot->position()).eulerAngles();
    // The share of the remaining turn made in this frame: damp 5 at 0.02 s gives 0.1, a tenth, so
    // the head slows as it nears the target.
    const float t = deltaTime * m_rotationDamp;
    // Pitch takes only the x angle, in local space, and yaw only the y angle, in world space, so
    // the two joints share the aim without adding to each other's axis.
    if (engine::Transform* pitch = m_rotationX.get())
        pitch->SetLocalRotation(engine::Quaternion::Slerp(
            pitch->localRotation(), engine::Quaternion::Euler(euler.x + m_recoilRotation, 0.0f, 0.0f), t));
    if (engine::Transform* yaw = m_rotationY.get())
        yaw->SetRotation(
            engine::Quaternion::Slerp(yaw->rotation(), engine::Quaternion::Euler(0.0f, euler.y, 0.0f), t));
    // Recoil fades only while aiming; each shot sets it again in OnShotTimer.
    m_recoilRotation = engine::Mathf::Lerp(m_recoilRotation, 0.0f, deltaTime * RECOIL_RETURN);
}

void TurretController::Sweep(float deltaTime)
{
    if (engine::Transform* yaw = m_rotationY.get())
        yaw->Rotate(engine::Vector3(0.0f, deltaTime * m_idleRotationSpeed, 0.0f));
}

// A held target stays while it is alive and within m_radius, even if another comes closer: with a
// radius of 10, a distance of 9.8 keeps it and 10.3 drops it. After a drop the method returns, so
// the next search waits for the next tick.
void TurretController::OnDecision()
{
    if (m_state == State::Attack) {
        const IAttackable* attackable = m_target.attackable.get();
        const engine::Transform* target = m_target.transform.get();
        if (attackable != nullptr && target != nullptr && !attackable->IsDead()) {
            m_target.distance = engine::Vector3::Distance(transform()->position(), target->position());
            if (m_target.distance <= m_radius) return;
        }
        ChangeTarget();
        return;
    }
    if (SearchTarger()) {
        m_state = State::Attack;
        m_shootTimer.Start();
    }
}

// Stopping the shot timer together with the target keeps the turret from firing while it sweeps.
void TurretController::ChangeTarget()
{
    m_state = State::Idle;
    m_target = TurretTarget{};
    m_shootTimer.Stop();
}

// Works in three passes: collect the characters in the sphere, sort them, then take the first
// whose sight ray strikes something living. m_target is written only on success.
bool TurretController::SearchTarger()
{
    const engine::Vector3 center = transform()->position() + m_offset;
    std::array<engine::Collider*, BUFFER_SIZE>& found = OverlapCache();
    const int count = engine::Physics::OverlapSphere(center, m_radius, std::span<engine::Collider*>(found),
                                                     SEARCH_MASK, engine::QueryTriggerInteraction::Ignore);
    std::array<OverlapElement, BUFFER_SIZE>& elements = Elements();
    std::size_t bodies = 0;
    for (int i = 0; i < count; ++i) {
        engine::Collider* collider = found[static_cast<std::size_t>(i)];
        auto* controller =
            collider != nullptr ? collider->GetComponent<engine::CharacterController>() : nullptr;
        // Props and walls have no character controller and are passed over, so bodies can be
        // smaller than count but not larger, and stays within the buffer.
        if (controller == nullptr) continue;
        OverlapElement& element = elements[bodies++];
        element.collirder = collider;
        element.transform = collider->transform();
        element.controller = controller;
        element.position = controller->transform()->TransformPoint(controller->center());
        element.distance = engine::Vector3::Distance(center, element.position);
    }
    // Sorts only the entries filled now; those behind them are left from earlier searches and may
    // point to objects that are gone.
    std::sort(elements.begin(), elements.begin() + static_cast<std::ptrdiff_t>(bodies));
    for (std::size_t i = 0; i < bodies; ++i) {
        const OverlapElement& element = elements[i];
        engine::RaycastHit hit;
        // The ray stops at the first thing in its way, so a wall without an IAttackable rules the
        // candidate out, as does a ray that strikes nothing.
        if (!engine::Physics::Raycast(center, (element.position - center).normalized(), hit, m_radius,
                                      SIGHT_MASK, engine::QueryTriggerInteraction::Ignore))
            continue;
        IAttackable* attackable =
            hit.transform != nullptr ? hit.transform->GetComponent<IAttackable>() : nullptr;
        // A corpse still standing would be taken and dropped at every decision, and never shot at.
        if (attackable == nullptr || attackable->IsDead()) continue;
        m_target.transform = element.transform;
        m_target.controller = element.controller;
        m_target.distance = element.distance;
        m_target.position = element.position;
        m_target.attackable = attackable;
        return true;
    }
    return false;
}

void TurretController::OnShotTimer()
{
    // The full kick replaces what was left of the last one, so recoil does not build up over fast
    // shots.
    m_recoilRotation = RECOIL_KICK;
    OnShoot();
}

// ---- Health ---------------------------------------------------------------------------------------

void TurretController::ExecuteDamageParticle(const engine::Vector3& /*position*/,
                                             const engine::Vector3& /*normal*/)
{
}

// The damage object works out its amount for this receiver. With 30 health and hits of 12, health
// goes 18, 6, then -6, which calls Kill and ends at 0. Later hits return at once and show no
// particle.
void TurretController::ApplyDamage(const IDamage& damage)
{
    if (IsDead()) return;
    ExecuteDamageParticle(damage.GetPositon(), damage.GetDirection());
    m_health -= damage.GetDamage(*this);
    if (m_health <= 0.0f) Kill();
}

void TurretController::Kill()
{
    if (m_killed) return;
    // Set before the listeners and Wreck run, so a call back into Kill from either one returns at
    // once.
    m_killed = true;
    // Kill can also be called directly with health left, and the turret must count as dead then
    // too.
    m_health = 0.0f;
    OnDead.Invoke(*this);
    // The message needs a player with a HUD; without one the turret is still wrecked.
    if (const Player::PlayerHandler* player = Player::PlayerHandler::Instance())
        if (UI::Hud::HudMenu* hud = player->Hud())
            hud->SetWaveText(DESTROYED_TEXT, engine::Color::red(), DESTROYED_TEXT_SECONDS);
    Wreck();
}

} // namespace Vexmoor::Weapons

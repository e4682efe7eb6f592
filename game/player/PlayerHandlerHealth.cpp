// The player controller's health side: damage through the hit window and the shield, death with the
// falling head, revival and invulnerability, and the timed buffs with their speed and damage effects.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/core/AudioManager.h"
#include "game/core/BuffDamage.h"
#include "game/core/Force.h"
#include "game/core/IDamage.h"
#include "game/data/PlayerSettings.h"
#include "game/player/PlayerHandler.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/TurretWeapon.h"
#include "game/weapons/Weapon.h"

namespace Vexmoor::Player {

namespace {
constexpr std::string_view FULL_MESSAGE = "FULL";

// The whole part of a blow's amount, as health points: a blow too large for an int takes them all, so
// that the arithmetic of health and shield below never leaves the range of int.
int WholeDamage(float amount)
{
    const double whole = std::floor(static_cast<double>(amount));
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return whole > 0.0 ? static_cast<int>(whole) : 0;
}

// current + amount within 0..maximum, for an amount of any size (a maximum below 0 counts as 0).
int AddWithin(int current, int amount, int maximum)
{
    const std::int64_t sum = static_cast<std::int64_t>(current) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::max(maximum, 0)));
}
} // namespace

// ---- Damage ---------------------------------------------------------------------------------------

void PlayerHandler::ApplyDamage(const IDamage& damageInfo)
{
    if (m_god || m_health <= 0 || !m_settings) return;
    const Data::PlayerSettings& settings = *m_settings;

    // The hit window: with maxHitsBySecond n, n - 1 hits pass per window.
    ++m_hitsCounter;
    if (settings.maxHitsBySecond <= static_cast<float>(m_hitsCounter)) return;
    m_hitsTimer.Start();

    Weapons::Weapon* weapon = m_currentWeapon.get();
    if (dynamic_cast<Weapons::TurretWeapon*>(weapon) != nullptr) weapon->ExecuteWeaponOut();

    // A number that is no amount (NaN) counts as a negligible one.
    const float amount = damageInfo.GetDamage(*this);
    if (!(amount >= EPSILON)) return;
    const float ratio =
        damageInfo.GetDamageType() == DamageType::Explosion ? settings.explosionDamageRatio : 1.0f;
    // Health and shield are above 0 here, so taking at most INT_MAX from them stays within int.
    const int damage = WholeDamage(ratio * amount);

    const bool hadShield = m_shield > 0;
    if (!hadShield) {
        m_health -= damage;
    } else {
        m_shield -= damage;
        if (m_shield < 0) {
            m_health += m_shield;
            m_shield = 0;
        }
    }

    if (AudioManager* audio = AudioManager::Instance()) audio->PlayDamage(true, hadShield && m_health > 0);
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->ApplyDamageFeedback();
    ShowHealth();

    // The push grows with the offset from the aggressor, which is not normalised. A push without an
    // aggressor has nothing to measure from and is skipped.
    const float push = damageInfo.GetForce(*this).amount / FORCE_DIVISOR;
    if (push > EPSILON) {
        if (const Script* aggressor = damageInfo.GetAggressor()) {
            engine::Vector3 offset = transform()->position() - aggressor->transform()->position();
            offset.y = 0.0f;
            m_force += offset * push / FORCE_DIVISOR;
        }
    }

    if (m_health <= 0) Kill();
}

void PlayerHandler::Kill()
{
    m_health = 0;
    m_shield = 0;
    if (Weapons::Weapon* weapon = m_currentWeapon.get()) {
        weapon->ReleaseShoot();
        weapon->ExecuteWeaponOut();
    }
    if (m_settings) PlayPlayerSound(m_settings->deadAudio);
    PushControlls();
    DisableInput(ALL_PLAYER_CONTROLS, false);

    if (engine::CapsuleCollider* collider = m_deadHeadCollider.get()) collider->SetEnabled(true);
    if (engine::Rigidbody* body = m_deadHeadRigidbody.get()) {
        body->SetDetectCollisions(true);
        body->SetIsKinematic(false);
    }
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(false);
    if (engine::Rigidbody* body = m_deadHeadRigidbody.get()) {
        const float impulse = m_settings ? m_settings->physicImpulseInDead : 0.0f;
        body->AddForce(engine::Random::insideUnitSphere() * impulse);
    }

    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->OnPlayerDied();
    OnDead.Invoke(*this);
}

// ---- Health ---------------------------------------------------------------------------------------

void PlayerHandler::AddHealthAndShield(int health, int shield)
{
    if (!m_settings) return;
    UI::Hud::HudMenu* hud = m_hud.get();
    if (health > 0) {
        m_health = AddWithin(m_health, health, m_settings->health);
        if (hud != nullptr) {
            if (m_health == m_settings->health)
                hud->AddMessageHealth(FULL_MESSAGE);
            else
                hud->AddMessageHealth(health);
        }
    }
    if (shield > 0) {
        m_shield = AddWithin(m_shield, shield, m_settings->maxShield);
        if (hud != nullptr) {
            if (m_shield == m_settings->maxShield)
                hud->AddMessageShield(FULL_MESSAGE);
            else
                hud->AddMessageShield(shield);
        }
    }
    ShowHealth();
}

void PlayerHandler::Resurrect()
{
    if (!m_settings) return;
    m_health = m_settings->health;
    m_shield = 0;
    if (FindWeapon(m_resurrectWeapon) != nullptr) ChangeWeapon(m_resurrectWeapon, true, false);
    if (UI::Hud::HudMenu* hud = m_hud.get()) {
        hud->ClearDamageFeedback();
        hud->ResetDeadFeedback();
    }
    ShowHealth();
    PutDeadHeadToRest();
    ResetHead();
    if (engine::CharacterController* controller = m_controller.get()) controller->SetEnabled(true);
    PopControlls();
    StartRoutine(GodCoroutine());
}

engine::Routine PlayerHandler::GodCoroutine()
{
    m_god = true;
    co_await engine::WaitForSeconds(GOD_TIME);
    m_god = false;
}

// ---- Buffs ----------------------------------------------------------------------------------------

void PlayerHandler::BuffDamageController::Update(IAttackable& target, float deltaTime)
{
    m_currentTime += deltaTime;
    if (m_currentTime <= m_time) return;
    target.ApplyDamage(BuffDamage(m_damage));
    m_currentTime = 0.0f;
}

void PlayerHandler::AddBuff(std::shared_ptr<IBuff> buff)
{
    if (!m_buffs.Add(std::move(buff), *this)) return;
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->ApplyBuffEffect();
}

void PlayerHandler::RemoveBuff(IBuff& buff)
{
    m_buffs.Remove(buff, *this);
    if (UI::Hud::HudMenu* hud = m_hud.get()) hud->RemoveBuffEffect();
}

void PlayerHandler::ClearBuffs()
{
    m_buffs.Clear();
    m_buffsSpeedMultiplier.clear();
    m_buffsDamage.clear();
    m_speedFactor = 1.0f;
}

void PlayerHandler::ApplySpeedEffect(BuffType type, float speed)
{
    if (!m_buffsSpeedMultiplier.emplace(type, speed).second)
        throw engine::ArgumentException("PlayerHandler: a speed effect of buff type " +
                                        std::string(engine::EnumName(type)) + " is already applied");
}

void PlayerHandler::RemoveSpeedEffect(BuffType type)
{
    m_buffsSpeedMultiplier.erase(type);
}

void PlayerHandler::ApplyDamageEffect(BuffType type, float damage, float time)
{
    if (!m_buffsDamage.emplace(type, BuffDamageController(damage, time)).second)
        throw engine::ArgumentException("PlayerHandler: a damage effect of buff type " +
                                        std::string(engine::EnumName(type)) + " is already applied");
}

void PlayerHandler::RemoveDamageEffect(BuffType type)
{
    m_buffsDamage.erase(type);
}

void PlayerHandler::UpdateBuffs(float deltaTime)
{
    m_buffs.Update(deltaTime);
    float factor = 1.0f;
    for (const auto& [type, speed] : m_buffsSpeedMultiplier)
        factor *= speed;
    m_speedFactor = factor;
    for (auto& [type, effect] : m_buffsDamage)
        effect.Update(*this, deltaTime);
}

} // namespace Vexmoor::Player

/*
 * Turns damage into a burning countdown and then a single blast. OnHit lowers m_currentHealth, and
 * from there control reaches Exploit by one of two paths: at once through Kill when the health is
 * used up, or later through m_exploitTimer, which OnFrame advances and OnCreate binds to Exploit.
 * Both paths share the m_exploit latch, while m_isFire keeps a second flame from being lit.
 * OnCreate has to run before the first hit, because until then the current health is 0 and the
 * timer has no handler.
 */
#include "game/world/ExplosiveCar.h"

#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "game/core/AudioManager.h"
#include "game/enemies/HitVolumes.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/ServicesManager.h"
#include "game/world/DestructibleProp.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
constexpr const char* AMBIENT_FOLDER = "Ambient";
} // namespace

ExplosiveCar::ExplosiveCar() = default;
ExplosiveCar::~ExplosiveCar() = default;

void ExplosiveCar::VisitFields(engine::FieldVisitor& visitor)
{
    Actor::VisitFields(visitor);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_disableObjecte", m_disableObjecte);
    engine::Field(visitor, "m_destroyMaterial", m_destroyMaterial);
    engine::Field(visitor, "m_health", m_health);
    engine::Field(visitor, "m_ignitionHealth", m_ignitionHealth);
    engine::Field(visitor, "m_damage", m_damage);
    engine::Field(visitor, "m_radius", m_radius);
    engine::Field(visitor, "m_force", m_force);
    engine::Field(visitor, "m_time", m_time);
    engine::Field(visitor, "m_missedShootParticle", m_missedShootParticle);
    engine::Field(visitor, "m_explosionParticle", m_explosionParticle);
    engine::Field(visitor, "m_fireParticles", m_fireParticles);
    engine::Field(visitor, "m_explosionAudio", m_explosionAudio);
}

void ExplosiveCar::OnCreate()
{
    Actor::OnCreate();
    m_hitCollider = GetComponentInChildren<StaticHitMesh>(true);
    for (DestructibleProp* prop : GetComponentsInChildren<DestructibleProp>(true))
        m_destructibleProps.emplace_back(prop);
    m_animation = GetComponent<engine::Animation>();
    m_exploitTimer.duration = m_time;
    m_exploitTimer.autoReset = false;
    m_exploitTimer.OnElapsed.Add(this, &ExplosiveCar::Exploit);
    // m_health stays the authored maximum that MaxHealth reports; only this copy is worn down.
    m_currentHealth = m_health;
    for (const engine::Ref<engine::ParticleSystem>& fire : m_fireParticles)
        if (engine::ParticleSystem* system = fire.get()) system->main().duration = m_time;
    m_isFire = false;
}

void ExplosiveCar::OnStart()
{
    Actor::OnStart();
    ParticleManager::Load(m_missedShootParticle.get());
}

void ExplosiveCar::OnFrame()
{
    m_exploitTimer.Update(engine::Time::deltaTime());
}

void ExplosiveCar::OnHit(const IDamage& damage)
{
    // A wreck returns before the impact effect as well, so shots at it show nothing from here.
    if (m_exploit) return;
    const engine::Vector3 point = damage.GetPositon();
    if (damage.GetDamageType() != DamageType::Explosion)
        if (ParticleSettings* impact = m_missedShootParticle.get())
            ParticleManager::Spawn(impact, point + damage.GetDirection() * HIT_EFFECT_OFFSET,
                                   engine::Quaternion::LookRotation(damage.GetDirection()));
    m_currentHealth -= damage.GetDamage(*this);
    // The comparison is strict. With the default 100 health and threshold 70, a hit of 30 leaves
    // 70 and lights nothing; a further hit of 1 leaves 69 and starts the countdown.
    if (m_currentHealth < m_ignitionHealth) {
        m_exploitTimer.Start();
        LightFireNear(point);
    }
    // One heavy hit can pass both thresholds: the countdown has then just started, and Exploit,
    // reached through Kill, stops it again.
    if (m_currentHealth < DEAD_HEALTH) Kill();
}

void ExplosiveCar::LightFireNear(const engine::Vector3& point)
{
    if (m_isFire) return;
    engine::ParticleSystem* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::ParticleSystem>& fire : m_fireParticles) {
        engine::ParticleSystem* system = fire.get();
        if (system == nullptr) continue;
        // Squared distances order the same way as real ones, so no square root is needed: 2 and 3
        // units compare as 4 and 9. On a tie the earlier system in the list wins.
        const float distance = (system->transform()->position() - point).sqrMagnitude();
        if (distance < best) {
            best = distance;
            nearest = system;
        }
    }
    if (nearest == nullptr) return;
    // Set only once a system was found, so a car whose fire references are all empty stays unlit
    // and searches again at the next hit.
    m_isFire = true;
    nearest->Play();
}

void ExplosiveCar::Kill()
{
    // Listeners run before the blast, so IsExploded is still false for them. A countdown that runs
    // out calls Exploit directly and does not raise OnDead.
    OnDead.Invoke(*this);
    Exploit();
}

void ExplosiveCar::Exploit()
{
    if (m_exploit) return;
    // Latched before any effect runs, so a hit or call that comes back to this car during the
    // steps below finds it already exploded.
    m_exploit = true;
    m_exploitTimer.Stop();
    if (engine::ParticleSystem* blast = m_explosionParticle.get()) blast->Play();
    if (const FAudioClip* sound = m_explosionAudio.get())
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(AMBIENT_FOLDER, "", sound->sound, transform());
    ExplosionManager::Explosion(m_damage, m_force, m_radius, transform()->position(), this, {});
    if (ServicesManager* services = ServicesManager::Instance())
        services->IncrementAchievement(GamesServiceIds::achievement_the_fury, 1);
    for (const engine::Ref<engine::Renderer>& renderer : m_renderer)
        if (engine::Renderer* body = renderer.get()) body->SetMaterial(m_destroyMaterial.get());
    if (StaticHitMesh* volume = m_hitCollider.get()) {
        volume->SetEnabled(false);
        if (engine::MeshCollider* collider = volume->Collider()) collider->SetEnabled(false);
    }
    // After a countdown the health may still be well above zero, for example 69; clearing it makes
    // IsDead and Health agree with the wreck.
    m_currentHealth = 0.0f;
    for (const engine::Ref<engine::ParticleSystem>& fire : m_fireParticles)
        if (engine::ParticleSystem* system = fire.get()) system->gameObject()->SetActive(false);
    for (const engine::Ref<DestructibleProp>& prop : m_destructibleProps)
        if (DestructibleProp* part = prop.get()) part->gameObject()->SetActive(false);
    for (const engine::Ref<engine::GameObject>& object : m_disableObjecte)
        if (engine::GameObject* hidden = object.get()) hidden->SetActive(false);
    if (engine::Animation* animation = m_animation.get()) animation->Play();
}

} // namespace Vexmoor

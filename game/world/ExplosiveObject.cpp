/*
 * Wears a physics prop down until it ignites or explodes. ApplyDamage filters the hit, lets the
 * base class react, then lowers m_health and chooses between Ignite and Explode; Ignite starts a
 * countdown that OnFrame advances and that ends in Explode too. There is no separate exploded
 * flag: the active-and-enabled state serves as one, tested on entry to both ApplyDamage and
 * Explode and cleared as the last step of the explosion. OnCreate must come first, since it fills
 * m_health and connects the timer.
 */
#include "game/world/ExplosiveObject.h"

#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/LayersAndTags.h"
#include "game/weapons/ArrowObject.h"
#include "game/world/ExplosionManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
constexpr const char* AMBIENT_FOLDER = "Ambient";
} // namespace

ExplosiveObject::ExplosiveObject() = default;
ExplosiveObject::~ExplosiveObject() = default;

void ExplosiveObject::VisitFields(engine::FieldVisitor& visitor)
{
    AttackablePhysicProp::VisitFields(visitor);
    engine::Field(visitor, "health", health);
    engine::Field(visitor, "explosionRadio", explosionRadio);
    engine::Field(visitor, "damage", damage);
    engine::Field(visitor, "explosionForce", explosionForce);
    engine::Field(visitor, "igniteDamageLevel", igniteDamageLevel);
    engine::Field(visitor, "igniteExplodeTime", igniteExplodeTime);
    engine::Field(visitor, "explosionSound", explosionSound);
    engine::Field(visitor, "explosionParticle", explosionParticle);
    engine::Field(visitor, "missingShotParticle", missingShotParticle);
    engine::Field(visitor, "m_fire", m_fire);
    engine::Field(visitor, "m_renderer", m_renderer);
}

void ExplosiveObject::OnCreate()
{
    AttackablePhysicProp::OnCreate();
    // The public health field remains the authored starting value; damage is taken from m_health
    // alone.
    m_health = health;
    m_ignitionExplodeTime.duration = igniteExplodeTime;
    m_ignitionExplodeTime.autoReset = false;
    m_ignitionExplodeTime.OnElapsed.Add(this, &ExplosiveObject::Explode);
}

void ExplosiveObject::OnStart()
{
    AttackablePhysicProp::OnStart();
    ParticleManager::Load(explosionParticle.get());
    ParticleManager::Load(missingShotParticle.get());
}

void ExplosiveObject::OnFrame()
{
    AttackablePhysicProp::OnFrame();
    m_ignitionExplodeTime.Update(engine::Time::deltaTime());
}

bool ExplosiveObject::IsBurning() const
{
    // Burning is read from the particle system and not from the timer, so a barrel without a fire
    // system never counts as burning.
    const engine::ParticleSystem* fire = m_fire.get();
    return fire != nullptr && fire->isPlaying();
}

void ExplosiveObject::ApplyDamage(const IDamage& damageInfo)
{
    if (!isActiveAndEnabled() || damageInfo.GetDamageType() == DamageType::Hit) return;
    // Called ahead of the arrow test so that an arrow still gets the base reaction; the return
    // below spares the barrel only the effect and the health loss.
    AttackablePhysicProp::ApplyDamage(damageInfo);
    if (dynamic_cast<const Weapons::ArrowObject*>(damageInfo.GetAggressor()) != nullptr) return;
    if (ParticleSettings* impact = missingShotParticle.get())
        ParticleManager::Spawn(impact, damageInfo.GetPositon(),
                               engine::Quaternion::LookRotation(damageInfo.GetDirection()));
    m_health -= damageInfo.GetDamage(*this);
    // The bound is inclusive: with the default 50 health and level 40, a hit of 10 leaves 40 and
    // ignites. While the fire plays, more hits do not restart the countdown. Without m_fire there
    // is no countdown at all, and only running out of health, or a direct call, sets the barrel
    // off.
    if (m_fire && !IsBurning() && m_health <= igniteDamageLevel) Ignite();
    if (m_health <= 0.0f) Explode();
}

void ExplosiveObject::Ignite()
{
    // The caller has already checked m_fire; this dereference relies on it.
    engine::ParticleSystem& fire = *m_fire;
    fire.Stop();
    // Flame and countdown take the same length, 5 seconds by default, so that they run side by
    // side.
    fire.main().duration = igniteExplodeTime;
    fire.Play();
    m_ignitionExplodeTime.Start();
}

void ExplosiveObject::Explode()
{
    // Once: afterwards the barrel is disabled or its object inactive.
    if (!isActiveAndEnabled()) return;
    if (engine::ParticleSystem* fire = m_fire.get()) fire->Stop();
    const engine::Vector3 position = transform()->position();
    ExplosionManager::Explosion(damage, explosionForce, explosionRadio, position, this, {});
    if (ParticleSettings* blast = explosionParticle.get())
        ParticleManager::Spawn(blast, position, engine::Quaternion::identity());
    if (const FAudioClip* sound = explosionSound.get())
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(AMBIENT_FOLDER, "", sound->sound, transform());
    // Disabling only the renderer and this component leaves the object itself active. Either
    // branch makes isActiveAndEnabled false, which is what blocks a second explosion, even if the
    // countdown elapses later.
    if (engine::MeshRenderer* renderer = m_renderer.get()) {
        renderer->SetEnabled(false);
        SetEnabled(false);
    } else {
        gameObject()->SetActive(false);
    }
}

void ExplosiveObject::OnEditorReset()
{
    AttackablePhysicProp::OnEditorReset();
    gameObject()->SetTag(std::string(LayersAndTags::Tags::EXPLOSIVE));
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    SetAutoDisable(false);
}

} // namespace Vexmoor

/*
 * Runs a prop's life from first hit to breaking. ApplyDamage subtracts the hit from the health and
 * then either gives hit feedback or hands over to Kill, which can also be called directly. Both
 * paths are guarded by m_broken, so the breaking effects run once. The damage sound's instance is
 * kept in a member because Kill needs its playback state to cut it short.
 */
#include "game/world/DestructibleProp.h"

#include <string>

#include "engine/audio/AudioRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "game/core/AudioManager.h"
#include "game/world/ParticleManager.h"
#include "game/world/ParticleSettings.h"

namespace Vexmoor {

namespace {
constexpr const char* SOUNDS_PREFIX = "event:/Sounds/";
} // namespace

DestructibleProp::DestructibleProp() = default;
DestructibleProp::~DestructibleProp() = default;

void DestructibleProp::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_renderer", m_renderer);
    engine::Field(visitor, "m_health", m_health);
    engine::Field(visitor, "m_destroyParticle", m_destroyParticle);
    engine::Field(visitor, "m_shotParticle", m_shotParticle);
    engine::Field(visitor, "m_damageMaterial", m_damageMaterial);
    engine::Field(visitor, "damageSound", damageSound);
    engine::Field(visitor, "explosionSound", explosionSound);
}

void DestructibleProp::OnCreate()
{
    Script::OnCreate();
    m_collider = GetComponent<engine::Collider>();
    // The path is built once here: folder "Props" and sound "Crack" give
    // "event:/Sounds/Props/Crack". Without a clip it stays empty, which PlayDamageSound takes as
    // having no sound.
    if (const FAudioClip* clip = damageSound.get())
        m_damageSoundPath = std::string(SOUNDS_PREFIX) + clip->folder + "/" + clip->sound;
}

void DestructibleProp::OnStart()
{
    Script::OnStart();
    ParticleManager::Load(m_shotParticle.get());
}

void DestructibleProp::ApplyDamage(const IDamage& damage)
{
    if (m_broken) return;
    m_health -= damage.GetDamage(*this);
    // With the default health of 60, hits of 25, 25 and 10 leave 35, 10 and 0; the last is below
    // the threshold, so it breaks the prop and skips the feedback further down.
    if (m_health < DEAD_HEALTH) {
        Kill();
        return;
    }
    if (engine::Material* material = m_damageMaterial.get())
        if (engine::MeshRenderer* renderer = m_renderer.get()) renderer->SetMaterial(material);
    if (ParticleSettings* impact = m_shotParticle.get())
        ParticleManager::Spawn(impact, damage.GetPositon(),
                               engine::Quaternion::LookRotation(damage.GetDirection()));
    PlayDamageSound();
}

void DestructibleProp::PlayDamageSound()
{
    if (m_damageSoundPath.empty()) return;
    eventDamageSound = engine::Audio::system().CreateInstance(m_damageSoundPath);
    eventDamageSound.Set3DAttributes(engine::Attributes3D(transform()->position()));
    eventDamageSound.Start();
    eventDamageSound.Release();
}

void DestructibleProp::Kill()
{
    if (m_broken) return;
    // Set before OnDead is raised, so a listener that damages or kills this prop again returns at
    // once instead of repeating the break.
    m_broken = true;
    if (engine::Collider* collider = m_collider.get()) collider->SetEnabled(false);
    if (engine::MeshRenderer* renderer = m_renderer.get()) renderer->SetEnabled(false);
    if (engine::ParticleSystem* burst = m_destroyParticle.get()) burst->Play();
    // The state is sampled before the listeners run, and the decision to stop the sound below
    // rests on this sample.
    eventStateChecker = eventDamageSound.playbackState();
    OnDead.Invoke(*this);
    if (eventStateChecker == engine::PlaybackState::Playing ||
        eventStateChecker == engine::PlaybackState::Starting) {
        eventDamageSound.Stop(engine::StopMode::Immediate);
        eventDamageSound.Release();
    }
    if (const FAudioClip* clip = explosionSound.get())
        if (AudioManager* audio = AudioManager::Instance())
            audio->Play(clip->folder, clip->type, clip->sound, transform());
}

} // namespace Vexmoor

/*
 * Holds the shared body of the armoured police zombies: it builds the hit volumes, gathers the
 * materials, drives the dissolve and works out explosion damage behind the shield. Build must
 * succeed before Arm, which dereferences both armour pieces unchecked, and CollectMaterials must
 * run before material writes can reach any renderer. Each life then goes through Arm,
 * StartDissolve and repeated UpdateDissolve calls until RedyToRemove answers true. The dissolve's
 * time and flags are separate from the value on the materials, so reuse needs both ClearDissolve
 * and Arm.
 */
#include "game/enemies/ZombiePoliceBody.h"

#include <cstdint>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/FieldVisitor.h"
#include "engine/render/ShaderProperties.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/LayersAndTags.h"
#include "game/core/ObjectExtensions.h"
#include "game/core/Utility.h"
#include "game/enemies/NpcUtility.h"
#include "game/world/AttackablePhysicProp.h"

namespace Vexmoor {

namespace {
// Resolved once, so the per-frame dissolve writes need no lookup by name.
const std::int32_t DISSOLVER_ID = engine::Shader::PropertyToID("_DissolverAmount");

void AddMaterials(MaterialSet& set, engine::Renderer* renderer)
{
    if (renderer == nullptr) return;
    for (engine::Material* material : renderer->materials())
        set.Add(material);
}
} // namespace

ZombiePoliceBody::ZombiePoliceBody() = default;
ZombiePoliceBody::~ZombiePoliceBody() = default;

// The strings are the keys of the authored data, so renaming one cuts its field off from existing
// content. Volumes, materials and dissolve state are left out because they are made at run time.
void ZombiePoliceBody::VisitFields(engine::FieldVisitor& visitor)
{
    engine::Field(visitor, "m_helmet", m_helmet);
    engine::Field(visitor, "m_shield", m_shield);
    engine::Field(visitor, "m_meshRenderer", m_meshRenderer);
    engine::Field(visitor, "m_weaponRenderer", m_weaponRenderer);
    engine::Field(visitor, "m_headColliderSettings", m_headColliderSettings);
    engine::Field(visitor, "m_bodyColliderSettings", m_bodyColliderSettings);
}

void ZombiePoliceBody::Build(IHittable<IDamage>& owner)
{
    const std::string who = owner.gameObject()->name();
    // Both checks come before any volume is created, so a throw here leaves no half-built pair
    // behind.
    if (!m_helmet) throw engine::InvalidOperationException("Police zombie " + who + ": m_helmet is not set");
    if (!m_shield) throw engine::InvalidOperationException("Police zombie " + who + ": m_shield is not set");
    const int layer = LayersAndTags::Layers::ENEMY_COLLIDERS;
    m_headVolume = NpcUtility::CreateHitCollider(m_headColliderSettings, &owner, layer);
    m_bodyVolume = NpcUtility::CreateHitCollider(m_bodyColliderSettings, &owner, layer);
    HideVolumes();
}

void ZombiePoliceBody::CollectMaterials()
{
    AddMaterials(m_materials, m_meshRenderer.get());
    AddMaterials(m_materials, m_weaponRenderer.get());
    if (ZombieShield* helmet = m_helmet.get()) AddMaterials(m_materials, helmet->GetRenderer());
    if (ZombieShield* shield = m_shield.get()) {
        AddMaterials(m_materials, shield->GetRenderer());
        AddMaterials(m_materials, shield->GetPhysicPropRenderer());
    }
}

void ZombiePoliceBody::ShowHeadVolume()
{
    Utility::SetActiveIScript(m_headVolume.get(), true);
}

void ZombiePoliceBody::HideVolumes()
{
    Utility::SetActiveIScript(m_headVolume.get(), false);
    Utility::SetActiveIScript(m_bodyVolume.get(), false);
}

void ZombiePoliceBody::MoveToScene(engine::Scene scene)
{
    Utility::MoveGameObjectToScene(m_headVolume.get(), scene);
    Utility::MoveGameObjectToScene(m_bodyVolume.get(), scene);
    // A broken copy is moved separately from its piece; the null test covers a piece that was
    // never set.
    for (ZombieShield* piece : {m_helmet.get(), m_shield.get()})
        if (piece != nullptr) Utility::MoveGameObjectToScene(piece->DeadObject(), scene);
}

void ZombiePoliceBody::Destroy()
{
    for (IDynamicHitCollider<IDamage>* volume : {m_headVolume.get(), m_bodyVolume.get()})
        if (volume != nullptr) engine::Destroy(volume->gameObject());
}

void ZombiePoliceBody::Arm(float shieldHealth, float helmetHealth)
{
    m_materials.SetFloat(DISSOLVER_ID, 0.0f);
    ZombieShield& shield = *m_shield;
    ZombieShield& helmet = *m_helmet;
    shield.Initialize(shieldHealth);
    helmet.Initialize(helmetHealth);
    shield.gameObject()->SetActive(true);
    helmet.gameObject()->SetActive(true);
    // A previous life may have ended with the helmet broken and the head volume on, so both go off
    // before the body's alone comes back.
    HideVolumes();
    Utility::SetActiveIScript(m_bodyVolume.get(), true);
}

void ZombiePoliceBody::ClearDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = false;
    m_isDissolverCompleted = false;
}

void ZombiePoliceBody::StartDissolve()
{
    m_dissolverTime = 0.0f;
    m_isDissolver = true;
    m_isDissolverCompleted = false;
}

void ZombiePoliceBody::UpdateDissolve(float speed, float dt)
{
    // Completion stops the writes, so the materials keep their last value until Arm resets them.
    if (!m_isDissolver || m_isDissolverCompleted) return;
    m_dissolverTime += speed * dt;
    m_materials.SetFloat(DISSOLVER_ID, m_dissolverTime);
    // Strictly above 1: at speed 0.5 and dt 0.1 each call adds 0.05, so about 20 calls reach 1 and
    // the next completes it. The last value written can slightly exceed 1.
    m_isDissolverCompleted = m_dissolverTime > 1.0f;
}

bool ZombiePoliceBody::RedyToRemove() const
{
    if (m_isDissolver && m_isDissolverCompleted) return true;
    const engine::SkinnedMeshRenderer* body = m_meshRenderer.get();
    // A missing renderer does not count as hidden; then only a completed dissolve allows removal.
    return body != nullptr && !body->enabled();
}

float ZombiePoliceBody::BodyDamage(const IDamage& damage, const IMortal& target, bool shieldStands,
                                   float absorbed)
{
    float amount = damage.GetDamage(target);
    // With absorbed 0.75, a 100-point explosion deals 25 while the shield stands; other damage
    // types keep their full amount.
    if (shieldStands && damage.GetDamageType() == DamageType::Explosion) amount *= 1.0f - absorbed;
    return amount;
}

void ZombiePoliceBody::SetTemplateLayers(engine::GameObject& root, const ZombiePoliceBody& parts)
{
    // The recursive pass must come first, or it would overwrite the layer given to the armour
    // pieces below.
    GameObjectExtension::SetLayerRecursivily(root, LayersAndTags::Layers::ENEMY);
    for (const ZombieShield* piece : {parts.Helmet(), parts.Shield()})
        if (piece != nullptr) piece->gameObject()->SetLayer(LayersAndTags::Layers::ENEMY_COLLIDERS);
}

void ZombiePoliceBody::PlayPoliceSound(const char* sound, const engine::Transform* at)
{
    // Without an audio manager the sound is skipped silently.
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(ENEMIES_FOLDER, ZOMBIE_POLICE, sound, at);
}

void ZombiePoliceBody::PlayEventSound(const FAudioClip* clip, const engine::Vector3& position)
{
    m_sound.PlayVoice(clip, position);
}

void ZombiePoliceBody::StopEventSound()
{
    m_sound.StopVoice();
}

} // namespace Vexmoor

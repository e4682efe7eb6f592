/*
 * Implements what all weapons share: the current form, attachments, skin, sounds and the link to
 * game start and end. SetDoubleWeapon chooses the form that AnimatorController, CameraController
 * and RecallMaterials then work on; until it is called they find none and do nothing. Rise and
 * ResetWeapon bring the model in line with the definition through RecallAttachments and
 * RecallMaterials. The definition holds which attachments are enabled, while the blacklist held
 * here overrides it until the next reset.
 */
#include "game/weapons/Weapon.h"

#include <algorithm>

#include "game/core/AudioManager.h"
#include "game/core/FAudioClip.h"
#include "game/core/Hermes.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerCameraAnimation.h"
#include "game/player/PlayerHandler.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/animations/WeaponAnimation.h"
#include "game/world/ParticleManager.h"

namespace Vexmoor::Weapons {

namespace {

constexpr std::string_view WEAPONS_FOLDER = "Weapons";

} // namespace

Weapon::Weapon()
{
    m_attachmentBlackList.reserve(BLACK_LIST_CAPACITY);
}

Weapon::~Weapon() = default;

// Chosen on first use: the first bullet of the list, then kept. The answer is null while there is
// no list or it is empty, and the choice is tried again at the next call.
const BulletSettings* Weapon::CurrentBullet()
{
    if (m_currentBullet == nullptr && m_bullets != nullptr && !m_bullets->empty())
        m_currentBullet = &m_bullets->front();
    return m_currentBullet;
}

PlayerCameraAnimation* Weapon::CameraAnimation() const
{
    // The stored reference has a more general type, so an object of another kind gives null here.
    return dynamic_cast<PlayerCameraAnimation*>(m_cameraAnimation.get());
}

void Weapon::SetCameraAnimation(PlayerCameraAnimation* animation)
{
    m_cameraAnimation = animation;
}

void Weapon::OnCreate()
{
    Actor::OnCreate();
    m_isInitialized = false;
    Hermes::AddListener(HermesEvent::GameStart, this, &Weapon::OnGameStart);
    Hermes::AddListener(HermesEvent::GameOver, this, &Weapon::OnGameOver);
}

// Removes the same two listeners OnCreate added, before the base teardown, so that no game event
// reaches a weapon being destroyed.
void Weapon::OnDestroyed()
{
    Hermes::RemoveListener(HermesEvent::GameStart, this, &Weapon::OnGameStart);
    Hermes::RemoveListener(HermesEvent::GameOver, this, &Weapon::OnGameOver);
    Actor::OnDestroyed();
}

void Weapon::OnActivate()
{
    Actor::OnActivate();
    // An activation before Initialize does not reach the definition; OnDeactivate has the same
    // condition.
    if (m_isInitialized && weaponSettings) weaponSettings->Rise();
}

void Weapon::OnDeactivate()
{
    if (m_isInitialized && weaponSettings) weaponSettings->Lower();
    Actor::OnDeactivate();
}

Vexmoor::CameraController* Weapon::CameraController() const
{
    return m_currentWeapon ? m_currentWeapon->cameraController.get() : nullptr;
}

engine::Sprite* Weapon::CrosshairSprite() const
{
    return weaponSettings ? weaponSettings->hudCrosshairSprite.get() : nullptr;
}

engine::Sprite* Weapon::StaticCrosshairSprite() const
{
    return weaponSettings ? weaponSettings->hudStaticCrosshairSprite.get() : nullptr;
}

float Weapon::CrosshairRotation() const
{
    return weaponSettings ? weaponSettings->hudCrosshairRotation : 0.0f;
}

float Weapon::CrosshairInitialSize() const
{
    return weaponSettings ? weaponSettings->hudInitialCrosshairSize : 0.0f;
}

float Weapon::CrosshairFinalSize() const
{
    return weaponSettings ? weaponSettings->hudFinalCrosshairSize : 0.0f;
}

// The crosshair shrinks back over the recoil recovery time, so the two settle together.
float Weapon::CrosshairReturnSizeTime() const
{
    return weaponSettings ? weaponSettings->gunSettings.recoilRecoveryTime : 0.0f;
}

void Weapon::Lower()
{
    ReleaseShoot();
    if (Player::PlayerHandler* player = Player::PlayerHandler::Instance()) player->DisableScopeMask();
}

void Weapon::Rise()
{
    StartAimAnimation();
    RecallAttachments();
    RecallMaterials();
}

engine::Routine Weapon::ResetWeapon(SceneSettings* /*scene*/)
{
    // Must come before the recall below, or attachments barred in the previous scene would stay
    // hidden.
    ClearAttachmentBlackList();
    RecallAttachments();
    RecallMaterials();
    // Loads each bullet's missed-shot particle now, ahead of the first shot that needs it.
    if (m_bullets != nullptr)
        for (const BulletSettings& bullet : *m_bullets)
            ParticleManager::Load(bullet.missingShotParticle.get());
    co_await engine::NextFrame();
}

void Weapon::OnGameStart()
{
    // Only the current form's animation is switched, here and at game over.
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->Enable();
}

void Weapon::OnGameOver()
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->Disable();
}

void Weapon::Initialize()
{
    InitializeAttachments();
    // Set last, because the activation hooks take it to mean that the attachments exist.
    m_isInitialized = true;
}

void Weapon::InitializeAttachments()
{
    if (!weaponSettings) return;
    // A form the weapon lacks is passed on as a null model.
    engine::GameObject* single = m_singleWeapon ? m_singleWeapon->model.get() : nullptr;
    engine::GameObject* dual = m_doubleWeapon ? m_doubleWeapon->model.get() : nullptr;
    m_defaultAttachments = AttachmentUtility::CreateDefaults(CreateDefaultAttachmentConfig{
        weaponSettings.get(), single, dual, weaponSettings->defaultAttachments});
    m_attachments =
        AttachmentUtility::Create(CreateAttachmenConfig{this, single, dual, weaponSettings->attachments});
}

bool Weapon::IsBlackListed(AttachmentId id) const
{
    return std::find(m_attachmentBlackList.begin(), m_attachmentBlackList.end(), id) !=
           m_attachmentBlackList.end();
}

// Reads weaponSettings unchecked; RecallAttachments tests it before the steps that lead here.
bool Weapon::IsInUse(const AttachmentComponent& component) const
{
    const AttachmentId id = component.Settings().id;
    return weaponSettings->IsEnableAttachment(id) && !IsBlackListed(id);
}

// Brings the model's parts in line with the definition. The order matters: the attachments are
// switched first, then default parts in occupied slots are hidden, and last the defaults of free
// slots are shown again.
void Weapon::RecallAttachments()
{
    if (!weaponSettings) return;
    RecallAttachmentComponents();
    HideOccupiedDefaults();
    ShowFreeDefaults();
}

void Weapon::RecallAttachmentComponents()
{
    for (auto& entry : m_attachments)
        entry.second->EnableAttachment(IsInUse(*entry.second));
}

void Weapon::HideOccupiedDefaults()
{
    for (auto& entry : m_attachments) {
        const AttachmentComponent& component = *entry.second;
        if (!IsInUse(component)) continue;
        const auto* defaults = AttachmentUtility::Find(m_defaultAttachments, component.Settings().slot);
        // No default part sits in this slot, so there is nothing to hide.
        if (defaults == nullptr) continue;
        const auto& own = component.Renderers();
        for (const engine::Ref<engine::Renderer>& renderer : *defaults) {
            if (!renderer) continue;
            // A default part may also belong to the attachment itself. Such a part stays visible,
            // or fitting the attachment would hide a piece of it.
            const bool listed =
                std::any_of(own.begin(), own.end(), [&](const engine::Ref<engine::Transform>& part) {
                    return part.get() == renderer->transform();
                });
            if (!listed) renderer->gameObject()->SetActive(false);
        }
    }
}

void Weapon::ShowFreeDefaults()
{
    for (auto& [slot, renderers] : m_defaultAttachments) {
        // Renderers are enabled even in occupied slots; whether a part is seen there is decided by
        // its object's active state alone.
        for (const engine::Ref<engine::Renderer>& renderer : renderers)
            if (renderer) renderer->SetEnabled(true);
        // A slot counts as occupied when at least one of its attachments is enabled and not
        // blacklisted. With two attachments, one disabled and the other enabled but blacklisted,
        // the slot is free and its defaults return.
        bool occupied = false;
        for (const AttachmentSettings* attachment : weaponSettings->GetAttachmensBySlot(slot))
            if (weaponSettings->IsEnableAttachment(attachment->id) && !IsBlackListed(attachment->id))
                occupied = true;
        if (occupied) continue;
        for (const engine::Ref<engine::Renderer>& renderer : renderers)
            if (renderer) renderer->gameObject()->SetActive(true);
    }
}

void Weapon::ExecuteWeaponOut()
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->ExecuteWeaponOut();
}

// Makes one form current and shows it while hiding the other. A missing form is skipped, but
// choosing it leaves no current form, and the calls that go through AnimatorController then do
// nothing.
void Weapon::SetDoubleWeapon(bool enable)
{
    if (enable) {
        m_currentWeapon = m_doubleWeapon;
        if (m_doubleWeapon) m_doubleWeapon->SetActive(true);
        if (m_singleWeapon) m_singleWeapon->SetActive(false);
    } else {
        m_currentWeapon = m_singleWeapon;
        if (m_singleWeapon) m_singleWeapon->SetActive(true);
        if (m_doubleWeapon) m_doubleWeapon->SetActive(false);
    }
}

Animations::WeaponAnimation* Weapon::AnimatorController() const
{
    return m_currentWeapon ? m_currentWeapon->animation.get() : nullptr;
}

void Weapon::StartAimAnimation()
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->StartAimAnimation();
}

void Weapon::SetPlayerVelocity(float velocity)
{
    if (Animations::WeaponAnimation* animation = AnimatorController()) animation->SetPlayerVelocity(velocity);
}

bool Weapon::IsRealoading() const
{
    const Animations::WeaponAnimation* animation = AnimatorController();
    return animation != nullptr && animation->IsReloading();
}

// Applies the skin to the current form's renderers only; the other form keeps its materials until
// this runs with that form current.
void Weapon::RecallMaterials()
{
    if (!m_currentWeapon || !weaponSettings) return;
    engine::Material* skin = weaponSettings->GetCurrentSkin();
    for (const engine::Ref<engine::Renderer>& renderer : m_currentWeapon->gunRenderers)
        if (renderer) renderer->SetSharedMaterial(skin);
}

AttachmentComponent* Weapon::GetAttachment(AttachmentId id) const
{
    return AttachmentUtility::Find(m_attachments, id);
}

void Weapon::EnableAttachment(AttachmentId id)
{
    // The definition is updated first, so code run by the component's switch already sees the new
    // state. DisableAttachment keeps the same order.
    weaponSettings->EnableAttachment(id);
    if (AttachmentComponent* component = GetAttachment(id)) component->EnableAttachment(true);
}

void Weapon::DisableAttachment(AttachmentId id)
{
    weaponSettings->DisableAttachment(id);
    if (AttachmentComponent* component = GetAttachment(id)) component->EnableAttachment(false);
}

// Takes effect at the next RecallAttachments. Repeated ids do no harm, as the list is only
// searched for membership.
void Weapon::AddAttachmentToBlackList(std::span<const AttachmentId> ids)
{
    m_attachmentBlackList.insert(m_attachmentBlackList.end(), ids.begin(), ids.end());
}

void Weapon::PlayWeaponSound(engine::Object* audioObject)
{
    // Null, or an object that is not an FAudioClip, fails the cast and plays nothing.
    const auto* clip = dynamic_cast<const FAudioClip*>(audioObject);
    AudioManager* audio = AudioManager::Instance();
    if (clip == nullptr || audio == nullptr || !weaponSettings) return;
    audio->Play(WEAPONS_FOLDER, weaponSettings->name(), clip->sound);
}

void Weapon::PlayWeaponInstance(engine::Object* audioObject)
{
    const auto* clip = dynamic_cast<const FAudioClip*>(audioObject);
    AudioManager* audio = AudioManager::Instance();
    if (clip == nullptr || audio == nullptr || !weaponSettings) return;
    // Unlike PlayWeaponSound, this starts the sound that StopWeaponInstance can end.
    audio->PlayWeaponInstance(WEAPONS_FOLDER, weaponSettings->name(), clip->sound);
}

void Weapon::StopWeaponInstance()
{
    if (AudioManager* audio = AudioManager::Instance()) audio->StopWeaponInstance();
}

} // namespace Vexmoor::Weapons

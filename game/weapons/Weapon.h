#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/core/Actor.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/AttachmentUtility.h"
#include "game/weapons/InnerWeapon.h"

namespace engine {
class Object;
}

namespace Vexmoor {
class CameraController;
class PlayerCameraAnimation;
class SceneSettings;
} // namespace Vexmoor

namespace Vexmoor::Weapons {

class AttachmentComponent;
class WeaponSettings;
struct BulletSettings;

namespace Animations {
class WeaponAnimation;
}

// The abstract root of every player weapon: one per weapon definition, built by the definition's
// factory (WeaponSettings::CreateWeapon) under the player's camera-oscillation transform, never
// destroyed during play, reset for each scene and raised and lowered as the player switches.
//
// Life cycle:
// 1. Created: the factory adds the component (OnCreate: not initialised; the Hermes events GameStart
//    and GameOver are subscribed), then sets CameraAnimation, weaponSettings, the variants and Bullets.
// 2. Initialised: Initialize() (a kind's override calls the base, which builds the attachments and
//    marks the weapon initialised). From then on activation and deactivation time the weapon in hand
//    in the saved statistics (WeaponSettings::Rise / Lower); before, they change nothing.
// 3. Reset per scene: the ResetWeapon routine.
// 4. Raised: the object is activated, then Rise(). 5. Lowered: Lower(), then the object is deactivated.
// 6. GameStart and GameOver enable and disable the current variant's animator, held weapon or not.
//
// Attachments: a slot shows its default parts unless an enabled attachment that is not on the scene's
// black list occupies it; then only the default parts that the attachment itself lists stay active
// (RecallAttachments). The operations that reach the current variant (CameraController, the animation
// driver) answer null before a kind has chosen one with SetDoubleWeapon.
// Main thread only.
class Weapon : public Actor
{
public:
    static constexpr std::size_t BLACK_LIST_CAPACITY = 16;

    ~Weapon() override;

    // The definition; set by the factory right after the component is added.
    engine::Ref<WeaponSettings> weaponSettings;

    std::shared_ptr<InnerWeapon> SingleWeapon() const { return m_singleWeapon; }
    void SetSingleWeapon(std::shared_ptr<InnerWeapon> weapon) { m_singleWeapon = std::move(weapon); }
    // Present only for the dual-wield kinds.
    std::shared_ptr<InnerWeapon> DoubleWeapon() const { return m_doubleWeapon; }
    void SetDoubleWeapon(std::shared_ptr<InnerWeapon> weapon) { m_doubleWeapon = std::move(weapon); }
    // The variant in use; null until a kind chooses one.
    InnerWeapon* CurrentWeapon() const { return m_currentWeapon.get(); }

    const DefaultAttachmentMap& DefaultAttachments() const { return m_defaultAttachments; }
    const AttachmentMap& Attachments() const { return m_attachments; }
    const std::vector<AttachmentId>& AttachmentBlackList() const { return m_attachmentBlackList; }

    // The ammunition kinds: the definition's own list (not a copy); null or empty for none.
    const std::vector<BulletSettings>* Bullets() const { return m_bullets; }
    void SetBullets(const std::vector<BulletSettings>* bullets) { m_bullets = bullets; }
    // The kind in use: the stored one, else the first of Bullets (stored from then on); null for a
    // weapon without ammunition.
    const BulletSettings* CurrentBullet();

    PlayerCameraAnimation* CameraAnimation() const;
    void SetCameraAnimation(PlayerCameraAnimation* animation);

    bool IsInitialized() const { return m_isInitialized; }

    // ---- Queries of the player controller and the HUD --------------------------------------------
    virtual bool IsDouble() const { return false; }
    virtual bool IsSuppressed() const { return false; }
    virtual bool IsLaser() const { return false; }
    // The current variant's camera pair (null without one).
    virtual Vexmoor::CameraController* CameraController() const;
    virtual engine::Sprite* CrosshairSprite() const;
    virtual engine::Sprite* StaticCrosshairSprite() const;
    virtual float CrosshairRotation() const;
    virtual float CrosshairInitialSize() const;
    virtual float CrosshairFinalSize() const;
    // The gun block's recoilRecoveryTime.
    virtual float CrosshairReturnSizeTime() const;
    // The crosshair's share of recoil, stored by the guns.
    virtual float CrossairRecoilPercentage() const { return m_crossairRecoilPercentage; }
    virtual void SetCrossairRecoilPercentage(float value) { m_crossairRecoilPercentage = value; }

    // ---- Fire controls -------------------------------------------------------------------------
    virtual void Shoot() = 0;
    virtual void ReleaseShoot() = 0;
    virtual void SecondaryShoot() {}
    virtual void ReleaseSecondaryShoot() {}
    virtual bool IsSecondaryShootEnable() const { return false; }
    virtual void TertiaryShoot() {}
    virtual void ReleaseTertiaryShoot() {}
    virtual bool IsTertiaryShootEnable() const { return false; }
    bool IsSecondaryShootDisable() const { return !IsSecondaryShootEnable(); }
    bool IsTertiaryShootDisable() const { return !IsTertiaryShootEnable(); }

    // ---- Life cycle ----------------------------------------------------------------------------
    // The trigger is released (ReleaseShoot), then the player's scope mask is reset.
    virtual void Lower();
    // The aim pose, then the attachments' visibility and the skin.
    virtual void Rise();
    virtual bool IsLaserOn() const { return false; }
    // First step: the black list is cleared, the attachments and the skin are applied again and the
    // missed-shot impact effect of every ammunition kind is preloaded; then one frame, and the routine
    // ends. Kinds that override it run this routine to its end inside their own.
    virtual engine::Routine ResetWeapon(SceneSettings* scene);
    // The current variant's animator is enabled / disabled (nothing without an animation).
    virtual void OnGameStart();
    virtual void OnGameOver();
    // Builds the attachments, then marks the weapon initialised.
    virtual void Initialize();
    // Builds the default-part map and the attachment components over both models.
    virtual void InitializeAttachments();
    // The three passes that decide what each attachment and default part shows.
    virtual void RecallAttachments();
    // Whether cycling through the weapons may stop at this one.
    virtual bool EnableChangeToNext() const { return true; }
    bool DisableChangeToNext() const { return !EnableChangeToNext(); }
    // The current variant's animation plays its weapon-out trigger.
    virtual void ExecuteWeaponOut();

    // The double variant becomes current (and is shown when it exists) with `enable`, the single one
    // otherwise; the other variant is hidden.
    void SetDoubleWeapon(bool enable);
    // The current variant's animation driver, or null.
    Animations::WeaponAnimation* AnimatorController() const;
    void StartAimAnimation();
    void SetPlayerVelocity(float velocity);
    // False without an animation; else whether it plays a reload.
    bool IsRealoading() const;
    // The current variant's skin renderers take the definition's current skin material.
    void RecallMaterials();

    // The component of the id, or null.
    AttachmentComponent* GetAttachment(AttachmentId id) const;
    // Records the change in the saved record (the record's errors pass through), then switches the
    // component of the id when there is one.
    void EnableAttachment(AttachmentId id);
    void DisableAttachment(AttachmentId id);
    void AddAttachmentToBlackList(std::span<const AttachmentId> ids);
    void ClearAttachmentBlackList() { m_attachmentBlackList.clear(); }

    // When the object is a sound clip asset (FAudioClip): the one-shot "event:/Sounds/Weapons/" + the
    // definition's name + "/" + the clip's sound (the clip's own folder and type are not used), or the
    // audio facade's stoppable weapon instance of the same path. Anything else, or nothing, is ignored.
    void PlayWeaponSound(engine::Object* audioObject);
    void PlayWeaponInstance(engine::Object* audioObject);
    void StopWeaponInstance();

protected:
    Weapon();

    void OnCreate() override;
    void OnDestroyed() override;
    void OnActivate() override;
    void OnDeactivate() override;

    std::shared_ptr<InnerWeapon> m_currentWeapon;
    std::shared_ptr<InnerWeapon> m_singleWeapon;
    std::shared_ptr<InnerWeapon> m_doubleWeapon;
    AttachmentMap m_attachments;
    DefaultAttachmentMap m_defaultAttachments;
    const BulletSettings* m_currentBullet = nullptr;
    bool m_isInitialized = false;
    std::vector<AttachmentId> m_attachmentBlackList;
    const std::vector<BulletSettings>* m_bullets = nullptr;
    float m_crossairRecoilPercentage = 0.0f;
    engine::Ref<engine::Component> m_cameraAnimation;

private:
    bool IsBlackListed(AttachmentId id) const;
    bool IsInUse(const AttachmentComponent& component) const;
    void RecallAttachmentComponents();
    void HideOccupiedDefaults();
    void ShowFreeDefaults();
};

} // namespace Vexmoor::Weapons

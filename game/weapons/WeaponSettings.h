#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/content/ScriptableAsset.h"
#include "engine/content/Template.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "game/data/SkinID.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/AttachmentSettings.h"
#include "game/weapons/AttachmentType.h"
#include "game/weapons/BulletSettings.h"
#include "game/weapons/BulletType.h"
#include "game/weapons/GunSettings.h"
#include "game/weapons/MeleeWeaponSettings.h"
#include "game/weapons/SkinSettings.h"
#include "game/weapons/ThrowableWeaponSettings.h"
#include "game/weapons/WeaponClass.h"
#include "game/weapons/WeaponStoreSettings.h"
#include "game/weapons/WeaponType.h"

namespace engine {
class Transform;
struct ComponentType;
} // namespace engine

namespace Vexmoor {
class PlayerCameraAnimation;
class PlayerWeaponCameraAnimation;
} // namespace Vexmoor

namespace Vexmoor::Data {
class GameData;
class WeaponData;
class WeaponStatsData;
} // namespace Vexmoor::Data

namespace Vexmoor::Weapons {

class InnerWeapon;
class Weapon;

// The definition asset of one weapon: every tuning value (models and animators, skins, ammunition
// kinds, HUD crosshair, one block per weapon family, store data, attachments), the factory of the
// weapon's runtime object, and the only access to the weapon's saved progress.
//
// Loading checks what the game relies on beyond the field types: a weapon type (not None),
// attachments and default parts whose ids lie in the weapon's block, and ammunition kinds listed once
// each with a cap of at least 1 (the saved ammunition refuses a smaller one); a fault is a
// engine::ContentException naming the asset and the field. Creation checks what the weapon's class
// needs (see CreateWeapon).
//
// Saved progress: the record operations act on the weapon's record in the current game (GameData,
// made when missing), so that they always reach the record of the game loaded now; without a GameData
// they throw engine::InvalidOperationException, except the statistics (AddShot, AddKill, AddHeadshot,
// Rise, Lower), which then count nothing. The record's own errors (locked weapon, attachment of
// another weapon, attachment not bought) pass through. The ammunition operations that read maxAmmo
// ignore a kind the weapon does not list.
//
// The binding made by Initialize (or InitializeByPreload) happens once; Initialize also relays the
// ammunition changes of the weapon's record as OnBulletChange(kind, new count), of the record bound and,
// after a load or a new game replaced the records, of the weapon's record in the game at hand.
class WeaponSettings : public engine::ScriptableAsset
{
public:
    static constexpr float DEFAULT_AIM_ANIMATION_DURATION = 7.0f;

    WeaponType type = WeaponType::None;
    WeaponClass weaponClass = WeaponClass::None;
    // The single-hand first-person model (arms and weapon) and the dual-wield one (read only for the
    // kinds in WeaponFactory::DOUBLE_WEAPON_TYPES), with their animator controllers.
    engine::Ref<engine::Template> model;
    engine::Ref<engine::Template> doubleModel;
    engine::Ref<engine::AnimatorController> animator;
    engine::Ref<engine::AnimatorController> doubleAnimator;
    engine::Ref<engine::Material> handDefaultMaterial;
    // Seconds the aim pose lasts after a shot or a rise.
    float aimAnimationDuration = DEFAULT_AIM_ANIMATION_DURATION;
    std::vector<SkinSettings> skins;
    float velocityMultiplier = 0.0f;
    // The weapon fires the first entry; at most one entry per kind is found (the first).
    std::vector<BulletSettings> bullets;
    engine::Ref<engine::Sprite> hudSecondaryShotIcon;
    engine::Ref<engine::Sprite> hudTertiaryShotIcon;
    engine::Ref<engine::Sprite> hudCrosshairSprite;
    engine::Ref<engine::Sprite> hudStaticCrosshairSprite;
    engine::Ref<engine::Sprite> hudPreviewIcon;
    float hudCrosshairRotation = 0.0f;
    float hudInitialCrosshairSize = 0.0f;
    float hudFinalCrosshairSize = 0.0f;
    MeleeWeaponSettings meleeSettings;
    ChainsawSettings chainsawSettings;
    MinigunSettings minigunSettings;
    GunSettings gunSettings;
    AutoGunSettings autoGunSettings;
    ThrowableWeaponSettings throwableWeaponSettings;
    WeaponStoreSettings storeSettings;
    TurretSettings turretSettings;
    PlasmaSettings plasmaSettings;
    std::vector<AttachmentSettings> attachments;
    std::vector<AttachmentSettings> defaultAttachments;

    // The bound record's ammunition changes: (kind, new count).
    engine::Event<BulletType, int> OnBulletChange;

    WeaponSettings();
    ~WeaponSettings() override;

    // ---- Creation -------------------------------------------------------------------------------
    // Builds the runtime weapon: binds the saved record of `gameData` (when given), makes an object
    // named after the weapon type with the type's weapon class (WeaponFactory::WEAPON_TYPES; its
    // OnCreate runs at once) under `parent` keeping local coordinates, sets its CameraAnimation and
    // weaponSettings, builds the single variant (and the double one for the dual-wield kinds),
    // turns off the shadows of every renderer below and hands it this asset's bullets. Throws
    // engine::ContentException naming this asset and the field at fault (a type without a weapon
    // class, a missing model or animator controller, a model without an Animator at its root or
    // without a "camera_weapon_offset" child, a weapon with a magazine whose defaultMagazineCapacity is
    // below 1 or beyond what an int counts); nothing of the weapon stays then.
    Weapon* CreateWeapon(Data::GameData* gameData, engine::Transform* parent,
                         PlayerCameraAnimation* cameraAnimation,
                         PlayerWeaponCameraAnimation* weaponCameraAnimation);
    // One model variant: the model instantiated under `parent` (local coordinates kept), its root
    // animator given the controller (always animating, no root motion), the animation driver of
    // `animatorType` and the animation-event relay added to it, its camera pair, skinned renderers
    // updating off screen, every renderer on the WEAPON layer, the offset child found and the hand and
    // gun materials applied. Throws engine::InvalidOperationException for a model without an Animator
    // at its root or without a "camera_weapon_offset" child.
    static std::shared_ptr<InnerWeapon> CreateInnerWeapon(
        engine::Transform& parent, const engine::Template& model, const engine::ComponentType& animatorType,
        engine::AnimatorController* animator, engine::Material* handMaterial, engine::Material* gunMaterial,
        PlayerCameraAnimation* cameraAnimation, PlayerWeaponCameraAnimation* weaponCameraAnimation);

    // ---- Binding --------------------------------------------------------------------------------
    // Binds the record (when none is bound yet) and relays its ammunition changes.
    void Initialize(Data::WeaponData& weaponData);
    // Binds the current game's record (made when missing) when none is bound yet, without the relay.
    void InitializeByPreload();
    bool IsBound() const { return m_isBound; }

    // ---- Ownership and ammunition ---------------------------------------------------------------
    // Owned, or rented with the rental running / the negation.
    bool IsUnlock() const;
    bool IsLock() const { return !IsUnlock(); }
    // Marks the weapon owned (the Default ammunition with it) and, when the weapon lists a Default
    // ammunition, adds its bulletsCountForBuy capped at its maxAmmo; the M4 also gets its Grenade
    // ammunition unlocked (no bullets added).
    void Unlock();
    void UnlockBullet(BulletType bullet);
    bool IsUnlockBullet(BulletType bullet) const;
    // Adds carried bullets, capped at the kind's maxAmmo.
    void AddBullets(BulletType bullet, int count);
    // Removes carried bullets (never below 0).
    void DiscountBullets(BulletType bullet, int count);
    // Carried bullets of the kind (0 when missing or locked).
    int GetBullets(BulletType bullet) const;
    // Carried bullets equal the kind's maxAmmo.
    bool IsFullAmmo(BulletType bullet) const;
    // Carried bullets as a share 0..1 of the kind's maxAmmo.
    float GetNormalizeBullets(BulletType bullet) const;
    // The first ammunition entry of the kind, or null.
    const BulletSettings* GetBulletByType(BulletType bullet) const;

    // ---- Attachments ----------------------------------------------------------------------------
    // Enabled in the record and the attachment's enable flag set (false for an id not listed).
    bool IsEnableAttachment(AttachmentId attachment) const;
    // Not enabled in the record.
    bool IsDisableAttachment(AttachmentId attachment) const;
    // Unlocks the attachment in the record, then fits it within its slot (as EnableAttachment).
    void UnlockAttachment(AttachmentId attachment);
    // Fits the attachment, first removing every other attachment of its slot from the fitted list.
    void EnableAttachment(AttachmentId attachment);
    void DisableAttachment(AttachmentId attachment);
    bool IsUnlockAttachment(AttachmentId attachment) const;
    bool IsLockAttachment(AttachmentId attachment) const { return !IsUnlockAttachment(attachment); }
    // The attachments of the slot (of the type) whose enable flag is set, in list order.
    std::vector<const AttachmentSettings*> GetAttachmensBySlot(int slot) const;
    std::vector<const AttachmentSettings*> GetAttachmensByType(AttachmentType attachmentType) const;
    // The first attachment of the slot whose flag is set and that IsEnableAttachment, or null.
    const AttachmentSettings* GetAttachmentEnableBySlot(int slot) const;
    // The ids of all the attachments of the slot, in order (the enable flag ignored).
    std::vector<AttachmentId> GetAttachmentsIDBySlot(int slot) const;
    // The slot of the first attachment with the id; -1 when none.
    int AttachmentIDToSlot(AttachmentId attachment) const;
    int GetAttachmentSlotByID(AttachmentId attachment) const { return AttachmentIDToSlot(attachment); }
    // The first attachment with the id, or null.
    const AttachmentSettings* GetAttachmentByID(AttachmentId attachment) const;
    const AttachmentSettings* GetAttachment(AttachmentId attachment) const
    {
        return GetAttachmentByID(attachment);
    }
    // The first default part record of the slot, or null.
    const AttachmentSettings* GetDefaultAttachmentBySlot(int slot) const;

    // ---- Skins ----------------------------------------------------------------------------------
    // Material / icon of the first skin whose id is the record's selected skin; null when none matches.
    engine::Material* GetCurrentSkin() const;
    engine::Sprite* GetCurrentSkinIcon() const;
    void UnlockSkin(Data::SkinID skin);
    void ChangeSkin(Data::SkinID skin);
    bool IsUnlockSkin(Data::SkinID skin) const;
    bool IsLockSkin(Data::SkinID skin) const { return !IsUnlockSkin(skin); }
    bool IsSelectedSkin(Data::SkinID skin) const;
    bool IsUnSelectedSkin(Data::SkinID skin) const { return !IsSelectedSkin(skin); }

    // ---- Statistics -----------------------------------------------------------------------------
    // Counts the shot in the running level's scoreboard (GameManager's current level) whether or not
    // the weapon is owned; then, when it is unlocked, in the record's statistics.
    void AddShot(bool succsefull);
    // A kill of the named target (ignored for an empty name or a locked weapon).
    void AddKill(std::string_view target);
    void AddHeadshot();
    Data::WeaponStatsData& GetStats();
    // Starts timing the weapon in hand / adds the time in hand.
    void Rise();
    void Lower();

    // Both are the same asset; false for null.
    bool Equals(const WeaponSettings* other) const { return other != nullptr && other == this; }

    void VisitFields(engine::FieldVisitor& visitor) override;
    void OnAfterLoad() override;

private:
    // The ammunition kinds' checks of loading.
    void CheckBullets() const;
    Data::WeaponData& Record() const;
    // The record of the current game, or null without a GameData.
    Data::WeaponData* TryRecord() const;
    void RelayBullets(BulletType bullet, int count);

    bool m_isBound = false;
};

} // namespace Vexmoor::Weapons

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/services/ads/AdsRewarded.h"
#include "game/ui/store/StoreMenu.h"
#include "game/ui/widgets/Bar.h"
#include "game/weapons/AttachmentId.h"
#include "game/weapons/WeaponClass.h"
#include "game/weapons/WeaponSettings.h"
#include "game/weapons/WeaponType.h"

namespace Vexmoor {

// One weapon's 3D model in the store: its root object, and the parts of each attachment and the default
// parts of each slot, found on first use among the transforms under the root that are active then (a
// part whose name contains the entry's objectName, ignoring case; an empty name matches nothing).
// Showing an attachment hides its slot's default parts; hiding it shows them again. Whether each
// attachment is shown is recorded (a preview of a locked attachment counts as shown).
class StoreWeapon final : public Script
{
public:
    Weapons::WeaponSettings* Settings() const { return m_settings.get(); }
    void SetModel(Weapons::WeaponSettings* settings, engine::GameObject* root)
    {
        m_settings = settings;
        m_weapon = root;
    }
    engine::GameObject* Root() const { return m_weapon.get(); }

    void Initialize();
    void SetAttachmentState(Weapons::AttachmentId id, bool shown);
    void ShowAttachment(Weapons::AttachmentId id);
    void HideAttachent(Weapons::AttachmentId id);
    void HideAttachent(const std::vector<Weapons::AttachmentId>& ids);
    void HideAllAttachments();
    bool IsEnableAttachment(Weapons::AttachmentId id) const;
    bool IsDisableAttachment(Weapons::AttachmentId id) const { return !IsEnableAttachment(id); }
    void SetDefaultAttachmentStatus(int slot, bool active);
    bool Equals(Weapons::WeaponType type) const;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    static void SetActive(const std::vector<engine::Ref<engine::Transform>>& parts, bool active);

    engine::Ref<Weapons::WeaponSettings> m_settings;
    engine::Ref<engine::GameObject> m_weapon;
    std::map<Weapons::AttachmentId, std::vector<engine::Ref<engine::Transform>>> m_attachmnets;
    std::map<int, std::vector<engine::Ref<engine::Transform>>> m_defaultAttachments;
    std::map<Weapons::AttachmentId, bool> m_attachmentStatus;
    bool m_isInitialzed = false;
};

// The store's set of 3D weapon models, one shown at a time.
class StoreWeaponManager final : public Script
{
public:
    using Filter = std::function<bool(const Weapons::WeaponSettings&)>;

    // The settings of every model that exists and has settings, in the models' order, whose class shares
    // a bit with `weaponClass` (None takes every weapon) and that pass `filter` (none passes all).
    std::vector<engine::Ref<Weapons::WeaponSettings>> GetWeapons(Weapons::WeaponClass weaponClass,
                                                                 const Filter& filter) const;
    // Shows only the model of that weapon; with no model of it every model is hidden and the current
    // model stays what it was. Nothing for no weapon.
    void SetCurrentWeapon(const Weapons::WeaponSettings* weapon);
    void SetCurrentWeapon(Weapons::WeaponType type);
    StoreWeapon* CurrentWeapon() const { return m_currentWeapon.get(); }
    const std::vector<engine::Ref<StoreWeapon>>& Models() const { return m_weapons; }
    void SetModels(std::vector<engine::Ref<StoreWeapon>> weapons) { m_weapons = std::move(weapons); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::vector<engine::Ref<StoreWeapon>> m_weapons;
    engine::Ref<StoreWeapon> m_currentWeapon;
};

// The stat panel of the shown weapon: three bars (damage, recoil, speed; 0..1) and three texts, each
// shown only when it has a text.
class StoreWeaponStats final : public Script
{
public:
    void SetWeapon(const Weapons::WeaponSettings& weapon);
    void SetText(const std::string& title, const std::string& info, const std::string& subinfo);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<Bar> m_power;
    engine::Ref<Bar> m_pression;
    engine::Ref<Bar> m_speed;
    engine::Ref<engine::Text> m_titleText;
    engine::Ref<engine::Text> m_infoText;
    engine::Ref<engine::Text> m_subInfoText;
};

// A store page that shows one weapon at a time as its 3D model with its logo and stats, and pages
// through its list of weapons (rebuilt at each activation) with next and previous, circularly. The
// weapon shown last is shared by every weapon page: a page that lists it shows it, else its first
// weapon, which becomes the shared choice. A page whose list is empty shows no weapon: the renderer,
// the stats and the logo stay hidden, its empty-state object (when it has one) is shown and paging
// does nothing.
class StoreWeaponSubMenu : public StoreSubMenu
{
public:
    virtual Weapons::WeaponClass GetWeaponClass() const = 0;
    virtual StoreWeaponManager::Filter GetWeaponFilter() const = 0;

    void OnNextButton() override;
    void OnPrevButton() override;

    // The model shown (null when the list is empty).
    StoreWeapon* CurrentWeapon() const;
    Weapons::WeaponSettings* CurrentSettings() const;
    AdsRewarded* VideoReward() const { return m_videoReward.get(); }
    const std::vector<engine::Ref<Weapons::WeaponSettings>>& PageWeapons() const { return m_weapons; }
    bool HasWeapons() const { return !m_weapons.empty(); }

    void SetCurrentWeapon(Weapons::WeaponSettings& weapon);
    void ShowAttachment(Weapons::AttachmentId attachmentId);
    void SetInfoText(const std::string& title, const std::string& info, const std::string& subinfo);
    void ShowWeaponRenderer();
    void HideWeaponRenderer();
    // Clears the weapon shared by the pages.
    static void Init();
    static Weapons::WeaponSettings* SharedWeapon() { return s_currentSelectedWeapon.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    // Rebuilds the list and shows the shared weapon (or the first), as the activation does.
    void RebuildList();
    // Shows or hides the renderer, the stats, the logo and the empty state by whether the list is empty.
    void ShowContent(bool active);

private:
    void Page(int step);

    static inline engine::Ref<Weapons::WeaponSettings> s_currentSelectedWeapon;

    engine::Ref<StoreWeaponManager> m_weaponManager;
    engine::Ref<engine::RawImage> m_weaponRenderer;
    engine::Ref<engine::Image> m_weaponLogoImage;
    engine::Ref<StoreWeaponStats> m_weaponStats;
    engine::Ref<AdsRewarded> m_videoReward;
    engine::Ref<engine::GameObject> m_emptyState;
    std::vector<engine::Ref<Weapons::WeaponSettings>> m_weapons;
    int m_currentIndex = 0;
};

// Which weapons a WeaponList keeps.
class IWeaponListCondition
{
public:
    virtual ~IWeaponListCondition() = default;
    virtual bool IsUnlock(const Weapons::WeaponSettings& weapon) const = 0;
};

// Owned, or rented while the rental runs.
class WeaponListUnlockWeapons final : public IWeaponListCondition
{
public:
    bool IsUnlock(const Weapons::WeaponSettings& weapon) const override { return weapon.IsUnlock(); }
};

// Unlocked and with at least one attachment.
class WeaponListUnlockAndContainAttachments final : public IWeaponListCondition
{
public:
    bool IsUnlock(const Weapons::WeaponSettings& weapon) const override
    {
        return weapon.IsUnlock() && !weapon.attachments.empty();
    }
};

// A rotating list of the player's weapons that pass a condition (used by no screen).
class WeaponList final
{
public:
    WeaponList(Data::PlayerSettings& playerSettings, const IWeaponListCondition& condition);

    void Refresh(const IWeaponListCondition& condition);
    // The first weapon, or null.
    Weapons::WeaponSettings* Current() const;
    void Next();
    void Prev();
    // Rotates the list so that the weapon comes first; nothing when it is not listed.
    void Select(const Weapons::WeaponSettings* weapon);
    void Select(Weapons::WeaponType type);
    const std::vector<engine::Ref<Weapons::WeaponSettings>>& List() const { return m_weapons; }

private:
    std::vector<engine::Ref<Weapons::WeaponSettings>> m_weapons;
    Data::PlayerSettings* m_playerSettings = nullptr;
};

} // namespace Vexmoor

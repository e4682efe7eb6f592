#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreSlots.h"
#include "game/ui/store/StoreWeapons.h"
#include "game/ui/widgets/CanvasFadeController.h"

namespace Vexmoor {

class StorePropBarMenu;

// Shows and hides a bar by fading its canvas group: Show fades in (raising OnShow at its start) and
// makes the group interactive once the fade is over; Hide fades out (OnHide); a change fades out, then
// in again.
class StoreFadeAnimation final : public Script
{
public:
    enum class AnimationState : std::int32_t
    {
        Change = 0,
        Open = 1,
    };

    engine::Event<> OnShow;
    engine::Event<> OnHide;

    void Show();
    void Hide();
    void StartOpen();
    void StartChange();
    // Hidden at once, not interactive.
    void ChangeWeapon();
    AnimationState state() const { return m_state; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnCompleteFade();
    void SetInteractable(bool value);

    engine::Ref<CanvasFadeController> m_fadeController;
    float m_speedFadeIn = 1.0f;
    float m_speedFadeOut = 1.0f;
    AnimationState m_state = AnimationState::Open;
    bool m_subscribed = false;
};

// The slot-group buttons of one weapon.
class StoreWeaponSlotsController final : public Script
{
public:
    engine::Event<int> OnSelectSlot;

    Weapons::WeaponSettings* Settings() const { return m_weapon.get(); }
    void SetIcon(int slot, engine::Sprite* icon);
    void SetSelected(int slot, bool value);
    void Clear();
    bool Equals(Weapons::WeaponType type) const;
    const std::vector<engine::Ref<StoreAttachmentSlotSelector>>& SlotButtons() const { return m_slotButtons; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnSlecteSlotCallback(int slot) { OnSelectSlot.Invoke(slot); }

    engine::Ref<Weapons::WeaponSettings> m_weapon;
    std::vector<engine::Ref<StoreAttachmentSlotSelector>> m_slotButtons;
};

// The slot-group buttons of every weapon; only the shown weapon's are active, each showing the preview
// icon of what its slot carries on the model.
class StoreWeaponSlotManager final : public Script
{
public:
    engine::Event<int> OnSelectSlot;

    void SetWeapon(StoreWeapon* model, int selectedSlot);
    void ChangeSelectedSlot(int slot);
    StoreWeaponSlotsController* CurrentController() const { return m_currentController.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnSelectSlotCallback(int slot) { OnSelectSlot.Invoke(slot); }

    std::vector<engine::Ref<StoreWeaponSlotsController>> m_controllers;
    engine::Ref<StoreWeaponSlotsController> m_currentController;
};

// What the attachment bar and the gadget bar share: the fade that shows the bar, its next, previous
// and clear buttons and the nothing-enabled mark. BindBar binds the buttons' clicks and the fade's
// show to the bar's handlers; UnbindBar undoes it.
class StoreBarMenu : public Script
{
public:
    virtual void OnClear() = 0;
    virtual void OnNextAttachment() = 0;
    virtual void OnPrevAttachment() = 0;
    engine::Image* ClearSelectionImage() const { return m_clearSelectionImage.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    virtual void OnShowFadeAnimation() = 0;
    void BindBar();
    void UnbindBar();

    engine::Ref<StoreFadeAnimation> m_fadeAnimation;
    engine::Ref<engine::Button> m_nextButton;
    engine::Ref<engine::Button> m_prevButton;
    engine::Ref<engine::Button> m_clearButton;
    engine::Ref<engine::Image> m_clearSelectionImage;
};

// The attachment bar of the chosen slot. A tap on an unlocked attachment equips it in the saved game
// and shows it alone in its slot; on a locked one it previews it on the model. Equipping and clearing
// first check that the weapon is still unlocked (a rental may have ended while the tab was open):
// when it is not, nothing changes and OnWeaponLocked asks the tab to refresh.
class StoreAttachmentBarMenu final : public StoreBarMenu
{
public:
    engine::Event<Weapons::WeaponSettings*, Weapons::AttachmentId> OnPurchase;
    engine::Event<Weapons::WeaponSettings*, Weapons::AttachmentId> OnPurchaseFaild;
    engine::Event<> OnWeaponLocked;

    void SetWeaponAttachments(StoreWeapon* weapon, bool isChangeWeapon);
    void UpdateMenu();
    void SetSlot(int slot);
    void OnClear() override;
    void OnNextAttachment() override;
    void OnPrevAttachment() override;
    int Slot() const { return m_slot; }
    const std::vector<engine::Ref<StoreAttachmentSelectButton>>& Buttons() const
    {
        return m_attachmnetsButton;
    }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnSelectSlot(int slot) { SetSlot(slot); }
    void OnShowFadeAnimation() override;
    void OnSelectedAttachment(StoreWeapon* weapon, Weapons::AttachmentId attachment);
    void OnPurchaseCallback(StoreWeapon* weapon, Weapons::AttachmentId attachment);
    void OnPurchaseFaildCallback(StoreWeapon* weapon, Weapons::AttachmentId attachment);
    // Whether the weapon shown is still unlocked; when not, the tab is asked to refresh.
    bool WeaponStillUnlocked();

    engine::Ref<StoreWeaponSlotManager> m_weaponSlotManager;
    engine::Ref<StoreTotalMoneyAnimation> m_totalMoneyAnimation;
    std::vector<engine::Ref<StoreAttachmentSelectButton>> m_attachmnetsButton;
    std::vector<const Weapons::AttachmentSettings*> m_weaponAttachments;
    int m_currentAttachment = 0;
    engine::Ref<StoreWeapon> m_weapon;
    int m_slot = -1;
    bool m_bound = false;
};

// The bar shared by the customize tab (attachments) and the character tab (the gadget).
class StoreCustomizeBarMenu final : public Script
{
public:
    void SetMode(StoreSlotModeSelector::Mode mode);
    void SetAttachment(StoreWeapon* weapon, bool isChangeWeapon);
    void SetProp(Data::PropSettings* propSettings, Data::PropType propType);
    StoreAttachmentBarMenu* AttachmentBar() const { return m_attachmentBar.get(); }
    StorePropBarMenu* PropBar() const { return m_propBar.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<StoreAttachmentBarMenu> m_attachmentBar;
    engine::Ref<StorePropBarMenu> m_propBar;
    std::vector<engine::Ref<StoreSlotModeSelector>> m_selectors;
};

// The customize tab: a weapon page over the unlocked weapons that take attachments, with the slot
// groups and the attachment bar. It saves the game at every activation, weapon change and purchase.
// Without such a weapon the page shows its empty state. When the shown weapon's rental has ended, the
// next tap that would change it rebuilds the page.
class StoreCustomizeMenu final : public StoreWeaponSubMenu
{
public:
    void OnNextButton() override;
    void OnPrevButton() override;
    Weapons::WeaponClass GetWeaponClass() const override { return Weapons::WeaponClass::None; }
    StoreWeaponManager::Filter GetWeaponFilter() const override;

    void UpdateAttchmentMenu(bool isChangeWeapon);
    void OnPurchase(Weapons::WeaponSettings* weapon, Weapons::AttachmentId attachment);
    void OnPurchaseFaild(Weapons::WeaponSettings* weapon, Weapons::AttachmentId attachment);
    // Rebuilds the list and the bar as an activation does (the weapon shown may have left the list).
    void Refresh();

    StoreCustomizeBarMenu* Bar() const { return m_attachmentBar.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void ShowCustomizeParts(bool active);

    engine::Ref<StoreCustomizeBarMenu> m_attachmentBar;
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<StoreWeaponSlotManager> m_weaponSlotManager;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::StoreFadeAnimation::AnimationState>
{
    static constexpr EnumEntry entries[] = {{"Change", 0}, {"Open", 1}};
};

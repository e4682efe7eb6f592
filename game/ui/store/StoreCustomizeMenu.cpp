/*
 * Runs the store's customize tab: it fades the attachment bar, marks the weapon's slots, lists the
 * attachments of the chosen slot and enables, clears or buys them. A new slot only starts a fade;
 * the fade's OnShow event then makes the bar load that slot's list. Purchases rise from the bar to
 * StoreCustomizeMenu, which runs them through StorePurchase and sends the weapon back down for a
 * redraw. If the weapon proves locked or a change does not go through, the bar raises
 * OnWeaponLocked and the tab rebuilds its weapon list.
 */
#include "game/ui/store/StoreCustomizeMenu.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "game/ui/store/StoreCharacterMenu.h"
#include "game/ui/store/StorePurchase.h"

namespace Vexmoor {

namespace {
// Shared by the attachment bar's changes and the tab's purchases when they call StorePurchase.
constexpr const char* CUSTOMIZE_PAGE = "StoreCustomizeMenu";

// Accepts null, so the callers can pass references that may not be set.
void SetObjectActive(const engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}
} // namespace

// ---- StoreFadeAnimation ---------------------------------------------------------------------------

void StoreFadeAnimation::OnActivate()
{
    CanvasFadeController* fade = m_fadeController.get();
    if (fade == nullptr) return;
    fade->OnComplete.Add(this, &StoreFadeAnimation::OnCompleteFade);
    // Remembers that the handler was really added, so OnDeactivate removes it only then.
    m_subscribed = true;
    // The bar starts hidden and without input, and stays so until StartOpen or StartChange is
    // called.
    SetInteractable(false);
    fade->SetAlpha(0.0f);
    fade->Stop();
}

void StoreFadeAnimation::OnDeactivate()
{
    if (CanvasFadeController* fade = m_fadeController.get(); fade != nullptr && m_subscribed)
        fade->OnComplete.Remove(this, &StoreFadeAnimation::OnCompleteFade);
    m_subscribed = false;
}

// Reaches the canvas group through the fade controller's target. Without a controller or a target
// the call does nothing.
void StoreFadeAnimation::SetInteractable(bool value)
{
    const CanvasFadeController* fade = m_fadeController.get();
    if (engine::CanvasGroup* group = fade != nullptr ? fade->Target() : nullptr)
        group->SetInteractable(value);
}

// OnShow is raised when the fade-in starts, not when it ends, so listeners can fill the bar with
// its new content as it appears.
void StoreFadeAnimation::Show()
{
    SetInteractable(true);
    if (CanvasFadeController* fade = m_fadeController.get()) {
        fade->SetAlpha(1.0f);
        fade->SetSpeed(m_speedFadeIn);
        fade->Play(-1.0f);
    }
    OnShow.Invoke();
}

void StoreFadeAnimation::Hide()
{
    // Input goes off before the fade-out begins, so the content about to be replaced cannot be
    // tapped any more.
    SetInteractable(false);
    if (CanvasFadeController* fade = m_fadeController.get()) {
        fade->SetAlpha(0.0f);
        fade->SetSpeed(m_speedFadeOut);
        fade->Play(-1.0f);
    }
    OnHide.Invoke();
}

void StoreFadeAnimation::StartOpen()
{
    Show();
    // Open tells OnCompleteFade that the next completion ends a fade-in, so nothing further is to
    // be started.
    m_state = AnimationState::Open;
}

void StoreFadeAnimation::StartChange()
{
    Hide();
    // Change tells OnCompleteFade that the next completion ends a fade-out and must be followed by
    // a fade-in.
    m_state = AnimationState::Change;
}

// Ends one step of the sequence. After StartChange the first completion finds Change, calls Show
// and sets Open; the second finds Open and just leaves the bar interactive. Without the switch to
// Open, each completion would start another fade-in.
void StoreFadeAnimation::OnCompleteFade()
{
    if (m_state == AnimationState::Open) {
        SetInteractable(true);
        return;
    }
    Show();
    m_state = AnimationState::Open;
}

// Hides the bar at once for a new weapon, without a fade and without raising OnHide. The state is
// left alone, because StartOpen and StartChange set it themselves.
void StoreFadeAnimation::ChangeWeapon()
{
    SetInteractable(false);
    if (CanvasFadeController* fade = m_fadeController.get()) {
        fade->SetAlpha(0.0f);
        fade->Stop();
    }
}

void StoreFadeAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_fadeController", m_fadeController);
    engine::Field(visitor, "m_speedFadeIn", m_speedFadeIn);
    engine::Field(visitor, "m_speedFadeOut", m_speedFadeOut);
}

// ---- Slot groups ----------------------------------------------------------------------------------

void StoreWeaponSlotsController::OnActivate()
{
    for (const engine::Ref<StoreAttachmentSlotSelector>& button : m_slotButtons)
        if (StoreAttachmentSlotSelector* target = button.get())
            target->OnSelectSlot.Add(this, &StoreWeaponSlotsController::OnSlecteSlotCallback);
}

void StoreWeaponSlotsController::OnDeactivate()
{
    for (const engine::Ref<StoreAttachmentSlotSelector>& button : m_slotButtons)
        if (StoreAttachmentSlotSelector* target = button.get())
            target->OnSelectSlot.Remove(this, &StoreWeaponSlotsController::OnSlecteSlotCallback);
}

// Matches by the button's own slot number, not by its position in the list. Buttons sharing a
// number all get the icon, and an unknown number changes nothing.
void StoreWeaponSlotsController::SetIcon(int slot, engine::Sprite* icon)
{
    for (const engine::Ref<StoreAttachmentSlotSelector>& button : m_slotButtons)
        if (StoreAttachmentSlotSelector* target = button.get(); target != nullptr && target->Slot() == slot)
            target->SetIcon(icon);
}

// Visits all the buttons so that selecting one deselects the rest. For buttons with slots 0, 1 and
// 2, passing 1 and true leaves only slot 1 selected; passing false deselects all three.
void StoreWeaponSlotsController::SetSelected(int slot, bool value)
{
    for (const engine::Ref<StoreAttachmentSlotSelector>& button : m_slotButtons)
        if (StoreAttachmentSlotSelector* target = button.get())
            target->SetSelected(value && target->Slot() == slot);
}

void StoreWeaponSlotsController::Clear()
{
    for (const engine::Ref<StoreAttachmentSlotSelector>& button : m_slotButtons)
        if (StoreAttachmentSlotSelector* target = button.get()) {
            target->SetIcon(nullptr);
            target->SetSelected(false);
        }
}

// With no weapon set the answer is false for any type.
bool StoreWeaponSlotsController::Equals(Weapons::WeaponType type) const
{
    const Weapons::WeaponSettings* weapon = m_weapon.get();
    return weapon != nullptr && weapon->type == type;
}

void StoreWeaponSlotsController::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_weapon", m_weapon);
    engine::Field(visitor, "m_slotButtons", m_slotButtons);
}

void StoreWeaponSlotManager::OnActivate()
{
    for (const engine::Ref<StoreWeaponSlotsController>& controller : m_controllers)
        if (StoreWeaponSlotsController* target = controller.get())
            target->OnSelectSlot.Add(this, &StoreWeaponSlotManager::OnSelectSlotCallback);
}

void StoreWeaponSlotManager::OnDeactivate()
{
    for (const engine::Ref<StoreWeaponSlotsController>& controller : m_controllers)
        if (StoreWeaponSlotsController* target = controller.get())
            target->OnSelectSlot.Remove(this, &StoreWeaponSlotManager::OnSelectSlotCallback);
}

// Activates the slot layout that belongs to the model's weapon and deactivates the others, then
// redraws its icons and selection. A null model deactivates all the layouts.
void StoreWeaponSlotManager::SetWeapon(StoreWeapon* model, int selectedSlot)
{
    const Weapons::WeaponSettings* settings = model != nullptr ? model->Settings() : nullptr;
    StoreWeaponSlotsController* found = nullptr;
    for (const engine::Ref<StoreWeaponSlotsController>& controller : m_controllers) {
        StoreWeaponSlotsController* target = controller.get();
        if (target == nullptr) continue;
        // Compared by address, so a layout must refer to the very settings object the model uses;
        // an equal copy would not match.
        const bool current = settings != nullptr && target->Settings() == settings;
        if (current) found = target;
        target->gameObject()->SetActive(current);
    }
    // Also guards the code below: a layout is found only when the settings exist, and they exist
    // only when the model does.
    if (found == nullptr) return;
    m_currentController = found;
    // Clearing needs a pass of its own because several attachments can share a slot. If a shown
    // attachment and a hidden one both belong to slot 0, clearing and setting in one loop would
    // let the later hidden entry erase the icon just set.
    for (const Weapons::AttachmentSettings& entry : settings->attachments)
        found->SetIcon(entry.slot, nullptr);
    for (const Weapons::AttachmentSettings& entry : settings->attachments)
        if (model->IsEnableAttachment(entry.id)) found->SetIcon(entry.slot, entry.icon.previewIcon.get());
    // A slot of -1 matches no ordinary slot number, so it leaves the layout without a selection.
    ChangeSelectedSlot(selectedSlot);
}

void StoreWeaponSlotManager::ChangeSelectedSlot(int slot)
{
    if (StoreWeaponSlotsController* controller = m_currentController.get())
        controller->SetSelected(slot, true);
}

void StoreWeaponSlotManager::VisitFields(engine::FieldVisitor& visitor)
{
    // The current controller is not visited, since SetWeapon works it out from the list.
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_controllers", m_controllers);
}

// ---- StoreBarMenu ---------------------------------------------------------------------------------

void StoreBarMenu::BindBar()
{
    // The handlers are virtual, so binding the base class's member functions still calls the
    // derived bar's version. UnbindBar has to name the same functions to undo this.
    if (engine::Button* next = m_nextButton.get())
        next->onClick.AddListener(this, &StoreBarMenu::OnNextAttachment);
    if (engine::Button* prev = m_prevButton.get())
        prev->onClick.AddListener(this, &StoreBarMenu::OnPrevAttachment);
    if (engine::Button* clear = m_clearButton.get()) clear->onClick.AddListener(this, &StoreBarMenu::OnClear);
    if (StoreFadeAnimation* fade = m_fadeAnimation.get())
        fade->OnShow.Add(this, &StoreBarMenu::OnShowFadeAnimation);
}

void StoreBarMenu::UnbindBar()
{
    if (engine::Button* next = m_nextButton.get())
        next->onClick.RemoveListener(this, &StoreBarMenu::OnNextAttachment);
    if (engine::Button* prev = m_prevButton.get())
        prev->onClick.RemoveListener(this, &StoreBarMenu::OnPrevAttachment);
    if (engine::Button* clear = m_clearButton.get())
        clear->onClick.RemoveListener(this, &StoreBarMenu::OnClear);
    if (StoreFadeAnimation* fade = m_fadeAnimation.get())
        fade->OnShow.Remove(this, &StoreBarMenu::OnShowFadeAnimation);
}

void StoreBarMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_fadeAnimation", m_fadeAnimation);
    engine::Field(visitor, "m_nextButton", m_nextButton);
    engine::Field(visitor, "m_prevButton", m_prevButton);
    engine::Field(visitor, "m_clearButton", m_clearButton);
    engine::Field(visitor, "m_clearSelectionImage", m_clearSelectionImage);
}

// ---- StoreAttachmentBarMenu -----------------------------------------------------------------------

void StoreAttachmentBarMenu::OnActivate()
{
    // Works as in StorePropBarMenu: the flag lets OnDeactivate undo the bindings once, and only
    // after an activation.
    m_bound = true;
    BindBar();
    if (StoreWeaponSlotManager* slots = m_weaponSlotManager.get())
        slots->OnSelectSlot.Add(this, &StoreAttachmentBarMenu::OnSelectSlot);
    for (engine::Button* button : {m_nextButton.get(), m_prevButton.get()})
        if (button != nullptr) button->SetInteractable(false);
    for (const engine::Ref<StoreAttachmentSelectButton>& button : m_attachmnetsButton)
        if (StoreAttachmentSelectButton* target = button.get()) {
            target->OnSelected.Add(this, &StoreAttachmentBarMenu::OnSelectedAttachment);
            target->OnPurchase.Add(this, &StoreAttachmentBarMenu::OnPurchaseCallback);
            target->OnPurchaseFaild.Add(this, &StoreAttachmentBarMenu::OnPurchaseFaildCallback);
        }
    // No slot is chosen yet, so the first choice takes the opening fade in SetSlot.
    m_slot = -1;
}

void StoreAttachmentBarMenu::OnDeactivate()
{
    if (!m_bound) return;
    m_bound = false;
    UnbindBar();
    if (StoreWeaponSlotManager* slots = m_weaponSlotManager.get())
        slots->OnSelectSlot.Remove(this, &StoreAttachmentBarMenu::OnSelectSlot);
    for (const engine::Ref<StoreAttachmentSelectButton>& button : m_attachmnetsButton)
        if (StoreAttachmentSelectButton* target = button.get()) {
            target->OnSelected.Remove(this, &StoreAttachmentBarMenu::OnSelectedAttachment);
            target->OnPurchase.Remove(this, &StoreAttachmentBarMenu::OnPurchaseCallback);
            target->OnPurchaseFaild.Remove(this, &StoreAttachmentBarMenu::OnPurchaseFaildCallback);
        }
}

// With isChangeWeapon true, the chosen slot is dropped and the bar hidden, because the slot
// belonged to the former weapon. With false, the slot is kept and its list reloaded, as is needed
// after a fade or a purchase. Either way the listing starts again at its first entry.
void StoreAttachmentBarMenu::SetWeaponAttachments(StoreWeapon* weapon, bool isChangeWeapon)
{
    m_weapon = weapon;
    m_currentAttachment = 0;
    if (isChangeWeapon) {
        m_slot = -1;
        if (StoreFadeAnimation* fade = m_fadeAnimation.get()) fade->ChangeWeapon();
    }
    // Emptied first, so that having no slot or no weapon leaves an empty list and UpdateMenu
    // clears the buttons.
    m_weaponAttachments.clear();
    const Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->Settings() : nullptr;
    if (m_slot >= 0 && settings != nullptr) m_weaponAttachments = settings->GetAttachmensBySlot(m_slot);
    UpdateMenu();
}

void StoreAttachmentBarMenu::UpdateMenu()
{
    StoreWeapon* weapon = m_weapon.get();
    const int listed = static_cast<int>(m_weaponAttachments.size());
    const int buttons = static_cast<int>(m_attachmnetsButton.size());
    // Counts the entries from the current position that fit on the buttons. With 5 listed,
    // position 3 and 4 buttons this is min(2, 4) = 2: the first two buttons show entries 3 and 4
    // and the other two are cleared.
    const int shown = std::min(listed - m_currentAttachment, buttons);
    for (int i = 0; i < buttons; ++i) {
        StoreAttachmentSelectButton* button = m_attachmnetsButton[static_cast<std::size_t>(i)].get();
        if (button == nullptr) continue;
        if (i < shown)
            button->SetAttachment(weapon,
                                  m_weaponAttachments[static_cast<std::size_t>(m_currentAttachment + i)]->id);
        else
            button->SetAttachment(nullptr, Weapons::AttachmentId::None);
    }
    // Asks the displayed model, not the saved settings, so a previewed attachment also turns the
    // clear mark off.
    bool anyShown = false;
    for (const Weapons::AttachmentSettings* entry : m_weaponAttachments)
        anyShown = anyShown || (weapon != nullptr && weapon->IsEnableAttachment(entry->id));
    if (engine::Image* mark = m_clearSelectionImage.get()) mark->SetEnabled(!anyShown);
    // Passing the slot again lets the manager redraw the icons and keep the selection in step with
    // the list.
    if (StoreWeaponSlotManager* slots = m_weaponSlotManager.get()) slots->SetWeapon(weapon, m_slot);
}

// Does not reload the list itself. OnShowFadeAnimation does that, so on a change the old entries
// stay on the buttons until the fade-out has completed.
void StoreAttachmentBarMenu::SetSlot(int slot)
{
    if (slot == m_slot) return;
    const int previous = m_slot;
    // Must be set before the fade starts: StartOpen raises OnShow within the call, and the list is
    // then loaded for this slot.
    m_slot = slot;
    if (StoreFadeAnimation* fade = m_fadeAnimation.get()) {
        if (previous == -1)
            fade->StartOpen();
        else
            fade->StartChange();
    }
    // Marks the new slot at once instead of waiting for the fade.
    if (StoreWeaponSlotManager* slots = m_weaponSlotManager.get()) slots->SetWeapon(m_weapon.get(), m_slot);
}

// Puts the model back to its saved look before moving on. The list still holds the entries of the
// slot being left, so a locked attachment that was only previewed there is hidden and the enabled
// one shown again.
void StoreAttachmentBarMenu::OnShowFadeAnimation()
{
    StoreWeapon* weapon = m_weapon.get();
    const Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->Settings() : nullptr;
    if (settings != nullptr)
        for (const Weapons::AttachmentSettings* entry : m_weaponAttachments) {
            if (settings->IsEnableAttachment(entry->id))
                weapon->ShowAttachment(entry->id);
            else
                weapon->HideAttachent(entry->id);
        }
    // Has to come last, because it replaces the list the loop above works on.
    SetWeaponAttachments(weapon, false);
}

// More than a query: on failure it raises OnWeaponLocked, and the tab answers by rebuilding its
// list and resetting this bar. Callers must return at once when it gives false.
bool StoreAttachmentBarMenu::WeaponStillUnlocked()
{
    const StoreWeapon* weapon = m_weapon.get();
    const Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->Settings() : nullptr;
    if (settings != nullptr && settings->IsUnlock()) return true;
    OnWeaponLocked.Invoke();
    return false;
}

// An unlocked attachment is enabled in the settings and shown on the model. A locked one is only
// shown, as a preview that lasts until OnShowFadeAnimation restores the saved look.
void StoreAttachmentBarMenu::OnSelectedAttachment(StoreWeapon* weapon, Weapons::AttachmentId attachment)
{
    if (weapon == nullptr || weapon->Settings() == nullptr) {
        UpdateMenu();
        return;
    }
    if (!WeaponStillUnlocked()) return;
    Weapons::WeaponSettings& settings = *weapon->Settings();
    // Change runs only for an unlocked attachment. If it returns false, the settings cannot be
    // relied on to have changed, so the model is not touched and the tab refreshes instead.
    if (settings.IsUnlockAttachment(attachment) &&
        !StorePurchase::Change(CUSTOMIZE_PAGE, [&] { settings.EnableAttachment(attachment); })) {
        OnWeaponLocked.Invoke();
        return;
    }
    // The slot's other attachments are hidden first, so that only the chosen one is left on the
    // model.
    for (const Weapons::AttachmentSettings* entry : m_weaponAttachments)
        weapon->HideAttachent(entry->id);
    weapon->ShowAttachment(attachment);
    UpdateMenu();
}

// Passes the weapon's settings on in place of the model, or null when there is no model.
void StoreAttachmentBarMenu::OnPurchaseCallback(StoreWeapon* weapon, Weapons::AttachmentId attachment)
{
    OnPurchase.Invoke(weapon != nullptr ? weapon->Settings() : nullptr, attachment);
}

void StoreAttachmentBarMenu::OnPurchaseFaildCallback(StoreWeapon* weapon, Weapons::AttachmentId attachment)
{
    // The coin warning starts here, while the sound is left to the tab that receives the event.
    if (StoreTotalMoneyAnimation* warning = m_totalMoneyAnimation.get()) warning->StartAnimation();
    OnPurchaseFaild.Invoke(weapon != nullptr ? weapon->Settings() : nullptr, attachment);
}

void StoreAttachmentBarMenu::OnClear()
{
    StoreWeapon* weapon = m_weapon.get();
    if (weapon == nullptr || weapon->Settings() == nullptr) {
        UpdateMenu();
        return;
    }
    if (!WeaponStillUnlocked()) return;
    Weapons::WeaponSettings& settings = *weapon->Settings();
    // One Change covers the whole slot, so the page's check and its answer apply to all the
    // disabled entries together. Entries that are locked or already off are skipped.
    const bool cleared = StorePurchase::Change(CUSTOMIZE_PAGE, [&] {
        for (const Weapons::AttachmentSettings* entry : m_weaponAttachments)
            if (entry->enable && settings.IsUnlockAttachment(entry->id))
                settings.DisableAttachment(entry->id);
    });
    if (!cleared) {
        OnWeaponLocked.Invoke();
        return;
    }
    // Hides every entry, not just the disabled ones, so a previewed locked attachment disappears
    // as well.
    for (const Weapons::AttachmentSettings* entry : m_weaponAttachments)
        weapon->HideAttachent(entry->id);
    UpdateMenu();
}

// Moves by one entry, not by a full row of buttons, and stops at the last: with 3 entries the
// position goes 0, 1, 2 and stays at 2.
void StoreAttachmentBarMenu::OnNextAttachment()
{
    // The size is cast to int before the subtraction, because an unsigned 0 - 1 would wrap around.
    // An empty list thus gives max(0, -1) = 0.
    const int last = std::max(0, static_cast<int>(m_weaponAttachments.size()) - 1);
    m_currentAttachment = std::min(m_currentAttachment + 1, last);
    UpdateMenu();
}

void StoreAttachmentBarMenu::OnPrevAttachment()
{
    // Stops at 0, which keeps the index used in UpdateMenu from going negative.
    m_currentAttachment = std::max(m_currentAttachment - 1, 0);
    UpdateMenu();
}

void StoreAttachmentBarMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // The weapon, its list, the position and the slot are not visited, as they are set while the
    // bar is in use.
    StoreBarMenu::VisitFields(visitor);
    engine::Field(visitor, "m_weaponSlotManager", m_weaponSlotManager);
    engine::Field(visitor, "m_totalMoneyAnimation", m_totalMoneyAnimation);
    engine::Field(visitor, "m_attachmnetsButton", m_attachmnetsButton);
}

// ---- StoreCustomizeBarMenu ------------------------------------------------------------------------

void StoreCustomizeBarMenu::SetMode(StoreSlotModeSelector::Mode mode)
{
    // All the selectors get the same mode, so the attachment and gadget layouts are switched
    // together.
    for (const engine::Ref<StoreSlotModeSelector>& selector : m_selectors)
        if (StoreSlotModeSelector* target = selector.get()) target->SetSlotMode(mode);
}

void StoreCustomizeBarMenu::SetAttachment(StoreWeapon* weapon, bool isChangeWeapon)
{
    // Set on every call, because SetProp may have left the shared selectors in Prop mode.
    SetMode(StoreSlotModeSelector::Mode::Attachment);
    if (StoreAttachmentBarMenu* bar = m_attachmentBar.get())
        bar->SetWeaponAttachments(weapon, isChangeWeapon);
}

void StoreCustomizeBarMenu::SetProp(Data::PropSettings* propSettings, Data::PropType propType)
{
    SetMode(StoreSlotModeSelector::Mode::Prop);
    if (StorePropBarMenu* bar = m_propBar.get()) bar->SetProp(propSettings, propType);
}

void StoreCustomizeBarMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_attachmentBar", m_attachmentBar);
    engine::Field(visitor, "m_propBar", m_propBar);
    engine::Field(visitor, "m_selectors", m_selectors);
}

// ---- StoreCustomizeMenu ---------------------------------------------------------------------------

StoreWeaponManager::Filter StoreCustomizeMenu::GetWeaponFilter() const
{
    // Lists only weapons that are unlocked and have at least one attachment. The filter captures
    // nothing, so a single static instance serves every call.
    static const StoreWeaponManager::Filter customizable = [](const Weapons::WeaponSettings& weapon) {
        return weapon.IsUnlock() && !weapon.attachments.empty();
    };
    return customizable;
}

void StoreCustomizeMenu::OnActivate()
{
    StoreWeaponSubMenu::OnActivate();
    // With no customizable weapon, both the bar and the slot layouts stay hidden.
    ShowCustomizeParts(HasWeapons());
    if (StoreCustomizeBarMenu* bar = m_attachmentBar.get())
        if (StoreAttachmentBarMenu* attachments = bar->AttachmentBar()) {
            attachments->OnPurchase.Add(this, &StoreCustomizeMenu::OnPurchase);
            attachments->OnPurchaseFaild.Add(this, &StoreCustomizeMenu::OnPurchaseFaild);
            // Connects the bar's lock report to Refresh, which drops weapons that no longer pass
            // the filter.
            attachments->OnWeaponLocked.Add(this, &StoreCustomizeMenu::Refresh);
        }
    UpdateAttchmentMenu(true);
}

void StoreCustomizeMenu::OnDeactivate()
{
    StoreWeaponSubMenu::OnDeactivate();
    if (StoreCustomizeBarMenu* bar = m_attachmentBar.get())
        if (StoreAttachmentBarMenu* attachments = bar->AttachmentBar()) {
            attachments->OnPurchase.Remove(this, &StoreCustomizeMenu::OnPurchase);
            attachments->OnPurchaseFaild.Remove(this, &StoreCustomizeMenu::OnPurchaseFaild);
            attachments->OnWeaponLocked.Remove(this, &StoreCustomizeMenu::Refresh);
        }
    // Hidden whatever the weapon list holds, since the tab is being left.
    ShowCustomizeParts(false);
}

void StoreCustomizeMenu::ShowCustomizeParts(bool active)
{
    SetObjectActive(m_attachmentBar.get(), active);
    SetObjectActive(m_weaponSlotManager.get(), active);
}

void StoreCustomizeMenu::OnNextButton()
{
    StoreWeaponSubMenu::OnNextButton();
    // True because the slot chosen for the previous weapon means nothing for the next one.
    UpdateAttchmentMenu(true);
}

void StoreCustomizeMenu::OnPrevButton()
{
    StoreWeaponSubMenu::OnPrevButton();
    UpdateAttchmentMenu(true);
}

// Saves even when there is no weapon to show, so activation, weapon changes and refreshes all end
// in a save. Code that must not save has to call SetAttachment on the bar directly.
void StoreCustomizeMenu::UpdateAttchmentMenu(bool isChangeWeapon)
{
    if (StoreCustomizeBarMenu* bar = m_attachmentBar.get(); bar != nullptr && HasWeapons())
        bar->SetAttachment(CurrentWeapon(), isChangeWeapon);
    StorePurchase::Save();
}

// The list is rebuilt first, because both HasWeapons and CurrentWeapon are read from it
// afterwards.
void StoreCustomizeMenu::Refresh()
{
    RebuildList();
    ShowCustomizeParts(HasWeapons());
    UpdateAttchmentMenu(true);
}

// The weapon argument is not used: the purchase is made by attachment id alone.
void StoreCustomizeMenu::OnPurchase(Weapons::WeaponSettings* /*weapon*/, Weapons::AttachmentId attachment)
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    if (settings == nullptr) return;
    // An empty result means StorePurchase refused to run the purchase; otherwise it carries the
    // answer of PurchaseAttachment.
    const std::optional<Data::PurhcaseResult> result =
        StorePurchase::Run(CUSTOMIZE_PAGE, [&] { return settings->PurchaseAttachment(attachment); });
    if (result == Data::PurhcaseResult::Succesfull) {
        // Saved right after the purchase, before the display is touched.
        StorePurchase::Save();
        ShowAttachment(attachment);
    }
    // A refusal plays the same sound as too few coins.
    PlayPurchaseAudio(result.value_or(Data::PurhcaseResult::InsuficienteMoney));
    // A purchase that ran, bought or not, refreshes through UpdateAttchmentMenu and so saves.
    // Passing false keeps the slot open, so the player still sees the attachment just tried.
    if (result) {
        UpdateAttchmentMenu(false);
        return;
    }
    // Refused: nothing was bought, so nothing is saved; the bar shows the item as it is.
    if (StoreCustomizeBarMenu* bar = m_attachmentBar.get()) bar->SetAttachment(CurrentWeapon(), false);
}

void StoreCustomizeMenu::OnPurchaseFaild(Weapons::WeaponSettings* /*weapon*/,
                                         Weapons::AttachmentId /*attachment*/)
{
    // The bar has already started the coin warning, so only the sound is left to do.
    PlayPurchaseAudio(Data::PurhcaseResult::InsuficienteMoney);
}

void StoreCustomizeMenu::VisitFields(engine::FieldVisitor& visitor)
{
    StoreWeaponSubMenu::VisitFields(visitor);
    engine::Field(visitor, "m_attachmentBar", m_attachmentBar);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_weaponSlotManager", m_weaponSlotManager);
}

} // namespace Vexmoor

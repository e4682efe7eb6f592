/*
 * Drives the store's character tab, where one gadget can be previewed, enabled, disabled and
 * bought. Events rise from the gadget buttons to the bar, which handles selection itself and
 * forwards purchases to the tab. The tab runs the purchase through StorePurchase and hands the
 * gadget down again with SetProp, which redraws the bar from the gadget's current state. Handlers
 * are added on activation and removed on deactivation, so a new subscription needs its matching
 * removal.
 */
#include "game/ui/store/StoreCharacterMenu.h"

#include "game/ui/store/StorePurchase.h"

namespace Vexmoor {

namespace {
// Both classes below pass this name, so enabling, clearing and buying a gadget reach StorePurchase
// under the same page.
constexpr const char* CHARACTER_PAGE = "StoreCharacterMenu";
}

// ---- StorePropBarMenu -----------------------------------------------------------------------------

void StorePropBarMenu::OnActivate()
{
    // Records that the handlers are attached, so a deactivation without a preceding activation
    // removes nothing.
    m_bound = true;
    BindBar();
    if (StoreAttachmentSlotSelector* slot = m_slotSelector.get())
        slot->OnSelectSlot.Add(this, &StorePropBarMenu::OnSelectSlot);
    for (const engine::Ref<StorePropSelectedButton>& button : m_propsButtons)
        if (StorePropSelectedButton* target = button.get()) {
            target->OnSelected.Add(this, &StorePropBarMenu::OnSelectedCallback);
            target->OnPurchase.Add(this, &StorePropBarMenu::OnPurchaseCallback);
            target->OnPurchaseFaild.Add(this, &StorePropBarMenu::OnPurchaseFaildCallback);
        }
    // -1 stands for no slot chosen, which makes the first slot tap take the opening fade instead
    // of the changing one.
    m_slot = -1;
}

void StorePropBarMenu::OnDeactivate()
{
    if (!m_bound) return;
    // Cleared before the removals, so a second deactivation in a row returns at the check above.
    m_bound = false;
    UnbindBar();
    if (StoreAttachmentSlotSelector* slot = m_slotSelector.get())
        slot->OnSelectSlot.Remove(this, &StorePropBarMenu::OnSelectSlot);
    for (const engine::Ref<StorePropSelectedButton>& button : m_propsButtons)
        if (StorePropSelectedButton* target = button.get()) {
            target->OnSelected.Remove(this, &StorePropBarMenu::OnSelectedCallback);
            target->OnPurchase.Remove(this, &StorePropBarMenu::OnPurchaseCallback);
            target->OnPurchaseFaild.Remove(this, &StorePropBarMenu::OnPurchaseFaildCallback);
        }
}

// The type argument is ignored: UpdateMenu reads the type from the gadget itself, so the value
// passed by the caller has no effect.
void StorePropBarMenu::SetProp(Data::PropSettings* propSettings, Data::PropType /*propType*/)
{
    m_prop = propSettings;
    UpdateMenu();
}

void StorePropBarMenu::UpdateMenu()
{
    Data::PropSettings* prop = m_prop.get();
    // Only the first button ever receives the gadget. With three buttons, the second and third are
    // emptied with a null gadget, and the Turret type is mere filler there.
    for (std::size_t i = 0; i < m_propsButtons.size(); ++i)
        if (StorePropSelectedButton* button = m_propsButtons[i].get()) {
            if (i == 0 && prop != nullptr)
                button->SetProp(prop, prop->type);
            else
                button->SetProp(nullptr, Data::PropType::Turret);
        }
    // The clear mark and the slot icon are opposites: an enabled gadget shows its icon, otherwise
    // the mark is on and the icon is empty.
    const bool enabled = prop != nullptr && prop->IsEnable();
    if (engine::Image* mark = m_clearSelectionImage.get()) mark->SetEnabled(!enabled);
    if (StoreAttachmentSlotSelector* slot = m_slotSelector.get()) {
        slot->SetSelected(m_slot != -1);
        slot->SetIcon(enabled ? prop->icons.preview.get() : nullptr);
    }
}

// Moving from -1 to 0 opens the bar; moving from 0 to 1 fades out first. With a fade present, the
// redraw comes from its OnShow event through OnShowFadeAnimation.
void StorePropBarMenu::OnSelectSlot(int slot)
{
    if (slot == m_slot) return;
    const int previous = m_slot;
    // Set before the fade starts, because StartOpen raises OnShow within the call and UpdateMenu
    // reads the slot.
    m_slot = slot;
    StoreFadeAnimation* fade = m_fadeAnimation.get();
    if (fade == nullptr) {
        UpdateMenu();
        return;
    }
    if (previous == -1)
        fade->StartOpen();
    else
        fade->StartChange();
}

void StorePropBarMenu::OnSelectedCallback(Data::PropSettings* prop, Data::PropType /*type*/)
{
    if (prop == nullptr) return;
    if (prop->IsUnlock()) {
        // The answer of Change is not needed, since UpdateMenu redraws from whatever state the
        // gadget ends up in.
        StorePurchase::Change(CHARACTER_PAGE, [&] { prop->Enable(); });
        UpdateMenu();
        return;
    }
    // The refresh must come before the preview, because it resets the slot icon and would wipe the
    // locked gadget's picture.
    UpdateMenu();
    if (StoreAttachmentSlotSelector* slot = m_slotSelector.get()) slot->SetIcon(prop->icons.preview.get());
}

void StorePropBarMenu::OnClear()
{
    if (Data::PropSettings* prop = m_prop.get())
        StorePurchase::Change(CHARACTER_PAGE, [&] { prop->Disable(); });
    UpdateMenu();
}

void StorePropBarMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // The current gadget, slot and bound flag are not visited: they are run-time state set by
    // SetProp, slot taps and activation.
    StoreBarMenu::VisitFields(visitor);
    engine::Field(visitor, "m_slotSelector", m_slotSelector);
    engine::Field(visitor, "m_propsButtons", m_propsButtons);
}

// ---- StoreCharacterMenu ---------------------------------------------------------------------------

StorePropBarMenu* StoreCharacterMenu::PropBar() const
{
    // Null when the customize bar is not set, so callers check the result before subscribing.
    const StoreCustomizeBarMenu* bar = m_customizeMenu.get();
    return bar != nullptr ? bar->PropBar() : nullptr;
}

void StoreCharacterMenu::OnActivate()
{
    StoreSubMenu::OnActivate();
    if (engine::GameObject* display = m_chracterController.get()) display->SetActive(true);
    if (StoreCustomizeBarMenu* bar = m_customizeMenu.get()) bar->gameObject()->SetActive(true);
    if (StorePropBarMenu* props = PropBar()) {
        props->OnPurchase.Add(this, &StoreCharacterMenu::OnPurchase);
        props->OnPurchaseFaild.Add(this, &StoreCharacterMenu::OnPurchaseFaild);
    }
    UpdateMenu();
    // The tab has a single gadget and its next and previous handlers are empty, so the arrows
    // would do nothing.
    HidePrevAndNextButtons();
}

void StoreCharacterMenu::OnDeactivate()
{
    StoreSubMenu::OnDeactivate();
    if (engine::GameObject* display = m_chracterController.get()) display->SetActive(false);
    if (StorePropBarMenu* props = PropBar()) {
        props->OnPurchase.Remove(this, &StoreCharacterMenu::OnPurchase);
        props->OnPurchaseFaild.Remove(this, &StoreCharacterMenu::OnPurchaseFaild);
    }
    // Switched off only after the handlers are removed.
    if (StoreCustomizeBarMenu* bar = m_customizeMenu.get()) bar->gameObject()->SetActive(false);
}

// SetProp on the customize bar also puts the slot selectors into Prop mode, so each refresh
// restores that mode.
void StoreCharacterMenu::UpdateMenu()
{
    if (StoreCustomizeBarMenu* bar = m_customizeMenu.get())
        bar->SetProp(propSettings.get(), Data::PropType::Radar);
}

void StoreCharacterMenu::OnPurchase(Data::PropSettings* prop)
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    if (settings == nullptr || prop == nullptr) return;
    // The result is empty when StorePurchase refuses to run the purchase, which is different from
    // a purchase that ran and found too few coins.
    const std::optional<Data::PurhcaseResult> result =
        StorePurchase::Run(CHARACTER_PAGE, [&] { return settings->PurchaseProp(*prop); });
    // An empty result never equals Succesfull, so only a completed purchase is saved.
    if (result == Data::PurhcaseResult::Succesfull) StorePurchase::Save();
    // A refusal has no result of its own to play and falls back to the sound for too few coins.
    if (const StoreAudioButtonController* audio = m_audioController.get())
        audio->PlayPurchase(result.value_or(Data::PurhcaseResult::InsuficienteMoney));
    UpdateMenu();
}

// Reached when the button itself reports the failure. No purchase is attempted, so there is
// nothing to save or redraw.
void StoreCharacterMenu::OnPurchaseFaild(Data::PropSettings* /*prop*/)
{
    if (StoreTotalMoneyAnimation* warning = m_moneyAnimation.get()) warning->StartAnimation();
    if (const StoreAudioButtonController* audio = m_audioController.get())
        audio->PlayPurchase(Data::PurhcaseResult::InsuficienteMoney);
}

void StoreCharacterMenu::VisitFields(engine::FieldVisitor& visitor)
{
    StoreSubMenu::VisitFields(visitor);
    engine::Field(visitor, "propSettings", propSettings);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_chracterController", m_chracterController);
    engine::Field(visitor, "m_audioController", m_audioController);
    engine::Field(visitor, "m_customizeMenu", m_customizeMenu);
    engine::Field(visitor, "m_moneyAnimation", m_moneyAnimation);
}

} // namespace Vexmoor

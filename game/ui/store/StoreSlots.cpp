/*
 * Implements the slots of the store's bars and the two-step purchase of a locked item. A tap on
 * the price raises OnSelected, the slot answers with ShowPopup, and the popup's confirm travels
 * back as an event through the price button to the slot's own listeners. No coins are taken here;
 * the wallet is only read. A slot stores its item first, draws it next and prices it last, and
 * that order matters. The popup and the price button add their listeners on activation and remove
 * them on deactivation.
 */
#include "game/ui/store/StoreSlots.h"

#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/ui/store/StorePurchase.h"

namespace Vexmoor {

void StorePurchasePopup::OnActivate()
{
    if (engine::Button* close = m_closeButton.get())
        close->onClick.AddListener(this, &StorePurchasePopup::CallOnClose);
    if (engine::Button* confirm = m_confirmButton.get())
        confirm->onClick.AddListener(this, &StorePurchasePopup::CallOnPurchase);
}

void StorePurchasePopup::OnDeactivate()
{
    if (engine::Button* close = m_closeButton.get())
        close->onClick.RemoveListener(this, &StorePurchasePopup::CallOnClose);
    if (engine::Button* confirm = m_confirmButton.get())
        confirm->onClick.RemoveListener(this, &StorePurchasePopup::CallOnPurchase);
}

void StorePurchasePopup::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_closeButton", m_closeButton);
    engine::Field(visitor, "m_confirmButton", m_confirmButton);
}

void StoreSlotPurchaseButton::OnActivate()
{
    ShowPrice(true);
    StorePurchasePopup* popup = m_purchasePopup.get();
    if (popup == nullptr) return;
    // The price was just turned on, so a popup still open from an earlier activation is closed to
    // keep the two from showing together.
    popup->gameObject()->SetActive(false);
    popup->OnPurchase.Add(this, &StoreSlotPurchaseButton::OnPurchaseConfirm);
    popup->OnClose.Add(this, &StoreSlotPurchaseButton::HidePopup);
    m_subscribed = true;
}

void StoreSlotPurchaseButton::OnDeactivate()
{
    StorePurchasePopup* popup = m_purchasePopup.get();
    // The flag is set only once both handlers were added, so a popup that was missing at
    // activation has nothing removed from it here.
    if (popup == nullptr || !m_subscribed) return;
    m_subscribed = false;
    popup->OnPurchase.Remove(this, &StoreSlotPurchaseButton::OnPurchaseConfirm);
    popup->OnClose.Remove(this, &StoreSlotPurchaseButton::HidePopup);
}

void StoreSlotPurchaseButton::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    if (isActiveAndEnabled()) OnSelected.Invoke();
}

void StoreSlotPurchaseButton::SetPrice(int price)
{
    // Stored before the check, so Price() and ShowPopup work with the latest value even when the
    // button is hidden.
    m_price = price;
    // Nothing in this method turns the object back on. The slot's Show does that when a locked
    // item is drawn, which is why Show has to run before the price is set.
    if (!StorePurchase::IsValidPrice(price)) {
        // Not for sale: no price to tap.
        gameObject()->SetActive(false);
        return;
    }
    if (engine::Text* text = m_priceText.get()) text->SetText(Utility::MoneyToString(price));
    if (StorePriceColorController* color = m_priceColor.get()) color->SetPrice(price);
}

void StoreSlotPurchaseButton::SetAttachment(Weapons::AttachmentId attachment)
{
    const GameManager* economy = GameManager::Instance();
    // Without the economy, -1 fails the price check and takes the same route as an item that is
    // not for sale.
    SetPrice(economy != nullptr ? economy->GetAttachmentPrice(attachment) : -1);
}

void StoreSlotPurchaseButton::SetProp(Data::PropType prop)
{
    const GameManager* economy = GameManager::Instance();
    SetPrice(economy != nullptr ? economy->GetPropPrice(prop) : -1);
}

void StoreSlotPurchaseButton::ShowPrice(bool shown)
{
    if (engine::Image* image = m_purchaseImage.get()) image->SetEnabled(shown);
    if (engine::Text* text = m_priceText.get()) text->SetEnabled(shown);
}

void StoreSlotPurchaseButton::ShowPopup()
{
    const Data::GameData* game = Data::GameData::Instance();
    // The exact amount is enough: with a price of 500, a wallet of 500 opens the popup and 499
    // raises OnPurchaseFaild, leaving the price visible.
    if (game == nullptr || game->Player().Money() < m_price) {
        OnPurchaseFaild.Invoke();
        return;
    }
    ShowPrice(false);
    if (StorePurchasePopup* popup = m_purchasePopup.get()) popup->gameObject()->SetActive(true);
}

void StoreSlotPurchaseButton::HidePopup()
{
    ShowPrice(true);
    if (StorePurchasePopup* popup = m_purchasePopup.get()) popup->gameObject()->SetActive(false);
}

void StoreSlotPurchaseButton::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_purchaseImage", m_purchaseImage);
    engine::Field(visitor, "m_priceText", m_priceText);
    engine::Field(visitor, "m_purchasePopup", m_purchasePopup);
    engine::Field(visitor, "m_priceColor", m_priceColor);
}

void StoreAttachmentSelectButton::SetAttachment(StoreWeapon* weapon, Weapons::AttachmentId attachment)
{
    // The controller has to be set before Show, which enables the icon image only when a
    // controller is present. A null weapon therefore gives an empty slot.
    m_controller = weapon;
    m_type = attachment;
    const Weapons::WeaponSettings* settings = weapon != nullptr ? weapon->Settings() : nullptr;
    if (settings == nullptr) {
        Show(nullptr, false, false);
        return;
    }
    const Weapons::AttachmentSettings* entry = settings->GetAttachmentByID(attachment);
    Show(entry != nullptr ? entry->icon.mainIcon.get() : nullptr, weapon->IsEnableAttachment(attachment),
         settings->IsLockAttachment(attachment));
    // Pricing follows Show because Show activates the button of a locked item and SetPrice may
    // hide it again. In the reverse order a locked item without a valid price would get its button
    // back.
    if (StoreSlotPurchaseButton* price = m_purchaseButton.get();
        price != nullptr && settings->IsLockAttachment(attachment))
        price->SetAttachment(attachment);
}

void StorePropSelectedButton::SetProp(Data::PropSettings* propSettings, Data::PropType propType)
{
    m_controller = propSettings;
    m_type = propType;
    if (propSettings == nullptr) {
        Show(nullptr, false, false);
        return;
    }
    Show(propSettings->icons.main.get(), propSettings->IsEnable(), propSettings->IsLock());
    // Same order as for attachments: the lock state activates the button, then the price may
    // withdraw it.
    if (StoreSlotPurchaseButton* price = m_purchaseButton.get(); price != nullptr && propSettings->IsLock())
        price->SetProp(propType);
}

void StoreSlotModeSelector::SetSlotMode(Mode mode)
{
    m_mode = mode;
    Apply();
}

void StoreSlotModeSelector::Apply()
{
    // Switching is done on the behaviours' enabled flag, so the objects stay active. A part listed
    // in both groups ends with the state of the prop loop, which runs last.
    for (const engine::Ref<engine::Behaviour>& part : m_attachmentObjects)
        if (engine::Behaviour* behaviour = part.get()) behaviour->SetEnabled(m_mode == Mode::Attachment);
    for (const engine::Ref<engine::Behaviour>& part : m_propObjects)
        if (engine::Behaviour* behaviour = part.get()) behaviour->SetEnabled(m_mode == Mode::Prop);
}

void StoreSlotModeSelector::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_mode", m_mode);
    engine::Field(visitor, "m_attachmentObjects", m_attachmentObjects);
    engine::Field(visitor, "m_propObjects", m_propObjects);
}

engine::Sprite* StoreAttachmentSlotSelector::Icon() const
{
    const engine::Image* icon = m_icon.get();
    // Reads back the override sprite, the same one SetIcon writes, so a sprite set on the image in
    // another way is not reported as the slot's content.
    return icon != nullptr ? icon->overrideSprite() : nullptr;
}

void StoreAttachmentSlotSelector::SetIcon(engine::Sprite* icon)
{
    if (engine::Image* image = m_icon.get()) image->SetOverrideSprite(icon);
}

bool StoreAttachmentSlotSelector::IsSelected() const
{
    const engine::Image* image = m_selectedImage.get();
    return image != nullptr && image->enabled();
}

void StoreAttachmentSlotSelector::SetSelected(bool selected)
{
    if (engine::Image* image = m_selectedImage.get()) image->SetEnabled(selected);
}

void StoreAttachmentSlotSelector::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    OnSelectSlot.Invoke(m_slot);
}

void StoreAttachmentSlotSelector::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_slot", m_slot);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_selectedImage", m_selectedImage);
}

} // namespace Vexmoor

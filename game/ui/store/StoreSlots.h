#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/PropSettings.h"
#include "game/data/PropType.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreWeapons.h"
#include "game/weapons/AttachmentId.h"

namespace Vexmoor {

// The confirmation that replaces a price button: close and confirm.
class StorePurchasePopup final : public Script
{
public:
    engine::Event<> OnPurchase;
    engine::Event<> OnClose;

    engine::Button* ConfirmButton() const { return m_confirmButton.get(); }
    engine::Button* CloseButton() const { return m_closeButton.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void CallOnClose() { OnClose.Invoke(); }
    void CallOnPurchase() { OnPurchase.Invoke(); }

    engine::Ref<engine::Button> m_closeButton;
    engine::Ref<engine::Button> m_confirmButton;
};

// The price button of a locked item in a slot: a tap asks for the popup (OnSelected); ShowPopup opens
// it in place of the price when the wallet holds at least the price, else raises OnPurchaseFaild;
// confirming raises OnPurchase. An item whose price is not for sale (see StorePurchase::IsValidPrice)
// hides the button.
class StoreSlotPurchaseButton final : public Script, public engine::IPointerClickHandler
{
public:
    engine::Event<> OnPurchase;
    engine::Event<> OnSelected;
    engine::Event<> OnPurchaseFaild;

    void SetAttachment(Weapons::AttachmentId attachment);
    void SetProp(Data::PropType prop);
    void ShowPopup();
    void HidePopup();
    int Price() const { return m_price; }
    StorePurchasePopup* Popup() const { return m_purchasePopup.get(); }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void SetPrice(int price);
    void OnPurchaseConfirm() { OnPurchase.Invoke(); }
    void ShowPrice(bool shown);

    engine::Ref<engine::Image> m_purchaseImage;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<StorePurchasePopup> m_purchasePopup;
    engine::Ref<StorePriceColorController> m_priceColor;
    int m_price = 0;
    bool m_subscribed = false;
};

// A slot that shows one item (its icon, an equipped mark and, while locked, a price button). A tap on
// the slot raises OnSelected; the price button's purchase flow is relayed as OnPurchase and
// OnPurchaseFaild with the slot's item.
template <class KController, class TType>
class StoreBaseSlotSelectButton : public Script, public engine::IPointerClickHandler
{
public:
    engine::Event<KController*, TType> OnSelected;
    engine::Event<KController*, TType> OnPurchase;
    engine::Event<KController*, TType> OnPurchaseFaild;

    bool IsSelected() const
    {
        const engine::Image* mark = m_selected.get();
        return mark != nullptr && mark->enabled();
    }
    bool IsUnSelected() const { return !IsSelected(); }
    KController* Controller() const { return m_controller.get(); }
    TType Type() const { return m_type; }
    StoreSlotPurchaseButton* PurchaseButton() const { return m_purchaseButton.get(); }
    engine::Image* Icon() const { return m_icon.get(); }

    void OnPointerClick(engine::PointerEventData& /*eventData*/) override
    {
        if (isActiveAndEnabled()) OnSelected.Invoke(m_controller.get(), m_type);
    }

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Script::VisitFields(visitor);
        engine::Field(visitor, "m_icon", m_icon);
        engine::Field(visitor, "m_selected", m_selected);
        engine::Field(visitor, "m_purchaseButton", m_purchaseButton);
    }

protected:
    void OnActivate() override
    {
        StoreSlotPurchaseButton* price = m_purchaseButton.get();
        if (price == nullptr) return;
        price->OnSelected.Add(this, &StoreBaseSlotSelectButton::OnSelectCallback);
        price->OnPurchase.Add(this, &StoreBaseSlotSelectButton::OnPurchaseCallback);
        price->OnPurchaseFaild.Add(this, &StoreBaseSlotSelectButton::OnPurchaseFaildCallback);
    }
    void OnDeactivate() override
    {
        StoreSlotPurchaseButton* price = m_purchaseButton.get();
        if (price == nullptr) return;
        price->OnSelected.Remove(this, &StoreBaseSlotSelectButton::OnSelectCallback);
        price->OnPurchase.Remove(this, &StoreBaseSlotSelectButton::OnPurchaseCallback);
        price->OnPurchaseFaild.Remove(this, &StoreBaseSlotSelectButton::OnPurchaseFaildCallback);
    }

    // The empty look (nothing shown), or the item's icon, mark and price button.
    void Show(engine::Sprite* icon, bool selected, bool locked)
    {
        if (engine::Image* image = m_icon.get()) {
            image->SetOverrideSprite(icon);
            image->SetEnabled(static_cast<bool>(m_controller));
        }
        if (engine::Image* mark = m_selected.get()) mark->SetEnabled(selected);
        if (StoreSlotPurchaseButton* price = m_purchaseButton.get()) price->gameObject()->SetActive(locked);
    }

    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Image> m_selected;
    engine::Ref<StoreSlotPurchaseButton> m_purchaseButton;
    engine::Ref<KController> m_controller;
    TType m_type{};

private:
    void OnSelectCallback()
    {
        if (StoreSlotPurchaseButton* price = m_purchaseButton.get()) price->ShowPopup();
    }
    void OnPurchaseCallback()
    {
        if (StoreSlotPurchaseButton* price = m_purchaseButton.get()) price->HidePopup();
        OnPurchase.Invoke(m_controller.get(), m_type);
    }
    void OnPurchaseFaildCallback() { OnPurchaseFaild.Invoke(m_controller.get(), m_type); }
};

// An attachment of the customize bar.
class StoreAttachmentSelectButton final : public StoreBaseSlotSelectButton<StoreWeapon, Weapons::AttachmentId>
{
public:
    void SetAttachment(StoreWeapon* weapon, Weapons::AttachmentId attachment);
};

// The gadget of the character tab's bar.
class StorePropSelectedButton final : public StoreBaseSlotSelectButton<Data::PropSettings, Data::PropType>
{
public:
    void SetProp(Data::PropSettings* propSettings, Data::PropType propType);
};

// Switches a bar's parts between the attachment bar and the gadget bar.
class StoreSlotModeSelector final : public Script
{
public:
    enum class Mode : std::int32_t
    {
        Attachment = 0,
        Prop = 1,
    };

    Mode SlotMode() const { return m_mode; }
    void SetSlotMode(Mode mode);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override { Apply(); }

private:
    void Apply();

    Mode m_mode = Mode::Attachment;
    std::vector<engine::Ref<engine::Behaviour>> m_attachmentObjects;
    std::vector<engine::Ref<engine::Behaviour>> m_propObjects;
};

// One button of a slot group (an attachment slot of a weapon, or the gadget slot): its icon shows what
// the slot carries; a click raises OnSelectSlot with its slot number, also while disabled.
class StoreAttachmentSlotSelector final : public Script, public engine::IPointerClickHandler
{
public:
    engine::Event<int> OnSelectSlot;

    engine::Sprite* Icon() const;
    void SetIcon(engine::Sprite* icon);
    bool IsSelected() const;
    bool IsUnSelected() const { return !IsSelected(); }
    void SetSelected(bool selected);
    int Slot() const { return m_slot; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    int m_slot = 0;
    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Image> m_selectedImage;
};

} // namespace Vexmoor

template <> struct engine::EnumNames<Vexmoor::StoreSlotModeSelector::Mode>
{
    static constexpr EnumEntry entries[] = {{"Attachment", 0}, {"Prop", 1}};
};

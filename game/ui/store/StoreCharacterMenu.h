#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/data/PropSettings.h"
#include "game/ui/store/StoreCustomizeMenu.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreMenu.h"
#include "game/ui/store/StoreSlots.h"

namespace Vexmoor {

// The gadget bar of the character tab: one gadget slot button and one gadget button with its price
// button. A tap on an unlocked gadget enables it; on a locked one the slot button previews its icon
// until the next refresh. Clear disables it.
class StorePropBarMenu final : public StoreBarMenu
{
public:
    engine::Event<Data::PropSettings*> OnPurchase;
    engine::Event<Data::PropSettings*> OnPurchaseFaild;

    void SetProp(Data::PropSettings* propSettings, Data::PropType propType);
    void UpdateMenu();
    void OnSelectSlot(int slot);
    void OnClear() override;
    void OnNextAttachment() override { UpdateMenu(); }
    void OnPrevAttachment() override { UpdateMenu(); }
    int Slot() const { return m_slot; }
    StoreAttachmentSlotSelector* SlotSelector() const { return m_slotSelector.get(); }
    const std::vector<engine::Ref<StorePropSelectedButton>>& Buttons() const { return m_propsButtons; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnShowFadeAnimation() override { UpdateMenu(); }
    void OnSelectedCallback(Data::PropSettings* prop, Data::PropType type);
    void OnPurchaseCallback(Data::PropSettings* prop, Data::PropType /*type*/) { OnPurchase.Invoke(prop); }
    void OnPurchaseFaildCallback(Data::PropSettings* prop, Data::PropType /*type*/)
    {
        OnPurchaseFaild.Invoke(prop);
    }

    engine::Ref<StoreAttachmentSlotSelector> m_slotSelector;
    std::vector<engine::Ref<StorePropSelectedButton>> m_propsButtons;
    engine::Ref<Data::PropSettings> m_prop;
    int m_slot = -1;
    bool m_bound = false;
};

// The character tab: the character display and the gadget bar. A confirmed purchase buys the gadget
// (unlocked and enabled) and saves whatever the purchase answered; too few coins start the coin-total
// warning and play the invalid sound; a refused purchase (a price not for sale) buys and saves nothing.
class StoreCharacterMenu final : public StoreSubMenu
{
public:
    void OnNextButton() override {}
    void OnPrevButton() override {}
    void UpdateMenu();
    void OnPurchase(Data::PropSettings* prop);
    void OnPurchaseFaild(Data::PropSettings* prop);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    StorePropBarMenu* PropBar() const;

    engine::Ref<Data::PropSettings> propSettings;
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<engine::GameObject> m_chracterController;
    engine::Ref<StoreAudioButtonController> m_audioController;
    engine::Ref<StoreCustomizeBarMenu> m_customizeMenu;
    engine::Ref<StoreTotalMoneyAnimation> m_moneyAnimation;
};

} // namespace Vexmoor

/*
 * Fills the type registry with what the store scene needs by name. The first block registers
 * component classes, each under a string equal to its class name, and the second registers member
 * functions that can be looked up as handlers. A handler is tied to both its class and its string,
 * so renaming a method in C++ leaves the registered name as it was unless the string is changed
 * too.
 */
#include "game/ui/store/StoreTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ui/store/BulletsMenu.h"
#include "game/ui/store/StoreCharacterMenu.h"
#include "game/ui/store/StoreCustomizeMenu.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreGrenadeMenu.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/ui/store/StoreMenu.h"
#include "game/ui/store/StoreSlots.h"
#include "game/ui/store/StoreWeapons.h"

namespace Vexmoor {

void RegisterStoreTypes(engine::TypeRegistry& registry)
{
    // Abstract bases such as StoreSubMenu have no entry, since they cannot be instantiated; the
    // concrete tabs are listed instead. A new concrete tab needs its own line here.
    registry.RegisterComponent<StorePackMenu>("StorePackMenu");
    registry.RegisterComponent<StoreGunMenu>("StoreGunMenu");
    registry.RegisterComponent<StoreMeleeMenu>("StoreMeleeMenu");
    registry.RegisterComponent<StoreGrenadeMenu>("StoreGrenadeMenu");
    registry.RegisterComponent<StoreCustomizeMenu>("StoreCustomizeMenu");
    registry.RegisterComponent<StoreCharacterMenu>("StoreCharacterMenu");
    registry.RegisterComponent<StoreAudioButtonController>("StoreAudioButtonController");
    registry.RegisterComponent<StoreTotalMoneyAnimation>("StoreTotalMoneyAnimation");
    registry.RegisterComponent<StorePriceColorController>("StorePriceColorController");
    registry.RegisterComponent<StoreButtonClickEffect>("StoreButtonClickEffect");
    registry.RegisterComponent<StoreWeapon>("StoreWeapon");
    registry.RegisterComponent<StoreWeaponManager>("StoreWeaponManager");
    registry.RegisterComponent<StoreWeaponStats>("StoreWeaponStats");
    registry.RegisterComponent<StorePurchaseMenu>("StorePurchaseMenu");
    registry.RegisterComponent<StorePurchaseBulletsMenu>("StorePurchaseBulletsMenu");
    registry.RegisterComponent<StorePurchaseBulletsButton>("StorePurchaseBulletsButton");
    registry.RegisterComponent<StoreGrenadeSlot>("StoreGrenadeSlot");
    registry.RegisterComponent<StoreSlotPurchaseButton>("StoreSlotPurchaseButton");
    registry.RegisterComponent<StorePurchasePopup>("StorePurchasePopup");
    // The two slot buttons are registered as the concrete classes derived from
    // StoreBaseSlotSelectButton, which is a template and so has no single type to register.
    registry.RegisterComponent<StoreAttachmentSelectButton>("StoreAttachmentSelectButton");
    registry.RegisterComponent<StorePropSelectedButton>("StorePropSelectedButton");
    registry.RegisterComponent<StoreSlotModeSelector>("StoreSlotModeSelector");
    registry.RegisterComponent<StoreAttachmentSlotSelector>("StoreAttachmentSlotSelector");
    registry.RegisterComponent<StoreFadeAnimation>("StoreFadeAnimation");
    registry.RegisterComponent<StoreWeaponSlotsController>("StoreWeaponSlotsController");
    registry.RegisterComponent<StoreWeaponSlotManager>("StoreWeaponSlotManager");
    registry.RegisterComponent<StoreAttachmentBarMenu>("StoreAttachmentBarMenu");
    registry.RegisterComponent<StoreCustomizeBarMenu>("StoreCustomizeBarMenu");
    registry.RegisterComponent<StorePropBarMenu>("StorePropBarMenu");
    registry.RegisterComponent<BulletButton>("BulletButton");

    // These six handlers take no argument and each passes its own tab to EnableMenu; OnGunMenu,
    // for example, selects Gun, which is 4. A seventh tab would need both a method of this kind
    // and a line here.
    registry.RegisterMethod<StoreMenu>("OnCustomizeMenu", &StoreMenu::OnCustomizeMenu);
    registry.RegisterMethod<StoreMenu>("OnGrenadeMenu", &StoreMenu::OnGrenadeMenu);
    registry.RegisterMethod<StoreMenu>("OnMeleeMenu", &StoreMenu::OnMeleeMenu);
    registry.RegisterMethod<StoreMenu>("OnPackMenu", &StoreMenu::OnPackMenu);
    registry.RegisterMethod<StoreMenu>("OnGunMenu", &StoreMenu::OnGunMenu);
    registry.RegisterMethod<StoreMenu>("OnCharacterMenu", &StoreMenu::OnCharacterMenu);
    registry.RegisterMethod<StoreMenu>("OnPlay", &StoreMenu::OnPlay);
    // OnBackPress is virtual, so a button bound to this name runs the same override as the back
    // key.
    registry.RegisterMethod<StoreMenu>("OnBackPress", &StoreMenu::OnBackPress);
    registry.RegisterMethod<BulletsMenu>("OnClose", &BulletsMenu::OnClose);
}

} // namespace Vexmoor

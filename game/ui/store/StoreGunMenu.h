#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Range.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreWeapons.h"
#include "game/ui/widgets/AnimatedBar.h"
#include "game/weapons/BulletType.h"

namespace Vexmoor {

// The purchase bar of a locked weapon: its price, the rank it needs (a block object lies over the
// purchase button while the player's rank is below it: the only place the rank is enforced) and the
// rental button with the length of a rental. A price that is not for sale hides the purchase button;
// a weapon without a rental time hides the rental button.
class StorePurchaseMenu final : public Script
{
public:
    void SetWeapon(const Weapons::WeaponSettings& weapon);

    engine::Button* PurchaseButton() const { return m_purchaseButton.get(); }
    engine::Button* RentalButton() const { return m_rentalButton.get(); }
    engine::GameObject* BlockPurchase() const { return m_blockPurchase.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Button> m_purchaseButton;
    engine::Ref<engine::Button> m_rentalButton;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<engine::Text> m_rankText;
    engine::Ref<engine::GameObject> m_blockPurchase;
    engine::Ref<StorePriceColorController> m_priceColor;
    engine::Ref<engine::Text> m_rentalTimeText;
};

// One ammunition kind of the shown weapon: carried bullets with a bar against the kind's maximum, the
// bullets one purchase adds and its price; it follows the weapon's saved count while bound. A tap
// raises OnPurchase; an ammunition price that is not for sale disables the button (no tap, no price).
class StorePurchaseBulletsButton final : public Script, public engine::IPointerClickHandler
{
public:
    engine::Event<Weapons::WeaponSettings*, Weapons::BulletType> OnPurchase;

    void SetBullet(Weapons::WeaponSettings& weapon, Weapons::BulletType bulletType);
    Weapons::WeaponSettings* Weapon() const { return m_currentWeapon.get(); }
    Weapons::BulletType Bullet() const { return m_currentBullet; }
    bool ForSale() const { return m_forSale; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnDeactivate() override;

private:
    void OnBulletChange(Weapons::BulletType type, int count);
    void Unbind();

    engine::Ref<engine::Image> m_icon;
    engine::Ref<AnimatedBar> m_bulletsBar;
    engine::Ref<engine::Text> m_totalBulletsText;
    engine::Ref<engine::Text> m_purchaseBulletsText;
    engine::Ref<engine::Text> m_priceText;
    engine::Ref<StorePriceColorController> m_priceColor;
    engine::Ref<Weapons::WeaponSettings> m_currentWeapon;
    Weapons::BulletType m_currentBullet = Weapons::BulletType::Default;
    Range<float> m_bulletsRange;
    bool m_forSale = false;
};

// The ammunition buttons of an unlocked weapon: one per ammunition kind (a kind that belongs to an
// attachment only once the attachment is bought); the buttons beyond are hidden.
class StorePurchaseBulletsMenu final : public Script
{
public:
    void SetWeapon(Weapons::WeaponSettings& weapon);
    const std::vector<engine::Ref<StorePurchaseBulletsButton>>& Buttons() const { return m_buttons; }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    std::vector<engine::Ref<StorePurchaseBulletsButton>> m_buttons;
};

// The guns tab: a weapon page that sells. A locked weapon (neither owned nor rented now) shows its
// purchase bar; an unlocked one its ammunition buttons. Buying a weapon or ammunition goes through the
// player settings; a success saves the game, too few coins start the coin-total warning; the result's
// sound plays and the page is refreshed. A refused purchase (a price not for sale) buys and saves
// nothing and plays the invalid sound. The rental button, once the page's rewarded ad has loaded,
// shows the ad; earning its reward rents the weapon shown then, once, saves and refreshes.
class StoreGunMenu : public StoreWeaponSubMenu
{
public:
    void OnNextButton() override;
    void OnPrevButton() override;
    Weapons::WeaponClass GetWeaponClass() const override { return Weapons::WeaponClass::Gun; }
    StoreWeaponManager::Filter GetWeaponFilter() const override;

    void UpdateMenu();
    void OnPurchaseWeapon();
    void OnRentalWeapon();
    void OnPurchaseBullets(Weapons::WeaponSettings* weapon, Weapons::BulletType bulletType);

    // Buys the weapon as the guns and explosives tabs do (a refusal logged and answered as none); a
    // success is saved.
    static std::optional<Data::PurhcaseResult>
    PurchaseWeapon(Data::PlayerSettings& playerSettings, Weapons::WeaponSettings& weapon, const char* page);

    StorePurchaseMenu* PurchaseBar() const { return m_purchaseBar.get(); }
    StorePurchaseBulletsMenu* AmmunitionMenu() const { return m_purchaseBullets.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void UpdateAttachments();
    void UpdateStatsMenu();
    void UpdatePurchaseMenu();
    void PlayResult(std::optional<Data::PurhcaseResult> result);
    Data::PlayerSettings* PlayerSettings() const { return m_playerSettings.get(); }

private:
    void OnEarnedRentalWeapon();

    engine::Ref<StorePurchaseMenu> m_purchaseBar;
    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<StorePurchaseBulletsMenu> m_purchaseBullets;
    engine::Ref<StoreTotalMoneyAnimation> m_moneyAnimation;
    bool m_rentalPending = false;
};

// The melee tab: the guns tab over the melee weapons (the knife excepted).
class StoreMeleeMenu final : public StoreGunMenu
{
public:
    Weapons::WeaponClass GetWeaponClass() const override { return Weapons::WeaponClass::Melee; }
    StoreWeaponManager::Filter GetWeaponFilter() const override;
};

} // namespace Vexmoor

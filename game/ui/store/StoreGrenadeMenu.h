#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Script.h"
#include "game/data/PlayerSettings.h"
#include "game/ui/store/StoreFeedback.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/ui/store/StoreMenu.h"

namespace Vexmoor {

// One explosive of the explosives tab: while locked its price and purchase button, once unlocked its
// Default ammunition's button. A slot without an explosive shows neither; an explosive whose price is
// not for sale shows no purchase button.
class StoreGrenadeSlot final : public Script
{
public:
    engine::Event<Weapons::WeaponSettings*, Weapons::BulletType> OnPurchaseBullet;
    engine::Event<Weapons::WeaponSettings*> OnPurchaseWeapon;

    void Refresh();
    Weapons::WeaponSettings* Weapon() const { return m_weapon.get(); }
    // The explosive (authored with the scene); takes effect at the next activation.
    void SetWeapon(Weapons::WeaponSettings* weapon) { m_weapon = weapon; }
    engine::Button* PurchaseButton() const { return m_purchaseButton.get(); }
    StorePurchaseBulletsButton* BulletButton() const { return m_purhcaseBulletButton.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void OnPurchaseBulletCallback(Weapons::WeaponSettings* weapon, Weapons::BulletType bullet)
    {
        OnPurchaseBullet.Invoke(weapon, bullet);
    }
    void OnPurchaseWeaponCallback() { OnPurchaseWeapon.Invoke(m_weapon.get()); }

    engine::Ref<Weapons::WeaponSettings> m_weapon;
    engine::Ref<StorePurchaseBulletsButton> m_purhcaseBulletButton;
    engine::Ref<engine::Button> m_purchaseButton;
    engine::Ref<engine::Text> m_priceText;
    bool m_bound = false;
};

// The explosives tab: a fixed row of explosive slots, without paging. Buying ammunition saves the game
// after every attempt that the purchase operation answered; buying a locked explosive works as on the
// guns tab (saved on success). Too few coins start the coin-total warning; a refused purchase buys and
// saves nothing; the result's sound plays and every slot refreshes.
class StoreGrenadeMenu final : public StoreSubMenu
{
public:
    void OnNextButton() override {}
    void OnPrevButton() override {}
    void OnPurchaseBullet(Weapons::WeaponSettings* weapon, Weapons::BulletType bullet);
    void OnPurchaseWeapon(Weapons::WeaponSettings* weapon);
    void UpdateMenu();

    const std::vector<engine::Ref<StoreGrenadeSlot>>& Slots() const { return m_slots; }

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void Finish(std::optional<Data::PurhcaseResult> result);

    engine::Ref<Data::PlayerSettings> m_playerSettings;
    engine::Ref<StoreTotalMoneyAnimation> m_moneyAnimation;
    engine::Ref<engine::GameObject> m_grandeMenu;
    std::vector<engine::Ref<StoreGrenadeSlot>> m_slots;
};

} // namespace Vexmoor

/*
 * Sells explosives through a fixed row of slots. A slot turns taps on its buy button and
 * ammunition button into its own two events, and the menu, listening to them while active, runs
 * the purchase on the player settings. The outcome then goes through Finish, which gives the
 * feedback and refreshes the slots, so locked and unlocked views follow the new state. Slots and
 * menu both pair the listeners they add on activation with removals on deactivation.
 */
#include "game/ui/store/StoreGrenadeMenu.h"

#include "game/core/Utility.h"
#include "game/level/GameManager.h"
#include "game/ui/store/StorePurchase.h"

namespace Vexmoor {

namespace {
constexpr const char* EXPLOSIVES_PAGE = "StoreGrenadeMenu";

// A null component is ignored, so the result of an unassigned reference can be passed straight in.
void SetObjectActive(const engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}
} // namespace

void StoreGrenadeSlot::OnActivate()
{
    // An empty slot returns before it binds anything. m_bound stays false, so the matching
    // OnDeactivate has no listeners to remove.
    if (!m_weapon) {
        SetObjectActive(m_purhcaseBulletButton.get(), false);
        SetObjectActive(m_purchaseButton.get(), false);
        return;
    }
    if (StorePurchaseBulletsButton* bullets = m_purhcaseBulletButton.get())
        bullets->OnPurchase.Add(this, &StoreGrenadeSlot::OnPurchaseBulletCallback);
    if (engine::Button* buy = m_purchaseButton.get())
        buy->onClick.AddListener(this, &StoreGrenadeSlot::OnPurchaseWeaponCallback);
    m_bound = true;
    Refresh();
}

void StoreGrenadeSlot::OnDeactivate()
{
    // Clearing the flag here makes a second call without an activation in between do nothing.
    if (!m_bound) return;
    m_bound = false;
    if (StorePurchaseBulletsButton* bullets = m_purhcaseBulletButton.get())
        bullets->OnPurchase.Remove(this, &StoreGrenadeSlot::OnPurchaseBulletCallback);
    if (engine::Button* buy = m_purchaseButton.get())
        buy->onClick.RemoveListener(this, &StoreGrenadeSlot::OnPurchaseWeaponCallback);
}

void StoreGrenadeSlot::Refresh()
{
    Weapons::WeaponSettings* weapon = m_weapon.get();
    if (weapon == nullptr) return;
    const bool unlocked = weapon->IsUnlock();
    if (StorePurchaseBulletsButton* bullets = m_purhcaseBulletButton.get()) {
        // SetBullet drops its former weapon binding before adding the new one, so repeated
        // refreshes do not pile up count listeners.
        bullets->SetBullet(*weapon, Weapons::BulletType::Default);
        bullets->gameObject()->SetActive(unlocked);
    }
    const GameManager* economy = GameManager::Instance();
    // Without a GameManager the price becomes -1, and that value goes through the same validity
    // check and text as a real price.
    const int price = economy != nullptr ? economy->GetWeaponPrice(weapon->type) : -1;
    // Ownership and price must both agree: an unlocked explosive hides the button whatever its
    // price, and a locked one shows it only for a valid price.
    SetObjectActive(m_purchaseButton.get(), !unlocked && StorePurchase::IsValidPrice(price));
    if (engine::Text* text = m_priceText.get()) text->SetText(Utility::MoneyToString(price));
}

void StoreGrenadeSlot::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_weapon", m_weapon);
    engine::Field(visitor, "m_purhcaseBulletButton", m_purhcaseBulletButton);
    engine::Field(visitor, "m_purchaseButton", m_purchaseButton);
    engine::Field(visitor, "m_priceText", m_priceText);
}

void StoreGrenadeMenu::OnActivate()
{
    StoreSubMenu::OnActivate();
    if (engine::GameObject* content = m_grandeMenu.get()) content->SetActive(true);
    // Must come after the base activation, which shows both paging buttons again.
    HidePrevAndNextButtons();
    for (const engine::Ref<StoreGrenadeSlot>& entry : m_slots) {
        StoreGrenadeSlot* slot = entry.get();
        if (slot == nullptr) continue;
        // The menu listens before the slot object is switched on, so the slot is never tappable
        // without a receiver.
        slot->OnPurchaseBullet.Add(this, &StoreGrenadeMenu::OnPurchaseBullet);
        slot->OnPurchaseWeapon.Add(this, &StoreGrenadeMenu::OnPurchaseWeapon);
        slot->gameObject()->SetActive(true);
    }
}

void StoreGrenadeMenu::OnDeactivate()
{
    StoreSubMenu::OnDeactivate();
    if (engine::GameObject* content = m_grandeMenu.get()) content->SetActive(false);
    for (const engine::Ref<StoreGrenadeSlot>& entry : m_slots) {
        StoreGrenadeSlot* slot = entry.get();
        if (slot == nullptr) continue;
        slot->OnPurchaseBullet.Remove(this, &StoreGrenadeMenu::OnPurchaseBullet);
        slot->OnPurchaseWeapon.Remove(this, &StoreGrenadeMenu::OnPurchaseWeapon);
        slot->gameObject()->SetActive(false);
    }
}

void StoreGrenadeMenu::Finish(std::optional<Data::PurhcaseResult> result)
{
    // An empty optional never equals a value, so a refused purchase skips the warning animation.
    // It still plays the InsuficienteMoney sound through value_or below.
    if (result == Data::PurhcaseResult::InsuficienteMoney)
        if (StoreTotalMoneyAnimation* warning = m_moneyAnimation.get()) warning->StartAnimation();
    PlayPurchaseAudio(result.value_or(Data::PurhcaseResult::InsuficienteMoney));
    UpdateMenu();
}

void StoreGrenadeMenu::OnPurchaseBullet(Weapons::WeaponSettings* weapon, Weapons::BulletType bullet)
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    if (settings == nullptr || weapon == nullptr) return;
    // The lambda captures by reference, which relies on Run calling it before returning, as its
    // returned result implies.
    const std::optional<Data::PurhcaseResult> result =
        StorePurchase::Run(EXPLOSIVES_PAGE, [&] { return settings->PurchaseBullet(weapon->type, bullet); });
    // Saving happens before the feedback and only on success; an empty or failed result leaves the
    // save alone.
    if (result == Data::PurhcaseResult::Succesfull) StorePurchase::Save();
    Finish(result);
}

void StoreGrenadeMenu::OnPurchaseWeapon(Weapons::WeaponSettings* weapon)
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    if (settings == nullptr || weapon == nullptr) return;
    // Shares the guns tab's purchase, which already saves a success, so no second save is needed
    // here.
    Finish(StoreGunMenu::PurchaseWeapon(*settings, *weapon, EXPLOSIVES_PAGE));
}

void StoreGrenadeMenu::UpdateMenu()
{
    for (const engine::Ref<StoreGrenadeSlot>& entry : m_slots)
        if (StoreGrenadeSlot* slot = entry.get()) slot->Refresh();
}

void StoreGrenadeMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // Base fields are visited ahead of this class's own.
    StoreSubMenu::VisitFields(visitor);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_moneyAnimation", m_moneyAnimation);
    engine::Field(visitor, "m_grandeMenu", m_grandeMenu);
    engine::Field(visitor, "m_slots", m_slots);
}

} // namespace Vexmoor

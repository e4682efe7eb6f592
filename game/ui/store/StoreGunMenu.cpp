/*
 * Drives the weapon pages of the store: it shows the current weapon's price or ammunition and
 * carries out purchases and rentals. UpdateMenu redraws the page from the current weapon's
 * settings, and it runs on activation, after paging and after a purchase attempt. Taps arrive from
 * the purchase bar and the ammunition buttons through listeners that live from OnActivate to
 * OnDeactivate. A purchase changes the player settings, saves on success, plays its feedback and
 * then redraws. A rental takes a detour: the tap shows a rewarded ad, and the reward event
 * completes it later.
 */
#include "game/ui/store/StoreGunMenu.h"

#include <fmt/format.h>

#include "game/core/Utility.h"
#include "game/data/GameData.h"
#include "game/level/GameManager.h"
#include "game/ui/store/StorePurchase.h"
#include "game/ui/widgets/LocalizedText.h"

namespace Vexmoor {

namespace {

constexpr const char* GUNS_PAGE = "StoreGunMenu";

// Takes null, so callers need not test optional scene references first.
void SetObjectActive(const engine::Component* component, bool active)
{
    if (component != nullptr) component->gameObject()->SetActive(active);
}

const GameManager* Economy()
{
    return GameManager::Instance();
}

} // namespace

// ---- StorePurchaseMenu ----------------------------------------------------------------------------

void StorePurchaseMenu::SetWeapon(const Weapons::WeaponSettings& weapon)
{
    const GameManager* economy = Economy();
    // Without economy data the rental time is 0, and the strict comparison below then hides the
    // rental button.
    const float seconds = economy != nullptr ? economy->GetWeaponRentalTime(weapon.type) : 0.0f;
    SetObjectActive(m_rentalButton.get(), seconds > 0.0f);
    if (engine::Text* text = m_rentalTimeText.get()) text->SetText(Utility::TimeToString(seconds));
    const int price = economy != nullptr ? economy->GetWeaponPrice(weapon.type) : -1;
    if (engine::Text* text = m_priceText.get()) text->SetText(Utility::MoneyToString(price));
    if (StorePriceColorController* color = m_priceColor.get()) color->SetPrice(price);
    if (engine::Text* text = m_rankText.get())
        text->SetText(fmt::format("{0}", weapon.storeSettings.unlockPlayerLevel));
    const Data::GameData* game = Data::GameData::Instance();
    // Without game data the player counts as level 1. The block is strict: with unlockPlayerLevel
    // 5, level 4 is covered and level 5 is not.
    const int rank = game != nullptr ? game->Player().Level() : 1;
    if (engine::GameObject* block = m_blockPurchase.get())
        block->SetActive(rank < weapon.storeSettings.unlockPlayerLevel);
    // A weapon whose price the economy values lack (or that no wallet holds) is not for sale.
    SetObjectActive(m_purchaseButton.get(), StorePurchase::IsValidPrice(price));
}

void StorePurchaseMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_purchaseButton", m_purchaseButton);
    engine::Field(visitor, "m_rentalButton", m_rentalButton);
    engine::Field(visitor, "m_priceText", m_priceText);
    engine::Field(visitor, "m_rankText", m_rankText);
    engine::Field(visitor, "m_blockPurchase", m_blockPurchase);
    engine::Field(visitor, "m_priceColor", m_priceColor);
    engine::Field(visitor, "m_rentalTimeText", m_rentalTimeText);
}

// ---- StorePurchaseBulletsButton -------------------------------------------------------------------

void StorePurchaseBulletsButton::SetBullet(Weapons::WeaponSettings& weapon, Weapons::BulletType bulletType)
{
    const Weapons::BulletSettings* entry = weapon.GetBulletByType(bulletType);
    const int carried = weapon.GetBullets(bulletType);
    const GameManager* economy = Economy();
    const int price = economy != nullptr ? economy->GetBulletPrice(weapon.type, bulletType) : 0;
    // Kept as a field because OnPointerClick consults it later, when the price is no longer at
    // hand.
    m_forSale = StorePurchase::IsValidPrice(price);
    if (StorePriceColorController* color = m_priceColor.get()) color->SetPrice(price);
    if (engine::Text* text = m_totalBulletsText.get()) text->SetText(fmt::format("{0}", carried));
    if (engine::Text* text = m_priceText.get()) {
        text->SetText(Utility::MoneyToString(price));
        text->SetEnabled(m_forSale);
    }
    // A weapon without an entry for this kind falls back to zeros: the bar's range is 0 to 0, the
    // offer reads "+ 0" and the override sprite is cleared.
    const int maxAmmo = entry != nullptr ? entry->maxAmmo : 0;
    if (engine::Text* text = m_purchaseBulletsText.get())
        text->SetText(fmt::format("+ {0}", entry != nullptr ? entry->bulletsCountForBuy : 0));
    if (engine::Image* icon = m_icon.get())
        icon->SetOverrideSprite(entry != nullptr ? entry->icon.get() : nullptr);
    // Stored for OnBulletChange, so later counts are measured against the same maximum. A maxAmmo
    // of 120 gives the range 0 to 120.
    m_bulletsRange = Range<float>(0.0f, static_cast<float>(maxAmmo));
    if (AnimatedBar* bar = m_bulletsBar.get()) {
        // The initial value is set to the carried count before Set receives that same count, so
        // the bar starts from the present amount rather than from the weapon shown before.
        bar->SetInitialValue(Bar::InverseLerp(static_cast<float>(carried), m_bulletsRange));
        bar->Set(static_cast<float>(carried), m_bulletsRange);
    }
    // Has to run before the new weapon is stored: it removes the listener from the old weapon and
    // clears m_currentWeapon. Rebinding the same weapon thus leaves one listener, not two.
    Unbind();
    weapon.OnBulletChange.Add(this, &StorePurchaseBulletsButton::OnBulletChange);
    m_currentWeapon = &weapon;
    m_currentBullet = bulletType;
}

void StorePurchaseBulletsButton::OnBulletChange(Weapons::BulletType type, int count)
{
    // The weapon raises this event for its other ammunition kinds too; their counts must not
    // overwrite this button's text and bar.
    if (type != m_currentBullet) return;
    if (engine::Text* text = m_totalBulletsText.get()) text->SetText(fmt::format("{0}", count));
    if (AnimatedBar* bar = m_bulletsBar.get()) bar->Set(static_cast<float>(count), m_bulletsRange);
}

void StorePurchaseBulletsButton::Unbind()
{
    // The reference may be empty, either because nothing was bound yet or after an earlier Unbind,
    // so calling this repeatedly does no harm.
    if (Weapons::WeaponSettings* weapon = m_currentWeapon.get())
        weapon->OnBulletChange.Remove(this, &StorePurchaseBulletsButton::OnBulletChange);
    m_currentWeapon = nullptr;
}

void StorePurchaseBulletsButton::OnPointerClick(engine::PointerEventData& /*eventData*/)
{
    // A tap counts only while a weapon is bound and its ammunition has a valid price. After
    // OnDeactivate has unbound the weapon, taps raise nothing until SetBullet runs again.
    if (Weapons::WeaponSettings* weapon = m_currentWeapon.get(); weapon != nullptr && m_forSale)
        OnPurchase.Invoke(weapon, m_currentBullet);
}

void StorePurchaseBulletsButton::OnDeactivate()
{
    Unbind();
}

void StorePurchaseBulletsButton::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_icon", m_icon);
    engine::Field(visitor, "m_bulletsBar", m_bulletsBar);
    engine::Field(visitor, "m_totalBulletsText", m_totalBulletsText);
    engine::Field(visitor, "m_purchaseBulletsText", m_purchaseBulletsText);
    engine::Field(visitor, "m_priceText", m_priceText);
    engine::Field(visitor, "m_priceColor", m_priceColor);
}

void StorePurchaseBulletsMenu::SetWeapon(Weapons::WeaponSettings& weapon)
{
    // Buttons and ammunition kinds are matched by index. With four buttons and two kinds, buttons
    // 0 and 1 are filled while 2 and 3 are hidden; kinds beyond the last button are not shown.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        StorePurchaseBulletsButton* button = m_buttons[i].get();
        if (button == nullptr) continue;
        if (i >= weapon.bullets.size()) {
            button->gameObject()->SetActive(false);
            continue;
        }
        const Weapons::BulletSettings& entry = weapon.bullets[i];
        button->SetBullet(weapon, entry.type);
        // Kinds that need no attachment are shown at once. The others are filled as well but stay
        // hidden until their attachment is unlocked, so a later refresh can reveal them.
        button->gameObject()->SetActive(entry.attachment == Weapons::AttachmentId::None ||
                                        weapon.IsUnlockAttachment(entry.attachment));
    }
}

void StorePurchaseBulletsMenu::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_buttons", m_buttons);
}

// ---- StoreGunMenu ---------------------------------------------------------------------------------

StoreWeaponManager::Filter StoreGunMenu::GetWeaponFilter() const
{
    // Returns true for weapons that belong on the page, so these two types are left out. The
    // filter captures nothing and is built once, on the first call.
    static const StoreWeaponManager::Filter guns = [](const Weapons::WeaponSettings& weapon) {
        return weapon.type != Weapons::WeaponType::Plasma && weapon.type != Weapons::WeaponType::AWM;
    };
    return guns;
}

StoreWeaponManager::Filter StoreMeleeMenu::GetWeaponFilter() const
{
    // Overrides the guns filter, so the melee page excludes only the knife and inherits the rest
    // of its behaviour.
    static const StoreWeaponManager::Filter melee = [](const Weapons::WeaponSettings& weapon) {
        return weapon.type != Weapons::WeaponType::Knife;
    };
    return melee;
}

void StoreGunMenu::OnActivate()
{
    // The base activation goes first and the redraw comes last, once the listeners are in place.
    StoreWeaponSubMenu::OnActivate();
    if (StorePurchaseMenu* bar = m_purchaseBar.get()) {
        if (engine::Button* buy = bar->PurchaseButton())
            buy->onClick.AddListener(this, &StoreGunMenu::OnPurchaseWeapon);
        if (engine::Button* rent = bar->RentalButton())
            rent->onClick.AddListener(this, &StoreGunMenu::OnRentalWeapon);
    }
    if (StorePurchaseBulletsMenu* ammunition = m_purchaseBullets.get())
        for (const engine::Ref<StorePurchaseBulletsButton>& button : ammunition->Buttons())
            if (StorePurchaseBulletsButton* target = button.get())
                target->OnPurchase.Add(this, &StoreGunMenu::OnPurchaseBullets);
    UpdateMenu();
}

void StoreGunMenu::OnDeactivate()
{
    // Mirrors OnActivate: each listener added there is removed here, so reopening the tab does not
    // make one tap buy twice.
    StoreWeaponSubMenu::OnDeactivate();
    if (StorePurchaseMenu* bar = m_purchaseBar.get()) {
        if (engine::Button* buy = bar->PurchaseButton())
            buy->onClick.RemoveListener(this, &StoreGunMenu::OnPurchaseWeapon);
        if (engine::Button* rent = bar->RentalButton())
            rent->onClick.RemoveListener(this, &StoreGunMenu::OnRentalWeapon);
        // The bar and the ammunition menu are separate objects, so they are hidden explicitly;
        // UpdatePurchaseMenu decides which one returns on the next activation.
        bar->gameObject()->SetActive(false);
    }
    if (StorePurchaseBulletsMenu* ammunition = m_purchaseBullets.get()) {
        for (const engine::Ref<StorePurchaseBulletsButton>& button : ammunition->Buttons())
            if (StorePurchaseBulletsButton* target = button.get())
                target->OnPurchase.Remove(this, &StoreGunMenu::OnPurchaseBullets);
        ammunition->gameObject()->SetActive(false);
    }
}

void StoreGunMenu::OnNextButton()
{
    // The redraw follows the base handler so that it reads the weapon that is current after
    // paging.
    StoreWeaponSubMenu::OnNextButton();
    UpdateMenu();
}

void StoreGunMenu::OnPrevButton()
{
    StoreWeaponSubMenu::OnPrevButton();
    UpdateMenu();
}

void StoreGunMenu::UpdateMenu()
{
    // The three steps look up the current weapon on their own and each copes with there being
    // none.
    UpdateAttachments();
    UpdateStatsMenu();
    UpdatePurchaseMenu();
}

void StoreGunMenu::UpdateAttachments()
{
    StoreWeapon* model = CurrentWeapon();
    const Weapons::WeaponSettings* weapon = CurrentSettings();
    if (model == nullptr || weapon == nullptr) return;
    // Goes through the full list and hides as well as shows, so an attachment that has since been
    // disabled does not linger on the model.
    for (const Weapons::AttachmentSettings& entry : weapon->attachments) {
        if (weapon->IsEnableAttachment(entry.id))
            model->ShowAttachment(entry.id);
        else
            model->HideAttachent(entry.id);
    }
}

void StoreGunMenu::UpdateStatsMenu()
{
    const Weapons::WeaponSettings* weapon = CurrentSettings();
    if (weapon == nullptr) return;
    SetInfoText(LocalizedText::TextOf(weapon->storeSettings.weaponInfoTitleText.get()),
                LocalizedText::TextOf(weapon->storeSettings.weaponInfoText.get()), std::string());
}

void StoreGunMenu::UpdatePurchaseMenu()
{
    Weapons::WeaponSettings* weapon = CurrentSettings();
    StorePurchaseMenu* bar = m_purchaseBar.get();
    StorePurchaseBulletsMenu* ammunition = m_purchaseBullets.get();
    // With no current weapon neither panel has anything to sell, so both are hidden instead of
    // keeping the previous weapon's data.
    if (weapon == nullptr) {
        SetObjectActive(bar, false);
        SetObjectActive(ammunition, false);
        return;
    }
    // The lock state picks exactly one visible panel: the purchase bar for a locked weapon, the
    // ammunition for an unlocked one. Both are still filled with the weapon's data.
    const bool locked = weapon->IsLock();
    if (bar != nullptr) {
        bar->gameObject()->SetActive(locked);
        bar->SetWeapon(*weapon);
    }
    if (ammunition != nullptr) {
        ammunition->gameObject()->SetActive(!locked);
        ammunition->SetWeapon(*weapon);
    }
}

void StoreGunMenu::PlayResult(std::optional<Data::PurhcaseResult> result)
{
    // An empty result does not compare equal to InsuficienteMoney, so a refusal starts no warning,
    // although the value_or below gives it the same sound as too few coins.
    if (result == Data::PurhcaseResult::InsuficienteMoney)
        if (StoreTotalMoneyAnimation* warning = m_moneyAnimation.get()) warning->StartAnimation();
    PlayPurchaseAudio(result.value_or(Data::PurhcaseResult::InsuficienteMoney));
}

// Static, and free of sound and redraw, so another page can reuse it with its own settings and
// page name. Callers must supply the feedback themselves, but must not save again.
std::optional<Data::PurhcaseResult> StoreGunMenu::PurchaseWeapon(Data::PlayerSettings& playerSettings,
                                                                 Weapons::WeaponSettings& weapon,
                                                                 const char* page)
{
    const std::optional<Data::PurhcaseResult> result =
        StorePurchase::Run(page, [&] { return playerSettings.PurchaseWeapon(weapon); });
    if (result == Data::PurhcaseResult::Succesfull) StorePurchase::Save();
    return result;
}

void StoreGunMenu::OnPurchaseWeapon()
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    Weapons::WeaponSettings* weapon = CurrentSettings();
    if (settings == nullptr || weapon == nullptr) return;
    // The purchase is evaluated first, then its sound plays; the redraw after it can already swap
    // the purchase bar for the ammunition buttons.
    PlayResult(PurchaseWeapon(*settings, *weapon, GUNS_PAGE));
    UpdateMenu();
}

// The weapon comes from the tapped button rather than from CurrentSettings, so the purchase
// applies to what that button displayed.
void StoreGunMenu::OnPurchaseBullets(Weapons::WeaponSettings* weapon, Weapons::BulletType bulletType)
{
    Data::PlayerSettings* settings = m_playerSettings.get();
    if (settings == nullptr || weapon == nullptr) return;
    const std::optional<Data::PurhcaseResult> result =
        StorePurchase::Run(GUNS_PAGE, [&] { return settings->PurchaseBullet(weapon->type, bulletType); });
    // Failed and refused attempts skip the save but still reach the sound and the redraw.
    if (result == Data::PurhcaseResult::Succesfull) StorePurchase::Save();
    PlayResult(result);
    UpdateMenu();
}

void StoreGunMenu::OnRentalWeapon()
{
    AdsRewarded* ad = VideoReward();
    // An ad that is missing or not yet loaded makes the tap do nothing, and no listener is left
    // behind.
    if (ad == nullptr || !ad->IsLoaded()) return;
    // The pending flag keeps the listener single. If an ad was shown without earning its reward,
    // the listener is still registered, and the next tap only shows the ad again.
    if (!m_rentalPending) ad->OnUserEarnedRewardEvent.AddListener(this, &StoreGunMenu::OnEarnedRentalWeapon);
    m_rentalPending = true;
    ad->Show();
}

void StoreGunMenu::OnEarnedRentalWeapon()
{
    // Unhooking and clearing the flag come before the early return below, so one reward rents at
    // most once and the next tap can register anew.
    if (AdsRewarded* ad = VideoReward())
        ad->OnUserEarnedRewardEvent.RemoveListener(this, &StoreGunMenu::OnEarnedRentalWeapon);
    m_rentalPending = false;
    Data::PlayerSettings* settings = m_playerSettings.get();
    // Read when the reward arrives, not when the button was tapped, so the rental goes to the
    // weapon current at that moment.
    Weapons::WeaponSettings* weapon = CurrentSettings();
    if (settings == nullptr || weapon == nullptr) return;
    // Save and success sound depend on Change reporting true; the page is redrawn either way.
    if (StorePurchase::Change(GUNS_PAGE, [&] { settings->RentalWeapon(*weapon); })) {
        StorePurchase::Save();
        PlayPurchaseAudio(Data::PurhcaseResult::Succesfull);
    }
    UpdateMenu();
}

void StoreGunMenu::VisitFields(engine::FieldVisitor& visitor)
{
    // m_rentalPending is left out because it is runtime state tied to a registered listener.
    StoreWeaponSubMenu::VisitFields(visitor);
    engine::Field(visitor, "m_purchaseBar", m_purchaseBar);
    engine::Field(visitor, "m_playerSettings", m_playerSettings);
    engine::Field(visitor, "m_purchaseBullets", m_purchaseBullets);
    engine::Field(visitor, "m_moneyAnimation", m_moneyAnimation);
}

} // namespace Vexmoor

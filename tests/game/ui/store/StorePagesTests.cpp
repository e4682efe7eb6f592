/*
 * Builds the store's guns and explosives pages from component descriptions, sets test prices in
 * the economy, and buys by tapping the buttons. String helpers produce the shared parts, the
 * weapon models and the purchase bars, and their numeric ids link the fields of one part to the
 * components of another. Each fixture's Open sets the prices before the page is switched on. The
 * tests then compare the coins, the weapon's lock and bullets, and the number of saves, so a
 * refused purchase has to leave all of them unchanged.
 */
#include <gtest/gtest.h>

#include <optional>

#include "../StoreTestSupport.h"
#include "engine/ui/Button.h"
#include "game/data/PropSettings.h"
#include "game/ui/store/StoreCharacterMenu.h"
#include "game/ui/store/StoreCustomizeMenu.h"
#include "game/ui/store/StoreGrenadeMenu.h"
#include "game/ui/store/StoreGunMenu.h"
#include "game/weapons/WeaponType.h"

namespace {

using namespace uitest;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

// The same path goes into the page's description and into Weapon(), so the settings a test
// inspects are those of the weapon the page sells.
constexpr const char* BERETTA = "settings/weapons/1-Beretta.asset.json";
constexpr const char* SHOTGUN = "settings/weapons/5-Shotgun.asset.json";

// The parts every test page shares: the shared next and previous buttons, the tab button, the sounds
// and the coin-total warning (ids 1 to 9).
std::string SharedParts()
{
    // The number after a node's name or a component's type is the id that a ref field points to.
    // Nodes that no field needs share 0, while the other ids have to stay distinct across all
    // helpers joined into one page.
    return Node("Tab", 1, 0, 980, Image() + "," + Component("Button", 2)) + "," +
           Node("Next", 3, 1700, 500, Image() + "," + Component("Button", 4)) + "," +
           Node("Prev", 5, 100, 500, Image() + "," + Component("Button", 6)) + "," +
           Node("Coins", 0, 900, 980,
                Text(7) + "," + Component("StoreTotalMoneyAnimation", 8, R"("m_target": {"ref": 7})")) +
           "," +
           Node(
               "Audio", 0, 0, 0,
               Component(
                   "StoreAudioButtonController", 9,
                   R"("m_purchaseClip": "event:/Sounds/UI/Button Buy", "m_invalidPurchaseClip": "event:/Sounds/UI/Button Generic")"));
}
std::string TabFields()
{
    // A bare list of fields with no braces and no comma at the end, so a caller can append more.
    // The refs point into SharedParts(), which has to be part of the same description.
    return R"("m_tabButton": {"ref": 2}, "m_nextButton": {"ref": 4}, "m_prevButton": {"ref": 6}, "m_buttonAudioController": {"ref": 9})";
}
// The 3D models of the pistol and the shotgun with their parts, the stats, the logo and the renderer
// (ids 10 to 29).
std::string Models()
{
    // An empty node: only its name and its place under the model matter.
    const auto part = [](const char* name) { return Node(name, 0, 0, 0, ""); };
    // The strings passed through fmt::format double their braces to get single ones, so {{"ref":
    // 12}} comes out as {"ref": 12} while {} takes the asset path. The plain strings beside them
    // are not formatted and keep single braces. A new model needs its own ids and an entry in
    // m_weapons.
    return Node("Models", 0, 0, 0,
                Component("StoreWeaponManager", 10, R"("m_weapons": [{"ref": 11}, {"ref": 13}])"),
                Node("Beretta Model", 12, 0, 0,
                     Component("StoreWeapon", 11,
                               fmt::format(R"("m_settings": "{}", "m_weapon": {{"ref": 12}})", BERETTA)),
                     part("suppressor") + "," + part("laser") + "," + part("barrel_tip") + "," +
                         part("iron_sight")) +
                    "," +
                    Node("Shotgun Model", 14, 0, 0,
                         Component("StoreWeapon", 13,
                                   fmt::format(R"("m_settings": "{}", "m_weapon": {{"ref": 14}})", SHOTGUN)),
                         part("suppressor") + "," + part("muzzle_cap"))) +
           "," + Node("Renderer", 0, 600, 300, Component("RawImage", 15)) + "," +
           Node("Logo", 0, 600, 800, Image(16)) + "," +
           Node("Stats", 0, 1400, 300, Component("StoreWeaponStats", 17)) + "," +
           Node("Empty", 18, 600, 300, Text(19), "", false);
}
std::string WeaponPageFields()
{
    // Starts its own part with a comma because it continues the list from TabFields(). The added
    // refs, 10 and 15 to 18, live in Models(), so a page using these fields needs both helpers'
    // nodes.
    return TabFields() +
           R"(, "m_weaponManager": {"ref": 10}, "m_weaponRenderer": {"ref": 15}, "m_weaponLogoImage": {"ref": 16}, "m_weaponStats": {"ref": 17}, "m_emptyState": {"ref": 18})";
}

// The guns page: its purchase bar (ids 40 to 49), one ammunition button (50 to 59) and the page (60).
std::string GunsPageDescription()
{
    // The block has the purchase button's position and comes after it, so while it is active a tap
    // aimed at the button lands on the block. The bar starts switched off and the page shows it
    // for a weapon still to be bought.
    const std::string bar = Node(
        "Purchase Bar", 0, 0, 0,
        Component(
            "StorePurchaseMenu", 40,
            R"("m_purchaseButton": {"ref": 41}, "m_rentalButton": {"ref": 42}, "m_priceText": {"ref": 43}, "m_rankText": {"ref": 44}, "m_blockPurchase": {"ref": 45}, "m_rentalTimeText": {"ref": 46})"),
        Node("Purchase", 0, 800, 100, Image() + "," + Component("Button", 41),
             Node("Price", 0, 800, 100, Text(43))) +
            "," + Node("Rank", 0, 900, 200, Text(44)) + "," + Node("Block", 45, 800, 100, Image()) + "," +
            Node("Rental", 0, 1100, 100, Image() + "," + Component("Button", 42),
                 Node("Rental Time", 0, 1100, 100, Text(46))),
        false, 1920, 300);
    // Also starts switched off; the page shows it in place of the purchase bar once the weapon is
    // owned.
    const std::string ammunition = Node(
        "Ammunition", 0, 0, 0, Component("StorePurchaseBulletsMenu", 50, R"("m_buttons": [{"ref": 51}])"),
        Node(
            "Bullets", 0, 400, 100,
            Image() + "," +
                Component(
                    "StorePurchaseBulletsButton", 51,
                    R"("m_totalBulletsText": {"ref": 52}, "m_purchaseBulletsText": {"ref": 53}, "m_priceText": {"ref": 54}, "m_bulletsBar": {"ref": 55})"),
            Node("Carried", 0, 0, 0, Text(52)) + "," + Node("Per Purchase", 0, 0, 0, Text(53)) + "," +
                Node("Bullet Price", 0, 0, 0, Text(54)) + "," +
                Node("Bar", 0, 0, 0,
                     Image(56) + "," + Component("AnimatedBar", 55, R"("m_target": {"ref": 56})"))),
        false, 1920, 300);
    // The page's node is built switched off, which lets Open() switch it on only after everything
    // it refers to exists.
    return Node(
        "Store", 0, 0, 0, "",
        SharedParts() + "," + Models() + "," + bar + "," + ammunition + "," +
            Node(
                "Guns", 61, 0, 0,
                Component(
                    "StoreGunMenu", 60,
                    WeaponPageFields() +
                        R"(, "m_purchaseBar": {"ref": 40}, "m_purchaseBullets": {"ref": 50}, "m_moneyAnimation": {"ref": 8}, "m_playerSettings": "settings/player/PlayerSettings.asset.json")"),
                "", false),
        true, 1920, 1080);
}

class GunsPage : public ScreenTest
{
protected:
    void Open()
    {
        Vexmoor::StoreWeaponSubMenu::Init();
        // Set before the page is built, so its first display already uses these values. The pistol
        // has no rental entry; the shotgun's 600 seconds are what the page shows as 10:00.
        economy->weaponPrices = {{WeaponType::Beretta, 400}, {WeaponType::Shotgun, 6500}};
        economy->bulletPrices = {{{WeaponType::Beretta, BulletType::Default}, 60},
                                 {{WeaponType::Shotgun, BulletType::Default}, 180}};
        economy->rentalTimes = {{WeaponType::Shotgun, 600.0f}};
        economy->rentalAmmo = {{WeaponType::Shotgun, 32}};
        store = Build(GunsPageDescription());
        // Passing true includes inactive objects in the search, which is needed because the page
        // is still switched off here.
        page = store->GetComponentInChildren<Vexmoor::StoreGunMenu>(true);
        page->gameObject()->SetActive(true);
        h.Step();
    }
    // Pages with next until the shotgun shows.
    void ShowShotgun()
    {
        // With two weapons a single tap should be enough. The limit of three makes broken paging
        // fail at the assertion below instead of looping forever. That assertion leaves only this
        // helper, so the calling test still goes on.
        for (int i = 0; i < 3 && page->CurrentSettings()->type != WeaponType::Shotgun; ++i)
            Tap(Find(*store, "Next"));
        ASSERT_EQ(page->CurrentSettings()->type, WeaponType::Shotgun);
    }
    engine::GameObject* store = nullptr;
    Vexmoor::StoreGunMenu* page = nullptr;
};

TEST_F(GunsPage, BuyingAWeaponTakesItsPriceWithEnoughCoinsAndNothingWithTooFew)
{
    // Gives 1000 coins at rank 5: the rank is high enough for the shotgun, so the first purchase
    // can fail only for its price of 6500.
    game->Player().SetForceLevelAndMoney(1000, 5, player->maxMoney, 100);
    Open();
    ShowShotgun();
    engine::GameObject& purchase = Find(*store, "Purchase");
    ASSERT_TRUE(purchase.activeInHierarchy());
    EXPECT_FALSE(Find(*store, "Block").activeSelf()) << "rank 5 may buy the shotgun (rank 3)";
    EXPECT_EQ(Find(*store, "Rental Time").GetComponent<engine::Text>()->text(), "10:00");

    // Too few coins: nothing taken, the warning starts, nothing is saved.
    const int saves = Saves();
    Tap(purchase);
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(Weapon(SHOTGUN).IsLock());
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(store->GetComponentInChildren<Vexmoor::StoreTotalMoneyAnimation>(true)->Starts(), 1);

    // Enough coins: paid, owned with its shells, saved; the page shows its ammunition instead.
    SetCoins(7000);
    Tap(purchase);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Weapon(SHOTGUN).IsUnlock());
    // These 16 shells come with the purchase; the 32 set in Open() belong to the rental and must
    // not appear here.
    EXPECT_EQ(Weapon(SHOTGUN).GetBullets(BulletType::Default), 16);
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(Find(*store, "Purchase Bar").activeSelf());
    EXPECT_TRUE(Find(*store, "Ammunition").activeSelf());
    EXPECT_EQ(Find(*store, "Carried").GetComponent<engine::Text>()->text(), "16");
}

TEST_F(GunsPage, TheRankIsEnforcedByTheBlockOverThePurchaseButton)
{
    // More than the price of 6500, so the coins cannot be what stops this purchase.
    SetCoins(9000);
    Open();
    ShowShotgun();
    EXPECT_TRUE(Find(*store, "Block").activeSelf()) << "rank 1 against the shotgun's 3";
    EXPECT_EQ(Find(*store, "Rank").GetComponent<engine::Text>()->text(), "3");
    Tap(Find(*store, "Purchase"));
    EXPECT_TRUE(Weapon(SHOTGUN).IsLock()) << "the tap lands on the block";
    EXPECT_EQ(Coins(), 9000);
}

TEST_F(GunsPage, BuyingAmmunitionWithEnoughTooFewAndAFullInventory)
{
    // Unlocked before the page opens, so the page offers the pistol's ammunition and not the
    // weapon itself.
    Weapon(BERETTA).Unlock();
    Open();
    ASSERT_EQ(page->CurrentSettings()->type, WeaponType::Beretta);
    Vexmoor::Weapons::WeaponSettings& pistol = Weapon(BERETTA);
    pistol.DiscountBullets(BulletType::Default, pistol.GetBullets(BulletType::Default));
    // The bullets were taken directly from the settings, behind the page's back, so the page has
    // to be refreshed.
    page->UpdateMenu();
    engine::GameObject& bullets = Find(*store, "Bullets");
    ASSERT_TRUE(bullets.activeInHierarchy());
    // With 59 coins the purchase is one coin short and changes nothing. With 100 coins and no
    // bullets, 100 - 60 leaves 40 coins and 45 bullets. Starting at 100 bullets, 145 is cut to the
    // limit of 120, yet the full 60 coins are paid. At 120 there is no room, so nothing is charged
    // or saved.
    struct Case
    {
        int coins;
        int bulletsBefore;
        int coinsAfter;
        int bulletsAfter;
        int saves;
    };
    // 60 coins a purchase of 45 bullets, at most 120 carried.
    for (const Case c : {Case{59, 0, 59, 0, 0}, Case{100, 0, 40, 45, 1}, Case{100, 100, 40, 120, 1},
                         Case{100, 120, 100, 120, 0}}) {
        SCOPED_TRACE(c.bulletsBefore);
        SetCoins(c.coins);
        // Bullets carry over from the case before and AddBullets adds to them, so the count goes
        // to zero before it is set.
        pistol.DiscountBullets(BulletType::Default, pistol.GetBullets(BulletType::Default));
        pistol.AddBullets(BulletType::Default, c.bulletsBefore);
        // Read after the case is prepared, so that only the tap can account for a new save.
        const int saves = Saves();
        Tap(bullets);
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(pistol.GetBullets(BulletType::Default), c.bulletsAfter);
        EXPECT_EQ(Saves(), saves + c.saves);
    }
}

TEST_F(GunsPage, APriceMissingNotAboveZeroOrAboveTheWalletsMaximumIsNotForSale)
{
    // No price in the economy values, none above zero, and one no wallet can hold.
    const std::optional<int> prices[] = {std::nullopt, 0, -25, player->maxMoney + 1};
    SetCoins(9000);
    // Rank 10 and 9000 coins rule out the rank and the shotgun's usual price as reasons for a
    // refusal, leaving only the price under test.
    game->Player().SetForceLevelAndMoney(9000, 10, player->maxMoney, 100);
    Weapon(BERETTA).Unlock();
    Open();
    for (const std::optional<int>& price : prices) {
        // The missing price has no number to print, so it appears as -999 in a failure message.
        SCOPED_TRACE(price.value_or(-999));
        // Both entries are removed first, so the missing price really has no entry and no price
        // from the round before remains.
        economy->weaponPrices.erase(WeaponType::Shotgun);
        economy->bulletPrices.erase({WeaponType::Beretta, BulletType::Default});
        if (price) {
            economy->weaponPrices[WeaponType::Shotgun] = *price;
            economy->bulletPrices[{WeaponType::Beretta, BulletType::Default}] = *price;
        }
        // Each round ends on the shotgun, so the next one has to page back to the pistol.
        while (page->CurrentSettings()->type != WeaponType::Beretta)
            Tap(Find(*store, "Next"));
        // The prices changed after the page was drawn. In a round that starts on the pistol no tap
        // refreshes it, so this call does.
        page->UpdateMenu();
        // The pistol's ammunition without a valid price: the button takes no purchase.
        const int bullets = Weapon(BERETTA).GetBullets(BulletType::Default);
        const int saves = Saves();
        Tap(Find(*store, "Bullets"));
        EXPECT_EQ(Weapon(BERETTA).GetBullets(BulletType::Default), bullets);
        // Also catches a negative price being taken as valid: paying -25 would raise the coins to
        // 9025.
        EXPECT_EQ(Coins(), 9000);
        ShowShotgun();
        EXPECT_FALSE(Find(*store, "Purchase").activeSelf()) << "not for sale, no purchase button";
        // A purchase asked for all the same is refused inside the page: nothing bought, nothing saved.
        page->OnPurchaseWeapon();
        EXPECT_TRUE(Weapon(SHOTGUN).IsLock());
        EXPECT_EQ(Coins(), 9000);
        EXPECT_EQ(Saves(), saves);
    }
}

} // namespace

namespace {

using namespace uitest;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

// An explosive defined for the test: the hand grenade, 10 a purchase, at most 20.
struct Grenade
{
    Vexmoor::Weapons::WeaponSettings settings;
    Grenade()
    {
        settings.type = WeaponType::FragmentationGrenade;
        settings.weaponClass = Vexmoor::Weapons::WeaponClass::Explosive;
        // Only the carrying limit and the size of a purchase are set; the other fields keep their
        // defaults.
        Vexmoor::Weapons::BulletSettings bullets;
        bullets.maxAmmo = 20;
        bullets.bulletsCountForBuy = 10;
        settings.bullets.push_back(bullets);
    }
};

class ExplosivesPage : public ScreenTest
{
protected:
    void Open()
    {
        // The weapon and its bullets are priced separately: 300 coins unlock the grenade, and 50
        // pay for one purchase of bullets.
        economy->weaponPrices = {{WeaponType::FragmentationGrenade, 300}};
        economy->bulletPrices = {{{WeaponType::FragmentationGrenade, BulletType::Default}, 50}};
        // The slot's explosive is set after the build: the test's asset is not content.
        page = Build(Node(
            "Explosives", 0, 0, 0,
            Component(
                "StoreGrenadeMenu", 60,
                R"("m_slots": [{"ref": 61}], "m_moneyAnimation": {"ref": 8}, "m_playerSettings": "settings/player/PlayerSettings.asset.json", "m_buttonAudioController": {"ref": 9})"),
            Node("Coins", 0, 900, 980,
                 Text(7) + "," + Component("StoreTotalMoneyAnimation", 8, R"("m_target": {"ref": 7})")) +
                "," + Node("Audio", 0, 0, 0, Component("StoreAudioButtonController", 9)) + "," +
                Node(
                    "Slot", 0, 0, 0,
                    Component(
                        "StoreGrenadeSlot", 61,
                        R"("m_purhcaseBulletButton": {"ref": 62}, "m_purchaseButton": {"ref": 63}, "m_priceText": {"ref": 64})"),
                    Node("Grenade Bullets", 0, 200, 200,
                         Image() + "," + Component("StorePurchaseBulletsButton", 62)) +
                        "," +
                        Node("Buy Grenade", 0, 400, 200, Image() + "," + Component("Button", 63),
                             Node("Grenade Price", 0, 400, 200, Text(64)))),
            false, 1920, 1080));
        // The page was built switched off, so the search has to include inactive objects. The slot
        // gets its weapon before the page is switched on and therefore never starts without one.
        page->GetComponentInChildren<Vexmoor::StoreGrenadeSlot>(true)->SetWeapon(&grenade.settings);
        page->SetActive(true);
        h.Step();
    }
    // The slot receives the address of these settings, so they live in the fixture and last as
    // long as the test that uses the page.
    Grenade grenade;
    // The root object itself, unlike in GunsPage, where the member of this name is the page's
    // component.
    engine::GameObject* page = nullptr;
};

TEST_F(ExplosivesPage, ALockedExplosiveIsBoughtWithEnoughCoinsAndNotWithTooFew)
{
    SetCoins(200);
    Open();
    engine::GameObject& buy = Find(*page, "Buy Grenade");
    ASSERT_TRUE(buy.activeInHierarchy());
    EXPECT_FALSE(Find(*page, "Grenade Bullets").activeSelf());
    EXPECT_EQ(Find(*page, "Grenade Price").GetComponent<engine::Text>()->text(), "300");
    const int saves = Saves();
    Tap(buy);
    EXPECT_TRUE(grenade.settings.IsLock());
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Saves(), saves);
    EXPECT_EQ(page->GetComponentInChildren<Vexmoor::StoreTotalMoneyAnimation>(true)->Starts(), 1);

    // Covers the price of 300 and leaves 100.
    SetCoins(400);
    Tap(buy);
    EXPECT_TRUE(grenade.settings.IsUnlock());
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_FALSE(buy.activeSelf());
    ASSERT_TRUE(Find(*page, "Grenade Bullets").activeSelf());

    // The ammunition purchase goes to the player settings' own explosive of this type, whose bullets the
    // test did not unlock: a purchase that does not go through takes nothing and saves nothing.
    const int bullets = grenade.settings.GetBullets(BulletType::Default);
    // The 100 coins left would cover the price of 50, so a lack of coins is not the reason that
    // this purchase does not go through.
    Tap(Find(*page, "Grenade Bullets"));
    EXPECT_EQ(grenade.settings.GetBullets(BulletType::Default), bullets);
    EXPECT_EQ(Coins(), 100);
    // The one save counted here is still that of the weapon's purchase.
    EXPECT_EQ(Saves(), saves + 1);
}

} // namespace

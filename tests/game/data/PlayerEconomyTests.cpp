/*
 * Checks how coins, experience and purchases change the player's record. The first tests drive
 * PlayerData alone, passing the ceiling and experience table as arguments. The CoinEconomy tests
 * go through PlayerSettings, which looks up a price, charges the player and hands the goods to the
 * game's weapon or gadget record. Two rules run through them: a purchase that fails leaves the
 * balance untouched, and listeners hear the resulting balance, not the difference. The later tests
 * cover rentals, replaced save data and analytics events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/services/ServicesSystem.h"
#include "engine/ui/Sprite.h"
#include "game/data/InvalidExperienceException.h"
#include "game/data/InvalidPriceException.h"
#include "game/data/LockBulletException.h"
#include "game/data/PlayerData.h"
#include "game/data/PropSettings.h"
#include "game/data/WeaponLockException.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Vexmoor::Data::GameData;
using Vexmoor::Data::PlayerData;
using Vexmoor::Data::PlayerSettings;
using Vexmoor::Data::PropType;
using Vexmoor::Data::PurhcaseResult;
using Vexmoor::Data::SkinID;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

// Serves as the upper limit for the balance and also for a valid price.
constexpr int CEILING = 9999999;

TEST(PlayerData, APurchaseTakesThePriceOnlyWhenTheCoinsReachIt)
{
    PlayerData player;
    player.EarnCoins(100, CEILING);
    std::vector<int> heard;
    // Subscribed after the first earning, so the list holds only what the purchases announce.
    player.OnChangeMoney.Add([&](int money) { heard.push_back(money); });

    EXPECT_EQ(player.Purchase("M4", 150, CEILING), PurhcaseResult::InsuficienteMoney);
    EXPECT_EQ(player.Money(), 100);
    EXPECT_TRUE(heard.empty());
    // A price equal to the balance is affordable: 100 of 100 coins leaves 0, announced once.
    EXPECT_EQ(player.Purchase("M4", 100, CEILING), PurhcaseResult::Succesfull);
    EXPECT_EQ(player.Money(), 0);
    EXPECT_EQ(player.SpentMoney(), 100);
    EXPECT_EQ(heard, std::vector<int>{0});

    // Prices must lie between 1 and the ceiling. Anything else throws instead of returning a
    // result, and the total spent stays at 100.
    for (int price : {0, -1, CEILING + 1}) {
        try {
            player.Purchase("Radar", price, CEILING);
            ADD_FAILURE() << price;
        } catch (const Vexmoor::Data::InvalidPriceException& error) {
            EXPECT_STREQ(error.what(), "Item: Radar the price is invalid.");
        }
    }
    EXPECT_EQ(player.SpentMoney(), 100);
}

TEST(PlayerData, EarningsStayWithinTheCeilingAndNegativeCountsAreIgnored)
{
    PlayerData player;
    int raised = 0;
    player.OnChangeMoney.Add([&](int) { ++raised; });
    player.EarnCoins(5000000, CEILING);
    // 5000000 twice would be 10000000, one above the ceiling, so the balance stops at 9999999.
    player.EarnCoins(5000000, CEILING);
    EXPECT_EQ(player.Money(), CEILING);
    // Added to a full balance this exceeds the int range, so the limit has to hold without a
    // wrapped sum turning negative.
    player.EarnCoins(2147483647, CEILING);
    EXPECT_EQ(player.Money(), CEILING);
    player.EarnCoins(-50, CEILING);
    EXPECT_EQ(player.Money(), CEILING);
    // Three events for four calls. The last two calls both left the balance alone, so an event
    // does not prove that the balance changed.
    EXPECT_EQ(raised, 3);
}

TEST(PlayerData, TheRankFollowsTheTableAndNeverFalls)
{
    const std::vector<int> table = PlayerSettings::DefaultExperienceTable();
    PlayerData player;
    // Each table entry is the total at which the next rank starts: 500 gives rank 2, 544 is still
    // rank 2, and 545 gives rank 3.
    player.EarnExperience(500, table);
    EXPECT_EQ(player.Level(), 2);
    player.EarnExperience(44, table);
    EXPECT_EQ(player.Level(), 2);
    player.EarnExperience(1, table);
    EXPECT_EQ(player.Level(), 3);
    // A negative amount throws and leaves the total as it was, while zero is accepted and changes
    // nothing, hence 545 below.
    EXPECT_THROW(player.EarnExperience(-1, table), Vexmoor::Data::InvalidExperienceException);
    player.EarnExperience(0, table);
    EXPECT_EQ(player.TotalExperience(), 545.0f);

    // At and past the table's end the rank stays at the top.
    player.EarnExperience(table.back() - 545, table);
    // The total now equals the last of the 100 entries. Counting passed entries plus one would
    // give 101, so the rank has to be capped at 100.
    EXPECT_EQ(player.Level(), 100);
    player.EarnExperience(1000000, table);
    EXPECT_EQ(player.Level(), 100);
    EXPECT_EQ(player.GetNormalizeExperience(table), 1.0f);

    // A rank set higher than the experience (an import) does not fall with the next earning.
    PlayerData imported;
    // The arguments are coins, rank, coin ceiling and highest rank. Rank 40 is set while the total
    // experience stays far below it.
    imported.SetForceLevelAndMoney(10, 40, CEILING, 100);
    // By the table 10 experience is rank 1, so the earning may raise the stored rank but must not
    // overwrite it with a lower one.
    imported.EarnExperience(10, table);
    EXPECT_EQ(imported.Level(), 40);
}

TEST(PlayerData, TheExperienceBarShowsTheProgressThroughTheCurrentRank)
{
    const std::vector<int> table = PlayerSettings::DefaultExperienceTable();
    PlayerData player;
    EXPECT_EQ(player.GetNormalizeExperience(table), 0.0f);
    // Rank 1 runs from 0 to 500, so 250 is half of it.
    player.EarnExperience(250, table);
    EXPECT_FLOAT_EQ(player.GetNormalizeExperience(table), 0.5f);
    player.EarnExperience(272, table); // 522: rank 2, between 500 and 545
    EXPECT_EQ(player.Level(), 2);
    EXPECT_FLOAT_EQ(player.GetNormalizeExperience(table), 22.0f / 45.0f);
    // With no thresholds to measure against, the bar is full rather than the result of an index or
    // division on an empty table.
    EXPECT_EQ(player.GetNormalizeExperience(std::vector<int>{}), 1.0f);
}

TEST(PlayerData, ForcedValuesAreClampedAndTheRankIsAtLeastOne)
{
    PlayerData player;
    // Coins are limited to 0 through 1000 and the rank to 1 through 100, so a rank of 0 becomes 1.
    player.SetForceLevelAndMoney(-5, 0, 1000, 100);
    EXPECT_EQ(player.Money(), 0);
    EXPECT_EQ(player.Level(), 1);
    player.SetForceLevelAndMoney(5000, 500, 1000, 100);
    EXPECT_EQ(player.Money(), 1000);
    EXPECT_EQ(player.Level(), 100);
    EXPECT_EQ(PlayerData::Clamp(-3, 10), 0);
    // The SafeInt32 overload clamps in the same way but returns the wrapper, so the result is read
    // through Value().
    EXPECT_EQ(PlayerData::Clamp(Vexmoor::SafeInt32(30), 10).Value(), 10);
}

TEST(PlayerSettings, TheDefaultExperienceTableIsTheFormulasWithOneException)
{
    const std::vector<int> table = PlayerSettings::DefaultExperienceTable();
    ASSERT_EQ(table.size(), 100u);
    // These six match 500 times 1.09 to the power of the index, cut to a whole number. The cut
    // must not feed the next step: 500 * 1.09^5 is 769.3, but 705 * 1.09 is only 768.45.
    EXPECT_EQ(std::vector<int>(table.begin(), table.begin() + 6),
              (std::vector<int>{500, 545, 594, 647, 705, 769}));
    EXPECT_EQ(table[87], 901727);
    EXPECT_EQ(table[88], 982883);
    EXPECT_EQ(table[98], 2326841);
    EXPECT_EQ(table[99], 2536257);
}

class CoinEconomy : public datatest::GameDataTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the settings, prices and game used below are
        // reached through it.
        datatest::GameDataTest::SetUp();
        settings = &ContentPlayerSettings();
        auto& prices = Economy();
        // Fixed prices make the balances in the tests plain arithmetic. What is left out matters
        // too: the Turret has no price here, and a test relies on that.
        prices.weaponPrices = {{WeaponType::M4, 2000}, {WeaponType::Ak47, 1500}};
        prices.attachmentPrices = {{AttachmentId::M4Scope, 300}, {AttachmentId::M4HoloSight, 250}};
        prices.bulletPrices = {{{WeaponType::M4, BulletType::Default}, 100},
                               {{WeaponType::M4, BulletType::Grenade}, 400}};
        prices.propPrices = {{PropType::Radar, 800}};
        prices.rentalTimes = {{WeaponType::Ak47, 3600.0f}};
        prices.rentalAmmo = {{WeaponType::Ak47, 45}};
    }

    // Asks the game on each call instead of keeping a reference, since a new game or a load
    // replaces the player's record.
    PlayerData& Player() { return game->Player(); }

    PlayerSettings* settings = nullptr;
};

TEST_F(CoinEconomy, BuyingAWeaponOwnsItWithItsDefaultAmmunition)
{
    Player().EarnCoins(4000, CEILING);
    EXPECT_EQ(settings->PurchaseWeapon(WeaponType::M4), PurhcaseResult::Succesfull);
    const auto& m4 = game->GetWeapon(WeaponType::M4);
    EXPECT_TRUE(m4.IsUnlock());
    EXPECT_EQ(m4.GetBullets(BulletType::Default), 60);
    EXPECT_TRUE(m4.IsUnlockBullet(BulletType::Grenade)) << "the M4's grenades come with it";
    // Unlocking a kind of ammunition and stocking it are separate: the grenades may be bought now,
    // but none are included.
    EXPECT_EQ(m4.GetBullets(BulletType::Grenade), 0);
    EXPECT_EQ(Player().Money(), 2000);
    EXPECT_EQ(settings->PurchaseWeapon(WeaponType::Ak47), PurhcaseResult::Succesfull);
    // 4000 - 2000 - 1500 leaves 500, less than the 1500 asked. Already owning the weapon gives no
    // different answer; the result is about the coins.
    EXPECT_EQ(settings->PurchaseWeapon(WeaponType::Ak47), PurhcaseResult::InsuficienteMoney);
    EXPECT_EQ(Player().SpentMoney(), 3500);
}

TEST_F(CoinEconomy, AttachmentsAndSkinsAreBoughtForOwnedWeaponsAndTakeEffectAtOnce)
{
    Player().EarnCoins(10000, CEILING);
    settings->PurchaseWeapon(WeaponType::M4);
    EXPECT_EQ(settings->PurchaseAttachment(AttachmentId::M4Scope), PurhcaseResult::Succesfull);
    // Both sights share a slot, so the second takes the place of the first, which stays owned but
    // is no longer fitted.
    EXPECT_EQ(settings->PurchaseAttachment(AttachmentId::M4HoloSight), PurhcaseResult::Succesfull);
    const auto& m4 = game->GetWeapon(WeaponType::M4);
    EXPECT_EQ(m4.enableAttachments, std::vector<AttachmentId>{AttachmentId::M4HoloSight}) << "one per slot";
    EXPECT_TRUE(m4.IsUnlockAttachment(AttachmentId::M4Scope));
    EXPECT_EQ(settings->PurchaseSkin(SkinID::M4_02), PurhcaseResult::Succesfull);
    EXPECT_TRUE(m4.IsSelectedSkin(SkinID::M4_02));
    // The final 1000 is the price of the skin, which SetUp does not set.
    EXPECT_EQ(Player().Money(), 10000 - 2000 - 300 - 250 - 1000);
}

TEST_F(CoinEconomy, APurchaseThatCannotBeDeliveredTakesNothing)
{
    Player().EarnCoins(10000, CEILING);
    settings->PurchaseWeapon(WeaponType::M4);
    const int before = Player().Money();
    // Gives the record a kind of ammunition that the weapon's settings do not list, so the refusal
    // below must come from the settings and not from the record.
    game->GetWeapon(WeaponType::M4).bullets.push_back(Vexmoor::Data::BulletData(BulletType::Tracer));
    struct Case
    {
        const char* what;
        std::function<void()> purchase;
        // Compared as a part of the error text, so the exception may say more around it.
        const char* message;
    };
    const Case cases[] = {
        {"an attachment of a weapon not owned",
         [&] { settings->PurchaseAttachment(AttachmentId::Ak47Bayonet); }, "Weapon: Ak47 is lock."},
        {"an attachment of no weapon", [&] { settings->PurchaseAttachment(AttachmentId::GlockExtendedMag); },
         "Attachment GlockExtendedMag not an attachment of the weapon None."},
        {"a skin of no weapon", [&] { settings->PurchaseSkin(SkinID::None); }, "no weapon settings for None"},
        {"ammunition of a weapon not owned",
         [&] { settings->PurchaseBullet(WeaponType::Ak47, BulletType::Default); }, "Weapon: Ak47 is lock."},
        {"ammunition the weapon does not list",
         [&] { settings->PurchaseBullet(WeaponType::M4, BulletType::Tracer); },
         "Bullet: Tracer is not an ammunition of the weapon M4."},
        {"a weapon without settings", [&] { settings->PurchaseWeapon(WeaponType::Glock); },
         "no weapon settings for Glock"},
        {"a gadget without a price", [&] { settings->PurchaseProp(PropType::Turret); },
         "Item: Turret the price is invalid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.purchase();
            ADD_FAILURE() << "delivered";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        // Checked after each case, so a charge made before the failed delivery would show up at
        // once.
        EXPECT_EQ(Player().Money(), before);
    }

    // A kind the weapon lists but has not unlocked (the AK47's incendiary rounds).
    settings->PurchaseWeapon(WeaponType::Ak47);
    // 8000 left after the M4, less 1500 for the Ak47, is 6500.
    const int afterAk = Player().Money();
    // The weapon is owned and the kind is listed, so only the lock on that ammunition stops the
    // sale.
    EXPECT_THROW(settings->PurchaseBullet(WeaponType::Ak47, BulletType::Incendiary),
                 Vexmoor::Data::LockBulletException);
    EXPECT_EQ(Player().Money(), afterAk);
    EXPECT_EQ(Player().SpentMoney(), 3500);
}

TEST_F(CoinEconomy, AmmunitionIsBoughtUntilTheInventoryIsFull)
{
    Player().EarnCoins(100000, CEILING);
    settings->PurchaseWeapon(WeaponType::M4);
    // The fourth purchase still succeeds although it overshoots. With equal packs that fits only
    // three grenades each: 3, 6, 9, then 12 cut to 10.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(settings->PurchaseBullet(WeaponType::M4, BulletType::Grenade), PurhcaseResult::Succesfull);
    EXPECT_EQ(game->GetWeapon(WeaponType::M4).GetBullets(BulletType::Grenade), 10) << "capped at maxAmmo";
    const int before = Player().Money();
    // A full inventory is a result, not an exception, and it is found before any coins are taken.
    EXPECT_EQ(settings->PurchaseBullet(WeaponType::M4, BulletType::Grenade), PurhcaseResult::FullInventory);
    EXPECT_EQ(Player().Money(), before);
}

TEST_F(CoinEconomy, ARentalGivesTheWeaponAndItsRentalAmmunitionOnce)
{
    settings->RentalWeapon(WeaponType::Ak47);
    auto& ak = game->GetWeapon(WeaponType::Ak47);
    EXPECT_TRUE(ak.IsUnlock());
    EXPECT_EQ(ak.GetBullets(BulletType::Default), 45);
    const std::int64_t end = ak.rental.End();
    h.calendar().AdvanceTicks(60 * engine::TICKS_PER_SECOND);
    // The second call during the hour leaves the end time alone but still adds its ammunition: 45
    // + 45 is 90.
    settings->RentalWeapon(WeaponType::Ak47);
    EXPECT_EQ(ak.rental.End(), end) << "a running rental is not restarted";
    EXPECT_EQ(ak.GetBullets(BulletType::Default), 90);
    EXPECT_EQ(Player().SpentMoney(), 0);
    // Together with the minute above, 3660 seconds have passed, beyond the 3600 of the rental. The
    // weapon locks again without any call to end it.
    h.calendar().AdvanceTicks(3600 * engine::TICKS_PER_SECOND);
    EXPECT_TRUE(ak.IsLock());
}

TEST_F(CoinEconomy, GadgetsAreBoughtSwitchedOnAndOff)
{
    Player().EarnCoins(1000, CEILING);
    auto* radar = settings->props.at(0).get();
    ASSERT_NE(radar, nullptr);
    EXPECT_TRUE(radar->IsLock());
    // Buying also switches the gadget on. This overload takes the gadget itself instead of its
    // type.
    EXPECT_EQ(settings->PurchaseProp(*radar), PurhcaseResult::Succesfull);
    EXPECT_TRUE(radar->IsUnlock());
    EXPECT_TRUE(radar->IsEnable());
    radar->Disable();
    // Asking the game by type shows that the switch reaches the saved record, not just the
    // settings object.
    EXPECT_TRUE(game->IsDisableProp(PropType::Radar));
    radar->Enable();
    EXPECT_TRUE(game->IsEnableProp(PropType::Radar));
}

TEST_F(CoinEconomy, RankBadgesCoverHalfOpenRanges)
{
    engine::Sprite first;
    engine::Sprite second;
    // Each range includes its first rank and excludes its last, so 10 belongs to the second badge
    // and 20 to none.
    settings->rankIcons = {{1, 10, &first}, {10, 20, &second}};
    EXPECT_EQ(settings->GetRankIcon(1), &first);
    EXPECT_EQ(settings->GetRankIcon(9), &first);
    EXPECT_EQ(settings->GetRankIcon(10), &second);
    EXPECT_EQ(settings->GetRankIcon(20), nullptr);
    EXPECT_EQ(settings->GetRankIcon(0), nullptr);
    // The settings hold pointers to the two local sprites, so the ranges are emptied before the
    // sprites go out of scope.
    settings->rankIcons.clear();
}

TEST_F(CoinEconomy, TheCoinDisplayFollowsTheCurrentPlayerRecordAfterANewGameOrALoad)
{
    settings->Initialize();
    // A repeated Initialize must not subscribe twice, or each change would appear twice in the
    // list.
    settings->Initialize();
    std::vector<int> shown;
    settings->OnChangeMoney.Add([&](int money) { shown.push_back(money); });
    settings->EarnMoney(10);
    // Replacing the record announces the new balance by itself: 0 after the new game and 500 after
    // the load. The earnings that follow must then be heard from the new record.
    game->Delete();
    settings->EarnMoney(20);
    game->Load(R"({"player": {"money": {"value": 500}}})");
    settings->EarnMoney(5);
    EXPECT_EQ(shown, (std::vector<int>{10, 0, 20, 500, 505}));
}

TEST_F(CoinEconomy, ReleaseBuildsReportTheCurrencyAndTheRank)
{
    // The accessor returns a reference, so the test can switch the run to release behaviour, in
    // which these events are recorded.
    h.runtime().isDebugBuild() = false;
    // Leaves room for just 50 coins, so of the 100 earned next only half is credited and reported.
    Player().EarnCoins(CEILING - 50, CEILING);
    settings->EarnMoney(100);
    settings->PurchaseWeapon(WeaponType::M4);
    // The rank jumps from 1 to 4 in one step and yields a single level_up event with the final
    // rank.
    settings->EarnExperience(600); // 594 <= 600 < 647: rank 4
    const auto events = h.runtime().Get<engine::ServicesSystem>().analytics().events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].name, "earn_virtual_currency");
    EXPECT_EQ(std::get<std::int64_t>(events[1].parameters.at(1).value), 50) << "the amount actually credited";
    EXPECT_EQ(events[2].name, "spend_virtual_currency");
    EXPECT_EQ(std::get<std::string>(events[2].parameters.at(0).value), "M4");
    EXPECT_EQ(events[3].name, "level_up");
    EXPECT_EQ(std::get<std::int64_t>(events[3].parameters.at(0).value), 4);
}

} // namespace

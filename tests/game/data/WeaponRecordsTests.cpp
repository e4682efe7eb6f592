/*
 * Checks the weapon records: ids, locks, rentals, ammunition, attachments, skins and statistics.
 * Most tests build a WeaponData on its own and work through its unlock state, which the other
 * operations consult first. Depending on the call, a locked weapon throws, ignores the change or
 * answers with a plain false or zero, and the tests pin down which. The last one turns to
 * WeaponSettings, which passes on the ammunition events of whichever record the game currently
 * holds, and replaces that record several times.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/runtime/Clock.h"
#include "engine/storage/JsonRecord.h"
#include "game/data/AttachmentLockException.h"
#include "game/data/InvalidAttachmentException.h"
#include "game/data/InvalidMaxBulletsException.h"
#include "game/data/LockBulletException.h"
#include "game/data/WeaponData.h"
#include "game/data/WeaponLockException.h"
#include "game/weapons/AttachmentIDUtility.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Vexmoor::Data::BulletData;
using Vexmoor::Data::SkinID;
using Vexmoor::Data::WeaponData;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::AttachmentIDUtility;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

// Runs the call and returns the text of the expected error type. An exception of another type
// passes through and fails the test, and a call that throws nothing yields a text that matches no
// expected message.
template <class Error, class Call> std::string MessageOf(Call call)
{
    try {
        call();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(AttachmentIDUtility, EachIdBelongsToTheWeaponOfItsBlock)
{
    // The ids are picked at block edges. Lower blocks are a thousand wide, so 999 is still
    // Chainsaw and 1000 is Minigun. AWM and Knife take only a hundred each, so 15099 belongs to
    // AWM and 15100 to nothing. 0 is None although Chainsaw's block follows directly.
    const std::pair<int, WeaponType> cases[] = {
        {0, WeaponType::None},       {1, WeaponType::Chainsaw},  {999, WeaponType::Chainsaw},
        {1000, WeaponType::Minigun}, {4005, WeaponType::M4},     {13999, WeaponType::Plasma},
        {14000, WeaponType::None},   {14999, WeaponType::None},  {15000, WeaponType::AWM},
        {15050, WeaponType::AWM},    {15099, WeaponType::AWM},   {15100, WeaponType::None},
        {16000, WeaponType::Knife},  {16099, WeaponType::Knife}, {16100, WeaponType::None},
        {-1, WeaponType::None},
    };
    for (const auto& [id, weapon] : cases)
        EXPECT_EQ(AttachmentIDUtility::IdToWeaponType(static_cast<AttachmentId>(id)), weapon) << id;
    EXPECT_FALSE(AttachmentIDUtility::IsWeaponAttachment(WeaponType::Chainsaw, AttachmentId::None));
    // Unlike the None skin, the None attachment belongs to no weapon, not even to None.
    EXPECT_FALSE(AttachmentIDUtility::IsWeaponAttachment(WeaponType::None, AttachmentId::None));
    // The id decides, not the name: this one lies in no weapon's block.
    EXPECT_FALSE(AttachmentIDUtility::IsWeaponAttachment(WeaponType::Glock, AttachmentId::GlockExtendedMag));
    EXPECT_TRUE(AttachmentIDUtility::IsWeaponAttachment(WeaponType::Knife, AttachmentId::KnifeThrower));
    // The id comes first, then the range. The upper bound is outside, as the next check shows by
    // passing it as the id.
    EXPECT_TRUE(AttachmentIDUtility::Contain(AttachmentId::M4Scope, AttachmentId::M4LaserSight,
                                             AttachmentId::BerettaDoubleGun));
    EXPECT_FALSE(AttachmentIDUtility::Contain(AttachmentId::BerettaDoubleGun, AttachmentId::M4LaserSight,
                                              AttachmentId::BerettaDoubleGun));
}

class WeaponRecord : public datatest::GameDataTest
{
};

TEST_F(WeaponRecord, ARentalThatRanOutLocksTheWeaponAgain)
{
    WeaponData weapon(WeaponType::M4);
    weapon.Rental(60.0f);
    ASSERT_TRUE(weapon.IsUnlock());
    weapon.UnlockBullet(BulletType::Default);
    weapon.AddShot(true);
    const std::int64_t end = weapon.rental.End();
    // The longer rental is ignored while the first one runs, so the lock still comes after 60
    // seconds.
    weapon.Rental(600.0f);
    EXPECT_EQ(weapon.rental.End(), end) << "a running rental is not restarted";

    // Lands exactly on the end, which already counts as expired.
    h.calendar().AdvanceTicks(60 * engine::TICKS_PER_SECOND);
    EXPECT_TRUE(weapon.IsLock());
    // Statistics calls on a locked weapon are dropped silently, so the shot count stays at the 1
    // from before. Unlocking ammunition, in contrast, throws.
    weapon.AddShot(true);
    weapon.AddHeadshot();
    weapon.AddKill("Zombie");
    EXPECT_EQ(weapon.stats.Shots(), 1);
    EXPECT_EQ(weapon.stats.Headshots(), 0);
    EXPECT_TRUE(weapon.stats.kills.empty());
    EXPECT_EQ(
        MessageOf<Vexmoor::Data::WeaponLockException>([&] { weapon.UnlockBullet(BulletType::Grenade); }),
        "Weapon: M4 is lock.");
    // The default ammunition was unlocked above, but the weapon's own lock overrides that in the
    // answer.
    EXPECT_FALSE(weapon.IsUnlockBullet(BulletType::Default));
    EXPECT_EQ(weapon.GetBullets(BulletType::Default), 0);
}

TEST_F(WeaponRecord, AmmunitionChangesStayWithinTheCapAndAnnounceTheRecord)
{
    WeaponData weapon(WeaponType::M4);
    weapon.Unlock();
    std::vector<int> heard;
    weapon.OnChangeBullets.Add([&](const BulletData& bullets) { heard.push_back(bullets.Count()); });

    // The cap is an argument of each call. 20 + 50 is cut to 30, and the third call finds the
    // record already full.
    weapon.AddBullets(BulletType::Default, 20, 30);
    weapon.AddBullets(BulletType::Default, 50, 30);
    weapon.AddBullets(BulletType::Default, 50, 30);
    EXPECT_EQ(heard, (std::vector<int>{20, 30, 30})) << "announced even when the count did not change";
    // Taking 40 from 30 stops at 0. The second call has nothing to take and stays silent.
    weapon.DiscountBullet(BulletType::Default, 40, 30);
    weapon.DiscountBullet(BulletType::Default, 40, 30);
    EXPECT_EQ(heard, (std::vector<int>{20, 30, 30, 0})) << "a discount is announced only when it changed";
    weapon.AddBullets(BulletType::Default, -7, 30);
    EXPECT_EQ(weapon.GetBullets(BulletType::Default), 7) << "the amount's absolute value";

    EXPECT_EQ(MessageOf<Vexmoor::Data::InvalidMaxBulletsException>(
                  [&] { weapon.AddBullets(BulletType::Default, 1, 0); }),
              "max bullets cannot be less than or equal to zero.");
    weapon.AddBullets(BulletType::Tracer, 5, 30);
    EXPECT_EQ(weapon.GetBullets(BulletType::Tracer), 0) << "a kind without a record gets nothing";
    // The same kind as a record of its own throws because it is locked, whereas a weapon with no
    // such record ignores the addition.
    BulletData locked(BulletType::Tracer);
    EXPECT_EQ(MessageOf<Vexmoor::Data::LockBulletException>([&] { locked.Add(1, 10); }),
              "Bullet: Tracer is lock.");
    // Three additions, one discount and the -7 make five. The rejected cap and the two Tracer
    // calls announced nothing.
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(WeaponRecord, AttachmentsAreCheckedBeforeAnyChangeAndOneIsFittedPerSlot)
{
    WeaponData weapon(WeaponType::M4);
    // The weapon is locked too, yet the error names the attachment: whether it belongs to the
    // weapon is checked before the lock.
    EXPECT_EQ(MessageOf<Vexmoor::Data::InvalidAttachmentException>(
                  [&] { weapon.UnlockAttachment(AttachmentId::Ak47Bayonet); }),
              "Attachment Ak47Bayonet not an attachment of the weapon M4.");
    EXPECT_EQ(MessageOf<Vexmoor::Data::WeaponLockException>(
                  [&] { weapon.UnlockAttachment(AttachmentId::M4Scope); }),
              "Weapon: M4 is lock.");
    EXPECT_FALSE(weapon.IsEnableAttachment(AttachmentId::M4Scope));
    EXPECT_TRUE(weapon.IsDisableAttachment(AttachmentId::Ak47Bayonet))
        << "a locked weapon answers without checks";

    weapon.Unlock();
    // The attachment's own lock is checked even when the list of slot rivals is empty.
    EXPECT_EQ(MessageOf<Vexmoor::Data::AttachmentLockException>(
                  [&] { weapon.EnableAttachment(AttachmentId::M4Scope, {}); }),
              "Attachment: M4Scope is lock.");
    // Once the weapon is unlocked, the same kind of query throws for a foreign attachment instead
    // of answering.
    EXPECT_THROW(weapon.IsEnableAttachment(AttachmentId::Ak47Bayonet),
                 Vexmoor::Data::InvalidAttachmentException);

    // The caller supplies the attachments that share a slot. Enabling one removes the others in
    // this list and leaves the rest fitted.
    const std::vector<AttachmentId> sights{AttachmentId::M4Scope, AttachmentId::M4HoloSight};
    weapon.UnlockAttachment(AttachmentId::M4Scope);
    weapon.UnlockAttachment(AttachmentId::M4HoloSight);
    weapon.UnlockAttachment(AttachmentId::M4Suppressor);
    weapon.EnableAttachment(AttachmentId::M4Suppressor,
                            std::vector<AttachmentId>{AttachmentId::M4Suppressor});
    weapon.EnableAttachment(AttachmentId::M4Scope, sights);
    weapon.EnableAttachment(AttachmentId::M4HoloSight, sights);
    // Enabling what is already fitted must not add a second entry.
    weapon.EnableAttachment(AttachmentId::M4HoloSight, sights);
    EXPECT_EQ(weapon.enableAttachments,
              (std::vector<AttachmentId>{AttachmentId::M4Suppressor, AttachmentId::M4HoloSight}));
    // Taking an attachment off does not give up ownership, so three stay in the list of owned
    // ones.
    weapon.DisableAttachment(AttachmentId::M4Suppressor);
    EXPECT_TRUE(weapon.IsDisableAttachment(AttachmentId::M4Suppressor));
    EXPECT_TRUE(weapon.IsEnableAttachment(AttachmentId::M4HoloSight));
    EXPECT_EQ(weapon.attachments.size(), 3u);
}

TEST_F(WeaponRecord, SkinsAreBoughtThenSelectedAndNoneIsAlwaysSelectable)
{
    WeaponData weapon(WeaponType::M4);
    // Even going back to no skin needs an unlocked weapon.
    EXPECT_THROW(weapon.ChangeSkin(SkinID::None), Vexmoor::Data::WeaponLockException);
    weapon.Unlock();
    // Choosing a skin that is not owned is ignored without an error, so the selection stays at
    // None.
    weapon.ChangeSkin(SkinID::M4_01);
    EXPECT_TRUE(weapon.IsSelectedSkin(SkinID::None)) << "a skin not bought is not selected";
    weapon.UnlockSkin(SkinID::M4_01);
    weapon.ChangeSkin(SkinID::M4_01);
    EXPECT_TRUE(weapon.IsSelectedSkin(SkinID::M4_01));
    EXPECT_TRUE(weapon.IsUnlockSkin(SkinID::M4_01));
    EXPECT_TRUE(weapon.IsLockSkin(SkinID::M4_02));
    weapon.ChangeSkin(SkinID::None);
    EXPECT_TRUE(weapon.IsUnSelectedSkin(SkinID::M4_01));
}

TEST_F(WeaponRecord, StatisticsCountKillsPerKindIgnoringCaseAndTheTimeInHand)
{
    WeaponData weapon(WeaponType::Ak47);
    weapon.Unlock();
    weapon.AddKill("Zombie-Fat");
    weapon.AddKill("ZOMBIE-FAT");
    weapon.AddKill("Zombie-Monk");
    EXPECT_EQ(weapon.stats.kills.size(), 2u);
    // Each name in the list is looked up separately, so a repeated name counts twice: 2 + 2 + 0 is
    // 4. Unknown names add nothing.
    EXPECT_EQ(weapon.stats.GetKills(std::vector<std::string>{"zombie-fat", "zombie-fat", "nobody"}), 4);
    EXPECT_EQ(weapon.stats.GetKills(std::vector<std::string>{}), 0);
    Vexmoor::Data::WeaponKillData* record = nullptr;
    EXPECT_TRUE(weapon.stats.TryGetKill("zombie-monk", record));
    EXPECT_EQ(record->Count(), 1);

    weapon.AddShot(true);
    // A miss raises the number of shots but not the number of successful ones.
    weapon.AddShot(false);
    weapon.AddHeadshot();
    EXPECT_EQ(weapon.stats.Shots(), 2);
    EXPECT_EQ(weapon.stats.Succesfull(), 1);
    EXPECT_EQ(weapon.stats.Headshots(), 1);

    weapon.Rise();
    h.calendar().AdvanceTicks(90 * engine::TICKS_PER_SECOND);
    weapon.Lower();
    // The first Lower ends the period and adds its 90 seconds. A second one without a new Rise has
    // no period to close.
    weapon.Lower();
    weapon.Rise();
    // The period now ends before it began. Its -30 seconds are dropped, not subtracted from the
    // 90.
    h.calendar().AdvanceTicks(-30 * engine::TICKS_PER_SECOND);
    weapon.Lower();
    EXPECT_EQ(weapon.WeaponuseTime(), std::chrono::seconds(90)) << "a clock set back adds nothing";
}

TEST_F(WeaponRecord, ADefinitionRelaysTheAmmunitionOfItsRecordInTheGameAtHandAfterALoadOrANewGame)
{
    auto* ak47 = engine::AssetDatabase::Current().Load<Vexmoor::Weapons::WeaponSettings>(
        "settings/weapons/8-AK47.asset.json");
    ak47->Initialize(game->GetWeapon(WeaponType::Ak47));
    std::vector<int> counts;
    // Subscribed once, on the definition rather than on a record, so it has to survive each
    // replacement below.
    ak47->OnBulletChange.Add([&counts](BulletType, int count) { counts.push_back(count); });
    // A save in which the weapon holds 20 rounds, so 5 more give 25.
    const std::string owned =
        R"({"weapons": [{"id": 5, "isUnlock": true, "bullets": [{"id": 0, "isUnlock": true, "count": {"value": 20}}]}]})";

    struct Case
    {
        const char* what;
        std::function<void()> replace;
        int expected; // the count after 5 more
    };
    // The cases run in order on the same definition, so a subscription left over from an earlier
    // record would show in a later case. In the new game the unlock brings 90 rounds, hence 95.
    const Case cases[] = {
        {"a load", [&] { game->Load(owned); }, 25},
        {"a second load", [&] { game->Load(owned); }, 25},
        // The new game's record, bought with the ammunition a purchase brings.
        {"a new game", [&] { game->Delete(), ak47->Unlock(); }, 95},
        {"an imported game",
         [&] { game->ReplaceData(engine::JsonRecord::Parse<Vexmoor::Data::InternalGameData>(owned)); }, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.replace();
        // Drops whatever the replacement itself announced, so that only the addition below is
        // counted.
        counts.clear();
        ak47->AddBullets(BulletType::Default, 5);
        EXPECT_EQ(counts, std::vector<int>{c.expected}) << "heard once, from the record of the game at hand";
    }
}

} // namespace

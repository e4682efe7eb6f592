/*
 * Checks how the JSON text of an old save becomes the current game data. Constructing a
 * SaveFileConverter parses the text and throws on bad input; Convert then writes the result into a
 * game, using the player settings to decide what is valid. A conversion that fails must leave the
 * game and its settings untouched. The last test covers the sorting of old level numbers into
 * kinds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/data/InvalidMaxBulletsException.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/SaveFileConverter.h"
#include "game/services/legacy/LevelIDUtility.h"
#include "game/weapons/WeaponSettings.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using Vexmoor::Data::GameData;
using Vexmoor::Data::PropType;
using Vexmoor::Services::SaveFileConverter;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;

class SaveFileConversion : public datatest::GameDataTest
{
protected:
    std::string Legacy() { return datatest::ReadSourceFile("tests/game/services/fixtures/legacy-save.json"); }
};

TEST_F(SaveFileConversion, TheOldSavesEssentialsAreCarriedOver)
{
    auto& settings = ContentPlayerSettings();
    // The parsed save can be inspected before Convert, so reading and converting are checked
    // separately.
    const SaveFileConverter converter(Legacy(), settings);
    EXPECT_EQ(converter.saveGame().language, 40) << "any language code reads";
    EXPECT_EQ(converter.saveGame().uiNewsValues, (std::vector<bool>{true, false}));
    converter.Convert(*game);

    const auto& player = game->Player();
    EXPECT_EQ(player.Money(), 12345);
    EXPECT_EQ(player.Level(), 1) << "a rank of 0 becomes 1";
    EXPECT_TRUE(GameData::AutoShot());
    EXPECT_EQ(GameData::Sensibility(), 4.5f);
    EXPECT_FLOAT_EQ(GameData::AudioVolume(), 0.35f);

    const auto& m4 = game->GetWeapon(WeaponType::M4);
    const auto& ak = game->GetWeapon(WeaponType::Ak47);
    EXPECT_TRUE(m4.IsUnlock() && ak.IsUnlock());
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Ak47);
    EXPECT_EQ(m4.GetBullets(BulletType::Default), 250) << "truncated";
    EXPECT_EQ(m4.GetBullets(BulletType::Grenade), 4);
    EXPECT_FALSE(m4.IsUnlockBullet(BulletType::Tracer)) << "a kind the weapon does not list is dropped";
    EXPECT_EQ(ak.GetBullets(BulletType::Default), 40);
    EXPECT_FALSE(game->GetWeapon(WeaponType::Beretta).IsUnlock());
    EXPECT_EQ(game->GetWeapon(WeaponType::Beretta).GetBullets(BulletType::Default), 0)
        << "ammunition of a weapon not owned is dropped";

    EXPECT_TRUE(m4.IsUnlockAttachment(AttachmentId::M4Scope));
    EXPECT_TRUE(ak.IsUnlockAttachment(AttachmentId::Ak47Bayonet));
    EXPECT_TRUE(game->GetWeapon(WeaponType::Beretta).attachments.empty())
        << "an attachment of a locked weapon is dropped";
    // The list holds what is attached now, not what is owned: the scope stays unlocked above
    // although the holo sight took its slot.
    EXPECT_EQ(m4.enableAttachments, std::vector<AttachmentId>{AttachmentId::M4HoloSight})
        << "the scope and the holo sight share a slot; the suppressor was never bought";
    EXPECT_EQ(ak.enableAttachments, std::vector<AttachmentId>{AttachmentId::Ak47Bayonet});

    EXPECT_TRUE(game->IsEnableProp(PropType::Radar));
    EXPECT_FALSE(game->IsEnableProp(PropType::Turret)) << "not owned";
    EXPECT_TRUE(game->GetAchievement("CgkI_first_blood").IsDelivered());
    EXPECT_TRUE(game->GetAchievement("CgkI_survivor").IsDelivered());
    EXPECT_TRUE(game->data().levels.empty()) << "levels are not carried over";
    EXPECT_EQ(m4.stats.Shots(), 0) << "statistics are not carried over";
}

TEST_F(SaveFileConversion, ListsOfUnequalLengthPairUpToTheShorter)
{
    std::vector<std::string> seen;
    // Three keys meet two values: 1 pairs with "a", 2 with "b", and 3 is dropped without a call.
    SaveFileConverter::EachDictionary(
        std::vector<int>{1, 2, 3}, std::vector<std::string>{"a", "b"},
        [&](int key, const std::string& value) { seen.push_back(std::to_string(key) + value); });
    EXPECT_EQ(seen, (std::vector<std::string>{"1a", "2b"}));
    seen.clear();
    // With one list empty the callback must not run at all; a "?" in the result would show that it
    // did.
    SaveFileConverter::EachDictionary(std::vector<int>{}, std::vector<std::string>{"a"},
                                      [&](int, const std::string&) { seen.push_back("?"); });
    EXPECT_TRUE(seen.empty());
}

TEST_F(SaveFileConversion, AFailureLeavesTheGameAndItsSettingsAsTheyWere)
{
    auto& settings = ContentPlayerSettings();
    // Money 5 and sensibility 2 differ from the 12345 and 4.5 that the old save would bring, so a
    // partly applied conversion would show.
    game->Load(R"({"player": {"money": {"value": 5}}})");
    GameData::SetSensibility(2.0f);
    // Comparing the whole document as text catches a change in any field that is written, not just
    // in the ones named here.
    const std::string before = engine::JsonRecord::Write(game->data());
    // A limit of 0 makes Convert throw. The old save itself stays valid, so the converter can
    // still be constructed and the failure comes during the conversion.
    settings.GetWeaponSettings(WeaponType::M4)->bullets.at(1).maxAmmo = 0;
    const SaveFileConverter converter(Legacy(), settings);
    EXPECT_THROW(converter.Convert(*game), Vexmoor::Data::InvalidMaxBulletsException);
    EXPECT_EQ(engine::JsonRecord::Write(game->data()), before);
    // These settings are read through static functions of GameData, so they are checked besides
    // the document. The old save would have turned auto shot on.
    EXPECT_EQ(GameData::Sensibility(), 2.0f);
    EXPECT_FALSE(GameData::AutoShot());
}

TEST_F(SaveFileConversion, AnOldSaveWithoutAmmunitionOrWithBadTextIsHandled)
{
    auto& settings = ContentPlayerSettings();
    // Weapon number 7 is the M4. The level 500 is cut to 100 and the money of -10 is raised to 0,
    // while the absent ammunition lists leave the weapon with no bullets.
    SaveFileConverter(R"({"unlockWeapon": [7], "playerLevel": 500, "money": -10})", settings).Convert(*game);
    EXPECT_TRUE(game->GetWeapon(WeaponType::M4).IsUnlock());
    EXPECT_EQ(game->GetWeapon(WeaponType::M4).GetBullets(BulletType::Default), 0);
    EXPECT_EQ(game->Player().Level(), 100) << "at most the table's length";
    EXPECT_EQ(game->Player().Money(), 0);

    // All three throw from the constructor, before any game is involved: text that breaks off, a
    // weapon number that is not accepted, and a word where an amount belongs.
    EXPECT_THROW(SaveFileConverter("{\"money\": ", settings), engine::JsonError);
    EXPECT_THROW(SaveFileConverter(R"({"unlockWeapon": [18]})", settings), engine::JsonError);
    EXPECT_THROW(SaveFileConverter(R"({"bulletValues": [{"ammo": ["lots"]}]})", settings), engine::JsonError);
}

// Each kind is tried with a level that belongs to it and one that does not, since a predicate that
// accepts everything would pass the first check alone.
TEST(LevelIDUtility, TheOldLevelNumbersFallIntoTheirKinds)
{
    using Vexmoor::Data::Legacy::LevelID;
    using Vexmoor::Data::Legacy::LevelIDUtility;
    EXPECT_TRUE(LevelIDUtility::IsStory(LevelID::Story55));
    EXPECT_FALSE(LevelIDUtility::IsStory(LevelID::None));
    EXPECT_TRUE(LevelIDUtility::IsSurvival(LevelID::SurvivalShipping));
    EXPECT_FALSE(LevelIDUtility::IsSurvival(LevelID::PracticeFlyZombie));
    EXPECT_TRUE(LevelIDUtility::IsPractice(LevelID::PracticeTactical));
    EXPECT_FALSE(LevelIDUtility::IsPractice(LevelID::SurvivalCemetery));
    EXPECT_EQ(LevelIDUtility::GetLeaderboard(LevelID::SurvivalCemetery),
              Vexmoor::GamesServiceIds::leaderboard_cemetery);
    // A survival level can lack a leaderboard; the answer is then an empty id, which callers have
    // to expect.
    EXPECT_EQ(LevelIDUtility::GetLeaderboard(LevelID::SurvivalCity), "");
}

} // namespace

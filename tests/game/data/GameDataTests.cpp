/*
 * Checks the saved game and the settings kept by GameData. Saved text goes through Load or
 * LoadSaveData into weapon, level, prop and player records, and GetSaveData writes them back as
 * JSON; the tests compare the records, the written text and the lines logged on the way. Bad text
 * has to leave the records as they were, while single unknown or excessive values are dropped or
 * limited. Records are made when first asked for, so even a lookup can change what is saved. The
 * settings are static and live in the engine's preferences, apart from the saved document.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferencesSystem.h"
#include "game/data/GameData.h"
#include "tests/game/data/DataTestSupport.h"

namespace {

using engine::LogType;
using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Data::PropType;
using Vexmoor::Weapons::WeaponType;

class GameDataDocument : public datatest::GameDataTest
{
};

TEST_F(GameDataDocument, ANewGameWritesTheFixedDocumentAndItsInformationLines)
{
    // Gives the old game a level record, so the comparison below fails if Delete leaves anything
    // behind.
    game->GetLevel("Level-01").Unlock(std::vector<GameDifficulty>{GameDifficulty::Normal});
    game->Delete();
    // Drops the lines logged so far, so that the two expected below come from writing the
    // document.
    h.log().Clear();
    EXPECT_EQ(game->GetSaveData(), datatest::ReadSourceFile("tests/game/data/fixtures/new-game.json"));
    EXPECT_EQ(h.log().messages(LogType::Log),
              (std::vector<std::string>{"VX: Info => Load Levels:0", "VX: Info => Unclol Levels:0"}));
    EXPECT_TRUE(game->SaveRequiredUpdate(""));
}

TEST_F(GameDataDocument, ADocumentWithOneOfEachRecordReadsIntoTheRecordsAndWritesBackByteForByte)
{
    const std::string rich = datatest::ReadSourceFile("tests/game/data/fixtures/rich.json");
    game->LoadSaveData(rich);
    ASSERT_TRUE(game->IsLoaded());
    EXPECT_EQ(h.log().messages(LogType::Log),
              (std::vector<std::string>{"VX: Info => Load Levels:2", "VX: Info => Unclol Levels:1"}));

    const auto& weapon = game->GetWeapon(WeaponType::M4);
    EXPECT_TRUE(weapon.IsUnlock());
    EXPECT_EQ(weapon.GetBullets(Vexmoor::Weapons::BulletType::Grenade), 3);
    // One call adds up the kills of both targets, and the mixed case of the names makes no
    // difference.
    EXPECT_EQ(weapon.stats.GetKills(std::vector<std::string>{"zombie-standard", "ZOMBIE-fat"}), 32);
    EXPECT_EQ(weapon.SelectedSkin(), Vexmoor::Data::SkinID::M4_02);
    EXPECT_EQ(game->GetWeapon(WeaponType::Ak47).rental.End(), 638330000000000000 + 36000000000);
    EXPECT_EQ(game->GetLevel("level-01").difficulty[0].GetBestScore().first, 1000);
    EXPECT_TRUE(game->GetAchievement("CgkI_first_blood").IsDelivered());
    EXPECT_FALSE(game->GetAchievement("CgkI_survivor").IsDelivered());
    EXPECT_TRUE(game->IsEnableProp(PropType::Radar));
    EXPECT_EQ(game->Player().Money(), 15250);
    EXPECT_EQ(game->Player().Level(), 7);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::M4);
    // The expected value takes the same conversion from a double number of seconds, so both sides
    // round alike.
    EXPECT_EQ(game->PlayedTime(),
              std::chrono::duration_cast<Vexmoor::TimeSpan>(std::chrono::duration<double>(7384.5)));

    // Compared after all the lookups above: asking for an absent record would have added one and
    // changed the text.
    EXPECT_EQ(game->GetSaveData(), rich);
}

TEST_F(GameDataDocument, KeysOfOlderFilesAreSkippedAndMissingKeysKeepANewRecordsValues)
{
    game->Load(datatest::ReadSourceFile("tests/game/data/fixtures/old-keys.json"));
    ASSERT_TRUE(game->IsLoaded());
    const auto& beretta = game->GetWeapon(WeaponType::Beretta);
    EXPECT_TRUE(beretta.IsUnlock());
    EXPECT_EQ(beretta.GetBullets(Vexmoor::Weapons::BulletType::Default), 0)
        << "a bullet record without isUnlock is locked";
    EXPECT_TRUE(beretta.skins.empty());
    EXPECT_EQ(beretta.stats.Shots(), 0);
    const auto& level = game->GetLevel("Level-01");
    EXPECT_TRUE(level.difficulty.empty());
    EXPECT_TRUE(level.IsHide());
    EXPECT_EQ(game->Player().Money(), 900);
    EXPECT_EQ(game->Player().Level(), 1);
    EXPECT_TRUE(game->data().achievements.empty());
    EXPECT_EQ(game->PlayedTime(), Vexmoor::TimeSpan::zero());
}

// Out-of-range numbers don't make a load fail; each is moved to the nearest allowed value by
// itself.
TEST_F(GameDataDocument, LoadedValuesAreHeldToTheGamesLimits)
{
    // Builds twelve score rows with 1 to 12 points in rising order, two more than a level's table
    // keeps.
    std::string scores;
    for (int points = 1; points <= 12; ++points)
        scores += (points > 1 ? "," : "") + std::string(R"({"points": )") + std::to_string(points) +
                  R"(, "time": 1})";
    game->Load(R"({
        "weapons": [{"id": 7, "isUnlock": true,
                     "bullets": [{"id": 0, "isUnlock": true, "count": {"value": -40}}],
                     "stats": {"shots": {"count": {"value": -1}, "succesfull": {"value": 5}, "headshots": {"value": -2}},
                               "kills": [{"target": "Zombie", "count": {"value": -9}}], "time": -3}}],
        "levels": [{"id": "L", "difficulty": [{"type": 0, "isUnlock": true, "isCompleted": true, "scores": [)" +
               scores + R"(]}]}],
        "player": {"money": {"value": 20000000}, "level": {"value": 0}, "experience": {"value": -1},
                   "spentMoney": {"value": -5}, "totalExperience": {"value": -100}},
        "playedTime": -12.5
    })");
    const auto& player = game->Player();
    // The stored 20000000 is over the ceiling, which is the default one as no player settings are
    // set yet.
    EXPECT_EQ(player.Money(), GameData::DEFAULT_MAX_MONEY);
    EXPECT_EQ(player.Level(), 1);
    EXPECT_EQ(player.experience.Value(), 0);
    EXPECT_EQ(player.SpentMoney(), 0);
    EXPECT_EQ(player.TotalExperience(), 0.0f);
    const auto& m4 = game->GetWeapon(WeaponType::M4);
    EXPECT_EQ(m4.GetBullets(Vexmoor::Weapons::BulletType::Default), 0);
    EXPECT_EQ(m4.stats.Shots(), 0);
    // Stays 5 although the shots became 0: the counters are limited one by one and not against
    // each other.
    EXPECT_EQ(m4.stats.Succesfull(), 5);
    EXPECT_EQ(m4.stats.Headshots(), 0);
    EXPECT_EQ(m4.stats.kills.at(0).Count(), 0);
    EXPECT_EQ(m4.stats.time, 0.0);
    const auto& rows = game->GetLevel("L").difficulty.at(0).scores;
    // The best ten remain, highest first: 12 down to 3, with the rows of 1 and 2 points dropped.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.front().Points(), 12);
    EXPECT_EQ(rows.back().Points(), 3);
    EXPECT_EQ(game->PlayedTime(), Vexmoor::TimeSpan::zero());

    // The wallet's ceiling is the player settings' when the game data has them.
    auto& settings = ContentPlayerSettings();
    // The lower ceiling has to be in place before the load, which is when it is applied: 6000
    // becomes 5000.
    settings.maxMoney = 5000;
    game->SetPlayerSettings(&settings);
    game->Load(R"({"player": {"money": {"value": 6000}}})");
    EXPECT_EQ(game->Player().Money(), 5000);
}

struct BadDocument
{
    const char* text;
    // A part of the expected error text; the full message may say more around it.
    const char* problem;
};

// A load is all or nothing: text of the wrong shape throws a JsonError, and the game loaded before
// it stays untouched.
TEST_F(GameDataDocument, TextThatIsNotASavedGameFailsNamingWhatIsWrongAndChangesNothing)
{
    game->Load(R"({"player": {"money": {"value": 77}}, "selectedWeapon": 7})");
    // Written straight from the records, because GetSaveData would also store the played time and
    // log its information lines.
    const std::string before = engine::JsonRecord::Write(game->data());
    // The cases go from broken syntax over wrong types to numbers too large for their field. The
    // first text is 21 characters long, so its error is at column 22. 2147483648 is one more than
    // a 32-bit int holds, and 1e999 is beyond a double, so it already fails in the parser.
    const BadDocument cases[] = {
        {"{\"player\": {\"money\": ", "malformed JSON: parse error at line 1, column 22"},
        {"not a saved game", "malformed JSON"},
        {"[{\"weapons\": []}]", "expected an object at the root, found array"},
        {R"({"weapons": {"id": 7}})", "JSON field 'weapons': expected an array, found an object"},
        {R"({"player": [1, 2]})", "JSON field 'player': expected an object, found an array"},
        {R"({"weapons": [{"id": 4294967296}]})",
         "JSON field 'weapons[0].id': the value 4294967296 is out of range for WeaponType"},
        {R"({"player": {"money": {"value": 2147483648}}})",
         "JSON field 'player.money.value': the value 2147483648 is out of range"},
        {R"({"playedTime": 1e999})", "malformed JSON: number out of range at line 1, column 20: '1e999'"},
        {R"({"levels": [{"id": 12}]})", "JSON field 'levels[0].id': expected a string, found an integer"},
    };
    for (const BadDocument& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            game->Load(c.text);
            // Reached only when Load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
        EXPECT_EQ(engine::JsonRecord::Write(game->data()), before);
    }
}

// The game logs its warnings as ordinary log lines, so they are told apart by their prefix. It is
// 15 characters long and is cut off, leaving only the message.
std::vector<std::string> Warnings(engine::testing::Harness& h)
{
    std::vector<std::string> lines;
    for (const std::string& line : h.log().messages(LogType::Log))
        if (line.rfind("VX: Warning => ", 0) == 0) lines.push_back(line.substr(15));
    return lines;
}

// An unknown number in a list removes that entry, an unknown id removes its whole record, and an
// unknown single field falls back to a default. The rest of the document loads as usual.
TEST_F(GameDataDocument, AValueANewerGameWroteCostsOnlyTheRecordOrFieldThatHoldsIt)
{
    // Numbers this game has no names for: a weapon, ammunition kinds, attachments, a skin, a
    // difficulty, a prop, and 18, the weapon number that is not used.
    const std::string newer = R"({
        "weapons": [
            {"id": 7, "isUnlock": true, "selectedBullet": 9, "selectedSkin": 1005,
             "enableAttachments": [4002, 99999],
             "bullets": [{"id": 0, "isUnlock": true, "count": {"value": 30}},
                         {"id": 12, "isUnlock": true, "count": {"value": 5}}],
             "attachments": [{"id": 4999, "isUnlock": true}, {"id": 4002, "isUnlock": true}],
             "skins": [{"id": 1000, "isUnlock": true}, {"id": 1005, "isUnlock": true}]},
            {"id": 57, "isUnlock": true, "selectedSkin": 1006},
            {"id": 5, "isUnlock": true}],
        "levels": [{"id": "L", "difficulty": [{"type": 7, "isUnlock": true}, {"type": 0, "isUnlock": true}]}],
        "props": [{"id": 9, "isUnlock": true}, {"id": 1, "isUnlock": true}],
        "enablesProps": [3, 1],
        "player": {"money": {"value": 777}},
        "selectedWeapon": 18,
        "playedTime": 50
    })";
    // Reading only the played time of a text leaves the loaded game alone and logs no warning, so
    // the warnings checked further down come from the load.
    EXPECT_EQ(GameData::PlayedTimeOf(newer), std::chrono::seconds(50)) << "start-up compares such a copy";
    EXPECT_TRUE(Warnings(h).empty()) << "only the load reports what it drops";

    game->Load(newer);
    ASSERT_TRUE(game->IsLoaded());
    EXPECT_EQ(game->Player().Money(), 777);
    const auto& data = game->data();
    // Weapon 57 is gone, so weapon 5, third in the text, is now at index 1.
    ASSERT_EQ(data.weapons.size(), 2u);
    const auto& m4 = data.weapons[0];
    EXPECT_EQ(m4.id, WeaponType::M4);
    EXPECT_EQ(m4.SelectedBullet(), Vexmoor::Weapons::BulletType::Default);
    // The unknown selection falls back to None and not to the owned skin 1000.
    EXPECT_EQ(m4.SelectedSkin(), Vexmoor::Data::SkinID::None);
    EXPECT_EQ(m4.enableAttachments,
              std::vector<Vexmoor::Weapons::AttachmentId>{Vexmoor::Weapons::AttachmentId::M4Scope});
    ASSERT_EQ(m4.bullets.size(), 1u);
    EXPECT_EQ(m4.GetBullets(Vexmoor::Weapons::BulletType::Default), 30);
    ASSERT_EQ(m4.attachments.size(), 1u);
    EXPECT_EQ(m4.attachments[0].ID(), Vexmoor::Weapons::AttachmentId::M4Scope);
    ASSERT_EQ(m4.skins.size(), 1u);
    EXPECT_EQ(m4.skins[0].ID(), Vexmoor::Data::SkinID::M4_01);
    EXPECT_EQ(data.weapons[1].id, WeaponType::Ak47);
    // Type 7 is dropped and type 0, Normal, remains as the only difficulty.
    ASSERT_EQ(data.levels.at(0).difficulty.size(), 1u);
    EXPECT_TRUE(data.levels[0].IsUnlock(GameDifficulty::Normal));
    ASSERT_EQ(data.props.size(), 1u);
    EXPECT_TRUE(game->IsEnableProp(PropType::Radar));
    EXPECT_EQ(data.enablesProps, std::vector<PropType>{PropType::Radar});
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Beretta);

    // The indexes are places in the text, not in the loaded lists: weapons[1] is the dropped 57.
    // That record gets a single line, with none for the selectedSkin inside it.
    EXPECT_EQ(
        Warnings(h),
        (std::vector<std::string>{
            "Saved game: weapons[0].selectedBullet holds 9, not a value of BulletType; it reads as Default",
            "Saved game: weapons[0].selectedSkin holds 1005, not a value of SkinID; it reads as None",
            "Saved game: weapons[0].enableAttachments[1] is dropped: 99999 is not a value of AttachmentId",
            "Saved game: weapons[0].bullets[1] is dropped: 12 is not a value of BulletType",
            "Saved game: weapons[0].attachments[0] is dropped: 4999 is not a value of AttachmentId",
            "Saved game: weapons[0].skins[1] is dropped: 1005 is not a value of SkinID",
            "Saved game: weapons[1] is dropped: 57 is not a value of WeaponType",
            "Saved game: levels[0].difficulty[0] is dropped: 7 is not a value of GameDifficulty",
            "Saved game: props[0] is dropped: 9 is not a value of PropType",
            "Saved game: enablesProps[0] is dropped: 3 is not a value of PropType",
            "Saved game: selectedWeapon holds 18, not a value of WeaponType; it reads as Beretta",
        }));
    // Dropped values are not carried along: the next save no longer holds them.
    const std::string written = game->GetSaveData();
    // The selected weapon is searched for with its key, as a bare 18 could turn up inside another
    // number.
    for (const char* gone : {"57", "99999", "1005", "4999", "\"selectedWeapon\": 18"})
        EXPECT_EQ(written.find(gone), std::string::npos) << gone;
}

struct PlayedTimeCase
{
    // JSON text that is pasted into the document as it stands, so a string brings its own quotes.
    const char* stored;
    double seconds;
};

TEST_F(GameDataDocument, APlayedTimeNoTimeSpanHoldsReadsAsZeroAndNeverAsANegativeTime)
{
    // JSON has no number for infinity or NaN, so those two come as strings. 9.1e11 and 8.9e11 lie
    // on either side of the longest time accepted, and 1e300 still fits a double, so it is refused
    // as a time and not as bad JSON.
    const PlayedTimeCase cases[] = {
        {"1e30", 0.0},   {"1e300", 0.0}, {"\"Infinity\"", 0.0}, {"\"NaN\"", 0.0},
        {"9.1e11", 0.0}, {"-5", 0.0},    {"8.9e11", 8.9e11},    {"7384.5", 7384.5},
    };
    for (const PlayedTimeCase& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::string document = std::string(R"({"playedTime": )") + c.stored + "}";
        const Vexmoor::TimeSpan expected =
            std::chrono::duration_cast<Vexmoor::TimeSpan>(std::chrono::duration<double>(c.seconds));
        // The quick read of a text and the full load have to agree on the same time.
        EXPECT_EQ(GameData::PlayedTimeOf(document), expected);
        game->Load(document);
        EXPECT_EQ(game->PlayedTime(), expected);
        // No step runs between load and save, so no game time is added and the number can be
        // compared exactly.
        EXPECT_EQ(engine::JsonRecord::Parse<Vexmoor::Data::InternalGameData>(game->GetSaveData()).playedTime,
                  c.seconds);
    }
    // Six of the eight cases read as zero, and each is reported once: only Load warns, not
    // PlayedTimeOf or GetSaveData.
    EXPECT_EQ(Warnings(h).size(), 6u) << "each refused time is named";
    EXPECT_NE(Warnings(h).at(0).find("playedTime holds 1e+30"), std::string::npos) << Warnings(h).at(0);
}

TEST_F(GameDataDocument, BlankTextIsIgnored)
{
    for (const char* blank : {"", "   ", "\n\t "}) {
        // Blank text is no error, unlike malformed text: it doesn't throw, doesn't count as loaded
        // and logs nothing.
        game->Load(blank);
        EXPECT_FALSE(game->IsLoaded());
    }
    EXPECT_TRUE(h.log().messages(LogType::Log).empty());
}

// The time is what was loaded plus the game time since then. Taking a snapshot must neither
// restart that count nor add the same time twice.
TEST_F(GameDataDocument, PlayedTimeCountsGameTimeSinceTheLastLoadOrNewGameAndEverySnapshotStoresIt)
{
    game->Load(R"({"playedTime": 100})");
    h.Steps(50); // 1 s of game time
    EXPECT_NEAR(std::chrono::duration<double>(game->GetPlayedTime()).count(), 101.0, 1e-6);
    const std::string first = game->GetSaveData();
    EXPECT_NEAR(engine::JsonRecord::Parse<Vexmoor::Data::InternalGameData>(first).playedTime, 101.0, 1e-6);
    // 100 steps are 2 s, so the total is 103. Counting the first second again after the earlier
    // snapshot would give 104.
    h.Steps(100);
    const std::string second = game->GetSaveData();
    EXPECT_NEAR(engine::JsonRecord::Parse<Vexmoor::Data::InternalGameData>(second).playedTime, 103.0, 1e-6);
    EXPECT_NEAR(std::chrono::duration<double>(game->GetPlayedTime()).count(), 103.0, 1e-6);

    // A new game starts from zero, dropping the 103 s: 25 steps give 0.5 s.
    game->Delete();
    h.Steps(25);
    EXPECT_NEAR(std::chrono::duration<double>(game->GetPlayedTime()).count(), 0.5, 1e-6);
    EXPECT_TRUE(game->IsLoaded()) << "a new game leaves the loaded mark";
}

class GameDataRecords : public datatest::GameDataTest
{
};

TEST_F(GameDataRecords, RecordsAreFoundByIdAndMadeOnFirstAsk)
{
    auto& level = game->GetLevel("Level-01");
    // Level ids match whatever their case, while achievement ids are case-sensitive, so "first"
    // and "FIRST" below are two records.
    EXPECT_EQ(&game->GetLevel("LEVEL-01"), &level);
    auto& achievement = game->GetAchievement("first");
    EXPECT_NE(&game->GetAchievement("FIRST"), &achievement);
    EXPECT_EQ(game->data().achievements.size(), 2u);

    // References stay valid while more records are made.
    auto& m4 = game->GetWeapon(WeaponType::M4);
    // Makes many more weapon records to force the container to grow; a reference handed out
    // earlier must still point to the same record. The cast also covers numbers without a name,
    // such as 18.
    for (int type = 1; type <= 27; ++type)
        game->GetWeapon(static_cast<WeaponType>(type));
    EXPECT_EQ(&game->GetWeapon(WeaponType::M4), &m4);

    // Choosing a locked weapon is ignored, and the selection stays on the Beretta that a new game
    // starts with.
    game->ChangeWeapon(WeaponType::Ak47);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::Beretta);
    EXPECT_FALSE(game->GetWeapon(WeaponType::Ak47).IsUnlock());
    // Unlocked through the reference taken before the other records were made, so this also shows
    // that it still reaches the live record.
    m4.Unlock();
    game->ChangeWeapon(WeaponType::M4);
    EXPECT_EQ(game->SelectedWeapon(), WeaponType::M4);
}

TEST_F(GameDataRecords, OnlyOwnedPropsAreSwitchedOn)
{
    // The turret is not owned yet, so the call has no effect.
    game->EnableProp(PropType::Turret);
    EXPECT_FALSE(game->IsEnableProp(PropType::Turret));
    EXPECT_TRUE(game->IsDisableProp(PropType::Turret));
    game->GetProp(PropType::Turret).Unlock();
    game->EnableProp(PropType::Turret);
    // Switching on a prop that is already on adds no second entry to the list.
    game->EnableProp(PropType::Turret);
    EXPECT_EQ(game->data().enablesProps, std::vector<PropType>{PropType::Turret});
    EXPECT_TRUE(game->IsEnableProp(PropType::Turret));
    game->DisableProp(PropType::Turret);
    EXPECT_TRUE(game->IsDisableProp(PropType::Turret));
}

class GameDataSettings : public datatest::GameDataTest
{
};

TEST_F(GameDataSettings, AnEmptyStoreReadsTheDefaults)
{
    EXPECT_EQ(GameData::TextureQuality(), 0);
    // With nothing stored, the default depends on the device at the time of reading: 1399 MHz is
    // just under the 1400 limit for a low-end device.
    h.runtime().device().processorFrequency = 1399;
    EXPECT_EQ(GameData::TextureQuality(), 1) << "a low-end device";
    EXPECT_EQ(GameData::Sensibility(), 3.0f);
    EXPECT_FALSE(GameData::EnableShadows());
    EXPECT_EQ(GameData::MaxFrameRate(), 30);
    EXPECT_FALSE(GameData::MuteMusic());
    EXPECT_EQ(GameData::AudioVolume(), 1.0f);
    EXPECT_EQ(GameData::Language(), Vexmoor::SystemLanguage::English);
    EXPECT_FALSE(GameData::AutoShot());
    EXPECT_EQ(GameData::Difficulty(), GameDifficulty::Normal);
    EXPECT_FALSE(GameData::AcceptPrivacyPolice());
}

TEST_F(GameDataSettings, WritesAreStoredAtOnceUnderTheirKeysWithinTheirRanges)
{
    GameData::SetSensibility(10.0f);
    EXPECT_EQ(engine::Preferences::GetFloat("sensibility"), 6.0f);
    // NaN fails every ordered comparison, so a plain clamp could let it through; here it has to
    // become the minimum.
    GameData::SetSensibility(std::nanf(""));
    EXPECT_EQ(GameData::Sensibility(), GameData::MIN_SENSIVILITY);
    // The normalized value runs from the minimum to the maximum of 6: half way, 0.1 + 0.5 * 5.9
    // gives 3.05.
    GameData::SetNormalizeSensivility(0.5f);
    EXPECT_FLOAT_EQ(GameData::Sensibility(), 3.05f);
    EXPECT_FLOAT_EQ(GameData::NormalizeSensivility(), 0.5f);
    // A normalized value over 1 ends at the maximum.
    GameData::SetNormalizeSensivility(7.0f);
    EXPECT_EQ(GameData::Sensibility(), 6.0f);
    GameData::SetAudioVolume(-1.0f);
    // The fallback of 9 tells a stored 0 from a key that was not written.
    EXPECT_EQ(engine::Preferences::GetFloat("audio-volume", 9.0f), 0.0f);
    GameData::SetEnableShadows(true);
    EXPECT_TRUE(GameData::EnableShadows());
    // Switches are stored as integers, 1 for on.
    EXPECT_EQ(engine::Preferences::GetInt("enable-shadows"), 1);
    GameData::SetMuteMusic(true);
    GameData::SetAutoShot(true);
    GameData::SetAcceptPrivacyPolice(true);
    EXPECT_EQ(engine::Preferences::GetInt("mute-music"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("auto-shot"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("accept-privacy-police"), 1);
    GameData::SetLanguage(Vexmoor::SystemLanguage::Spanish);
    GameData::SetDifficulty(GameDifficulty::Extreme);
    GameData::SetMaxFrameRate(60);
    GameData::SetTextureQuality(2);
    // Enumerations are stored by number, so renumbering one would change what players' stored
    // settings mean.
    EXPECT_EQ(engine::Preferences::GetInt("language"), 34);
    EXPECT_EQ(engine::Preferences::GetInt("game-difficulty"), 2);
    EXPECT_EQ(engine::Preferences::GetInt("max-frame-rate"), 60);
    EXPECT_EQ(engine::Preferences::GetInt("texture-quality"), 2);
    engine::Preferences::SetInt("auto-shot", 5);
    EXPECT_TRUE(GameData::AutoShot()) << "any stored integer but 0 is on";
}

TEST_F(GameDataSettings, ReleaseBuildsApplyTheDisplaySettingsAtCreation)
{
    // The flag and the texture quality have to be set before the component is added, because the
    // display settings are applied when it is created. The fixture's own game data already exists
    // by then, so a second one is made.
    h.runtime().isDebugBuild() = false;
    GameData::SetTextureQuality(1);
    engine::GameObject::Create("Other")->AddComponent<GameData>();
    EXPECT_EQ(h.runtime().quality().vSyncCount, 1);
    EXPECT_EQ(h.runtime().quality().masterTextureLimit, 1);
    EXPECT_NE(GameData::Instance(), game) << "the last one made is the instance";
}

TEST_F(GameDataSettings, ReleaseBuildsKeepTheScreenAwakeAndSkinForTheDevice)
{
    struct Case
    {
        const char* what;
        bool release;
        int processorFrequency; // MHz: below 1400 is a low-end device
        engine::SkinWeights skinWeights;
        int sleepTimeout;
        bool softVegetation;
    };
    // The first and last cases share a 1200 MHz device: only the release build lowers the skinning
    // to two bones, while the debug build keeps four.
    const Case cases[] = {
        {"release, low-end device", true, 1200, engine::SkinWeights::TwoBones,
         engine::SleepTimeout::NEVER_SLEEP, false},
        {"release", true, 2400, engine::SkinWeights::FourBones, engine::SleepTimeout::NEVER_SLEEP, false},
        {"debug: the device's own settings", false, 1200, engine::SkinWeights::FourBones,
         engine::SleepTimeout::SYSTEM_SETTING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::QualityState& quality = h.runtime().quality();
        // Starts each case from default quality settings, so that what the case before applied
        // can't pass for this one's result.
        quality = engine::QualityState{};
        h.runtime().isDebugBuild() = !c.release;
        // Set before the component is made, since its creation is when the device is judged.
        h.runtime().device().processorFrequency = c.processorFrequency;
        engine::GameObject::Create("Other")->AddComponent<GameData>();
        EXPECT_EQ(engine::QualitySettings::skinWeights(), c.skinWeights);
        EXPECT_EQ(engine::Screen::sleepTimeout(), c.sleepTimeout);
        EXPECT_EQ(engine::QualitySettings::softVegetation(), c.softVegetation);
    }
}

} // namespace

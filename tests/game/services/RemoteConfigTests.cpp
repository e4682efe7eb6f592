/*
 * Checks which remote-configuration key each economy getter reads and which number it answers when
 * the server, the defaults asset or neither holds a usable value. A test first writes the server's
 * answers to a file with Serve, then boots the services and steps frames until the fetched values
 * are active, and then calls the getters. Expected numbers come mostly from the defaults asset
 * itself, so a changed price there needs no change here. The log serves as a second result: it
 * shows which keys were read and how often a fallback was warned about.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/content/ContentException.h"
#include "engine/core/Exceptions.h"
#include "engine/storage/Files.h"
#include "game/data/GameData.h"
#include "game/services/GamesServiceIds.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteEconomy.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace {

using engine::LogType;
using Vexmoor::RemoteConfig;
using Vexmoor::RemoteEconomy;
using Vexmoor::RemoteType;
using Vexmoor::RemoteValue;
using Vexmoor::ServicesManager;
using Vexmoor::Data::GameData;
using Vexmoor::Data::GameDifficulty;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::WeaponType;
namespace Ids = Vexmoor;

constexpr const char* DEFAULTS = "settings/services/RemoteConfig.asset.json";

// The asset is dereferenced without a check, so the path above has to load in the current
// database. The database keeps the object and callers only borrow it.
const RemoteConfig& Defaults()
{
    return *engine::AssetDatabase::Current().Load<RemoteConfig>(DEFAULTS);
}

// Precondition: the key is in the asset and its value reads as a whole number, because both
// lookups are dereferenced unchecked. The cast to int expects a value within 32 bits.
int DefaultInt(const std::string& key)
{
    return static_cast<int>(*Defaults().Find(key)->AsInt64());
}

// The services of the content pack with a remote-configuration server of the test's own.
class RemoteConfiguration : public servicestest::ServicesTest
{
protected:
    // The server answers these values (set before the service is first used).
    void Serve(const engine::RemoteConfigValues& values)
    {
        // The file lies in the harness's data folder, so the answers belong to this test's
        // harness.
        const std::filesystem::path server = h.dataFolder() / "server.json";
        engine::Files::WriteAllText(server, engine::RemoteConfigService::FormatValuesFile(values));
        Platform().SetRemoteConfigServerFile(server);
    }

    // Every key of the defaults asset served with a value of its own: 100000 + its index for whole
    // numbers, its index + 0.25 for the others.
    engine::RemoteConfigValues DistinctValues()
    {
        // The two ranges cannot meet: with 121 entries the whole numbers run from 100000 to 100120
        // and the others stay at or below 120.25. Entry 3 is served as 100003 or as 3.25,
        // depending on its type. A getter that reads a wrong key therefore answers a visibly wrong
        // number.
        engine::RemoteConfigValues values;
        const std::vector<RemoteValue>& entries = Defaults().values;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The served type follows the authored type, so a getter can read the value directly
            // and does not fall back to the default.
            if (entries[i].type == RemoteType::Int)
                values[entries[i].key] = static_cast<std::int64_t>(100000 + i);
            else
                values[entries[i].key] = static_cast<double>(i) + 0.25;
        }
        return values;
    }

    // Boots the services and lets the remote configuration set its defaults and activate the fetch.
    void BootAndFetch()
    {
        Boot();
        // Boot alone leaves the fetch unfinished; the getters still answer defaults until these
        // frames have run.
        h.Steps(6);
    }

    // Counts the warnings that contain the given text. A short text such as "Remote value" gathers
    // every warning with that wording, while a longer one picks out a single key.
    std::size_t Warnings(const std::string& part)
    {
        std::size_t count = 0;
        // Warnings are logged as ordinary messages with a prefix, hence the plain log type.
        // Searching backwards from position 0 matches only at the start of the line, so it works
        // as a prefix test.
        for (const std::string& line : h.log().messages(LogType::Log))
            if (line.rfind("VX: Warning => ", 0) == 0 && line.find(part) != std::string::npos) ++count;
        return count;
    }
};

// Calls the getters for every enum entry and compares the set of keys they logged with the set of
// keys in the asset. A new weapon, bullet, prop or attachment is covered without a change here,
// because the loops run over the enum names.
TEST_F(RemoteConfiguration, TheDefaultsAssetHoldsExactlyTheKeysTheEconomyReads)
{
    BootAndFetch();
    // Booting may log as well; clearing here leaves only what the getters below write.
    h.log().Clear();
    for (const auto& weapon : engine::EnumNames<WeaponType>::entries) {
        const auto type = static_cast<WeaponType>(weapon.value);
        RemoteEconomy::GetWeaponPrice(type);
        RemoteEconomy::GetWeaponRentalTime(type);
        RemoteEconomy::GetWeaponRentalAmmo(type);
        // Every weapon is paired with every bullet kind, including pairs that share a key or have
        // none. Repeated reads do no harm, since the keys end up in a set.
        for (const auto& bullet : engine::EnumNames<BulletType>::entries)
            RemoteEconomy::GetBulletPrice(type, static_cast<BulletType>(bullet.value));
    }
    for (const auto& attachment : engine::EnumNames<AttachmentId>::entries)
        RemoteEconomy::GetAttachmentPrice(static_cast<AttachmentId>(attachment.value));
    for (const auto& prop : engine::EnumNames<Vexmoor::Data::PropType>::entries)
        RemoteEconomy::GetPropPrice(static_cast<Vexmoor::Data::PropType>(prop.value));
    for (std::string_view id : Vexmoor::GamesServiceIds::ACHIEVEMENTS)
        RemoteEconomy::GetAchievementReward(id);
    RemoteEconomy::GetScoreData();
    for (const auto& difficulty : engine::EnumNames<GameDifficulty>::entries) {
        // GetDifficultyStats takes no argument and works from the difficulty held by GameData, so
        // it has to be set before each call.
        GameData::SetDifficulty(static_cast<GameDifficulty>(difficulty.value));
        RemoteEconomy::GetDifficultyStats();
    }

    // A debug build names every key it reads.
    std::set<std::string> read;
    for (const std::string& line : h.log().messages(LogType::Log)) {
        for (const char* getter : {"GetRemoteInt:", "GetRemoteFloat:"}) {
            if (line.rfind(getter, 0) != 0) continue;
            const std::string rest = line.substr(std::string(getter).size());
            // Cuts the key out of the line: "GetRemoteInt:weapon_m4_price -> 10" leaves
            // "weapon_m4_price". The getter's log format and this parsing have to change together.
            read.insert(rest.substr(0, rest.find(" -> ")));
        }
    }
    std::set<std::string> authored;
    for (const RemoteValue& value : Defaults().values)
        authored.insert(value.key);
    // The comparison of the sets would still pass if a key vanished from both the asset and the
    // getters; the fixed count catches that. Adding or removing a key means updating this number.
    EXPECT_EQ(authored.size(), 121u);
    // Equality works in both directions: an authored key that no getter reads fails, and so does a
    // key that is read but not authored.
    EXPECT_EQ(read, authored);
    EXPECT_EQ(Warnings("Remote value"), 0u) << "every key has a value that reads as its getter reads it";
}

// A getter call and the key whose value it must answer.
struct KeyCase
{
    const char* what;
    // Widened to double so that whole-number and fractional getters fit in one table.
    std::function<double()> read;
    const char* key;
};

// The keys that are crossed, or named after another item, on purpose: the server keeps them so.
const KeyCase PINNED_KEYS[] = {
    {"C4 ammunition reads the grenade key",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::C4, BulletType::Default); },
     "weapon_bullet_grenade_default_price"},
    {"fragmentation grenades read the C4 key",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::FragmentationGrenade, BulletType::Default); },
     "weapon_bullet_c4_default_price"},
    {"city explorer reads the zombie hunter reward",
     [] { return RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_city_explorer); },
     "achievement_zombie_hunter_reward"},
    {"initiated reads the city explorer reward",
     [] { return RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_initiated); },
     "achievement_city_explorer_reward"},
    {"the fury reads its own reward",
     [] { return RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_the_fury); },
     "achievement_the_fury_reward"},
    {"the gourmet reads the initiated reward",
     [] { return RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_the_gourmet); },
     "achievement_initiated_reward"},
    {"zombie hunter reads the gourmet reward",
     [] { return RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_zombie_hunter); },
     "achievement_the_gourmet_reward"},
    {"the RPG reads the bazooka price", [] { return RemoteEconomy::GetWeaponPrice(WeaponType::RPG); },
     "weapon_bazooka_price"},
    {"the RPG's rental reads the bazooka time",
     [] { return RemoteEconomy::GetWeaponRentalTime(WeaponType::RPG); }, "weapon_rental_bazooka_time"},
    {"M4 grenades", [] { return RemoteEconomy::GetBulletPrice(WeaponType::M4, BulletType::Grenade); },
     "weapon_bullet_m4_grenade_price"},
    {"M4 tracers read the default key",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::M4, BulletType::Tracer); },
     "weapon_bullet_m4_default_price"},
    {"Beretta ammunition",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::Beretta, BulletType::Grenade); },
     "weapon_bullet_beretta_price"},
    {"desert eagle ammunition",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::DesertEagle, BulletType::Default); },
     "weapon_bullet_desert_default_eagle_price"},
    {"magnum ammunition",
     [] { return RemoteEconomy::GetBulletPrice(WeaponType::Magnum357, BulletType::Default); },
     "weapon_bullet_magnum_default_357_price"},
    {"the radar", [] { return RemoteEconomy::GetPropPrice(Vexmoor::Data::PropType::Radar); },
     "prop_radar_price"},
    {"coins picked up", [] { return RemoteEconomy::GetScoreData().pickCoins; }, "score_pick_coint_points"},
    {"a hard level's money",
     [] {
         // Has to come before the read, which depends on the current difficulty. The setting stays
         // in place after the case has run.
         GameData::SetDifficulty(GameDifficulty::Hard);
         return RemoteEconomy::GetDifficultyStats().money;
     },
     "level_difficulty_hard_gold"},
};

TEST_F(RemoteConfiguration, EachGetterReadsItsKeyCrossedWhereTheServerKeepsThemCrossed)
{
    // Kept in a local because it is both what the server answers and the table the expected
    // numbers are looked up in.
    const engine::RemoteConfigValues served = DistinctValues();
    Serve(served);
    BootAndFetch();
    for (const KeyCase& pinned : PINNED_KEYS) {
        SCOPED_TRACE(pinned.what);
        // A key missing from the asset makes at() throw, so a misspelt key in the table fails the
        // test and is not compared with some default number.
        const engine::RemoteConfigValue& value = served.at(pinned.key);
        const double expected = std::holds_alternative<std::int64_t>(value)
                                    ? static_cast<double>(std::get<std::int64_t>(value))
                                    : std::get<double>(value);
        // The expected number is narrowed to float like the fractional getters' results. Nothing
        // is lost: whole numbers near 100000 and quarters such as 7.25 are exact in a float.
        EXPECT_DOUBLE_EQ(pinned.read(), static_cast<float>(expected));
    }
}

TEST_F(RemoteConfiguration, ItemsWithoutAKeyGiveTheNoKeyValuesWithoutReading)
{
    // None of the served numbers equals -1, 0 or 1000, so an expected value below cannot come from
    // a key read by mistake.
    Serve(DistinctValues());
    BootAndFetch();
    h.log().Clear();
    // Prices of weapons, attachments and props use -1 for "no key", as do achievement rewards,
    // whereas rental time, rental ammunition and bullet prices use 0.
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Beretta), -1);
    EXPECT_EQ(RemoteEconomy::GetWeaponRentalAmmo(WeaponType::Katana), 0);
    EXPECT_GT(RemoteEconomy::GetWeaponRentalTime(WeaponType::Katana), 0.0f)
        << "the katana's rental has a time";
    for (WeaponType none : {WeaponType::None, WeaponType::Knife, WeaponType::Bazooka, WeaponType::Turret,
                            WeaponType::AWM, WeaponType::CatWeapon, WeaponType::GrenadePractice}) {
        SCOPED_TRACE(static_cast<int>(none));
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(none), -1);
        EXPECT_EQ(RemoteEconomy::GetWeaponRentalTime(none), 0.0f);
        EXPECT_EQ(RemoteEconomy::GetWeaponRentalAmmo(none), 0);
        EXPECT_EQ(RemoteEconomy::GetBulletPrice(none, BulletType::Default), 0);
    }
    for (AttachmentId none : {AttachmentId::M4HoloSight, AttachmentId::RPGSight, AttachmentId::PlasmaMagazine,
                              AttachmentId::PlasmaBouncer, AttachmentId::AWMScope, AttachmentId::KnifeThrower,
                              AttachmentId::C4_R, AttachmentId::None})
        EXPECT_EQ(RemoteEconomy::GetAttachmentPrice(none), -1) << static_cast<int>(none);
    EXPECT_EQ(RemoteEconomy::GetPropPrice(Vexmoor::Data::PropType::Turret), -1);
    // 1000 is not among the served numbers, so this price is not taken from the server.
    EXPECT_EQ(RemoteEconomy::GetSkinPrice(Vexmoor::Data::SkinID::M4_01), 1000);
    EXPECT_EQ(RemoteEconomy::GetAchievementReward(""), -1);
    // This text is the name of the id constant, not its value: the constant itself finds a reward
    // in the pinned keys above.
    EXPECT_EQ(RemoteEconomy::GetAchievementReward("achievement_the_fury"), -1) << "ids compare exactly";
    // A bullet kind without a key of its own falls back to the weapon's default ammunition, so
    // both calls give the same served number.
    EXPECT_EQ(RemoteEconomy::GetBulletPrice(WeaponType::Ak47, BulletType::Grenade),
              RemoteEconomy::GetBulletPrice(WeaponType::Ak47, BulletType::Default));
    for (GameDifficulty other : {GameDifficulty::Survival, GameDifficulty::Practice}) {
        GameData::SetDifficulty(other);
        const Vexmoor::Data::GameDifficultyStats stats = RemoteEconomy::GetDifficultyStats();
        // One sum covers the four fields, because the served numbers are all positive and could
        // not cancel each other out.
        EXPECT_EQ(stats.health + stats.experience + stats.damage + stats.money, 0.0f);
    }
}

TEST_F(RemoteConfiguration, WithoutTheServiceTheGettersReadTheDefaultsAsset)
{
    for (const bool checkFails : {false, true}) {
        SCOPED_TRACE(checkFails ? "the dependency check failed" : "before the service is ready");
        // Set before Boot so that the check meets the failure when it runs. A count of 0 makes the
        // first pass run without failures.
        Platform().remoteConfig().SetFailures(engine::RemoteConfigOperation::CheckDependencies,
                                              checkFails ? engine::RemoteConfigService::FAIL_ALWAYS : 0);
        engine::GameObject* services = Boot();
        // Only the failing pass steps frames. Stepping in the other pass would let the service
        // become ready, and that pass is about the time before.
        if (checkFails) h.Steps(6);
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::M4), DefaultInt("weapon_m4_price"));
        // The crossed keys apply to the defaults as well: the same key is read, only its source
        // differs.
        EXPECT_EQ(RemoteEconomy::GetAchievementReward(Ids::GamesServiceIds::achievement_initiated),
                  DefaultInt("achievement_city_explorer_reward"));
        GameData::SetDifficulty(GameDifficulty::Normal);
        const Vexmoor::Data::GameDifficultyStats normal = RemoteEconomy::GetDifficultyStats();
        EXPECT_EQ(normal.money, 1.0f);
        GameData::SetDifficulty(GameDifficulty::Extreme);
        EXPECT_FLOAT_EQ(RemoteEconomy::GetDifficultyStats().damage, 1.5f);
        EXPECT_EQ(Warnings("Remote value"), 0u) << "the defaults are the expected answer here";
        EXPECT_EQ(Warnings("Remote configuration unavailable"), checkFails ? 1u : 0u);
        // The next pass boots services of its own, and its warning counts have to start from an
        // empty log.
        engine::DestroyImmediate(services);
        h.log().Clear();
    }
}

// Each served value fails, or just manages, to read in a different way. A value that cannot be
// read as the getter's type is replaced by the authored default for that key, not by 0.
TEST_F(RemoteConfiguration, AValueThatDoesNotReadGivesTheDefaultWithOneWarningPerKey)
{
    engine::RemoteConfigValues served;
    served["weapon_m4_price"] = std::string("cheap");
    served["weapon_ak47_price"] = 99.5;
    // Above 2147483647, the largest 32-bit int, but well within the 64 bits of the long getter
    // used at the end.
    served["weapon_uzi_price"] = std::int64_t{5'000'000'000};
    served["weapon_glock_price"] = true;
    // Text that holds a number is converted, unlike "cheap" above, so this key adds no warning.
    served["weapon_rental_m4_time"] = std::string("2.5");
    // A valid double, but a float ends near 3.4e38.
    served["weapon_rental_ak47_time"] = 1e300;
    Serve(served);
    BootAndFetch();
    // The second round repeats the same reads, which shows that the answers stay the same and that
    // no key is warned about twice.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::M4), DefaultInt("weapon_m4_price")) << "a text";
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Ak47), DefaultInt("weapon_ak47_price"))
            << "a fraction";
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Uzi), DefaultInt("weapon_uzi_price"))
            << "beyond 32 bits";
        EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Glock), DefaultInt("weapon_glock_price"))
            << "a boolean";
        EXPECT_EQ(ServicesManager::GetRemoteInt("no_such_key"), 0) << "nowhere";
        EXPECT_FLOAT_EQ(RemoteEconomy::GetWeaponRentalTime(WeaponType::Ak47),
                        static_cast<float>(*Defaults().Find("weapon_rental_ak47_time")->AsDouble()))
            << "beyond a float";
    }
    // The six are the M4, AK-47, Uzi and Glock prices, the AK-47 rental time and the unknown key.
    // The reads below come after this count, so whatever they log cannot change it.
    EXPECT_EQ(Warnings("Remote value"), 6u) << "one warning per key, however often it is read";
    EXPECT_EQ(Warnings("Remote value 'weapon_uzi_price' holds 5000000000, outside the range"), 1u);
    EXPECT_EQ(Warnings("Remote value 'no_such_key' has no value; 0 is used"), 1u);
    EXPECT_EQ(ServicesManager::GetRemoteLong("weapon_uzi_price"), 5'000'000'000) << "a long takes it";
    EXPECT_FLOAT_EQ(RemoteEconomy::GetWeaponRentalTime(WeaponType::M4), 2.5f) << "a number as text reads";
    // "cheap" is no better as a float, so the whole-number default is answered here too,
    // converted.
    EXPECT_FLOAT_EQ(ServicesManager::GetRemoteFloat("weapon_m4_price"),
                    static_cast<float>(DefaultInt("weapon_m4_price")));
    EXPECT_TRUE(ServicesManager::GetRemoteBool("weapon_glock_price"));
}

TEST_F(RemoteConfiguration, FetchedValuesCountAtOnceWithoutACache)
{
    engine::RemoteConfigValues served;
    served["weapon_m4_price"] = std::int64_t{4321};
    Serve(served);
    Boot();
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::M4), DefaultInt("weapon_m4_price"))
        << "before the fetch";
    h.Steps(6);
    // The same call gave the default before the frames ran, so a getter must not keep its first
    // answer.
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::M4), 4321);
    // The server sent nothing for this key; activating a fetch leaves the defaults of unsent keys
    // in force.
    EXPECT_EQ(RemoteEconomy::GetWeaponPrice(WeaponType::Ak47), DefaultInt("weapon_ak47_price"));
}

TEST_F(RemoteConfiguration, TheDefaultsAssetRefusesARepeatedOrMissingKey)
{
    RemoteConfig asset;
    // Only a label for the error: the entries are filled in by hand below and no such file is
    // read.
    asset.SetAssetPath("settings/services/Broken.asset.json");
    asset.values = {RemoteValue("weapon_m4_price", 10), RemoteValue("prop_radar_price", 5),
                    RemoteValue("weapon_m4_price", 12)};
    try {
        asset.OnAfterLoad();
        // Reached only when nothing was thrown. The try block stands in for EXPECT_THROW because
        // the exception's fields are checked as well.
        ADD_FAILURE() << "a repeated key loads";
    } catch (const engine::ContentException& error) {
        EXPECT_EQ(error.file(), "settings/services/Broken.asset.json");
        // Indexes count from 0 and the later entry is blamed: the key first stands at 0 and is
        // repeated at 2.
        EXPECT_EQ(error.field(), "values[2].key");
        EXPECT_NE(error.problem().find("'weapon_m4_price' is listed twice"), std::string::npos);
    }
    // Asking for the data without going through the load check refuses the same list, with a
    // different exception type.
    EXPECT_THROW(asset.GetRemoteConfigData(), engine::ArgumentException);
    // A key of blanks only counts as missing.
    asset.values = {RemoteValue("weapon_m4_price", 10), RemoteValue(" ", 5)};
    EXPECT_THROW(asset.OnAfterLoad(), engine::ContentException);
}

} // namespace

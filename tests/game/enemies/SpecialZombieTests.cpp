// What the zombie kinds with a single body hit volume answer alike: settings assets that would spawn dead
// zombies, a run-style manager without a style and a spawn record with another kind's settings are refused
// with errors that name what is wrong, and a SpawnBoss step points the player's arrow at any of them.

#include "SpecialZombieTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/content/ContentException.h"
#include "game/level/LevelAction.h"

namespace {

using namespace specialtest;

// Checks that bad settings are refused with an error that says what is wrong, and that a boss step
// steers the player's arrow. This fixture needs no scene: it writes one small asset into the
// harness's content folder, loads it and hands back the error's message. The tests on live zombies
// use the shared street scene instead, where they spawn pooled copies directly or send them level
// actions.
class SpecialZombieContentTest : public ::testing::Test
{
protected:
    // Done before any load, because an asset names its class by text.
    void SetUp() override { aitest::RegisterTestTypes(); }

    // Loads an asset of the text written to a fresh content folder; the error's message, or "" when
    // it loads.
    std::string LoadError(const std::string& text)
    {
        const std::filesystem::path root = h.dataFolder() / "content";
        std::filesystem::create_directories(root);
        // The stream is a temporary that closes with this statement, so the load below reads the
        // complete file. Each call overwrites the previous text.
        std::ofstream(root / "Kind.asset.json") << text;
        engine::AssetDatabase& assets = engine::AssetDatabase::Current();
        assets.SetRoot(root);
        try {
            // Loaded as the common base class, since the cases mix settings with animation
            // managers.
            assets.Load<engine::ScriptableAsset>("Kind.asset.json");
        } catch (const engine::ContentException& error) {
            return error.what();
        }
        return "";
    }

    engine::testing::Harness h;
};

TEST_F(SpecialZombieContentTest, ASettingsAssetOfNoHealthAndAManagerWithoutARunStyleAreRefusedByName)
{
    struct Case
    {
        const char* text;
        // A part of the expected message; an empty text means that the asset must load.
        const char* error;
    };
    const Case cases[] = {
        {R"({"type": "ZombieSpecialFatSettings", "fields": {"health": 0}})",
         "Kind.asset.json: health: must be above 0, got 0"},
        {R"({"type": "ZombieSpecialKamikazeSettings", "fields": {"health": -5}})",
         "Kind.asset.json: health: must be above 0, got -5"},
        {R"({"type": "ZombieSpecialMonkSettings", "fields": {"health": 0, "effectDistance": 4}})",
         "Kind.asset.json: health: must be above 0, got 0"},
        {R"({"type": "ZombieInspectorSettings", "fields": {"health": 0}})",
         "Kind.asset.json: health: must be above 0, got 0"},
        {R"({"type": "ZombieSpecialKamikazeAnimationManager", "fields": {"m_animations": []}})",
         "Kind.asset.json: m_animations: a kamikaze needs at least one run style"},
        {R"({"type": "ZombieSpecialKamikazeAnimationManager", "fields": {"m_animations": ["Default", "Run"]}})",
         "m_animations[1]"},
        {R"({"type": "ZombieSpecialMonkSettings", "fields": {"health": 80}})", ""},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.text);
        // The empty text needs its own branch: searching for "" succeeds in any string, so the
        // other check would accept every error.
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.text;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Adds nothing to the shared test bed; it only gives the tests below a suite name of their own.
class SpecialKindsTest : public SpecialZombieTest
{
};

// Calls Spawn on the zombie directly. Through the spawner a failed spawn is caught and logged, and
// the exception would not reach the test.
TEST_F(SpecialKindsTest, AKindSpawnedWithAnotherKindsSettingsOrNoneIsRefusedNamingTheZombieAndWhatItNeeds)
{
    struct Case
    {
        // A function, so that each case can look into a pool of a different class and still return
        // the common enemy type.
        std::function<Vexmoor::IEnemy*()> copy;
        Vexmoor::EnemySettings* given;
        const char* error;
    };
    const Case cases[] = {
        {[&] { return PoolOf<ZombieSpecialFat>(*fat)[0]; }, kamikaze,
         ": spawned with the settings Zombie Kamikaze, a ZombieSpecialFatSettings is needed"},
        {[&] { return PoolOf<ZombieSpecialKamikaze>(*kamikaze)[0]; }, fat,
         ": spawned with the settings Zombie Fat, a ZombieSpecialKamikazeSettings is needed"},
        {[&] { return PoolOf<ZombieSpecialMonk>(*monk)[0]; }, inspector,
         ": spawned with the settings Zombie Inspector, a ZombieSpecialMonkSettings is needed"},
        {[&] { return PoolOf<ZombieInspector>(*inspector)[0]; }, nullptr,
         ": spawned with no settings, a ZombieInspectorSettings is needed"},
    };
    for (const Case& c : cases) {
        Vexmoor::IEnemy& enemy = *c.copy();
        // Starts from the spawner's own record and changes nothing but the settings, so the
        // refusal can only come from them.
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings = c.given;
        enemy.gameObject()->SetActive(true);
        try {
            enemy.Spawn(info);
            // Reached only if Spawn returns without throwing.
            ADD_FAILURE() << "no error for " << enemy.name();
        } catch (const engine::InvalidOperationException& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(enemy.name()), std::string::npos) << error.what();
        }
        // Leaves the copy inactive again, as it was before the case began.
        enemy.gameObject()->SetActive(false);
    }
}

// Goes through three actions for each kind: a boss step with the arrow on sets the target, a
// StartSpawn step leaves it alone, and a boss step with the arrow off clears it. As every round
// ends with no target, the next zombie cannot pass on the one before it.
TEST_F(SpecialKindsTest, ASpawnBossStepPointsThePlayersGuideArrowAtTheZombieOrClearsItAndOtherStepsDoNothing)
{
    // Held by the action interface alone, so one loop serves all four kinds. They stand 4 units
    // apart along x.
    Vexmoor::IActionListener* kinds[] = {SpawnFat({-6, 0, -12}), SpawnKamikaze({-2, 0, -12}),
                                         SpawnMonk({2, 0, -12}), SpawnInspector({6, 0, -12})};
    Vexmoor::LevelAction boss;
    boss.type = Vexmoor::ActionType::SpawnBoss;
    Vexmoor::LevelAction other;
    other.type = Vexmoor::ActionType::StartSpawn;
    for (Vexmoor::IActionListener* kind : kinds) {
        boss.enabledArrow = true;
        kind->ReceiveAction(boss);
        EXPECT_EQ(controller->arrowTarget.get(), kind->transform()) << kind->name();
        kind->ReceiveAction(other);
        EXPECT_EQ(controller->arrowTarget.get(), kind->transform()) << kind->name();
        boss.enabledArrow = false;
        kind->ReceiveAction(boss);
        EXPECT_EQ(controller->arrowTarget.get(), nullptr) << kind->name();
    }
}

} // namespace

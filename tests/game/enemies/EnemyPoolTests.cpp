// The enemy pools: sizes from the waves, the build over frames, re-use of instances, the errors of
// a misconfigured level.

#include "EnemyTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Exceptions.h"
#include "game/ai/ActionTarget.h"
#include "game/enemies/EnemyDatabase.h"
#include "game/enemies/EnemyPool.h"

namespace {

using namespace enemytest;
using Vexmoor::EnemyPool;

// Builds a wave in one expression for the tables below. The flags matter for pool sizes: with both
// false a wave asks for max instances, with either one true it asks for count.
Wave WaveOf(std::vector<SpawnEnemy> rows, int count, int max, bool predefined = false,
            bool sequential = false)
{
    Wave wave;
    wave.count = count;
    wave.max = max;
    wave.predefined = predefined;
    wave.sequential = sequential;
    wave.spawnEnemies = std::move(rows);
    return wave;
}

class EnemyPoolTest : public EnemyTest
{
};

TEST_F(EnemyPoolTest, ACounterKeepsTheLargestCountAskedFor)
{
    TestEnemySettings& zombie = Kind("Zombie");
    // The counter starts at 5 and keeps a maximum, not a sum: 3 changes nothing and 8 replaces 5,
    // where adding up would give 16.
    EnemyPool::EnemyCounter::Counter counter(&zombie, 5);
    counter.Add(3);
    counter.Add(8);
    EXPECT_EQ(counter.Count(), 8);
    EXPECT_EQ(counter.Enemy(), &zombie);
}

TEST_F(EnemyPoolTest, EachKindIsSizedByTheLargestWaveThatNamesIt)
{
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& fat = Kind("Fat");
    TestEnemySettings& early = Kind("Early");
    // Each case lists the level's steps, the index to start from and the expected size per kind.
    // In the second case Fat is named by waves of 20 and 9, so it gets 20, while its row counts of
    // 1 and 2 are ignored. In the third, Early is missing altogether because only the skipped step
    // names it.
    const struct
    {
        const char* name;
        std::vector<LevelAction> actions;
        int startIndex;
        std::vector<std::pair<TestEnemySettings*, int>> sizes;
    } cases[] = {
        {"default waves ask for their max",
         {ConfigSpawner(WaveOf({Row(zombie)}, 10, 7)), ConfigSpawner(WaveOf({Row(zombie)}, 10, 12))},
         0,
         {{&zombie, 12}}},
        {"predefined and sequential waves ask for their count, whatever the row's own",
         {ConfigSpawner(WaveOf({Row(zombie, 3), Row(fat, 1)}, 20, 5, true)),
          ConfigSpawner(WaveOf({Row(fat, 2), Row(early, 1)}, 9, 30, false, true))},
         0,
         {{&zombie, 20}, {&fat, 20}, {&early, 9}}},
        {"steps before the start index play no part",
         {ConfigSpawner(WaveOf({Row(early)}, 10, 40)), ConfigSpawner(WaveOf({Row(zombie)}, 10, 4))},
         1,
         {{&zombie, 4}}},
    };
    for (const auto& c : cases) {
        // The constructor alone does the counting; no routine has to run before the sizes can be
        // read.
        const EnemyPool pool(std::span<const LevelAction>(c.actions), c.startIndex, scene.get());
        // The expected pairs are rebuilt with the base settings pointer so that their type matches
        // the counters. The comparison also covers order: kinds come in the order in which the
        // waves first name them.
        std::vector<std::pair<Vexmoor::EnemySettings*, int>> expected;
        for (const auto& size : c.sizes)
            expected.emplace_back(size.first, size.second);
        EXPECT_EQ(pool.Counter().GetCounters(), expected) << c.name;
    }
}

TEST_F(EnemyPoolTest, ThePoolsAreBuiltTwoFramesAKindInactiveInTheLevelScene)
{
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& fat = Kind("Fat");
    level->actions.push_back(ConfigSpawner(WaveOf({Row(zombie), Row(fat)}, 10, 3)));
    const engine::Scene levelScene = engine::SceneManager::CreateScene("Level");
    // This scene differs from the active one, which lets the check below prove that the instances
    // were put here on purpose.
    scene->SetInstance(levelScene);
    EnemyPool pool(std::span<const LevelAction>(level->actions), 0, scene.get());
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<Vexmoor::ActionTarget>();
    // The routine runs up to its first wait as soon as it is started, so Zombie is preloaded
    // before any frame has been stepped, but its pool does not exist yet.
    runner->StartRoutine(pool.Initialize());
    EXPECT_EQ(zombie.preloads, 1);
    EXPECT_EQ(pool.PoolCount(), 0);
    // A kind is preloaded in one frame and its pool is built in the next: step one builds
    // Zombie's, step two preloads Fat, step three builds Fat's.
    h.Step();
    EXPECT_EQ(pool.PoolCount(), 1);
    h.Step();
    EXPECT_EQ(fat.preloads, 1);
    EXPECT_EQ(pool.PoolCount(), 1);
    h.Step();
    EXPECT_EQ(pool.PoolCount(), 2);

    auto* zombies = pool.PoolOf(zombie.prefab.get());
    ASSERT_NE(zombies, nullptr);
    // Three is the wave's max; its count of 10 plays no part in a default wave.
    ASSERT_EQ(zombies->Count(), 3);
    for (int i = 0; i < zombies->Count(); ++i) {
        auto* enemy = dynamic_cast<TestCharacter*>(zombies->At(i));
        EXPECT_FALSE(enemy->gameObject()->activeSelf());
        EXPECT_TRUE(enemy->gameObject()->scene() == levelScene);
        EXPECT_EQ(enemy->blackboardsCreated, 1) << "created while the level loads";
    }
}

TEST_F(EnemyPoolTest, GetHandsOutFreeInstancesInOrderAndNoneWhenAllAreInUse)
{
    TestEnemySettings& zombie = Kind("Zombie");
    level->actions.push_back(ConfigSpawner(WaveOf({Row(zombie)}, 10, 2)));
    // The fixture steps frames until there are as many pools as counted kinds, so Get() is not
    // called on a half-built set.
    Initialize();
    EnemyPool& pool = *spawner->GetPool();
    Vexmoor::IEnemy* first = pool.Get(&zombie);
    Vexmoor::IEnemy* second = pool.Get(&zombie);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // The wave's max of 2 made two instances and both are active now, so a null pointer is the
    // normal answer that callers must handle.
    EXPECT_EQ(pool.Get(&zombie), nullptr) << "the pools never grow";

    // There is no separate release call for one instance: the active flag itself marks it as in
    // use.
    first->gameObject()->SetActive(false);
    EXPECT_EQ(pool.Get(&zombie), first) << "deactivating an instance returns it";
    // The previous Get() activated the first instance again, so both are in use here and both have
    // to be switched off.
    pool.ReleaseAll();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(EnemyPoolTest, AMisconfiguredLevelFailsWithAClearError)
{
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& unknown = Kind("Unknown");
    level->actions.push_back(ConfigSpawner(WaveOf({Row(zombie)}, 10, 2)));
    Initialize();
    // A kind that no wave names is an error and throws, unlike an exhausted pool, which returns
    // null.
    EXPECT_THROW(spawner->GetPool()->Get(&unknown), engine::KeyNotFoundException);

    // Two kinds sharing one template: the second pool is refused.
    TestEnemySettings& twin = Kind("Twin");
    // Pools are looked up by template, so two kinds with the same one would compete for a single
    // entry.
    twin.prefab = zombie.prefab;
    const std::vector<LevelAction> actions = {ConfigSpawner(WaveOf({Row(zombie), Row(twin)}, 10, 2))};
    EnemyPool pool(std::span<const LevelAction>(actions), 0, scene.get());
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<Vexmoor::ActionTarget>();
    // The failure happens while the routine runs and ends up in the log as an exception message,
    // which is why the test searches the log instead of expecting a throw.
    runner->StartRoutine(pool.Initialize());
    // Four frames are enough for two kinds at two frames each, so the attempt to build the second
    // pool has been made by then.
    h.Steps(4);
    EXPECT_EQ(pool.PoolCount(), 1);
    bool named = false;
    for (const std::string& message : h.log().messages(engine::LogType::Exception))
        named = named || message.find("already has a pool") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(EnemyPoolTest, TheEnemyDatabaseFindsIdsIgnoringCaseAndListsThemOnce)
{
    const std::filesystem::path root = h.dataFolder() / "content";
    const auto write = [&root](const std::string& path, const std::string& text) {
        // An output stream does not create missing folders, so they are made first. The stream on
        // the next line is a temporary, closed at the end of its statement, so the text is on disk
        // before anything is loaded.
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("enemies/Zombie.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Zombie"}})");
    // A second asset with the same id as the first, to show that the id list drops duplicates.
    write("enemies/Zombie Again.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Zombie"}})");
    write("enemies/Fat.asset.json", R"({"type": "TestEnemySettings", "fields": {"id": "Fat"}})");
    write("Enemy Database.asset.json", R"({"type": "EnemyDatabase", "fields": {"m_elemets": [
        "enemies/Zombie.asset.json", "enemies/Zombie Again.asset.json", "enemies/Fat.asset.json"]}})");
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    assets.SetRoot(root);
    const auto* database = assets.Load<Vexmoor::EnemyDatabase>("Enemy Database.asset.json");
    // Only the lookup ignores case; the list below returns ids as they are written in the assets,
    // in order of first appearance.
    EXPECT_TRUE(database->Contains("zOMBIE"));
    EXPECT_FALSE(database->Contains("Monk"));
    EXPECT_EQ(database->GetEnemiesId(), (std::vector<std::string>{"Zombie", "Fat"}));
}

} // namespace

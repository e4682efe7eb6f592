// Waves end to end with test enemies: default, sequential and predefined orders, weighted rows,
// carried-over enemies, pause and un-pause, loops, failed spawns, bosses and removals; the loader's
// checks of a wave.

#include "EnemyTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/core/Random.h"
#include "game/ai/ActionTarget.h"
#include "game/ai/TravelPoint.h"

namespace {

using namespace enemytest;

// Runs an enemy spawner through whole waves of test enemies and checks what it spawns, counts and
// reports. A test makes its enemy kinds, puts the wave into the level's actions, then calls
// Initialize, which makes the pools from those actions, and only then starts the wave. From there
// the harness steps the frames, while the test kills or removes enemies and compares the spawner's
// active, pending and kill counts with the instances themselves. The fixture supplies two spawn
// points and a counter of completed waves. The loader test near the end uses no wave in play: it
// writes level assets to disk and checks which field an error names.
class SpawnerTest : public EnemyTest
{
protected:
    // The base set-up comes first, since the spawner that is listened to here is already expected
    // to exist. The two points give every test somewhere to spawn; a test that needs a known place
    // has to take them out again.
    void SetUp() override
    {
        EnemyTest::SetUp();
        Point({-10, 0, 10});
        Point({10, 0, 10});
        completions = 0;
        // The listener belongs to this one spawner, so a test that replaces the spawner must add
        // it again or its completions stay at 0.
        spawner->OnCompleted.Add([this] { ++completions; });
    }

    // Leaves the sequential and predefined flags unset, which makes the order the default one.
    // Here count is the total for the whole wave and max the number alive at the same time; the
    // single row carries no count of its own.
    Wave DefaultWave(TestEnemySettings& kind, int count, int max)
    {
        Wave wave;
        wave.count = count;
        wave.max = max;
        wave.spawnDelay = 0.1f;
        wave.spawnEnemies.push_back(Row(kind));
        return wave;
    }

    // Long enough for eight spawns 0.1 s apart.
    void Settle() { h.Steps(60); }

    int completions = 0;
};

// With count 10 and max 7 the first seven fill the wave. Three kills make room for three more, and
// then 7 active + 3 kills = 10, so nothing further may come. Killing those seven brings the kills
// to 10 and ends the wave.
TEST_F(SpawnerTest, ADefaultWaveKeepsAtMostMaxAliveStopsAtCountAndCompletesOnTheLastKill)
{
    TestEnemySettings& zombie = Kind("Zombie");
    const Wave wave = DefaultWave(zombie, 10, 7);
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    ASSERT_EQ(static_cast<int>(Instances(zombie).size()), 7) << "a default wave sizes its pool by max";
    Start(wave);

    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 7);
    // A list taken before the kills, so that the loop below does not depend on who is still alive
    // as it runs.
    std::vector<TestCharacter*> alive = Alive(zombie);
    ASSERT_EQ(alive.size(), 7u);
    for (int i = 0; i < 3; ++i)
        KillOne(*alive[static_cast<std::size_t>(i)]);
    EXPECT_EQ(spawner->GetKills(), 3);
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 7) << "three more, up to active + kills = count";
    EXPECT_EQ(static_cast<int>(Alive(zombie).size()), 7);

    for (TestCharacter* enemy : Alive(zombie))
        KillOne(*enemy);
    EXPECT_EQ(spawner->GetKills(), 10);
    // The last kill does not raise the event itself; the spawner notices the finished wave in its
    // next update, hence the single step before the count becomes 1.
    EXPECT_EQ(completions, 0);
    h.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(spawner->IsCompleted());
    EXPECT_EQ(spawner->GetWaveSettings(), nullptr) << "idle after a wave that does not loop";
    // More time after the end shows that an idle spawner neither spawns again nor reports the same
    // wave twice.
    Settle();
    EXPECT_EQ(static_cast<int>(Alive(zombie).size()), 0);
    EXPECT_EQ(completions, 1);
}

// Enemies left from the first wave become pending: they still take up places under max, but add
// nothing to the new wave's kills. With max 4 and 3 pending, one enemy fits; when a survivor dies,
// 2 pending + 2 active = 4, which also uses up the second wave's count of 2.
TEST_F(SpawnerTest, SurvivorsOfAnEarlierWaveBlockSpawnsButNeverCountAsItsKills)
{
    TestEnemySettings& zombie = Kind("Zombie");
    const Wave first = DefaultWave(zombie, 10, 3);
    const Wave second = DefaultWave(zombie, 2, 4);
    // Both waves are in the level before the pools are made, although the test itself switches to
    // the second one by hand.
    level->actions = {ConfigSpawner(first), ConfigSpawner(second)};
    Initialize();
    Start(first);
    Settle();
    ASSERT_EQ(spawner->GetActiveCount(), 3);
    std::vector<TestCharacter*> survivors = Alive(zombie);

    // Instances go back to the pool and come again: a second-wave enemy is one spawned since the switch.
    std::map<TestCharacter*, std::size_t> spawnsAtSwitch;
    // Covers every instance and not just the living, because one that lies in the pool now may be
    // the next to spawn.
    for (TestCharacter* instance : Instances(zombie))
        spawnsAtSwitch[instance] = instance->spawns.size();
    // An instance missing from the map reads as 0 spawns, so its first spawn already marks it as
    // second wave.
    auto secondWave = [&] {
        std::vector<TestCharacter*> found;
        for (TestCharacter* enemy : Alive(zombie))
            if (enemy->spawns.size() > spawnsAtSwitch[enemy]) found.push_back(enemy);
        return found;
    };

    // The switch needs no new start: the spawner goes on running, and its three active enemies
    // move to the pending count at once.
    spawner->SetWaveConfig(second);
    EXPECT_EQ(spawner->GetPendingCount(), 3);
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 1) << "3 pending + 1 active = max";

    KillOne(*survivors[0]);
    EXPECT_EQ(spawner->GetKills(), 0) << "a pending enemy is no kill of this wave";
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 2);
    // Checked before the kills, so that the two kills counted below are surely those of
    // second-wave enemies and not of survivors.
    ASSERT_EQ(secondWave().size(), 2u);
    for (TestCharacter* enemy : secondWave())
        KillOne(*enemy);
    EXPECT_EQ(spawner->GetKills(), 2);
    h.Step();
    EXPECT_EQ(completions, 1) << "complete while two survivors of the first wave still live";
    EXPECT_EQ(spawner->GetPendingCount(), 2);
}

// A sequential wave is bounded by its rows' counts. The rows {2, 0} spawn two enemies and
// complete, although the wave's own count is 5, and a lone row of 0 completes without spawning
// anything.
TEST_F(SpawnerTest, SequentialWavesSpawnEachRowsCountInOrderSkippingRowsThatHaveNone)
{
    struct Case
    {
        // One count for each row; the position in this list is the number that the expected order
        // uses.
        std::vector<int> counts;
        std::vector<int> order; // the rows spawned, in order
    } cases[] = {
        {{2, 0, 3}, {0, 0, 2, 2, 2}}, {{2, 0}, {0, 0}}, {{0, 3}, {1, 1, 1}}, {{1, 0, 0}, {0}}, {{0}, {}},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing: no kinds, no actions, and a new spawner without the
        // previous case's wave or pools. The old spawner is destroyed immediately so that the two
        // never run side by side.
        kinds.clear();
        level->actions.clear();
        engine::DestroyImmediate(spawner->gameObject());
        spawner = engine::GameObject::Create("Enemy Spawner")->AddComponent<EnemySpawner>();
        completions = 0;
        spawner->OnCompleted.Add([this] { ++completions; });

        Wave wave;
        wave.sequential = true;
        wave.count = 5;
        wave.max = 10;
        wave.spawnDelay = 0.1f;
        std::vector<TestEnemySettings*> rows;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            rows.push_back(&Kind("Kind" + std::to_string(i)));
            wave.spawnEnemies.push_back(Row(*rows.back(), c.counts[i]));
        }
        level->actions.push_back(ConfigSpawner(wave));
        Initialize();
        Start(wave);
        std::vector<int> order;
        // Looks after every single frame and kills whatever has appeared, so each spawn is noted
        // once and in the order it came. The spawns are several frames apart, so the row-by-row
        // search cannot mix up their order.
        for (int frame = 0; frame < 80; ++frame) {
            h.Step();
            for (std::size_t r = 0; r < rows.size(); ++r)
                for (TestCharacter* enemy : Instances(*rows[r]))
                    if (enemy->spawns.size() > 0 && enemy->gameObject()->activeSelf() && !enemy->dead) {
                        order.push_back(static_cast<int>(r));
                        KillOne(*enemy);
                    }
        }
        EXPECT_EQ(order, c.order);
        // Exactly one completion is expected in every case, including the one whose only row has a
        // count of 0.
        EXPECT_EQ(completions, 1);
    }
}

// The rows ask for 2 + 1 = 3 enemies while the wave's count is 6. The count only sizes the pools
// here; the wave ends after three kills, once the rows are used up and nobody is left alive.
TEST_F(SpawnerTest, APredefinedWaveCompletesOnlyWhenEveryCountIsSpawnedAndNoneIsAlive)
{
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& fat = Kind("Fat");
    Wave wave;
    wave.predefined = true;
    wave.count = 6;
    wave.max = 10;
    wave.spawnDelay = 0.1f;
    wave.spawnEnemies = {Row(zombie, 2), Row(fat, 1)};
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    EXPECT_EQ(static_cast<int>(Instances(zombie).size()), 6) << "a predefined wave sizes its pools by count";
    Start(wave);
    Settle();
    EXPECT_EQ(static_cast<int>(Alive(zombie).size()), 2);
    EXPECT_EQ(static_cast<int>(Alive(fat).size()), 1);
    // Gives the spawner time for further attempts with both rows empty: the active count must stay
    // at 3, and the wave must not complete while those three live.
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 3) << "attempts after the counts ran out spawn nothing";
    EXPECT_EQ(completions, 0);
    for (TestEnemySettings* kind : {&zombie, &fat})
        for (TestCharacter* enemy : Alive(*kind))
            KillOne(*enemy);
    h.Step();
    EXPECT_EQ(completions, 1);
}

// The weights 80 and 20 should give the first kind 80 / (80 + 20) = 0.8 of the draws. Every enemy
// is removed in the frame it is seen, which frees its place for the next draw.
TEST_F(SpawnerTest, RowsAreDrawnInProportionToTheirWeights)
{
    // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
    // chance.
    engine::Random::InitState(7);
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& fat = Kind("Fat");
    Wave wave;
    // Large enough that the wave cannot end during the test: at most 2 alive in each of 400 frames
    // makes 800 enemies.
    wave.count = 1000;
    wave.max = 2;
    wave.spawnDelay = 0.0f;
    wave.spawnEnemies = {Row(zombie, 0, 80.0f), Row(fat, 0, 20.0f)};
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    Start(wave);
    std::map<const TestEnemySettings*, int> drawn;
    for (int frame = 0; frame < 400; ++frame) {
        h.Step();
        for (TestEnemySettings* kind : {&zombie, &fat})
            for (TestCharacter* enemy : Alive(*kind)) {
                ++drawn[kind];
                spawner->Remove(enemy, true);
            }
    }
    const int total = drawn[&zombie] + drawn[&fat];
    // The share means little with few draws. At 300 draws its standard deviation is about sqrt(0.8
    // * 0.2 / 300) = 0.023, so 0.06 leaves more than two and a half of them on either side.
    ASSERT_GT(total, 300);
    EXPECT_NEAR(static_cast<float>(drawn[&zombie]) / static_cast<float>(total), 0.8f, 0.06f);
}

// Covers the three things that can hold spawning back: a delay that has not run out, a pause of
// the spawner, and a game status other than play.
TEST_F(SpawnerTest, UnPauseWaitsItsDelayInGameTimeAndPauseCancelsAPendingOne)
{
    TestEnemySettings& zombie = Kind("Zombie");
    const Wave wave = DefaultWave(zombie, 10, 7);
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    // The wave is set without the usual Start, so the spawner stays inactive until UnPause.
    spawner->SetWaveConfig(wave);

    spawner->UnPause(1.0f);
    // The delay of 1 s has to run out between the 45th and the 55th step, so both sides of it are
    // checked.
    h.Steps(45);
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_FALSE(spawner->IsActive());
    h.Steps(10);
    EXPECT_TRUE(spawner->IsActive());
    EXPECT_GT(spawner->GetActiveCount(), 0);

    spawner->Pause();
    const int alive = spawner->GetActiveCount();
    h.Steps(20);
    EXPECT_EQ(spawner->GetActiveCount(), alive) << "the wave and its enemies stay, nothing new comes";

    // A StopSpawn given while a StartSpawn delay is still running wins.
    spawner->UnPause(0.5f);
    // Pauses well inside the delay of 0.5 s, then runs far past its end. If the pending start were
    // not cancelled, the spawner would be active again by then.
    h.Steps(10);
    spawner->Pause();
    h.Steps(60);
    EXPECT_FALSE(spawner->IsActive());
    EXPECT_EQ(spawner->GetActiveCount(), alive);

    // Outside play nothing spawns either.
    spawner->UnPause(0.0f);
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    h.Steps(20);
    EXPECT_EQ(spawner->GetActiveCount(), alive);
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    // One step is enough, since the spawn delay ran out during the halt. Only one enemy comes,
    // although the halt lasted for several delays: missed spawns are not made up for.
    h.Step();
    EXPECT_EQ(spawner->GetActiveCount(), alive + 1) << "the spawn timer ran on meanwhile";
}

// The completing update raises the event, clears the kills and keeps the wave, but spawns nothing
// yet; the new round's first enemy comes one update later.
TEST_F(SpawnerTest, ALoopingWaveRestartsAtOnceWithNoKills)
{
    TestEnemySettings& zombie = Kind("Zombie");
    Wave wave = DefaultWave(zombie, 2, 2);
    wave.loop = true;
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    Start(wave);
    Settle();
    for (TestCharacter* enemy : Alive(zombie))
        KillOne(*enemy);
    h.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(spawner->GetKills(), 0);
    // A null wave would mean that the spawner had gone idle, as it does after a wave that does not
    // loop.
    ASSERT_NE(spawner->GetWaveSettings(), nullptr);
    EXPECT_FALSE(spawner->IsCompleted() && spawner->GetActiveCount() > 0);
    h.Step();
    EXPECT_EQ(spawner->GetActiveCount(), 1) << "the first enemy of the new round at the next update";
}

// The pool holds three instances, the wave's max. If a throwing spawn kept its instance, three
// attempts would empty the pool and the recovery to three active enemies at the end could not
// happen.
TEST_F(SpawnerTest, AFailedSpawnIsLoggedAndItsInstanceGoesBackToThePool)
{
    TestEnemySettings& zombie = Kind("Zombie");
    const Wave wave = DefaultWave(zombie, 10, 3);
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    for (TestCharacter* enemy : Instances(zombie))
        enemy->throwOnSpawn = true;
    Start(wave);
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_TRUE(Alive(zombie).empty()) << "no instance is lost to a failed spawn";
    EXPECT_GE(h.log().Count(engine::LogType::Exception), 1u);

    // The wave is not restarted: the same spawner goes on trying and succeeds as soon as the
    // instances stop throwing.
    for (TestCharacter* enemy : Instances(zombie))
        enemy->throwOnSpawn = false;
    Settle();
    EXPECT_EQ(spawner->GetActiveCount(), 3);
}

// Gives each source of the spawn record its own recognisable value, spawns a single enemy and
// checks that everything arrives in the record the enemy was handed.
TEST_F(SpawnerTest, TheSpawnRecordCarriesTheLevelTheWaveAndThePoint)
{
    auto* director = managers->AddComponent<TestGameManager>();
    director->stats = {2.0f, 1.0f, 3.0f, 1.0f};
    level->healthMultiplier = 1.5f;
    engine::GameObject::Create("Travel")->AddComponent<Vexmoor::TravelPoint>();
    auto* player = engine::GameObject::Create("Player")->AddComponent<Vexmoor::Player::PlayerHandler>();
    // Each point leaves the registry as it is deactivated.
    while (spawnPoints->Count() > 0)
        spawnPoints->At(0)->gameObject()->SetActive(false);
    // With the fixture's two points gone this is the only one to choose, so the position, the
    // point's ID and the forced target can be checked exactly.
    Vexmoor::SpawnPoint* point = Point({5, 0, -5});
    auto* objective = engine::GameObject::Create("Objective")->AddComponent<Vexmoor::ActionTarget>();
    point->SetForceTarget(objective);

    TestEnemySettings& zombie = Kind("Zombie");
    // A max of 1 leaves one living enemy with one record to inspect.
    Wave wave = DefaultWave(zombie, 10, 1);
    wave.forceAggresive = true;
    wave.forceSpawnAnimation = true;
    wave.attitude = Vexmoor::ZombieAttitude::Hard;
    wave.patrolType = Vexmoor::ZombiePatrolType::TravelScene;
    wave.patrolRefreshTime = 3.0f;
    wave.spawnAnimationSpeed = 4.0f;
    wave.spawnEnemies[0].health = 2.0f;
    wave.spawnEnemies[0].damage = 0.5f;
    wave.spawnEnemies[0].scale = 1.25f;
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    Start(wave);
    Settle();

    std::vector<TestCharacter*> alive = Alive(zombie);
    ASSERT_EQ(alive.size(), 1u);
    ASSERT_EQ(alive[0]->spawns.size(), 1u);
    const Vexmoor::SpawnInfo& info = alive[0]->spawns[0];
    EXPECT_EQ(info.spawner.get(), spawner);
    EXPECT_EQ(info.levelSettings.get(), level.get());
    EXPECT_EQ(info.player.get(), player);
    EXPECT_EQ(info.targetManager.get(), spawner->GetComponent<Vexmoor::TargetManager>());
    EXPECT_EQ(info.travelPoints.size(), 1u);
    EXPECT_EQ(info.enemySettings.get(), &zombie);
    // Level 1.5, director 2 and row 2 multiply the base: 1.5 * 2 * 2 * 100 = 600. The damage takes
    // the row's 0.5 and the director's 3: 0.5 * 10 * 3 = 15.
    EXPECT_FLOAT_EQ(info.GetHealth(100.0f), 1.5f * 2.0f * 2.0f * 100.0f);
    EXPECT_FLOAT_EQ(info.GetDamage(10.0f), 0.5f * 10.0f * 3.0f);
    EXPECT_TRUE(info.IsAggresive());
    EXPECT_FALSE(info.IsPeaseful());
    EXPECT_TRUE(info.IsSpawnColorAnimation());
    EXPECT_EQ(info.attitude, Vexmoor::ZombieAttitude::Hard);
    EXPECT_EQ(info.patrol.type, Vexmoor::ZombiePatrolType::TravelScene);
    EXPECT_FLOAT_EQ(info.patrol.refreshTime, 3.0f);
    EXPECT_FLOAT_EQ(info.spawnAnimationSpeed, 4.0f);
    EXPECT_EQ(info.spawnPointID, point->GetInstanceID());
    EXPECT_EQ(info.forceTarget.get(), objective);
    ExpectNear(info.position, {5, 0, -5});
    ExpectNear(alive[0]->transform()->localScale(), {1.25f, 1.25f, 1.25f});
    EXPECT_EQ(alive[0]->GetSpawnPointID(), point->GetInstanceID());
}

// A boss stands in the scene from the start, so it comes from no pool and uses no spawn point: it
// keeps (20, 0, 20), away from both of the fixture's points. The SpawnBoss action still has its
// kind preloaded once by Initialize.
TEST_F(SpawnerTest, APlacedBossSpawnsWhereItStandsAndJoinsNoList)
{
    TestEnemySettings& zombie = Kind("Zombie");
    TestEnemySettings& bossKind = Kind("Boss");
    const Wave wave = DefaultWave(zombie, 10, 2);
    LevelAction spawnBoss;
    spawnBoss.type = Vexmoor::ActionType::SpawnBoss;
    spawnBoss.boss.settings = &bossKind;
    level->actions = {ConfigSpawner(wave), spawnBoss};
    TestCharacter* boss = MakeCharacter({20, 0, 20}, "Boss");
    boss->gameObject()->SetActive(false);
    Initialize();
    EXPECT_EQ(bossKind.preloads, 1);
    spawner->PreloadBoss(boss);
    EXPECT_FALSE(boss->gameObject()->activeSelf());

    Start(wave);
    Settle();
    // The wave is already full at its max of 2, which does not hold the boss back. The values
    // passed here go into the boss's record as they are.
    spawner->Spawn(boss, &bossKind, 3.0f, 2.0f, 1.5f, 1.0f, true, 6.0f);
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    ASSERT_EQ(boss->spawns.size(), 1u);
    const Vexmoor::SpawnInfo& info = boss->spawns[0];
    EXPECT_EQ(info.enemySettings.get(), &bossKind);
    EXPECT_FLOAT_EQ(info.health, 3.0f);
    EXPECT_FLOAT_EQ(info.damage, 2.0f);
    EXPECT_FLOAT_EQ(info.speed, 1.5f);
    EXPECT_FLOAT_EQ(info.spawnAnimationSpeed, 6.0f);
    EXPECT_TRUE(info.IsSpawnColorAnimation());
    ExpectNear(info.position, {20, 0, 20});
    EXPECT_EQ(spawner->GetActiveCount(), 2) << "the boss is not among the wave's enemies";
    // Since the boss was never on the active list, its removal is no kill of the wave.
    spawner->Remove(boss, false);
    EXPECT_EQ(spawner->GetKills(), 0);
}

TEST_F(SpawnerTest, ALevelWhoseWaveHasANegativeCountOrARowOfDeadEnemiesFailsToLoadNamingTheField)
{
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    assets.SetRoot(h.dataFolder() / "content");
    const std::string path = "settings/levels/Waves.asset.json";
    // Loads a level whose second action holds the given wave and returns the field the error
    // names, or "" when it loads. The action placed before it makes the expected paths start at
    // actions[1], so a wrong index would show.
    auto load = [&](const std::string& wave) -> std::string {
        const std::filesystem::path full = h.dataFolder() / "content" / path;
        std::filesystem::create_directories(full.parent_path());
        // The unnamed stream closes at the end of this statement, so the whole text is on disk
        // before the load.
        std::ofstream(full, std::ios::binary)
            << R"({"type": "LevelSettings", "fields": {"actions": [{"type": 1}, {"type": 0, "spawnConfig": )" +
                   wave + "}]}}";
        // Every case writes to the same path; without this a level loaded earlier could be
        // returned in place of the new text.
        assets.UnloadAll();
        try {
            assets.Load<Vexmoor::LevelSettings>(path);
        } catch (const engine::ContentException& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_NE(std::string(error.what()).find("got "), std::string::npos) << error.what();
            return error.field();
        }
        return "";
    };
    struct Case
    {
        const char* name;
        const char* wave;
        const char* field;
    };
    const Case cases[] = {
        {"a wave of -4 kills", R"({"count": -4})", "fields.actions[1].spawnConfig.count"},
        {"a wave of at most -1 alive", R"({"max": -1})", "fields.actions[1].spawnConfig.max"},
        {"a row of -4 enemies", R"({"spawnEnemies": [{"count": 2}, {"count": -4}]})",
         "fields.actions[1].spawnConfig.spawnEnemies[1].count"},
        {"a row whose enemies have no health", R"({"spawnEnemies": [{"health": 0}]})",
         "fields.actions[1].spawnConfig.spawnEnemies[0].health"},
        {"nothing wrong: counts of 0 mean something",
         R"({"count": 0, "max": 0, "spawnEnemies": [{"count": 0}]})", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.wave), c.field) << c.name;
}

// Follows three enemies through the three ways out: a death that waits until the body is ready, a
// forced removal, and a deactivation from outside. Only the first two count as kills, so the total
// ends at 2.
TEST_F(SpawnerTest, RemovalsCountKillsOnlyForActiveEnemiesAndWaitForTheDeadToBeReady)
{
    TestEnemySettings& zombie = Kind("Zombie");
    const Wave wave = DefaultWave(zombie, 10, 3);
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    Start(wave);
    Settle();
    std::vector<TestCharacter*> alive = Alive(zombie);
    ASSERT_EQ(alive.size(), 3u);
    // Stops replacements from coming, so the counts below change through the removals alone.
    spawner->Pause();

    // Dying: off the active list with a kill, deactivated once it reports ready.
    alive[0]->dead = true;
    spawner->Remove(alive[0], false);
    EXPECT_EQ(spawner->GetKills(), 1);
    // Removed again (a zombie ended by Kill, then reported dead by a shot): one kill, one entry.
    spawner->Remove(alive[0], false);
    EXPECT_EQ(spawner->GetKills(), 1);
    EXPECT_EQ(spawner->GetRemoveCount(), 1);
    h.Steps(3);
    EXPECT_TRUE(alive[0]->gameObject()->activeSelf());
    alive[0]->readyToRemove = true;
    h.Step();
    EXPECT_FALSE(alive[0]->gameObject()->activeSelf());
    EXPECT_EQ(spawner->GetRemoveCount(), 0);

    // Forced (an enemy trigger, a zombie door): at once.
    spawner->Remove(alive[1], true);
    EXPECT_FALSE(alive[1]->gameObject()->activeSelf());
    EXPECT_EQ(spawner->GetKills(), 2);

    // Deactivated by anything else: dropped without a kill.
    alive[2]->gameObject()->SetActive(false);
    // The spawner finds the inactive enemy in its own update, so the active count is read after a
    // step.
    h.Step();
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_EQ(spawner->GetKills(), 2);

    std::vector<Vexmoor::IEnemy*> visited;
    spawner->ForEach([&visited](Vexmoor::IEnemy& enemy) { visited.push_back(&enemy); });
    EXPECT_TRUE(visited.empty());
}

} // namespace

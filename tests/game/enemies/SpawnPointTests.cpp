// Spawn points and their registry: weights by type, the inner circle around the player, activation,
// the errors of an empty registry, and the wait while the inner circle is empty.

#include "EnemyTestSupport.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"

namespace {

using namespace enemytest;
using Vexmoor::ISpawnPoint;
using Vexmoor::SpawnPointManager;
using Vexmoor::SpawnPointType;

class SpawnPointTest : public EnemyTest
{
protected:
    // Log lines (plain log) that contain `text`.
    int LoggedWith(const std::string& text)
    {
        // Counts messages, not occurrences within a message, over everything logged so far.
        // Expected counts therefore add up through a test instead of starting again.
        int count = 0;
        for (const std::string& message : h.log().messages(engine::LogType::Log))
            if (message.find(text) != std::string::npos) ++count;
        return count;
    }
};

// The weights are 100 for an ordinary point and 20 for a door, so with one of each the door's
// share is 20 / 120, one draw in six.
TEST_F(SpawnPointTest, AnOrdinaryPointIsFiveTimesAsLikelyAsADoor)
{
    // A fixed seed makes the draws repeat from run to run, so the tolerance below cannot fail now
    // and then.
    engine::Random::InitState(11);
    Point({0, 0, 0});
    ISpawnPoint* door = Point({5, 0, 0}, SpawnPointType::Door);
    EXPECT_EQ(SpawnPointManager::GetRate(*door), 20);
    int doors = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i)
        if (spawnPoints->GetDefault() == door) ++doors;
    // About 1000 doors are expected in 6000 draws, and 0.015 allows 90 either way, roughly three
    // standard deviations. The cast keeps the division from being an integer one.
    EXPECT_NEAR(static_cast<float>(doors) / draws, 20.0f / 120.0f, 0.015f);
}

// Each case stands alone in the registry, so whether it becomes a candidate depends on its own
// place and type.
TEST_F(SpawnPointTest, TheInnerCircleTakesOrdinaryPointsInTheRingAndDoorsInsideTheOuterRadius)
{
    // The radii are 5 and 10, and both bounds are exclusive: points at exactly 5 or 10 are
    // refused. The raised points lie about 8.5 from the centre horizontally, well inside the ring,
    // so height alone decides: 2.5 is too much, 1.9 is accepted. Doors skip the inner bound,
    // except at the very centre.
    const struct
    {
        const char* name;
        Vector3 position;
        SpawnPointType type;
        bool candidate;
    } cases[] = {
        {"ordinary point inside the inner radius", {3, 0, 0}, SpawnPointType::Default, false},
        {"door inside the inner radius", {0, 0, 3}, SpawnPointType::Door, true},
        {"ordinary point in the ring", {0, 0, -7}, SpawnPointType::Default, true},
        {"ordinary point on the inner radius", {5, 0, 0}, SpawnPointType::Default, false},
        {"ordinary point on the outer radius", {-10, 0, 0}, SpawnPointType::Default, false},
        {"door on the outer radius", {0, 0, 10}, SpawnPointType::Door, false},
        {"door at the centre", {0, 0, 0}, SpawnPointType::Door, false},
        {"ordinary point 2.5 m above", {6, 2.5f, 6}, SpawnPointType::Default, false},
        {"door 2.5 m below", {2, -2.5f, 2}, SpawnPointType::Door, false},
        {"ordinary point 1.9 m above", {-6, 1.9f, 6}, SpawnPointType::Default, true},
    };
    for (const auto& c : cases) {
        Vexmoor::SpawnPoint* point = Point(c.position, c.type);
        try {
            spawnPoints->GetInnerCircle({0, 0, 0}, 5.0f, 10.0f);
        } catch (const engine::InvalidOperationException&) {
            // No candidate: the choice over an empty buffer fails.
        }
        bool found = false;
        // The candidate list is searched instead of the returned point, because a refused case
        // throws and returns nothing.
        for (const auto& candidate : spawnPoints->Candidates())
            found = found || candidate.get() == point;
        EXPECT_EQ(found, c.candidate) << c.name;
        // Destroyed at once, not at the end of the frame, so that the next case does not find this
        // point still registered.
        engine::DestroyImmediate(point->gameObject());
    }
}

TEST_F(SpawnPointTest, ADeactivatedPointIsNeverChosenAndComesBackAtTheEndOfTheList)
{
    Vexmoor::SpawnPoint* first = Point({0, 0, 0});
    Vexmoor::SpawnPoint* second = Point({1, 0, 0});
    ASSERT_EQ(spawnPoints->Count(), 2);
    first->gameObject()->SetActive(false);
    ASSERT_EQ(spawnPoints->Count(), 1);
    // With two equal points, missing the first fifty times by chance is practically impossible, so
    // a deactivated point still in the list would show.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(spawnPoints->Get(), second);
    first->gameObject()->SetActive(true);
    ASSERT_EQ(spawnPoints->Count(), 2);
    // Reactivation registers the point anew behind the others: the order was first, second and is
    // now second, first.
    EXPECT_EQ(spawnPoints->At(0), second);
    EXPECT_EQ(spawnPoints->At(1), first);
    // Equal types compare as equal whatever the positions; the type change below is what makes the
    // order differ.
    EXPECT_EQ(first->CompareTo(*second), 0);
    first->SetType(SpawnPointType::Door);
    EXPECT_LT(first->CompareTo(*second), 0) << "doors sort first";
}

TEST_F(SpawnPointTest, AnEmptyRegistryAndAnUnknownModeAreErrorsToTheCaller)
{
    try {
        spawnPoints->Get();
        // Reached only if nothing was thrown. It records the failure and returns from the test, so
        // the catch below is not involved.
        FAIL() << "no point registered";
    } catch (const engine::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "SpawnPointManager::Random() invalid buffer");
    }
    // With a point registered, the empty buffer is ruled out as the cause of the next error.
    Point({0, 0, 0});
    spawnPoints->SetMode(static_cast<SpawnPointManager::ModeType>(7));
    try {
        spawnPoints->Get();
        FAIL() << "an unknown mode";
    } catch (const engine::IndexOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "SpawnPointManager::Get() invalid mode.");
    }
}

// Goes from a direct draw to a running wave. The warning total rises by one for each stage without
// a near point: the direct call, the first wave, then the second.
TEST_F(SpawnPointTest, InTheInnerCircleModeEnemiesSpawnOnlyAroundThePlayerAndWaitWhileNoPointIsNear)
{
    auto* player = engine::GameObject::Create("Player")->AddComponent<Vexmoor::Player::PlayerHandler>();
    player->transform()->SetPosition({30, 0, 30});
    // 7 m from the player, between the radii of 5 and 10 set below; the other point is about 85 m
    // away.
    Vexmoor::SpawnPoint* near = Point({37, 0, 30});
    Point({-30, 0, -30});
    spawnPoints->SetMode(SpawnPointManager::ModeType::InnerCircle);
    spawnPoints->SetMinRadius(5.0f);
    spawnPoints->SetMaxRadius(10.0f);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(spawnPoints->Get(), near);

    // The player walks away from every point: no point far from him is taken; the wave waits, says so
    // once, and loses none of its spawns meanwhile.
    player->transform()->SetPosition({0, 0, 0});
    // From the origin the two points are about 48 m and 42 m away. Get answers null here, where
    // GetInnerCircle called directly throws, so a caller must check for it.
    EXPECT_EQ(spawnPoints->Get(), nullptr);
    const std::string warning = "no spawn point in the inner circle";
    EXPECT_EQ(LoggedWith(warning), 1);
    TestEnemySettings& zombie = Kind("Zombie");
    Wave wave;
    wave.count = 3;
    wave.max = 3;
    wave.predefined = true;
    wave.spawnDelay = 0.1f;
    wave.spawnEnemies.push_back(Row(zombie, 3));
    // The action goes into the level before Initialize, which precedes Start.
    level->actions.push_back(ConfigSpawner(wave));
    Initialize();
    Start(wave);
    h.Steps(40);
    EXPECT_EQ(spawner->GetActiveCount(), 0);
    EXPECT_EQ(LoggedWith(warning), 2) << "once for the wave, however many attempts wait";

    // Back within 7 m of the near point, with the same wave still running: the three spawns held
    // back must all arrive, at that point.
    player->transform()->SetPosition({30, 0, 30});
    h.Steps(40);
    ASSERT_EQ(spawner->GetActiveCount(), 3) << "every spawn of the predefined wave comes";
    for (TestCharacter* enemy : Alive(zombie)) {
        ASSERT_FALSE(enemy->spawns.empty());
        ExpectNear(enemy->spawns.back().position, near->transform()->position());
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);

    // Clears the field before the wave is set again, with the player once more far from both
    // points.
    for (TestCharacter* enemy : Alive(zombie))
        spawner->Remove(enemy, true);
    player->transform()->SetPosition({0, 0, 0});
    // Setting the wave again re-arms its single warning, even though the configuration is the
    // same.
    spawner->SetWaveConfig(wave);
    h.Steps(5);
    EXPECT_EQ(LoggedWith(warning), 3) << "once more for the next wave";
}

} // namespace

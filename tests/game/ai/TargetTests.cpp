// The attack-target registry: queries by mask and radius, change events, proxies, travel points, the
// hearing rule of shot noise, and the characters' listeners on the registry.

#include "AITestSupport.h"

#include "game/ai/ActionTarget.h"
#include "game/ai/SoundInfo.h"
#include "game/ai/TargetUtility.h"
#include "game/ai/TravelPoint.h"

namespace {

using namespace aitest;
using Vexmoor::ActionTarget;
using Vexmoor::ITarget;
using Vexmoor::TargetManager;
using Vexmoor::TargetType;
using Vexmoor::TargetUtility;

class TargetTest : public AITest
{
protected:
    void SetUp() override
    {
        AITest::SetUp();
        registry = engine::GameObject::Create("Enemy Spawner")->AddComponent<TargetManager>();
        // Counts the registry's change events for the tests that compare them with the calls they
        // made.
        registry->OnUpdateTargets.Add([this] { ++updates; });
    }

    // The type is set before registration, so the registry does not see the character under
    // another type. Passing false leaves the registration to the test.
    TestCharacter* Target(TargetType type, const Vector3& position, bool register_ = true)
    {
        TestCharacter* target = MakeCharacter(position, "Target");
        target->type = type;
        if (register_) TargetManager::Add(target);
        return target;
    }

    TargetManager* registry = nullptr;
    int updates = 0;
};

TEST_F(TargetTest, MasksSelectTheTypesThatShareABit)
{
    // In binary 189 is 10111101. Bit 1 is missing from it, and that bit is the whole soldier mask,
    // so zombies do not pick zombies.
    EXPECT_EQ(TargetUtility::ZOMBIE_TARGETS, 189);
    EXPECT_EQ(TargetUtility::SOLDIER_TARGETS, 2);
    TestCharacter* player = Target(TargetType::Player, {0, 0, 0});
    TestCharacter* zombie = Target(TargetType::Zombie, {1, 0, 0});
    TestCharacter* cat = Target(TargetType::Cat, {2, 0, 0});
    // The choice among matches is random, so one correct answer could be luck. Twenty rounds check
    // that a single match is returned each time.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(registry->Get(TargetUtility::ZOMBIE_TARGETS), player);
        EXPECT_EQ(registry->Get(TargetUtility::SOLDIER_TARGETS), zombie);
        EXPECT_EQ(registry->Get(static_cast<int>(TargetType::Cat)), cat);
    }
    EXPECT_EQ(registry->Get(static_cast<int>(TargetType::Turret)), nullptr);

    // Random among the matches: both living soldiers and people come up.
    TestCharacter* soldier = Target(TargetType::Soldier, {3, 0, 0});
    bool sawPlayer = false;
    bool sawSoldier = false;
    // With two equally likely candidates, the chance that 50 draws miss one of them is about 2 in
    // 10 to the power of 15.
    for (int i = 0; i < 50; ++i) {
        ITarget* chosen = registry->Get(TargetUtility::ZOMBIE_TARGETS);
        sawPlayer = sawPlayer || chosen == player;
        sawSoldier = sawSoldier || chosen == soldier;
    }
    EXPECT_TRUE(sawPlayer && sawSoldier);
}

TEST_F(TargetTest, OnlyLivingTargetsAreOffered)
{
    TestCharacter* player = Target(TargetType::Player, {0, 0, 0});
    // The player remains registered; the query itself has to skip the dead.
    player->dead = true;
    EXPECT_EQ(registry->Get(TargetUtility::ZOMBIE_TARGETS), nullptr) << "a dead player is not picked again";
    EXPECT_EQ(registry->Get(TargetUtility::ZOMBIE_TARGETS, {0, 0, 0}, 10.0f, false), nullptr);
    TestCharacter* soldier = Target(TargetType::Soldier, {50, 0, 0});
    EXPECT_EQ(registry->Get(TargetUtility::ZOMBIE_TARGETS), soldier);
    // The soldier is destroyed without a call to Remove, and the query must not return it
    // afterwards.
    engine::DestroyImmediate(soldier->gameObject());
    EXPECT_EQ(registry->Get(TargetUtility::ZOMBIE_TARGETS), nullptr) << "a destroyed one neither";
}

// From the origin the distances are 8, 3, 3 and 9 in order of registration. The last argument of
// Get chooses between a random candidate and the nearest one.
TEST_F(TargetTest, RadiusQueriesAreStrictAndPickTheNearestOrTheEarlierOnATie)
{
    TestCharacter* far = Target(TargetType::Player, {0, 0, 8});
    TestCharacter* tiedFirst = Target(TargetType::Soldier, {3, 0, 0});
    TestCharacter* tiedSecond = Target(TargetType::People, {-3, 0, 0});
    TestCharacter* edge = Target(TargetType::Object, {0, 0, -9});
    const int mask = TargetUtility::ZOMBIE_TARGETS;

    EXPECT_EQ(registry->Get(mask, {0, 0, 0}, 10.0f, false), tiedFirst);
    EXPECT_EQ(registry->Get(mask, {0, 0, 0}, 9.0f, false), tiedFirst);
    // Around (0, 0, 6) the first target is 2 m away, while the tied pair is about 6.7 m away and
    // out of reach.
    EXPECT_EQ(registry->Get(mask, {0, 0, 6}, 3.0f, false), far);
    // The target at z = -9 is exactly 3 m from this centre; the query below reaches it with a
    // radius of 3.01.
    EXPECT_EQ(registry->Get(mask, {0, 0, -6}, 3.0f, false), nullptr) << "exactly at the radius is outside";
    EXPECT_EQ(registry->Get(mask, {0, 0, -6}, 3.01f, true), edge) << "one candidate, chosen at random";

    std::vector<ITarget*> all;
    registry->GetAll(mask, {0, 0, 0}, 9.0f, all);
    ASSERT_EQ(all.size(), 3u);
    // The list keeps the order of registration rather than sorting by distance: the target at 8 m
    // comes before the two at 3 m. The one at exactly 9 m is left out.
    EXPECT_EQ(all[0], far);
    EXPECT_EQ(all[1], tiedFirst);
    EXPECT_EQ(all[2], tiedSecond);
}

TEST_F(TargetTest, ChangeEventsComeOnlyWithRealChanges)
{
    TestCharacter* player = Target(TargetType::Player, {0, 0, 0}, false);
    TargetManager::Add(player);
    TargetManager::Add(player);
    // The second Add of the same target changes nothing and so raises no event; the second Remove
    // below behaves the same way.
    EXPECT_EQ(updates, 1);
    TargetManager::Remove(player);
    TargetManager::Remove(player);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(registry->Count(), 0);

    // Without a registry both do nothing.
    engine::DestroyImmediate(registry);
    TargetManager::Add(player);
    TargetManager::Remove(player);
    EXPECT_EQ(updates, 2);
}

TEST_F(TargetTest, ActiveCharactersHearEveryChangeOfTheRegistry)
{
    TestCharacter* hunter = MakeCharacter({0, 0, 0}, "Hunter");
    TestCharacter* player = Target(TargetType::Player, {0, 0, 0}, false);
    const int before = hunter->targetUpdates;
    TargetManager::Add(player);
    EXPECT_EQ(hunter->targetUpdates, before + 1);
    // An inactive character misses the removal that follows.
    hunter->gameObject()->SetActive(false);
    TargetManager::Remove(player);
    EXPECT_EQ(hunter->targetUpdates, before + 1);
    hunter->gameObject()->SetActive(true);
    TargetManager::Add(player);
    // Becoming active again does not count as an update in itself; the second count comes from the
    // Add after it, which shows that the listener is back.
    EXPECT_EQ(hunter->targetUpdates, before + 2);
}

TEST_F(TargetTest, ProxiesAnswerForTheirParentAndTellTheirActivation)
{
    TestCharacter* objective = Target(TargetType::Object, {0, 0, 0}, false);
    engine::GameObject* point = engine::GameObject::Create("Attack Point");
    // The object is inactive while the proxy is added, so the handlers are in place before the
    // first activation and can count it.
    point->SetActive(false);
    auto* proxy = point->AddComponent<ActionTarget>();
    int enabled = 0;
    int disabled = 0;
    proxy->OnEnableEvent.Add([&enabled](ActionTarget&) { ++enabled; });
    proxy->OnDisableEvent.Add([&disabled](ActionTarget&) { ++disabled; });
    EXPECT_TRUE(proxy->IsDead()) << "a proxy without a parent is not attackable";
    proxy->Initialize(objective);
    point->SetActive(true);
    point->SetActive(false);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 1);

    EXPECT_EQ(proxy->GetTargetType(), TargetType::Object);
    EXPECT_FLOAT_EQ(proxy->GetRadius(), objective->GetRadius());
    EXPECT_FALSE(proxy->IsDead());
    objective->dead = true;
    // The proxy asks its parent at the time of the call, so the parent's death shows without
    // another Initialize.
    EXPECT_TRUE(proxy->IsDead());
}

TEST_F(TargetTest, TravelPointsAreLivingObjectTargetsOfHalfAMetre)
{
    auto* point = engine::GameObject::Create("Travel")->AddComponent<Vexmoor::TravelPoint>();
    EXPECT_FALSE(point->IsDead());
    EXPECT_FLOAT_EQ(point->GetRadius(), 0.5f);
    EXPECT_EQ(point->GetTargetType(), TargetType::Object);
}

// The limit is the listener's radius times the scale plus the noise's own radius: 15 * 0.5 + 0.5 =
// 8, and 15 * 1 + 0.5 = 15.5 for the loud shot. A distance equal to the limit is not heard.
TEST_F(TargetTest, ANoiseIsHeardCloserThanTheHearingRadiusTimesItsScalePlusItsRadius)
{
    // A suppressed shot (scale 0.5) at the origin, radius 0.5, heard by a listener of radius 15: 8 m.
    const Vexmoor::SoundInfo shot(0.5f, 0.5f, {0, 0, 0}, nullptr);
    EXPECT_TRUE(shot.IsHeardAt({7.9f, 0, 0}, 15.0f));
    EXPECT_FALSE(shot.IsHeardAt({8.0f, 0, 0}, 15.0f));
    // Neither coordinate reaches 8, but the straight distance is about 8.49, which is out of
    // hearing.
    EXPECT_FALSE(shot.IsHeardAt({0, 6, 6}, 15.0f));
    const Vexmoor::SoundInfo loud(0.5f, 1.0f, {0, 0, 0}, nullptr);
    EXPECT_TRUE(loud.IsHeardAt({15.4f, 0, 0}, 15.0f));
}

} // namespace

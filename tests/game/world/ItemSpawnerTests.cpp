// The item spawner and its drops: the pools of a level, the weighted choice of the drop table, the landing
// spot on the navigation mesh, the hop, and the drops that cannot be made.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>

#include "engine/math/Mathf.h"
#include "game/level/LevelSettings.h"
#include "game/world/HealthItemSettings.h"
#include "game/world/ItemDropAnimation.h"
#include "game/world/ItemThrower.h"
#include "game/world/ItemUtility.h"
#include "tests/game/world/PickupTestSupport.h"

namespace {

using namespace pickuptest;
using playertest::WeaponType;
using Vexmoor::DropItemSettings;
using Vexmoor::ItemSpawner;

// Tests build drop tables in code and hand them to the spawner. Settings made through LevelWith
// live as long as the fixture, because the levels and the spawner refer to them by plain pointer.
class ItemSpawnerTest : public PickupTest
{
protected:
    static DropItemSettings::ItemData Row(Vexmoor::ItemSettings* item, float rate, bool enable = true)
    {
        DropItemSettings::ItemData row;
        row.enable = enable;
        row.item = item;
        row.rate = rate;
        return row;
    }
    // Returns a reference to a level that the fixture owns. Each level and table is allocated on
    // its own, so a later call can grow the vectors without moving the settings already handed
    // out.
    Vexmoor::LevelSettings& LevelWith(std::vector<DropItemSettings::ItemData> rows)
    {
        m_tables.push_back(std::make_unique<DropItemSettings>());
        m_tables.back()->SetName("Test Drops");
        m_tables.back()->items = std::move(rows);
        m_levels.push_back(std::make_unique<Vexmoor::LevelSettings>());
        m_levels.back()->SetName("Test Level");
        // A plain pointer: the table stays owned by m_tables and must outlive the level that uses
        // it.
        m_levels.back()->drops.items = m_tables.back().get();
        return *m_levels.back();
    }
    // Runs the spawner's routine to its end and returns the number of frames it took, which lets a
    // test check how the work is spread out.
    int Initialize(Vexmoor::LevelSettings& settings)
    {
        return RunToEnd(spawner->Initialize(&settings, engine::SceneManager::GetActiveScene()));
    }
    // How often each row is chosen in `draws` picks.
    std::vector<int> Picks(std::span<const DropItemSettings::ItemData> rows, int draws)
    {
        // One counter more than there are rows. The last one collects the picks that chose
        // nothing: with three rows, a result of -1 is counted at index 3.
        std::vector<int> counts(rows.size() + 1, 0);
        for (int i = 0; i < draws; ++i) {
            const int row = ItemSpawner::RandomItem(rows);
            ++counts[row < 0 ? rows.size() : static_cast<std::size_t>(row)];
        }
        return counts;
    }

    // Owns the tables that the levels below point to.
    std::vector<std::unique_ptr<DropItemSettings>> m_tables;
    std::vector<std::unique_ptr<Vexmoor::LevelSettings>> m_levels;
};

// The first loop looks at the pools as the fixture leaves them. Later parts load other levels on
// the same spawner and check what is replaced and what survives.
TEST_F(ItemSpawnerTest, ALevelsPoolsHoldFourOfEveryKindOfItsTableAndTheDefaultsTwoFramesAKind)
{
    for (const char* kind : {HEALTH, COIN, BERETTA_AMMO, SHOTGUN_AMMO, KNIFE}) {
        SCOPED_TRACE(kind);
        Vexmoor::Pool<Vexmoor::Item>* pool = spawner->PoolOf(*Kind(kind));
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->Count(), ItemSpawner::START_POOL_SIZE);
        EXPECT_EQ(ActiveItems(kind), 0);
    }
    // A disabled row is pooled too; a table of another level replaces the pools.
    Vexmoor::LevelSettings& other = LevelWith({Row(Kind(COIN), 1, false)});
    // The table names just the coin, and the knife comes from the defaults, so two kinds at two
    // frames each make 4. Health is in neither, so its pool is gone afterwards.
    EXPECT_EQ(Initialize(other), 4) << "the coin's and the knife's two frames each";
    EXPECT_NE(spawner->PoolOf(*Kind(COIN)), nullptr);
    EXPECT_NE(spawner->PoolOf(*Kind(KNIFE)), nullptr);
    EXPECT_EQ(spawner->PoolOf(*Kind(HEALTH)), nullptr);

    // A level without a table keeps the pools it finds.
    Vexmoor::Pool<Vexmoor::Item>* coins = spawner->PoolOf(*Kind(COIN));
    Vexmoor::LevelSettings bare;
    RunToEnd(spawner->Initialize(&bare, engine::SceneManager::GetActiveScene()));
    // Compares the pool's address, not just its presence, so a pool rebuilt for the same kind
    // would fail.
    EXPECT_EQ(spawner->PoolOf(*Kind(COIN)), coins);
    EXPECT_EQ(spawner->Settings(), &bare);
}

TEST_F(ItemSpawnerTest, TheTableChoosesInProportionToTheRatesOfTheRowsOnOffer)
{
    // Ammunition is on offer just for weapons in play. With the Beretta alone, the two ammunition
    // cases below come out differently.
    Usable({WeaponType::Beretta});
    // The rates add up to 4, so the expected shares are 1/4, 0 and 3/4.
    const std::vector<DropItemSettings::ItemData> weighted = {Row(Kind(HEALTH), 1), Row(Kind(COIN), 0),
                                                              Row(Kind(KNIFE), 3)};
    // With 4000 draws the standard deviation of a share of 0.25 is about 0.007, so the tolerance
    // of 0.03 is more than four of them and a chance failure is very unlikely.
    const std::vector<int> counts = Picks(weighted, 4000);
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2] / 4000.0, 0.75, 0.03);

    struct Case
    {
        const char* name;
        DropItemSettings::ItemData row;
        bool offered;
    };
    const Case cases[] = {
        {"an enabled coin", Row(Kind(COIN), 1), true},
        {"a disabled coin", Row(Kind(COIN), 1, false), false},
        {"a row without an item", Row(nullptr, 1), false},
        {"ammunition of a weapon in play", Row(Kind(BERETTA_AMMO), 1), true},
        {"ammunition of a weapon not in play", Row(Kind(SHOTGUN_AMMO), 1), false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A table of a single row turns the choice into a yes or no: index 0 if the row is on
        // offer, -1 if not.
        const DropItemSettings::ItemData rows[] = {test.row};
        EXPECT_EQ(ItemSpawner::RandomItem(rows) == 0, test.offered);
    }
    EXPECT_EQ(ItemSpawner::RandomItem({}), -1);
}

// No frame passes between the drops, so no copy can come back in time and the fifth drop finds the
// pool of four used up.
TEST_F(ItemSpawnerTest, FiveDropsOfAKindInAFrameTakeTheFourCopiesAndMakeAFifth)
{
    std::vector<Vexmoor::Item*> dropped;
    for (int i = 0; i < 5; ++i)
        dropped.push_back(DropAt(COIN, Vector3(2.0f * static_cast<float>(i), 0, 8)));
    // Compares every pair, because a copy handed out twice would still leave five non-null
    // pointers.
    for (std::size_t i = 0; i < dropped.size(); ++i)
        for (std::size_t j = i + 1; j < dropped.size(); ++j)
            EXPECT_NE(dropped[i], dropped[j]);
    // The pool grew by just the one copy it was short of.
    EXPECT_EQ(spawner->PoolOf(*Kind(COIN))->Count(), 5);
    EXPECT_EQ(ActiveItems(COIN), 5);
    for (const Vexmoor::Item* item : dropped)
        EXPECT_EQ(item->Settings(), Kind(COIN));
}

// The landing spot is random, so it's sampled forty times: each landing must keep the distance and
// the angle, and both sides must turn up.
TEST_F(ItemSpawnerTest, ADropLandsOnTheMeshBesideTheDropperOrNotAtAll)
{
    engine::GameObject* dropper = engine::GameObject::Create("Dropper");
    dropper->transform()->SetPosition({0, 0, 12});
    int right = 0;
    int left = 0;
    for (int i = 0; i < 40; ++i) {
        Vexmoor::Item* item =
            Vexmoor::ItemUtility::Drop(Kind(COIN), *dropper->transform(), *dropper->transform(), 1.8f);
        ASSERT_NE(item, nullptr);
        // The hop ends 0.3 above the landing spot, so that height is taken off to get the spot on
        // the mesh.
        const Vector3 landing = item->DropAnimation()->EndPosition() - Vector3(0, 0.3f, 0);
        Vector3 aside = landing - dropper->transform()->position();
        EXPECT_NEAR(aside.y, 0.0f, 0.15f) << "on the floor's mesh";
        // The height has been checked by now. Removing it keeps a small step in the mesh from
        // changing the distance and the angle measured next.
        aside.y = 0.0f;
        EXPECT_NEAR(aside.magnitude(), 1.8f, 0.15f);
        // The angle is unsigned, from 0 to 180 degrees. A spot 20 degrees off the right axis, in
        // front or behind, gives 20 and counts as right, while its mirror image gives 160 and
        // counts as left. Half a degree of slack is allowed at both limits.
        const float fromRight = Vector3::Angle(aside, Vector3::right());
        EXPECT_TRUE(fromRight <= 30.5f || fromRight >= 149.5f) << fromRight << " degrees from the right axis";
        (fromRight <= 30.5f ? right : left) += 1;
        // Puts the copy back so that the next round can reuse it. It also makes the final count of
        // active coins zero if the two refused drops really made nothing.
        item->gameObject()->SetActive(false);
    }
    EXPECT_GT(right, 5);
    EXPECT_GT(left, 5);

    // Off the mesh by more than 2 m (above the floor, or past it): nothing drops.
    for (const Vector3& away : {Vector3(0, 6, 12), Vector3(80, 0, 0)}) {
        dropper->transform()->SetPosition(away);
        EXPECT_EQ(Vexmoor::ItemUtility::Drop(Kind(COIN), *dropper->transform(), *dropper->transform(), 1.8f),
                  nullptr);
    }
    EXPECT_EQ(ActiveItems(COIN), 0);
}

TEST_F(ItemSpawnerTest, ADropWithNothingToOfferOrNoSpawnerIsLoggedAndDropsNothing)
{
    Usable({WeaponType::Beretta});
    // Both rows are ruled out for different reasons: the shotgun isn't in play and the coin is
    // disabled. The table isn't empty, yet it has nothing to offer.
    Initialize(LevelWith({Row(Kind(SHOTGUN_AMMO), 1), Row(Kind(COIN), 1, false)}));
    EXPECT_EQ(ItemSpawner::Drop({0, 2, 6}, {0, 0, 6}, Vector3::right(), Vector3::up()), nullptr);
    EXPECT_EQ(TakeErrors("ItemSpawner: the drop table Test Drops has no item to drop"), 1u);
    EXPECT_EQ(ActiveItems(SHOTGUN_AMMO) + ActiveItems(COIN), 0);

    Vexmoor::LevelSettings bare;
    // The level needs a name of its own because the logged message quotes it.
    bare.SetName("Bare Level");
    RunToEnd(spawner->Initialize(&bare, engine::SceneManager::GetActiveScene()));
    EXPECT_EQ(ItemSpawner::Drop({0, 2, 6}, {0, 0, 6}, Vector3::right(), Vector3::up()), nullptr);
    EXPECT_EQ(TakeErrors("ItemSpawner: the level Bare Level has no drop table"), 1u);

    engine::GameObject* zombie = engine::GameObject::Create("Dying Zombie");
    zombie->transform()->SetPosition({0, 0, 6});
    auto* thrower = zombie->AddComponent<Vexmoor::ItemThrower>();
    // The thrower was made while the spawner still existed, and it must cope with the spawner
    // being gone when it drops.
    engine::DestroyImmediate(spawner->gameObject());
    thrower->Drop();
    EXPECT_EQ(Vexmoor::ItemSpawner::Drop(Kind(COIN), {0, 2, 6}, {0, 0, 6}, Vector3::right(), Vector3::up()),
              nullptr);
    // Two errors, one from the thrower's drop and one from the direct call, which shows that both
    // routes report the missing spawner.
    EXPECT_EQ(TakeErrors("ItemSpawner: no item spawner to drop an item from"), 2u);
}

// One copy is followed through three hops: a complete one, one cut short, and one that must not
// inherit anything from the hop before it.
TEST_F(ItemSpawnerTest, AHopTakesAFifthOfASecondAlongItsCurveWithTheSpacerOffUntilItRests)
{
    // A pickup kind whose item carries a spacer.
    auto model = std::make_unique<engine::Template>(engine::Template::ParseDescription(
        R"({"name": "Spaced Pack", "tag": "Item", "layer": "ITEM", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}},
            {"type": "SphereCollider", "fields": {"radius": 0.5, "isTrigger": true}},
            {"type": "PickupTestSpacer", "id": 3},
            {"type": "ItemDropAnimation", "id": 2, "fields": {"m_spacer": {"ref": 3}}},
            {"type": "Item", "fields": {"m_spacer": {"ref": 3}, "m_dropAnimation": {"ref": 2}}}]})",
        "spaced pack"));
    Vexmoor::HealthItemSettings kind;
    // The kind refers to the template by plain pointer, so `model` is declared first and is
    // destroyed after `kind`.
    kind.SetPrefab(model.get());
    // These settings are made in code and not loaded from content, so the hook that follows
    // loading is called by hand.
    kind.OnAfterLoad();
    Initialize(LevelWith({Row(&kind, 1)}));

    const Vector3 start{10, 2, 10};
    const Vector3 end{10, 0, 12};
    Vexmoor::Item* item = ItemSpawner::Drop(&kind, start, end, Vector3::right(), Vector3::up());
    ASSERT_NE(item, nullptr);
    engine::Behaviour* spacer = item->Spacer();
    ASSERT_NE(spacer, nullptr);
    // Checked before any step: the drop itself places the item at the start and switches its
    // spacer off, without waiting for the first frame of the hop.
    EXPECT_EQ(item->transform()->position(), start);
    EXPECT_FALSE(spacer->enabled());

    // Halfway (0.1 s), on the curve start, start + right d/2, end + up d/2, end (end raised 0.3).
    h.Steps(5);
    // The curve ends at the raised point and not at the end passed in: (10, 0, 12) becomes (10,
    // 0.3, 12).
    const Vector3 top = end + Vector3(0, 0.3f, 0);
    // The way from (10, 2, 10) to (10, 0.3, 12) is about 2.62 long, so both inner control points
    // are shifted by about 1.31.
    const float d = Vector3::Distance(start, top);
    // At the middle of a cubic Bezier curve the four points weigh 1/8, 3/8, 3/8 and 1/8. That
    // gives roughly (10.49, 1.64, 11): drawn to the right by the second point and upwards by the
    // third.
    const Vector3 halfway = start * 0.125f + (start + Vector3::right() * (d / 2)) * 0.375f +
                            (top + Vector3::up() * (d / 2)) * 0.375f + top * 0.125f;
    EXPECT_EQ(item->transform()->position(), halfway);
    EXPECT_TRUE(item->DropAnimation()->IsPlaying());
    EXPECT_FALSE(spacer->enabled());
    // Six more frames make 0.22 s in all, just past the 0.2 s of the hop, so the item must have
    // come to rest.
    h.Steps(6);
    EXPECT_FALSE(item->DropAnimation()->IsPlaying());
    EXPECT_TRUE(spacer->enabled()) << "resting";
    EXPECT_EQ(item->transform()->position(), top);

    // Taken mid-hop, the copy's next life hops afresh from its own start.
    item->gameObject()->SetActive(false);
    Vexmoor::Item* again = ItemSpawner::Drop(&kind, end, start, Vector3::right(), Vector3::up());
    // The same pointer proves that the pool reused the copy. Without it, the checks below would
    // look at an item with no earlier hop to carry over.
    ASSERT_EQ(again, item);
    h.Steps(2);
    // Two frames into the hop, so the animation still has time and a path left over when the item
    // is put away.
    item->gameObject()->SetActive(false);
    EXPECT_FALSE(spacer->enabled()) << "put away";
    Vexmoor::Item* third = ItemSpawner::Drop(&kind, {20, 2, 0}, {20, 0, 1}, Vector3::right(), Vector3::up());
    ASSERT_EQ(third, item);
    EXPECT_EQ(item->transform()->position(), Vector3(20, 2, 0));
    EXPECT_TRUE(item->DropAnimation()->IsPlaying());
    EXPECT_FALSE(spacer->enabled());
    // The full number of frames again: a hop that kept the two frames already played, or the old
    // end point, wouldn't go from this start to this end.
    h.Steps(11);
    EXPECT_EQ(item->transform()->position(), Vector3(20, 0.3f, 1));
    EXPECT_TRUE(spacer->enabled());
}

} // namespace

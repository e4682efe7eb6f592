// Supply boxes and parachute drops in the pack's supply yard: a series of the level drops its parachutes at
// the yard's drop points, a parachute lands and dissolves leaving its crate, the player opens the crate for
// pickups; the series' counts, its end, and a parachute's next life.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "game/core/LayersAndTags.h"
#include "game/level/LevelSettings.h"
#include "game/world/ItemSpawnPoint.h"
#include "game/world/ItemSpawner.h"
#include "game/world/Parachute.h"
#include "game/world/ParachuteRelease.h"
#include "game/world/ParachuteSettings.h"
#include "game/world/ParachuteSpawner.h"
#include "game/world/SupplyBox.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::Parachute;
using Vexmoor::ParachuteSettings;
using Vexmoor::ParachuteSpawner;

// Runs parachute spawners in the loaded yard scene and steps the game frame by frame to check
// drops, landings and crates. Each test builds a spawner from one or more series, starts them with
// GameStart and reads the spawner's pool, where an active parachute is one that is falling or has
// landed but not yet dissolved. Initialisation has to finish before GameStart, and drops have to
// be counted before they dissolve. A frame is 0.02 s, so waits and falls convert to frame counts.
constexpr const char* SUPPLY_YARD = "scenes/levels/Supply Yard.scene.json";
constexpr const char* SUPPLY_LEVEL = "settings/levels/Supply Yard.asset.json";
constexpr const char* SUPPLY_PARACHUTE = "templates/supply/Supply Parachute.template.json";

class SupplyDropTest : public WorldTest
{
protected:
    // The base fixture goes first because it sets up the runtime and the managers. The item
    // spawner is found in the scene, so the scene must be loaded before the search. Its routine
    // runs to the end here, so that crates opened later find their pickups pooled.
    void SetUp() override
    {
        WorldTest::SetUp();
        scene = LoadScene(SUPPLY_YARD);
        level = Asset<Vexmoor::LevelSettings>(SUPPLY_LEVEL);
        items = engine::FindObjectOfType<Vexmoor::ItemSpawner>();
        // A fatal failure in SetUp keeps the test body from running, so tests can use items
        // without a null check.
        ASSERT_NE(items, nullptr);
        RunToEnd(*items, items->Initialize(level, scene));
    }

    // A series of the pack's supply parachute: `count` drops (min and max), `wait` seconds before each.
    ParachuteSettings& Series(float count, float wait, bool unlimited = false)
    {
        // Each series is allocated on its own, so the returned reference stays valid when a later
        // call grows the vector; one test makes two series in a single expression.
        m_series.push_back(std::make_unique<ParachuteSettings>());
        ParachuteSettings& series = *m_series.back();
        // Numbering starts at 1 in each test, as the fixture is new each time. The error text
        // expected in the last test depends on it.
        series.SetName("Test Series " + std::to_string(m_series.size()));
        series.count.Set(count, count);
        series.time.Set(wait, wait);
        series.unlimited = unlimited;
        series.drops.emplace_back(Asset<engine::Template>(SUPPLY_PARACHUTE));
        return series;
    }
    // The parachute spawner the level director makes, initialised with the series.
    ParachuteSpawner& Spawner(std::vector<engine::Ref<ParachuteSettings>> series)
    {
        engine::GameObject* object = engine::GameObject::Create("Parachute Spawner");
        auto* spawner = object->AddComponent<ParachuteSpawner>();
        // Run to its end before the caller can broadcast GameStart, so the pools are filled when
        // the series begin.
        RunToEnd(*spawner, spawner->Initialize(std::move(series)));
        return *spawner;
    }
    static void GameStart() { Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::GameStart); }
    // The game starts and the spawner's first parachute drops (its series waits 0.1 s); null when it drops
    // none or more.
    Parachute* FirstDrop(ParachuteSpawner& spawner)
    {
        GameStart();
        // 0.2 s is 10 frames, twice the 5 frames of the wait: enough for the drop, while the
        // parachute has fallen only about 0.3 m.
        h.Steps(FramesOf(0.2f));
        const std::vector<Parachute*> dropped = Dropped(spawner);
        // This expectation does not stop the test, so callers must check the result for null.
        EXPECT_EQ(dropped.size(), 1u);
        return dropped.size() == 1 ? dropped[0] : nullptr;
    }

    std::vector<Parachute*> Dropped(ParachuteSpawner& spawner)
    {
        std::vector<Parachute*> active;
        // A template without a pool gives an empty list. Parked and dissolved parachutes are
        // inactive and left out, so the size equals the drops made only until the first one
        // dissolves.
        if (Vexmoor::Pool<Parachute>* pool = spawner.PoolOf(*Asset<engine::Template>(SUPPLY_PARACHUTE)))
            pool->ForEach([&active](Parachute& parachute) {
                if (parachute.gameObject()->activeSelf()) active.push_back(&parachute);
            });
        return active;
    }
    int ActivePickups()
    {
        int active = 0;
        // Goes through the pools of all the level's item rows, so it counts active pickups from
        // any source, not from one crate alone.
        for (const Vexmoor::DropItemSettings::ItemData& row : level->drops.items->items)
            if (Vexmoor::Pool<Vexmoor::Item>* pool = items->PoolOf(*row.item))
                pool->ForEach(
                    [&active](Vexmoor::Item& item) { active += item.gameObject()->activeSelf() ? 1 : 0; });
        return active;
    }
    // Moves a body tagged `tag` (kinematic, so that it meets triggers) to a place.
    engine::GameObject& Walker(const std::string& tag, const Vector3& at)
    {
        engine::GameObject* body = engine::GameObject::Create(tag + " Body");
        body->SetTag(tag);
        // Any tag other than Player puts the body on the enemy layer.
        body->SetLayer(tag == "Player" ? Vexmoor::LayersAndTags::Layers::PLAYER
                                       : Vexmoor::LayersAndTags::Layers::ENEMY);
        body->transform()->SetPosition(at);
        body->AddComponent<engine::CapsuleCollider>()->SetHeight(2.0f);
        body->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        return *body;
    }

    engine::Scene scene;
    Vexmoor::LevelSettings* level = nullptr;
    Vexmoor::ItemSpawner* items = nullptr;

private:
    // Freed with the fixture, which is after TearDown, so the settings last as long as the
    // spawners that use them.
    std::vector<std::unique_ptr<ParachuteSettings>> m_series;
};

TEST_F(SupplyDropTest, ASupplyDropLandsLeavesItsCrateAndThePlayerOpensTheCrateForPickups)
{
    // Equal bounds leave the random draw a single outcome: one drop, one second after the start.
    ParachuteSettings& supply = *level->drops.parachute.at(0);
    supply.count.Set(1, 1);
    supply.time.Set(1, 1);
    ParachuteSpawner& spawner = Spawner(level->drops.parachute);
    EXPECT_EQ(spawner.PoolOf(*supply.drops[0])->Count(), ParachuteSpawner::POOL_SIZE);
    // The pool is full at this point, yet the search finds no box, because the crates still hang
    // on inactive parachutes.
    EXPECT_TRUE(engine::FindObjectsOfType<Vexmoor::SupplyBox>().empty())
        << "parked parachutes keep their crates";
    GameStart();
    // The wait takes 50 frames; the extra one lets the drop itself happen.
    h.Steps(FramesOf(1.0f) + 1);

    const std::vector<Parachute*> dropped = Dropped(spawner);
    ASSERT_EQ(dropped.size(), 1u);
    Parachute& parachute = *dropped[0];
    int landings = 0;
    parachute.OnDrop().AddListener([&landings] { ++landings; });
    const Vector3 start = parachute.transform()->position();
    EXPECT_GT(start.y, 11.0f) << "from a drop point of the yard";
    EXPECT_TRUE(parachute.IsFalling());
    // 50 frames of 0.02 s at 3 m/s make 3 m.
    h.Steps(FramesOf(1.0f));
    EXPECT_NEAR(start.y - parachute.transform()->position().y, 3.0f, 0.1f) << "3 m/s under the canopy";

    // A fall from 11 m takes about 3.7 s, of which one second has passed; 4 s more allows for drop
    // points up to about 15 m.
    ASSERT_TRUE(StepUntil([&] { return !parachute.IsFalling(); }, FramesOf(4.0f)));
    EXPECT_EQ(landings, 1);
    EXPECT_LT(parachute.transform()->position().y, 0.3f);
    EXPECT_EQ(parachute.DissolverAmmount(), 0.0f);
    h.Steps(FramesOf(0.3f));
    EXPECT_EQ(parachute.DissolverAmmount(), 0.0f) << "held while the landing plays";
    EXPECT_TRUE(
        parachute.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Base.Land"));

    // Taken while the crate still belongs to the parachute, so that it can be followed after the
    // release.
    engine::Transform* crate = parachute.GetComponent<Vexmoor::ParachuteRelease>()->Target();
    ASSERT_TRUE(StepUntil([&] { return !parachute.gameObject()->activeSelf(); }, FramesOf(2.0f)))
        << "dissolved, back in its pool";
    EXPECT_EQ(crate->parent(), nullptr) << "the crate stays in the world";
    EXPECT_TRUE(crate->gameObject()->activeInHierarchy());
    EXPECT_NEAR(crate->position().y, 0.5f, 0.3f);
    auto* box = crate->GetComponent<Vexmoor::SupplyBox>();
    EXPECT_FALSE(box->IsOpening());
    EXPECT_EQ(spawner.RunningCount(), 0) << "its one drop made";

    Walker("Player", crate->position());
    ASSERT_TRUE(StepUntil([&] { return box->IsOpening(); }, 5));
    ASSERT_TRUE(StepUntil([&] { return !crate->gameObject()->activeSelf(); }, FramesOf(1.0f)))
        << "opened and gone";
    EXPECT_GE(ActivePickups(), 2);
    EXPECT_LE(ActivePickups(), 5);
}

TEST_F(SupplyDropTest, ASeriesDropsExactlyTheCountItDrewAndACountOfZeroOrLessDropsNone)
{
    struct Case
    {
        float count;
        std::size_t drops;
    };
    for (const Case& test : {Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{0, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(test.count);
        ParachuteSpawner& spawner = Spawner({&Series(test.count, 0.1f)});
        GameStart();
        // One frame is less than the 5 frames of the wait, so a series with nothing to drop must
        // end without waiting first.
        h.Step();
        if (test.drops == 0) {
            EXPECT_EQ(spawner.RunningCount(), 0) << "ends at once";
        }
        // Five drops need 25 of these 75 frames. The first has then fallen about 4 m of at least
        // 11 m, so none has dissolved and the active ones are all the drops.
        h.Steps(FramesOf(1.5f));
        EXPECT_EQ(Dropped(spawner).size(), test.drops);
        EXPECT_EQ(spawner.RunningCount(), 0);
        // Removed at once, so that the next case's GameStart reaches its own spawner only.
        engine::DestroyImmediate(spawner.gameObject());
    }
}

TEST_F(SupplyDropTest, AnUnlimitedSeriesDropsUntilStoppedBesideAnIndependentOne)
{
    // The first series has a count of 0, which alone would drop none; unlimited overrides it.
    ParachuteSpawner& spawner = Spawner({&Series(0, 0.25f, true), &Series(2, 0.1f)});
    GameStart();
    h.Steps(FramesOf(3.0f));
    // Some eleven of the unlimited series (a wait of 13 frames each), and the other's two.
    const std::size_t dropped = Dropped(spawner).size();
    // 150 frames divided by 13 give 11 drops, and one fewer is accepted to allow for a frame of
    // delay.
    EXPECT_GE(dropped, 2u + 10u);
    EXPECT_EQ(spawner.RunningCount(), 1) << "the counted series is over";
    spawner.Stop();
    EXPECT_EQ(spawner.RunningCount(), 0);
    // 40 frames would hold three more waits of 13, so a series still running would show.
    h.Steps(FramesOf(0.8f));
    EXPECT_EQ(Dropped(spawner).size(), dropped) << "none since the stop, none landed yet";
}

TEST_F(SupplyDropTest, ACrateOpensForThePlayerAloneAndAParachuteWithoutGroundFallsOn)
{
    ParachuteSpawner& spawner = Spawner({&Series(1, 0.1f)});
    Parachute* first = FirstDrop(spawner);
    ASSERT_NE(first, nullptr);
    Parachute& parachute = *first;
    auto* box = parachute.GetComponentInChildren<Vexmoor::SupplyBox>();

    // Over the yard's floor a zombie walks into the falling crate; it stays closed.
    Walker("Zombie", parachute.transform()->position() - Vector3(0, 2, 0));
    // The crate descends 3 m in this second and the zombie stands 2 m below the parachute, so the
    // two meet.
    h.Steps(FramesOf(1.0f));
    EXPECT_FALSE(box->IsOpening());

    // Moved off the yard, nothing stops its fall.
    parachute.transform()->SetPosition({40, 5, 40});
    // From a height of 5 m, 4 s at 3 m/s lead to about -7 m, well below the floor.
    h.Steps(FramesOf(4.0f));
    EXPECT_TRUE(parachute.IsFalling());
    EXPECT_LT(parachute.transform()->position().y, -5.0f);
}

TEST_F(SupplyDropTest, AParachutesNextLifeFallsFreshWithItsCrateBackAndClosed)
{
    ParachuteSpawner& spawner = Spawner({&Series(1, 0.1f)});
    Parachute* first = FirstDrop(spawner);
    ASSERT_NE(first, nullptr);
    Parachute& parachute = *first;
    engine::Transform* crate = parachute.GetComponent<Vexmoor::ParachuteRelease>()->Target();
    const Vector3 hung = crate->localPosition();
    ASSERT_TRUE(StepUntil([&] { return !parachute.gameObject()->activeSelf(); }, FramesOf(8.0f)));
    // Opened directly, without a player, so the crate is now detached and inactive; the next life
    // has to undo both.
    crate->GetComponent<Vexmoor::SupplyBox>()->DropItems();
    ASSERT_FALSE(crate->gameObject()->activeSelf());

    Parachute* next = spawner.PoolOf(*Asset<engine::Template>(SUPPLY_PARACHUTE))->Get();
    // The checks below concern this parachute, so the pool must hand back the one just returned
    // and not another parked one.
    ASSERT_EQ(next, &parachute);
    EXPECT_TRUE(parachute.IsFalling());
    EXPECT_EQ(parachute.DissolverAmmount(), 0.0f);
    // The material is read as well as the parachute's own value, since the canopy would look
    // dissolved if only the latter were reset.
    auto* canopy = parachute.transform()->Find("Canopy")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(canopy->material()->GetFloat(Parachute::DISSOLVER_AMOUNT_ID), 0.0f);
    EXPECT_EQ(crate->parent(), parachute.transform());
    EXPECT_EQ(crate->localPosition(), hung);
    EXPECT_TRUE(crate->gameObject()->activeSelf());
    EXPECT_FALSE(crate->GetComponent<Vexmoor::SupplyBox>()->IsOpening());
    // Lifted clear of the floor, so that a real landing in the next step cannot be mistaken for a
    // state left from the last life.
    parachute.transform()->SetPosition({0, 10, 0});
    h.Step();
    EXPECT_TRUE(
        parachute.GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Base.Fall"))
        << "no landing left over";
}

TEST_F(SupplyDropTest, ASeriesWithoutADropPointSaysSoAndEnds)
{
    // Inactive points are not found as places to drop at, which leaves the yard without any.
    for (Vexmoor::ItemSpawnPoint* point : engine::FindObjectsOfType<Vexmoor::ItemSpawnPoint>())
        point->gameObject()->SetActive(false);
    ExpectError("ParachuteSpawner: Test Series 1 has no ItemSpawnPoint to drop at");
    ParachuteSpawner& spawner = Spawner({&Series(3, 0.1f)});
    GameStart();
    h.Steps(FramesOf(0.5f));
    // Three drops with waits of 5 frames would fit into these 25 frames, so a single error shows
    // that the series gave up at the first.
    EXPECT_EQ(ErrorsContaining("has no ItemSpawnPoint"), 1u);
    EXPECT_EQ(spawner.RunningCount(), 0);
    EXPECT_TRUE(Dropped(spawner).empty());
}

} // namespace

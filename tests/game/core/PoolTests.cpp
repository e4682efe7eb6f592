/*
 * Exercises a pool that makes inactive copies of a template, hands them out by activating them and
 * takes them back by deactivating them. Get() without an argument returns the first free copy, or
 * grows the cache when none is free, while Get(index) just looks a copy up and leaves its state
 * alone. The tests rely on that difference to inspect copies without taking them.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/Pool.h"

namespace {

// Carries no data, because the tests look at which copy they receive, its placement and whether it
// is active.
class Token : public engine::Behaviour
{
};

// A template object away from the origin and turned, so that placement by the pool shows.
class PoolTest : public ::testing::Test
{
protected:
    PoolTest()
    {
        engine::GameObject* object = engine::GameObject::Create("token");
        object->transform()->SetPositionAndRotation({5.0f, 6.0f, 7.0f},
                                                    engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        prefab = object->AddComponent<Token>();
    }

    engine::testing::Harness h;
    Token* prefab = nullptr;
};

static_assert(!std::is_default_constructible_v<Vexmoor::Pool<Token>>, "a pool always has a template");

TEST_F(PoolTest, ConstructorsPlaceTheirInactiveCopies)
{
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->transform()->SetPosition({0.0f, 10.0f, 0.0f});
    engine::Scene other = engine::SceneManager::CreateScene("other");
    const engine::Vector3 at(1.0f, 2.0f, 3.0f);
    const engine::Quaternion turned = engine::Quaternion::Euler(0.0f, 0.0f, 45.0f);
    const engine::Quaternion prefabRotation = prefab->transform()->rotation();

    // The pool is held by value and built as the array is initialised, so all five pools and their
    // copies exist side by side before the first check.
    struct Case
    {
        const char* name;
        Vexmoor::Pool<Token> pool;
        engine::Transform* parent;
        engine::Scene scene;
        engine::Vector3 position; // world
        engine::Quaternion rotation;
    };
    // Without a pose the template's rotation is kept but its position (5,6,7) is not: the copy
    // sits at its parent's origin, (0,10,0), or at the world origin. A given pose is relative to
    // the parent, so (1,2,3) becomes (1,12,3) in the world. The parent is not turned, so local and
    // world rotation agree.
    Case cases[] = {
        {"template only", Vexmoor::Pool<Token>(*prefab, 2), nullptr, engine::SceneManager::GetActiveScene(),
         engine::Vector3::zero(), prefabRotation},
        {"parent",
         Vexmoor::Pool<Token>(*prefab, 2, parent->transform()),
         parent->transform(),
         engine::SceneManager::GetActiveScene(),
         {0.0f, 10.0f, 0.0f},
         prefabRotation},
        {"parent and pose", Vexmoor::Pool<Token>(*prefab, 2, parent->transform(), at, turned),
         parent->transform(), engine::SceneManager::GetActiveScene(), at + engine::Vector3(0.0f, 10.0f, 0.0f),
         turned},
        {"scene", Vexmoor::Pool<Token>(*prefab, 2, other), nullptr, other, engine::Vector3::zero(),
         prefabRotation},
        {"scene and pose", Vexmoor::Pool<Token>(*prefab, 2, other, at, turned), nullptr, other, at, turned},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.pool.Count(), 2);
        for (int i = 0; i < 2; ++i) {
            Token* copy = c.pool.Get(i);
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, prefab);
            // Still inactive although Get(i) has just returned it: looking up by index does not
            // take a copy.
            EXPECT_FALSE(copy->gameObject()->activeSelf());
            EXPECT_EQ(copy->transform()->parent(), c.parent);
            EXPECT_EQ(copy->gameObject()->scene(), c.scene);
            EXPECT_EQ(copy->transform()->position(), c.position);
            EXPECT_EQ(copy->transform()->rotation(), c.rotation);
        }
    }
}

TEST_F(PoolTest, SceneThatIsNotLoadedLeavesCopiesWhereTheEngineMadeThem)
{
    engine::Scene gone = engine::SceneManager::CreateScene("gone");
    // The handle outlives its scene, so the pool receives one that no longer names a loaded scene
    // and must leave the copy in the active scene.
    engine::SceneManager::UnloadScene(gone);
    Vexmoor::Pool<Token> pool(*prefab, 1, gone);
    EXPECT_EQ(pool.Get(0)->gameObject()->scene(), engine::SceneManager::GetActiveScene());
}

TEST_F(PoolTest, GetGrowsWhenEveryInstanceIsInUseAndReusesReleasedOnes)
{
    Vexmoor::Pool<Token> pool(*prefab, 2);
    Token* first = pool.Get();
    Token* second = pool.Get();
    EXPECT_EQ(first, pool.Get(0));
    EXPECT_EQ(second, pool.Get(1));

    // Both copies are active by now, so this call makes a new one, appends it at index 2 and
    // returns it active.
    Token* third = pool.Get();
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(third, pool.Get(2));
    EXPECT_TRUE(third->gameObject()->activeSelf());

    // Frees slot 0 while 1 and 2 stay in use, so the next Get() has a single copy to choose.
    pool.Release(0);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(pool.Get(), first);
    EXPECT_TRUE(first->gameObject()->activeSelf());

    pool.ReleaseAll();
    for (int i = 0; i < pool.Count(); ++i)
        EXPECT_FALSE(pool.Get(i)->gameObject()->activeSelf());
    EXPECT_EQ(pool.Get(), first);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolTest, AGrownCopyOfAnInactiveTemplateIsActiveToo)
{
    // A copy of an inactive template starts inactive too. The pool has to activate a grown copy
    // itself, or the next Get() would take it for a free one and give it to two users.
    prefab->gameObject()->SetActive(false);
    Vexmoor::Pool<Token> pool(*prefab, 1);
    pool.Get();
    Token* grown = pool.Get();
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_TRUE(grown->gameObject()->activeSelf());
    EXPECT_NE(pool.Get(), grown) << "so that the next Get does not hand it out again";
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolTest, InstanceUnderAnInactiveParentCountsAsFree)
{
    Vexmoor::Pool<Token> pool(*prefab, 1);
    Token* only = pool.Get();
    engine::GameObject* hidden = engine::GameObject::Create("hidden");
    hidden->SetActive(false);
    only->transform()->SetParent(hidden->transform());
    // The copy's own flag is still on; it is inactive just through its parent. Being free is thus
    // judged by the state in the hierarchy, not by this flag.
    ASSERT_TRUE(only->gameObject()->activeSelf());

    EXPECT_EQ(pool.Get(), only);
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolTest, IndexOutsideTheCacheIsARangeError)
{
    Vexmoor::Pool<Token> pool(*prefab, 2);
    // The nearest values on either side of the valid indices 0 and 1.
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(pool.Get(index), engine::ArgumentOutOfRangeException);
        EXPECT_THROW(pool.Release(index), engine::ArgumentOutOfRangeException);
    }
}

TEST_F(PoolTest, InstancesDestroyedElsewhereAreSkipped)
{
    Vexmoor::Pool<Token> pool(*prefab, 3);
    Token* survivor = pool.Get(2);
    // Destroyed copies keep their slots, so the survivor stays at index 2 and Count() stays 3.
    // Callers of Get(index) must therefore expect null for a valid index.
    engine::DestroyImmediate(pool.Get(0)->gameObject());
    engine::DestroyImmediate(pool.Get(1)->gameObject());

    EXPECT_EQ(pool.Get(0), nullptr);
    EXPECT_NO_THROW(pool.Release(0));
    EXPECT_NO_THROW(pool.ReleaseAll());
    int visited = 0;
    pool.ForEach([&](Token& token) {
        EXPECT_EQ(&token, survivor);
        ++visited;
    });
    EXPECT_EQ(visited, 1);
    // ReleaseAll left the survivor inactive, so Get() passes over the two dead slots and reuses it
    // instead of growing.
    EXPECT_EQ(pool.Get(), survivor);
    EXPECT_EQ(pool.Count(), 3);
}

TEST_F(PoolTest, ClearDestroysTheInstancesAtTheEndOfTheFrameAndEmptiesTheCache)
{
    Vexmoor::Pool<Token> pool(*prefab, 2);
    engine::Ref<Token> kept = pool.Get(0);
    engine::Ref<Token> other = pool.Get(1);
    // One copy is already dead when Clear runs, so clearing must cope with such slots.
    engine::DestroyImmediate(other->gameObject());

    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    // The cache is empty at once, but the copy lives on until the frame ends, so pointers held
    // elsewhere die one step later than the count suggests.
    EXPECT_TRUE(kept);
    h.Step();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(prefab->IsAlive());

    // The template is untouched by Clear, so an empty pool can grow again from 0 to 1.
    Token* fresh = pool.Get();
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
}

TEST_F(PoolTest, InstantiateCountMakesInactiveCopiesOutsideTheCache)
{
    Vexmoor::Pool<Token> pool(*prefab, 1);
    std::vector<Token*> made = pool.Instantiate(3);
    ASSERT_EQ(made.size(), 3u);
    for (Token* copy : made)
        EXPECT_FALSE(copy->gameObject()->activeSelf());
    // The three copies belong to no slot, so the caller has to keep the returned pointers.
    EXPECT_EQ(pool.Count(), 1);
}

TEST_F(PoolTest, MovedPoolKeepsItsInstances)
{
    Vexmoor::Pool<Token> pool(*prefab, 2);
    Token* first = pool.Get(0);
    Vexmoor::Pool<Token> moved = std::move(pool);
    EXPECT_EQ(moved.Count(), 2);
    // The same pointer comes back, so moving hands over the existing copies instead of making new
    // ones.
    EXPECT_EQ(moved.Get(), first);
}

} // namespace

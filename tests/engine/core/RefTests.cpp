/*
 * Checks engine::Ref against the lifetime of the objects it points to. Each test starts a Harness
 * first, then creates objects and destroys them in one of two ways: Destroy leaves the object
 * alive until the frame ends in Step, while DestroyImmediate takes effect at once. The tests then
 * observe the same object through several Refs, and compare instance ids across objects that no
 * longer exist.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

namespace {

struct IThing
{
    virtual ~IThing() = default;
    virtual int Value() const = 0;
};

class Thing : public engine::Behaviour, public IThing
{
public:
    int Value() const override { return 7; }
};

TEST(Ref, TurnsNullAtTheEndOfTheFrameOfDestroy)
{
    engine::testing::Harness h;
    engine::GameObject* object = engine::GameObject::Create("a");
    engine::Ref<Thing> thing = object->AddComponent<Thing>();
    // A Ref can be typed on an interface that is no engine object itself; it must turn null
    // together with the Ref to the component.
    engine::Ref<IThing> asInterface = thing.get();
    engine::Ref<engine::GameObject> ref = object;

    engine::Destroy(object);
    EXPECT_TRUE(ref) << "still alive until the end of the frame";
    EXPECT_TRUE(ref->IsDestroyPending());
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(thing);
    EXPECT_FALSE(asInterface);
    EXPECT_EQ(thing.get(), nullptr);
    // Access through a dead Ref throws instead of reaching freed memory, for both the arrow and
    // the star operator.
    EXPECT_THROW((void)thing->Value(), engine::MissingReferenceException);
    EXPECT_THROW((void)*ref, engine::MissingReferenceException);
}

TEST(Ref, EqualityFollowsTheEngineRules)
{
    engine::testing::Harness h;
    engine::Ref<engine::GameObject> a = engine::GameObject::Create("a");
    engine::Ref<engine::GameObject> b = engine::GameObject::Create("b");
    engine::Ref<engine::GameObject> a2 = a.get();
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    engine::DestroyImmediate(a.get());
    // One destroyed side equals null, the living one does not, so they still differ.
    EXPECT_FALSE(a == b);
    engine::DestroyImmediate(b.get());
    EXPECT_TRUE(a == b) << "two destroyed objects compare equal, as two nulls";
    EXPECT_TRUE(a == engine::Ref<engine::GameObject>());
}

TEST(Ref, InstanceIdsAreNeverReused)
{
    engine::testing::Harness h;
    std::set<std::int32_t> seen;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* object = engine::GameObject::Create("x");
        EXPECT_TRUE(seen.insert(object->GetInstanceID()).second);
        EXPECT_TRUE(seen.insert(object->transform()->GetInstanceID()).second);
        engine::DestroyImmediate(object);
    }
    // Ids grow, so the next one lies above the largest seen.
    EXPECT_GE(engine::Object::PeekNextInstanceID(), *seen.rbegin() + 1);
}

} // namespace

/*
 * Exercises the transform hierarchy in small scenes, each built under its own Harness from newly
 * created game objects. A change goes in through a setter on one transform, carries down to its
 * children, and is read back as a world pose, a local pose, a change version or an entry of a
 * TransformChangeLog. With a log the order matters: Watch() has to come before the move that
 * should be seen, and Take() hands over what was listed and empties the list.
 */
#include <gtest/gtest.h>

#include <span>

#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/TransformChangeLog.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Compares with a tolerance because rotations go through float trigonometry, where a quarter turn
// leaves tiny remainders instead of exact zeros. The checks don't stop the test, so one call can
// report all three components; a failure names a line in here, not the caller's.
void ExpectNear(const Vector3& actual, const Vector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Transform, WorldPoseFollowsTheParentChain)
{
    engine::testing::Harness h;
    engine::Transform* parent = engine::GameObject::Create("p")->transform();
    engine::Transform* child = engine::GameObject::Create("c")->transform();
    child->SetParent(parent);
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the quarter turn
    // about Y takes it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
    // A direction is only rotated and keeps its length, while the vector on the next line is
    // scaled by 2 as well.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});

    // The way back from world to local: the offset from the parent is (0, 0, 4), undoing the turn
    // gives (-4, 0, 0), and dividing by the scale of 2 gives (-2, 0, 0).
    child->SetPosition({10, 0, 4});
    ExpectNear(child->localPosition(), {-2, 0, 0});
}

TEST(Transform, SetParentKeepsTheWorldPoseOrTheLocalOne)
{
    engine::testing::Harness h;
    engine::Transform* parent = engine::GameObject::Create("p")->transform();
    parent->SetPosition({5, 0, 0});
    engine::Transform* a = engine::GameObject::Create("a")->transform();
    engine::Transform* b = engine::GameObject::Create("b")->transform();
    a->SetPosition({1, 1, 1});
    b->SetPosition({1, 1, 1});
    // With true the world position stays and the local one is recomputed, 1 - 5 = -4 on x. With
    // false the local (1, 1, 1) stays and the world position shifts to 5 + 1 = 6.
    a->SetParent(parent, true);
    b->SetParent(parent, false);
    ExpectNear(a->position(), {1, 1, 1});
    ExpectNear(a->localPosition(), {-4, 1, 1});
    ExpectNear(b->position(), {6, 1, 1});
    // a is already below parent, so this would close a cycle in the hierarchy; it has to be
    // refused with an exception.
    EXPECT_THROW(parent->SetParent(a), engine::InvalidOperationException);
}

TEST(Transform, SiblingOrderAndFindByPath)
{
    engine::testing::Harness h;
    engine::Transform* root = engine::GameObject::Create("root")->transform();
    for (const char* name : {"a", "b", "c"})
        engine::GameObject::Create(name)->transform()->SetParent(root);
    engine::GameObject::Create("deep")->transform()->SetParent(root->Find("b"));
    EXPECT_EQ(root->Find("b/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(root->Find("b/missing"), nullptr);
    // The others close up when a child moves to the end: a, b, c becomes b, c, a. Setting index 0
    // further down brings back a, b, c.
    root->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "b");
    EXPECT_EQ(root->GetChild(2)->gameObject()->name(), "a");
    EXPECT_EQ(root->GetChild(2)->GetSiblingIndex(), 2);
    root->GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "a");

    engine::Transform* second = engine::GameObject::Create("second")->transform();
    // Root objects count as siblings of one another. The objects that were given a parent no
    // longer count among them, so "root" has index 0 and this one 1.
    EXPECT_EQ(second->GetSiblingIndex(), 1);
    second->SetAsFirstSibling();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().front()->name(), "second");
}

TEST(Transform, ChangeVersionGrowsForDescendants)
{
    engine::testing::Harness h;
    engine::Transform* parent = engine::GameObject::Create("p")->transform();
    engine::Transform* child = engine::GameObject::Create("c")->transform();
    child->SetParent(parent);
    std::uint32_t before = child->changeVersion();
    // Clears the flag that the setup may have raised, so the check at the end can only pass
    // through the parent's move. The child itself isn't touched after this.
    child->SetHasChanged(false);
    parent->SetPosition({1, 2, 3});
    EXPECT_GT(child->changeVersion(), before);
    EXPECT_TRUE(child->hasChanged());
}

TEST(Transform, AChangeLogListsEachWatchedTransformThatMovedOnce)
{
    engine::testing::Harness h;
    engine::Transform* parent = engine::GameObject::Create("p")->transform();
    engine::Transform* child = engine::GameObject::Create("c")->transform();
    engine::Transform* quiet = engine::GameObject::Create("q")->transform();
    engine::Transform* unwatched = engine::GameObject::Create("u")->transform();
    child->SetParent(parent);
    unwatched->SetParent(parent);
    engine::TransformChangeLog log;
    int parentTag = 1;
    int childTag = 2;
    log.Watch(*parent, &parentTag);
    log.Watch(*child, &childTag);
    log.Watch(*quiet, nullptr);
    // The reparenting above happened before Watch(), and watching alone lists nothing.
    EXPECT_TRUE(log.Take().empty());

    // Two moves of the parent and one of the child: each listed once, with its tag.
    parent->SetPosition({1, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    child->SetLocalPosition({0, 1, 0});
    // The unwatched child moved along with its parent but has no entry. The entries are read
    // before the next Take(), which starts a new list.
    std::span<const engine::TransformChangeLog::Entry> moved = log.Take();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].transform, parent);
    EXPECT_EQ(moved[0].tag, &parentTag);
    EXPECT_EQ(moved[1].transform, child);
    EXPECT_EQ(moved[1].tag, &childTag);
    EXPECT_TRUE(log.Take().empty());

    // Unwatched while listed: gone from the log, and not listed again.
    child->SetLocalScale({2, 2, 2});
    log.Unwatch(*child);
    child->SetLocalScale({3, 3, 3});
    EXPECT_TRUE(log.Take().empty());

    // Watched by another log: it moves there.
    engine::TransformChangeLog other;
    // Puts parent on the first log's list before the other log takes it over, so the empty Take()
    // below covers both this pending entry and the later move.
    parent->SetPosition({2, 0, 0});
    other.Watch(*parent, &parentTag);
    parent->SetPosition({3, 0, 0});
    EXPECT_TRUE(log.Take().empty());
    ASSERT_EQ(other.Take().size(), 1u);
    other.Unwatch(*parent);

    // Destroyed while listed: it leaves the log by itself.
    quiet->SetPosition({0, 0, 5});
    engine::DestroyImmediate(quiet->gameObject());
    EXPECT_TRUE(log.Take().empty());
}

TEST(Transform, AHeldTransformIsNotListedButWhatMovesBelowItIs)
{
    engine::testing::Harness h;
    engine::Transform* parent = engine::GameObject::Create("p")->transform();
    engine::Transform* child = engine::GameObject::Create("c")->transform();
    engine::Transform* stranger = engine::GameObject::Create("s")->transform();
    child->SetParent(parent);
    engine::TransformChangeLog log;
    log.Watch(*parent, nullptr);
    log.Watch(*child, nullptr);

    // Hold() succeeds here because parent is watched and not listed yet. Until Release() its own
    // moves stay out of the log, though the pose is still applied and the child is still listed.
    ASSERT_TRUE(log.Hold(*parent));
    parent->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    log.Release(*parent);
    std::span<const engine::TransformChangeLog::Entry> moved = log.Take();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].transform, child);
    ExpectNear(parent->position(), {1, 0, 0});

    // Released: listed again.
    parent->SetPosition({2, 0, 0});
    EXPECT_EQ(log.Take().size(), 2u);

    // Listed already, or not this log's: nothing to hold, and the listing stays.
    parent->SetPosition({3, 0, 0});
    // The move just above has already listed parent, so Hold() answers false and, unlike a
    // successful hold, needs no Release() before the entry is taken.
    EXPECT_FALSE(log.Hold(*parent));
    EXPECT_FALSE(log.Hold(*stranger));
    EXPECT_EQ(log.Take().size(), 2u);
    log.Unwatch(*parent);
    log.Unwatch(*child);
}

TEST(RectTransform, ReparentingCatchesTheLocalPositionUpAtOnceAndReadsChangeNothing)
{
    engine::testing::Harness h;
    auto* parent = static_cast<engine::RectTransform*>(engine::GameObject::CreateWithRect("p")->transform());
    parent->SetSizeDelta({400, 300});
    auto* child = static_cast<engine::RectTransform*>(engine::GameObject::CreateWithRect("c")->transform());
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    child->SetAnchoredPosition({10, 20});

    child->SetParent(parent, false);
    // The parent's rectangle of 400 by 300 is centred on its pivot, so its lower-left corner is
    // (-200, -150). The child's anchors both sit there, which gives -200 + 10 = -190 and -150 + 20
    // = -130.
    ExpectNear(child->localPosition(), {-190, -130, 0}); // the parent's lower-left corner, plus (10, 20)
    // Taken after the reparenting and before any read, so a read that did postponed layout work
    // would show up as a higher version.
    const std::uint32_t version = child->changeVersion();
    EXPECT_EQ(child->anchoredPosition(), engine::Vector2(10, 20));
    std::array<Vector3, 4> corners;
    child->GetWorldCorners(corners);
    // The child's size was never set; its lower-left corner lies 50 below and left of its pivot on
    // each axis: -190 - 50 = -240 and -130 - 50 = -180.
    ExpectNear(corners[0], {-240, -180, 0});
    EXPECT_EQ(child->changeVersion(), version) << "reading the rectangle moves nothing";
}

} // namespace

/*
 * Checks that FollowTarget keeps an object at a stored offset from a target, and that two debug
 * components bring the components they depend on. SetLocalPositionAndRotation turns a wanted world
 * pose into offsets in the target's space, and each harness step applies those offsets to the
 * target's current pose. The tests therefore set the target first, then the offsets, then step
 * before reading the follower's transform. The debug component tests add each one to an object and
 * inspect what else appeared and which defaults it holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/DebugDrawBounds.h"
#include "game/core/FColorUtility.h"
#include "game/core/FollowTarget.h"
#include "game/core/NavigationAgentDebuger.h"
#include "game/core/PhysicsHelperTypes.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Vexmoor::FollowTarget;

// Compares each axis separately, so the tolerance bounds the error per component, not the distance
// between the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    // A quaternion and its negation describe one rotation: identity against (0, 0, 0, -1) has a
    // dot product of -1, which the absolute value brings back to 1.
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f);
}

class FollowTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The helper types are registered before AddComponent creates the first FollowTarget.
        Vexmoor::RegisterPhysicsHelperTypes(engine::TypeRegistry::Global());
        target = engine::GameObject::Create("zombie")->transform();
        follower = engine::GameObject::Create("knife")->AddComponent<FollowTarget>();
        follower->SetTarget(target);
    }

    engine::testing::Harness h;
    engine::Transform* target = nullptr;
    FollowTarget* follower = nullptr;
};

// The pose passed in is a world pose despite the method's name. For the last target the difference
// (2, 6, 6), turned back by 90 degrees and halved for the scale, is an offset of (-3, 3, 1), and
// the step must map that back to (4, 5, 6).
TEST_F(FollowTargetTest, StoredOffsetsPutTheFollowerBackAtItsPoseWhateverTheTargetPose)
{
    const struct
    {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    } targets[] = {
        {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
        {{1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, 1}},
        {{-4, 0.5f, 9}, Quaternion::Euler(-80, 170, 5), {1, 1, 1}},
        {{2, -1, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}},
    };
    const Vector3 pose(4, 5, 6);
    const Quaternion rotation = Quaternion::Euler(15, 45, -20);
    for (const auto& t : targets) {
        target->SetPositionAndRotation(t.position, t.rotation);
        target->SetLocalScale(t.scale);
        follower->SetLocalPositionAndRotation(pose, rotation);
        h.Step();
        ExpectNear(follower->transform()->position(), pose);
        ExpectSameRotation(follower->transform()->rotation(), rotation);
        // The follower takes over the target's scale, while position and rotation come back to the
        // requested pose.
        ExpectNear(follower->transform()->localScale(), t.scale);
    }
}

TEST_F(FollowTargetTest, MovesWithTheTargetAndTakesItsScale)
{
    // The target still sits at the origin without rotation, so the offset equals the pose given.
    follower->SetLocalPositionAndRotation({0, 0, 1}, Quaternion::identity());
    ExpectNear(follower->OffsetPosition(), {0, 0, 1});
    h.Step();

    // The offset (0, 0, 1) doubles to (0, 0, 2), the yaw turns it to (2, 0, 0), and the target's
    // position brings it to x = 12.
    target->SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    target->SetLocalScale({2, 2, 2});
    h.Step();
    // The offset is in the target's local space, so it turns and scales with the target.
    ExpectNear(follower->transform()->position(), {12, 0, 0});
    ExpectSameRotation(follower->transform()->rotation(), Quaternion::Euler(0, 90, 0));
    ExpectNear(follower->transform()->localScale(), {2, 2, 2});
}

TEST_F(FollowTargetTest, WithoutALiveTargetNothingMoves)
{
    // No target: offsets stay as they were (all zeros).
    follower->SetTarget(nullptr);
    follower->SetLocalPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 30, 0));
    ExpectNear(follower->OffsetPosition(), {});
    // The untouched rotation is all zeros, not identity. Identity would sum to 1 and the 30 degree
    // yaw to about 1.22, so a sum of 0 rules out both.
    const Quaternion offset = follower->OffsetRotation();
    EXPECT_EQ(offset.x + offset.y + offset.z + offset.w, 0.0f);

    follower->SetTarget(target);
    follower->SetLocalPositionAndRotation({0, 1, 0}, Quaternion::identity());
    h.Step();
    ExpectNear(follower->transform()->position(), {0, 1, 0});

    engine::DestroyImmediate(target->gameObject());
    // Moved away from the last followed position (0, 1, 0), so any further following would show.
    follower->transform()->SetPosition({7, 7, 7});
    h.Steps(3);
    ExpectNear(follower->transform()->position(), {7, 7, 7});
    // The follower reports a destroyed target as null, and the steps taken without it must log no
    // error or exception.
    EXPECT_EQ(follower->Target(), nullptr);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

// A reset must not drop a target that is already assigned.
TEST_F(FollowTargetTest, EditorResetLeavesTheTargetAlone)
{
    follower->OnEditorReset();
    EXPECT_EQ(follower->Target(), target);
}

} // namespace

namespace {

TEST(DebugComponents, BringTheComponentsTheyRequire)
{
    engine::testing::Harness h;
    engine::GameObject* bare = engine::GameObject::Create("bounds");
    auto* bounds = bare->AddComponent<Vexmoor::DebugDrawBounds>();
    ASSERT_NE(bounds, nullptr);
    EXPECT_NE(bare->GetComponent<engine::Renderer>(), nullptr) << "a renderer comes with it";
    EXPECT_EQ(bounds->color(), engine::Color::red());

    // A mesh renderer already there is the renderer it needs.
    engine::GameObject* meshed = engine::GameObject::Create("mesh");
    auto* mesh = meshed->AddComponent<engine::MeshRenderer>();
    meshed->AddComponent<Vexmoor::DebugDrawBounds>();
    // Exactly one renderer in the list shows that the requirement accepted the derived type and
    // added no second one.
    EXPECT_EQ(meshed->GetComponents<engine::Renderer>(), (std::vector<engine::Renderer*>{mesh}));

    engine::GameObject* walker = engine::GameObject::Create("walker");
    auto* debugger = walker->AddComponent<Vexmoor::NavigationAgentDebuger>();
    // Ends the test here if the component was refused, because the checks below dereference the
    // pointer.
    ASSERT_NE(debugger, nullptr);
    EXPECT_NE(walker->GetComponent<engine::NavMeshAgent>(), nullptr) << "an agent comes with it";
    EXPECT_FLOAT_EQ(debugger->pathWidth(), 2.0f);
    EXPECT_EQ(debugger->pathColor(), Vexmoor::FColorUtility::FIREBRICK);
    // The mirrors of the agent's state keep their defaults outside the editor.
    EXPECT_FALSE(debugger->hasPath());
    EXPECT_EQ(debugger->pathStatus(), engine::NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(debugger->pathCorners().empty());
    EXPECT_EQ(debugger->destination(), engine::Vector3::zero());
}

} // namespace

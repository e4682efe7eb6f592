#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/FollowTarget.h"
#include "game/core/PhysicsHelperTypes.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Vexmoor::FollowTarget;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, whichever sign the quaternion has.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(std::abs(Quaternion::Dot(actual, expected)), 1.0f, 1e-4f);
}

class FollowTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterPhysicsHelperTypes(engine::TypeRegistry::Global());
        target = engine::GameObject::Create("zombie")->transform();
        follower = engine::GameObject::Create("knife")->AddComponent<FollowTarget>();
        follower->SetTarget(target);
    }

    engine::testing::Harness h;
    engine::Transform* target = nullptr;
    FollowTarget* follower = nullptr;
};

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
        ExpectNear(follower->transform()->localScale(), t.scale);
    }
}

TEST_F(FollowTargetTest, MovesWithTheTargetAndTakesItsScale)
{
    follower->SetLocalPositionAndRotation({0, 0, 1}, Quaternion::identity());
    ExpectNear(follower->OffsetPosition(), {0, 0, 1});
    h.Step();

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
    const Quaternion offset = follower->OffsetRotation();
    EXPECT_EQ(offset.x + offset.y + offset.z + offset.w, 0.0f);

    follower->SetTarget(target);
    follower->SetLocalPositionAndRotation({0, 1, 0}, Quaternion::identity());
    h.Step();
    ExpectNear(follower->transform()->position(), {0, 1, 0});

    engine::DestroyImmediate(target->gameObject());
    follower->transform()->SetPosition({7, 7, 7});
    h.Steps(3);
    ExpectNear(follower->transform()->position(), {7, 7, 7});
    EXPECT_EQ(follower->Target(), nullptr);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u);
}

TEST_F(FollowTargetTest, EditorResetLeavesTheTargetAlone)
{
    follower->OnEditorReset();
    EXPECT_EQ(follower->Target(), target);
}

} // namespace

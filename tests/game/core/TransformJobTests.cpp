/*
 * Runs jobs over arrays of transforms and compares what they leave behind with values read
 * directly from the same transforms. Each test runs twice, once with the job scheduler threaded
 * and once single-threaded, and must give the same result in both modes. Scheduled work has to be
 * completed before its output is read or its containers are disposed: one test does so through the
 * job's handle, the other relies on Clear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/jobs/JobScheduler.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "game/core/TransformJobs.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Vexmoor::TransformData;

constexpr float CLOSE = 1e-4f;

void ExpectClose(const engine::Matrix4x4& actual, const engine::Matrix4x4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], CLOSE) << "element " << i;
}

// Vectors and rotations are compared by their own equality. The matrices are products of several
// factors, so their elements get a tolerance instead.
void ExpectSame(const TransformData& actual, const TransformData& expected)
{
    EXPECT_EQ(actual.position, expected.position);
    EXPECT_EQ(actual.rotation, expected.rotation);
    EXPECT_EQ(actual.localPosition, expected.localPosition);
    EXPECT_EQ(actual.localRotation, expected.localRotation);
    EXPECT_EQ(actual.localScale, expected.localScale);
    ExpectClose(actual.localToWorldMatrix, expected.localToWorldMatrix);
    ExpectClose(actual.worldToLocalMatrix, expected.worldToLocalMatrix);
}

// The scheduler is a shared instance, so the mode set for one test would leak into later ones if
// TearDown did not put threading back. The harness, being a member, exists before SetUp and
// outlives TearDown.
class TransformJobTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override { engine::JobScheduler::Instance().SetSingleThreaded(GetParam()); }
    void TearDown() override { engine::JobScheduler::Instance().SetSingleThreaded(false); }

    engine::testing::Harness h;
};

INSTANTIATE_TEST_SUITE_P(Modes, TransformJobTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SingleThreaded" : "Threaded";
                         });

TEST_P(TransformJobTest, ReadTransformJobRunsOverTheArrayAsAParallelTransformJob)
{
    Transform* parent = engine::GameObject::Create("parent")->transform();
    parent->SetPosition(Vector3(10.0f, 1.0f, 0.0f));
    parent->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    // With the parent moved, turned and scaled, the child's world values differ from its local
    // ones, so a job that mixed up the two would be noticed.
    parent->SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    Transform* child = engine::GameObject::Create("child")->transform();
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(1.0f, 0.0f, 3.0f));
    child->SetLocalRotation(Quaternion::Euler(30.0f, 0.0f, 10.0f));
    child->SetLocalScale(Vector3(1.0f, 0.5f, 1.0f));

    constexpr int COUNT = 40;
    engine::TransformAccessArray transforms(COUNT);
    // Parent and child alternate, so neighbouring slots hold different data and a result written
    // to the wrong index shows up.
    for (int i = 0; i < COUNT; ++i)
        transforms.Add(i % 2 == 0 ? parent : child);
    Vexmoor::ReadTransformJob job{engine::NativeArray<TransformData>(COUNT, engine::Allocator::TempJob)};
    // Complete blocks until the job has filled the array; reading transformData earlier would race
    // with the workers.
    engine::ScheduleParallel(job, transforms).Complete();

    for (int i = 0; i < COUNT; ++i) {
        SCOPED_TRACE(i);
        ExpectSame(job.transformData[i], TransformData(*transforms[i]));
    }
    job.transformData.Dispose();
    transforms.Dispose();
}

TEST_P(TransformJobTest, ClearRemovesEveryElementAfterThePendingJobs)
{
    Transform* moved = engine::GameObject::Create("moved")->transform();
    engine::TransformAccessArray transforms(4);
    for (int i = 0; i < 3; ++i)
        transforms.Add(moved);
    struct Lift
    {
        void Execute(int /*index*/, engine::TransformAccess& transform)
        {
            transform.SetPosition(Vector3(0.0f, 5.0f, 0.0f));
        }
    };
    // The returned handle is dropped on purpose of the check: nothing here waits for the job, so
    // Clear itself has to.
    engine::ScheduleParallel(Lift{}, transforms);

    Vexmoor::TransformAccessArrayExtensions::Clear(transforms);
    EXPECT_EQ(transforms.length(), 0);
    // Clearing empties the array but keeps its storage, so it can be refilled up to 4 without
    // being created again.
    EXPECT_EQ(transforms.capacity(), 4);
    EXPECT_EQ(moved->position(), Vector3(0.0f, 5.0f, 0.0f)) << "the pending job completed first";
    // Clearing an array that is already empty must be harmless too.
    Vexmoor::TransformAccessArrayExtensions::Clear(transforms);
    EXPECT_EQ(transforms.length(), 0);
    transforms.Dispose();
}

} // namespace

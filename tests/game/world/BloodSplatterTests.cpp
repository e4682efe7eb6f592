// The blood splatter: queued rays cast as batched jobs against the blood walls, their hits handed to the
// blood decals; the per-batch seed of the spray angles, the all-round spray, the per-frame limit and
// the weak devices' walls.

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Exceptions.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "game/world/BloodWall.h"
#include "tests/game/world/JobWorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::BloodCaster;
using Vexmoor::BloodParticleController;
using Vexmoor::BloodSettings;
using Vexmoor::BloodSphereCaster;
using Vexmoor::BloodSplatter;

// A splatter with its decals (a 4 x 2 atlas) and, under it, the walls given as child descriptions.
std::string BloodDescription(const std::string& walls = "")
{
    return fmt::format(R"({{"name": "Blood", "components": [
        {{"type": "BloodSplatter", "fields": {{"m_bloodParticle": {{"ref": 2}}, "m_minScale": 1, "m_maxScale": 1}}}}],
      "children": [
        {{"name": "Decals", "id": 2, "components": [{{"type": "BloodParticleController", "fields": {{
            "m_mesh": "settings/particles/Blood Decal Quad.asset.json",
            "m_material": "settings/particles/Blood Decal.asset.json",
            "m_attlasSize": {{"x": 4, "y": 2}}}}}}]}}{}]}})",
                       walls);
}

class BloodSplatterTest : public JobWorldTest
{
protected:
    void SetUp() override
    {
        JobWorldTest::SetUp();
        // The wall 3 m ahead of the hits, facing them.
        Box("Wall", {0, 1, 3}, {10, 10, 0.5f});
    }

    void MakeBlood(const std::string& walls = "")
    {
        engine::GameObject* blood = Make(BloodDescription(walls));
        splatter = blood->GetComponent<BloodSplatter>();
        decals = blood->GetComponentInChildren<BloodParticleController>();
        h.Step(); // the start pass
    }

    // Where decal i lies on the wall (its hit point; decals are lifted 0.05 m off the wall).
    Vector3 HitOf(int decal) const
    {
        return decals->Particle(decal).position +
               Vector3(0, 0, BloodParticleController::DEFAULT_POSITION_OFFSET);
    }

    // Rays from 1 m high straight towards the wall, turned by up to 0.3 rad.
    static BloodCaster Spray(int count)
    {
        BloodSettings settings;
        settings.minRotation = -0.3f;
        settings.maxRotation = 0.3f;
        settings.distance = 5.0f;
        settings.count = count;
        return BloodCaster(Vector3(0, 1, 0), Vector3(0, 1, 1), settings);
    }

    BloodSplatter* splatter = nullptr;
    BloodParticleController* decals = nullptr;
};

TEST_F(BloodSplatterTest, QueuedRaysAreCastInTheNextFrameAndEveryBatchDrawsItsAnglesFromTheSameSeed)
{
    MakeBlood();
    BloodSplatter::Add(Spray(3));
    EXPECT_EQ(splatter->QueuedCount(), 3u) << "one ray per count";
    BloodSplatter::Add(Spray(0));
    EXPECT_EQ(splatter->QueuedCount(), 3u) << "a count of 0 queues nothing";

    h.Step();
    EXPECT_EQ(splatter->QueuedCount(), 0u) << "handed to the frame's jobs";
    EXPECT_EQ(decals->EmitCount(), 3) << "every ray hit the wall: three decals wait for the next frame";
    h.Step();
    ASSERT_EQ(decals->InstanceCount(), 3);
    std::vector<Vector3> first;
    for (int i = 0; i < 3; ++i) {
        first.push_back(HitOf(i));
        EXPECT_NEAR(first.back().z, 2.75f, CLOSE) << "on the wall's face";
    }
    EXPECT_GT((first[0] - first[1]).magnitude(), 0.01f) << "each ray of a batch draws its own angle";
    EXPECT_GT((first[1] - first[2]).magnitude(), 0.01f);
    EXPECT_GT((first[0] - first[2]).magnitude(), 0.01f);

    // The first ray of a batch is the caster's ray for the seed's first number.
    Vexmoor::XorShiftRandom seed(BloodSplatter::RAY_SEED);
    const engine::RaycastCommand command =
        Spray(1).CreateCommand(Vexmoor::LayersAndTags::Mask::BLOOD_WALL, seed);
    engine::RaycastHit expected;
    ASSERT_TRUE(engine::Physics::Raycast(command.from, command.direction, expected, command.distance,
                                         command.layerMask));
    EXPECT_TRUE(Near(first[0], expected.point));

    // A later batch of the same caster draws the same angles in the same order.
    BloodSplatter::Add(Spray(3));
    h.Steps(2);
    ASSERT_EQ(decals->InstanceCount(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(HitOf(3 + i), first[static_cast<std::size_t>(i)]));
}

TEST_F(BloodSplatterTest, AnAllRoundSprayQueuesTheSquareGridBelowItsResolutionAndRefusesNoResolution)
{
    MakeBlood();
    const struct
    {
        int resolution;
        std::size_t rays;
    } cases[] = {{1, 1}, {3, 1}, {4, 4}, {10, 9}, {16, 16}, {100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        BloodSplatter::AddSphere(Vector3(0, 1, 0), Spray(1).settings, c.resolution);
        EXPECT_EQ(splatter->QueuedCount(), c.rays);
        h.Steps(2);
    }
    for (int resolution : {0, -3}) {
        try {
            BloodSplatter::AddSphere(Vector3(0, 1, 0), Spray(1).settings, resolution);
            ADD_FAILURE() << "a resolution of " << resolution << " is refused";
        } catch (const engine::ArgumentException& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Blood Splater: Invalied resolution: " + std::to_string(resolution));
        }
        EXPECT_EQ(splatter->QueuedCount(), 0u);
    }
    // The spray reaches the wall ahead only with the share of its rays that point at it.
    const int before = decals->InstanceCount();
    BloodSplatter::AddSphere(Vector3(0, 1, 0), Spray(1).settings, 100);
    h.Steps(2);
    EXPECT_GT(decals->InstanceCount(), before);
    EXPECT_LT(decals->InstanceCount() - before, 50);
}

TEST_F(BloodSplatterTest, AnAllRoundSprayCoversTheWholeSphere)
{
    // Each row of the n x n grid sweeps a whole great circle, one n-th of a turn per cell.
    for (int side : {3, 4, 10}) {
        SCOPED_TRACE(side);
        for (int x = 0; x < side; ++x) {
            const Vector3 direction = BloodSphereCaster(Vector3::zero(), side * side, {}, x, 0).Direction();
            const float angle = 2.0f * engine::Mathf::PI * static_cast<float>(x) / static_cast<float>(side);
            EXPECT_TRUE(Near(direction, Vector3(std::cos(angle), std::sin(angle), 0.0f), 1e-5f));
        }
    }
    // The hundred rays of a head shot leave no direction of the 26 about a cube (faces, edges, corners)
    // more than 20 degrees from one of them.
    std::vector<Vector3> rays;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            rays.push_back(BloodSphereCaster(Vector3::zero(), 100, {}, x, y).Direction());
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c) {
                if (a == 0 && b == 0 && c == 0) continue;
                const Vector3 probe =
                    Vector3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)).normalized();
                float nearest = 180.0f;
                for (const Vector3& ray : rays)
                    nearest = std::min(nearest, Vector3::Angle(probe, ray));
                EXPECT_LT(nearest, 20.0f) << "direction " << a << ", " << b << ", " << c;
            }
}

TEST_F(BloodSplatterTest, AFrameCastsAtMostItsLimitOfRaysAndTheRestAreDropped)
{
    MakeBlood();
    BloodSplatter::Add(Spray(1200));
    EXPECT_EQ(splatter->QueuedCount(), static_cast<std::size_t>(BloodSplatter::DEFAULT_MAX_CASTERS));
    h.Step();
    EXPECT_EQ(decals->EmitCount(), BloodSplatter::DEFAULT_MAX_CASTERS);
    h.Step();
    EXPECT_EQ(decals->InstanceCount(), BloodSplatter::DEFAULT_MAX_CASTERS);
}

TEST_F(BloodSplatterTest, OnALowerEndDeviceTheBloodWallsAreOffAndNoBloodShows)
{
    // A blood wall of the splatter's own, away from the test's wall.
    const std::string walls =
        R"(, {"name": "Blood Wall", "layer": "BLOOD_WALL", "transform": {"localPosition": [50, 1, 3]},
        "components": [{"type": "BoxCollider", "fields": {"size": [10, 10, 0.5]}}, {"type": "BloodWall"}]})";
    for (bool weak : {false, true}) {
        SCOPED_TRACE(weak ? "weak device" : "full device");
        h.runtime().device().processorFrequency = weak ? 1000 : 2400;
        // Placed aside, the holder of the walls puts itself back at the origin: the walls lie where
        // they were laid out.
        engine::GameObject* blood = Make(BloodDescription(walls), Vector3(100, 0, 0));
        EXPECT_TRUE(Near(blood->transform()->position(), Vector3::zero()));
        auto* decals = blood->GetComponentInChildren<BloodParticleController>();
        const auto& held = blood->GetComponent<Vexmoor::BloodSplatterBuffer>()->GetWalls();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held[0]->gameObject()->activeSelf(), !weak);
        h.Step();
        BloodSplatter::Add(BloodCaster(Vector3(50, 1, 0), Vector3(0, 1, 1), Spray(2).settings));
        h.Steps(2);
        EXPECT_EQ(decals->InstanceCount(), weak ? 0 : 2);
        engine::DestroyImmediate(blood);
    }
}

} // namespace

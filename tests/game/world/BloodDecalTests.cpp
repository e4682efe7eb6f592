// The blood decals: placed by the next frame's jobs and drawn from the frame after in one instanced
// draw, each on its surface and showing its atlas tile, removed when their time is up; the limit, the
// devices without instancing, and the hand-over from the splatter whichever late step runs first.

#include <string>

#include <fmt/format.h>

#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/world/BloodParticleController.h"
#include "game/world/BloodSplatter.h"
#include "tests/game/world/JobWorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::BloodParticleController;

// Gives each test a decal controller that has already had its start pass, and a view of what the
// latest frame drew. Tests add blood, step the harness and compare EmitCount (waiting) with
// InstanceCount (placed).
class BloodDecalTest : public JobWorldTest
{
protected:
    BloodParticleController* MakeDecals(float duration = 60.0f, int maxParticles = 1000)
    {
        // Doubled braces are literal JSON braces for fmt, and the two single pairs take duration
        // and maxParticles in that order. The 4 x 2 atlas gives eight tiles, numbered 0 to 7.
        engine::GameObject* object = Make(fmt::format(R"({{"name": "Decals", "components": [
            {{"type": "BloodParticleController", "fields": {{
                "m_mesh": "settings/particles/Blood Decal Quad.asset.json",
                "m_material": "settings/particles/Blood Decal.asset.json",
                "m_attlasSize": {{"x": 4, "y": 2}}, "m_duration": {}, "m_maxParticles": {}}}}}]}})",
                                                      duration, maxParticles));
        auto* decals = object->GetComponent<BloodParticleController>();
        h.Step(); // the start pass
        return decals;
    }

    // The instanced draws of the frame just run.
    static std::span<const engine::DrawBatch> Draws()
    {
        // The span does not own the batches, so fetch it again after each step instead of keeping
        // it.
        return engine::RenderSystem::Current().drawBatches();
    }
};

TEST_F(BloodDecalTest, DecalsArePlacedInTheNextFrameAndDrawnFromTheFrameAfterOnTheirSurfaces)
{
    BloodParticleController* decals = MakeDecals();
    // Half on a floor (normal up), half on a wall facing -z.
    for (int i = 0; i < 40; ++i) {
        // Even numbers go on the floor and odd ones on the wall. The x coordinate equals i, which
        // lets the checks below tell whether decal i kept its place in the order.
        const bool floor = i % 2 == 0;
        decals->AddBlood(Vector3(static_cast<float>(i), floor ? 0.0f : 1.0f, 0.0f),
                         floor ? Vector3::up() : Vector3::back(), 1.0f, 3.0f);
    }
    EXPECT_EQ(decals->EmitCount(), 40);
    h.Step();
    EXPECT_EQ(decals->InstanceCount(), 40) << "placed by the frame's jobs";
    EXPECT_EQ(decals->EmitCount(), 0);
    EXPECT_TRUE(Draws().empty()) << "nothing built to draw yet";
    h.Step();
    // Has to be fatal, because the next line indexes the first batch.
    ASSERT_EQ(Draws().size(), 1u) << "one instanced draw";
    const engine::DrawBatch& draw = Draws()[0];
    EXPECT_EQ(draw.count, 40);
    EXPECT_EQ(draw.castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(draw.receiveShadows);
    EXPECT_EQ(draw.layer, 0);
    EXPECT_EQ(draw.lightProbeUsage, engine::LightProbeUsage::CustomProvided);
    // Light probe data is supplied per instance, so both arrays must be as long as the draw's
    // instance count.
    EXPECT_EQ(draw.properties.shCoefficients().size(), 40u);
    EXPECT_EQ(draw.properties.probeOcclusion().size(), 40u);

    // The atlas tile of each decal travels as one vector per instance, in the same order as the
    // particles and the matrices.
    const std::span<const engine::Vector4> tiles = draw.properties.GetVectorArray(
        engine::Shader::PropertyToID(BloodParticleController::DEFAULT_CUSTOM_DATA_PROPERTY));
    ASSERT_EQ(tiles.size(), 40u);
    bool sawTileFive = false;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const Vexmoor::BloodSplatterParticle& decal = decals->Particle(i);
        const bool floor = i % 2 == 0;
        const Vector3 normal = floor ? Vector3::up() : Vector3::back();
        // Lifted off its surface, its local Z along the normal; the reference axis is `right` on a
        // floor and `up` on a wall.
        EXPECT_TRUE(Near(decal.position,
                         Vector3(static_cast<float>(i), floor ? 0.05f : 1.0f, floor ? 0.0f : -0.05f)));
        EXPECT_TRUE(Near(decal.rotation * Vector3::forward(), normal));
        // The expected local X is the cross product of normal and reference axis. On the floor (0,
        // 1, 0) x (1, 0, 0) gives (0, 0, -1), and on the wall (0, 0, -1) x (0, 1, 0) gives (1, 0,
        // 0).
        EXPECT_TRUE(Near(decal.rotation * Vector3::right(), floor ? Vector3(0, 0, -1) : Vector3(1, 0, 0)));
        // The last two arguments of AddBlood bound the random scale, with the upper bound
        // excluded. One number is drawn for both axes, so a decal stays square.
        EXPECT_GE(decal.scale.x, 1.0f);
        EXPECT_LT(decal.scale.x, 3.0f);
        EXPECT_EQ(decal.scale.y, decal.scale.x);
        ASSERT_GE(decal.index, 0);
        ASSERT_LT(decal.index, 8);
        // The matrix that is drawn must move the local origin to the decal's position, which ties
        // instance i of the draw to particle i.
        EXPECT_TRUE(
            Near(draw.matrices[static_cast<std::size_t>(i)].MultiplyPoint(Vector3::zero()), decal.position));
        const engine::Vector4 tile = tiles[static_cast<std::size_t>(i)];
        // The first two components are the size of a tile, 1/4 by 1/2. These fractions are exact
        // in floating point, so plain equality holds.
        EXPECT_EQ(tile.x, 0.25f);
        EXPECT_EQ(tile.y, 0.5f);
        // The last two components are the tile's offset. Tile 5 lies in column 5 % 4 = 1 and row 5
        // / 4 = 1, so the offset is 1 x 0.25 and 1 x 0.5. It is a useful sample because neither
        // part is zero.
        if (decal.index == 5) {
            sawTileFive = true;
            EXPECT_EQ(tile.z, 0.25f);
            EXPECT_EQ(tile.w, 0.5f);
        }
    }
    // Guards against the tile check never running. It depends on the random sequence, so a change
    // in the number or order of the draws can make it fail although the placement is right.
    EXPECT_TRUE(sawTileFive) << "the seeded draws give tile 5 among forty";
}

TEST_F(BloodDecalTest, AnExpiredDecalIsRemovedAndTheLastLiveDecalTakesItsSlot)
{
    BloodParticleController* decals = MakeDecals(1.0f);
    decals->AddBlood(Vector3(1, 0, 0), Vector3::up(), 1.0f, 1.0f);
    // The head start makes the first decal expire well before the two that are added next.
    h.Steps(20); // 0.4 s
    decals->AddBlood(Vector3(2, 0, 0), Vector3::up(), 1.0f, 1.0f);
    decals->AddBlood(Vector3(3, 0, 0), Vector3::up(), 1.0f, 1.0f);
    h.Step();
    ASSERT_EQ(decals->InstanceCount(), 3);
    EXPECT_EQ(decals->Particle(0).position.x, 1.0f);
    // The first decal's second ends after about 30 more frames; the others live on.
    int frames = 0;
    // The bound of 100 keeps a decal that never expires from hanging the test. The count is
    // compared first, so frames grows only when a step follows and ends as the number of steps
    // taken.
    while (decals->InstanceCount() == 3 && frames++ < 100)
        h.Step();
    ASSERT_EQ(decals->InstanceCount(), 2);
    // Removal does not keep the order: with the decals 1, 2, 3 in the slots, freeing slot 0 moves
    // 3 into it and leaves 3, 2. An index is therefore no lasting handle to a decal.
    EXPECT_EQ(decals->Particle(0).position.x, 3.0f) << "the last decal moved into the freed slot";
    EXPECT_EQ(decals->Particle(1).position.x, 2.0f);
    // A life of 1 s less the 0.4 s already run leaves 0.6 s, or 30 frames of 0.02 s. The tolerance
    // accepts 28 to 32 frames, which covers the delay between adding and placing.
    EXPECT_NEAR(static_cast<float>(frames) * 0.02f, 0.6f, 0.05f);
    h.Steps(100);
    EXPECT_EQ(decals->InstanceCount(), 0);
    h.Step();
    EXPECT_TRUE(Draws().empty()) << "nothing left to draw";
}

TEST_F(BloodDecalTest, BeyondTheLimitNewDecalsAreDroppedUntilSomeExpire)
{
    BloodParticleController* decals = MakeDecals(0.5f, 5);
    for (int i = 0; i < 7; ++i)
        decals->AddBlood(Vector3(static_cast<float>(i), 0, 0), Vector3::up(), 1.0f, 1.0f);
    // Seven are offered and five fit, so the last two are dropped at once and do not wait for
    // room.
    EXPECT_EQ(decals->EmitCount(), 5) << "live plus pending at the limit";
    h.Step();
    ASSERT_EQ(decals->InstanceCount(), 5);
    decals->AddBlood(Vector3(9, 0, 0), Vector3::up(), 1.0f, 1.0f);
    // The live decals alone fill the limit here, so nothing is queued even though the queue is
    // empty.
    EXPECT_EQ(decals->EmitCount(), 0) << "five alive: dropped";
    // 30 frames are 0.6 s, just past the life of 0.5 s.
    h.Steps(30); // all expired
    EXPECT_EQ(decals->InstanceCount(), 0);
    decals->AddBlood(Vector3(9, 0, 0), Vector3::up(), 1.0f, 1.0f);
    EXPECT_EQ(decals->EmitCount(), 1);
}

TEST_F(BloodDecalTest, WithoutInstancingNothingIsPlacedOrDrawnAndThePendingDecalsStopAtTheLimit)
{
    // Must be set before MakeDecals, whose start pass would otherwise run on a device that
    // supports instancing.
    h.runtime().device().supportsInstancing = false;
    BloodParticleController* decals = MakeDecals(60.0f, 5);
    for (int i = 0; i < 7; ++i)
        decals->AddBlood(Vector3::zero(), Vector3::up(), 1.0f, 1.0f);
    h.Steps(3);
    EXPECT_EQ(decals->InstanceCount(), 0);
    // The queue is not emptied by the three frames, since nothing gets placed. The limit is what
    // stops it from growing with every further hit.
    EXPECT_EQ(decals->EmitCount(), 5);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(BloodDecalTest, TheSplattersHitsBecomeDecalsWhicheverLateStepRunsFirst)
{
    Box("Wall", {0, 1, 3}, {10, 10, 0.5f});
    // The two descriptions differ only in the order of the children. The splatter names its decals
    // by id, so the reference also has to resolve when the decals are listed after it.
    const std::string decalsFirst = R"({"name": "Blood", "children": [
        {"name": "Decals", "id": 2, "components": [{"type": "BloodParticleController", "fields": {
            "m_mesh": "settings/particles/Blood Decal Quad.asset.json", "m_material": "settings/particles/Blood Decal.asset.json"}}]},
        {"name": "Splatter", "components": [{"type": "BloodSplatter", "fields": {"m_bloodParticle": {"ref": 2}}}]}]})";
    const std::string splatterFirst = R"({"name": "Blood", "children": [
        {"name": "Splatter", "components": [{"type": "BloodSplatter", "fields": {"m_bloodParticle": {"ref": 2}}}]},
        {"name": "Decals", "id": 2, "components": [{"type": "BloodParticleController", "fields": {
            "m_mesh": "settings/particles/Blood Decal Quad.asset.json", "m_material": "settings/particles/Blood Decal.asset.json"}}]}]})";
    Vexmoor::BloodSettings settings;
    settings.distance = 5.0f;
    // Four rays are queued per caster, and each should end as one decal on the wall.
    settings.count = 4;
    for (const std::string* description : {&decalsFirst, &splatterFirst}) {
        // Compares addresses, not texts, to name the round.
        SCOPED_TRACE(description == &decalsFirst ? "decals first" : "splatter first");
        engine::GameObject* blood = Make(*description);
        auto* decals = blood->GetComponentInChildren<BloodParticleController>();
        h.Step();
        Vexmoor::BloodSplatter::Add(Vexmoor::BloodCaster(Vector3(0, 1, 0), Vector3(0, 1, 1), settings));
        // One frame casts the rays and hands over the hits, the next places the decals. Both
        // orders must manage within these two frames.
        h.Steps(2);
        EXPECT_EQ(decals->InstanceCount(), 4);
        // Removes the round's splatter at once, so the static Add of the next round does not meet
        // two of them.
        engine::DestroyImmediate(blood);
    }
}

} // namespace

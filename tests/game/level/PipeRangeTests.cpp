// The grenade pipe range: pipe groups opened in order from the count-down's end, a grenade settled
// inside an open pipe blowing it apart, the range's end when no group is left or the time runs out,
// and the zones that set off any grenade that enters them.

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Hermes.h"
#include "game/level/Pipe.h"
#include "game/level/PipeChildTrigger.h"
#include "game/level/PipeManager.h"
#include "game/ui/hud/HudMenu.h"
#include "game/weapons/SingleFragmentationGrenade.h"
#include "game/world/AttackablePhysicProp.h"
#include "tests/game/level/PracticeTestSupport.h"

namespace {

using namespace practicetest;
using Vexmoor::Pipe;
using Vexmoor::PipeManager;
using Vexmoor::Weapons::SingleFragmentationGrenade;

// A piece a pipe breaks into.
class TestFragment final : public Vexmoor::AttackablePhysicProp
{
};

// A pipe standing at x: a capsule zone 0.8 m wide around a 1 x 2 x 1 m tube, a fragment, a burst.
std::string PipeDescription(int id, int order, int points, float x)
{
    // Doubled braces are literal JSON, single ones are the arguments. The mesh is four walls of
    // two triangles each, open at both ends. Its walls stand 0.5 m from the axis while the zone
    // reaches 0.8 m, which leaves a ring that is inside the zone but outside the pipe. The burst
    // does not play on awake, so a playing burst proves that the pipe started it.
    return fmt::format(
        R"({{"name": "Pipe {0}", "id": {0}, "transform": {{"localPosition": [{3}, 0, 5]}}, "components": [
        {{"type": "CapsuleCollider", "fields": {{"radius": 0.8, "height": 3, "center": [0, 1, 0], "isTrigger": true}}}},
        {{"type": "Pipe", "fields": {{"order": {1}, "points": {2}}}}}],
      "children": [
        {{"name": "Tube", "components": [{{"type": "MeshCollider", "fields": {{
            "vertices": [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5],
                         [-0.5, 2, -0.5], [0.5, 2, -0.5], [0.5, 2, 0.5], [-0.5, 2, 0.5]],
            "triangles": [0, 4, 5, 0, 5, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0]}}}}]}},
        {{"name": "Fragment", "transform": {{"localPosition": [0, 1, 0]}}, "components": [
            {{"type": "BoxCollider", "fields": {{"size": [0.4, 0.4, 0.4]}}}}, {{"type": "Rigidbody"}}, {{"type": "TestFragment"}}]}},
        {{"name": "Burst", "components": [{{"type": "ParticleSystem", "fields": {{"main": {{"playOnAwake": false}}}}}}]}}]}})",
        id, order, points, x);
}

// Builds pipe ranges and grenades for the tests and drives them with real physics frames, so a
// pipe finds its grenade through its trigger zone rather than by a direct call.
class PipeRangeTest : public PracticeTest
{
protected:
    void SetUp() override
    {
        // Descriptions name TestFragment by string, so the type has to be registered before the
        // first one is built.
        engine::TypeRegistry::Global().RegisterComponent<TestFragment>("TestFragment");
        PracticeTest::SetUp();
    }

    // A range of pipes (order, points) standing 3 m apart.
    PipeManager* MakeRange(const std::vector<std::pair<int, int>>& pipes)
    {
        std::string list;
        std::string children;
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            // Ids start at 10 and tie each reference in the manager's list to its child pipe. The
            // third pipe gets id 12 and stands at x = 6. Zones are 1.6 m across, so at 3 m apart
            // they do not overlap.
            const int id = 10 + static_cast<int>(i);
            list += fmt::format("{}{{\"ref\": {}}}", i == 0 ? "" : ", ", id);
            children += (i == 0 ? "" : ", ") +
                        PipeDescription(id, pipes[i].first, pipes[i].second, 3.0f * static_cast<float>(i));
        }
        PipeManager* range =
            Make(fmt::format(R"({{"name": "Pipes", "components": [{{"type": "PipeManager", "fields": {{
                "pipes": [{}], "arrowTemplate": "templates/levels/Pipe Arrow.template.json"}}}}], "children": [{}]}})",
                             list, children))
                ->GetComponent<PipeManager>();
        h.Step(); // the pipes' start
        return range;
    }

    // A grenade body (no gravity) at a point.
    SingleFragmentationGrenade* Grenade(const Vector3& position)
    {
        engine::GameObject* body = engine::GameObject::Create("Grenade");
        // Placed before the collider and the body are added, so physics first meets the grenade at
        // its target and not at the origin.
        body->transform()->SetPosition(position);
        body->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        body->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return body->AddComponent<SingleFragmentationGrenade>();
    }

    // The index is the position in the list given to MakeRange, not the pipe's order. It is not
    // checked against the size.
    static Pipe* PipeAt(PipeManager* range, int i) { return range->pipes[static_cast<std::size_t>(i)].get(); }
    // Settles a grenade in the pipe for a few frames, then its fuse blows it.
    void BlowUp(Pipe* pipe)
    {
        // One metre up is half the height of the 2 m tube, well within its walls.
        SingleFragmentationGrenade* grenade = Grenade(pipe->transform()->position() + Vector3(0, 1, 0));
        // The frames let physics report the grenade inside the pipe before it goes off; exploding
        // it at once could leave the pipe unaware of it.
        h.Steps(10);
        grenade->Explode();
    }
};

// Plays a whole range: two pipes of order 0, then one of order 1, with the level ending after the
// last.
TEST_F(PipeRangeTest, GroupsOpenInOrderAndEachPipeBlowsApartTheTenthOfASecondAfterItsGrenadeWasLastInside)
{
    PipeManager* range = MakeRange({{0, 5}, {0, 3}, {1, 7}});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(PipeAt(range, i)->IsOpen()) << "closed until the count-down ends";
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
    EXPECT_TRUE(PipeAt(range, 0)->IsOpen());
    EXPECT_TRUE(PipeAt(range, 1)->IsOpen());
    EXPECT_FALSE(PipeAt(range, 2)->IsOpen());
    // The indicator is added when the pipe opens, after the children from the description, so it
    // is the last child.
    const engine::Transform* indicator =
        PipeAt(range, 0)->transform()->GetChild(PipeAt(range, 0)->transform()->childCount() - 1);
    EXPECT_TRUE(Near(indicator->position(), PipeAt(range, 0)->transform()->position() + Vector3(0, 2, 0)))
        << "an open pipe shows its indicator 2 m above it";

    Pipe* first = PipeAt(range, 0);
    SingleFragmentationGrenade* grenade = Grenade(first->transform()->position() + Vector3(0, 1, 0));
    h.Steps(30);
    EXPECT_TRUE(first->IsOpen()) << "a grenade resting inside keeps the pipe waiting";
    grenade->Explode(); // its fuse
    // The pipe reacts a tenth of a second after the grenade is gone, not in the explosion itself;
    // eight frames let that delay run out.
    h.Steps(8);
    EXPECT_FALSE(first->IsOpen());
    // Blown apart, the pipe trades its whole tube for its pieces: the tube's collider goes off,
    // while the fragment's goes on and moves to the layer of dynamic objects.
    EXPECT_FALSE(first->GetComponentInChildren<engine::MeshCollider>(true)->enabled());
    auto* fragment = first->GetComponentInChildren<TestFragment>(true);
    EXPECT_TRUE(fragment->GetCollider()->enabled());
    EXPECT_EQ(fragment->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::DINAMYC_OBJECT);
    EXPECT_TRUE(first->GetComponentInChildren<engine::ParticleSystem>(true)->isPlaying());
    EXPECT_EQ(Stats().practiceSpecialPoints, 5) << "the special counter";
    EXPECT_EQ(Stats().practicePoints, 0);
    ASSERT_EQ(texts->texts.size(), 1u);
    EXPECT_EQ(texts->texts[0].text, "+5");
    EXPECT_TRUE(Near(texts->texts[0].direction, first->transform()->forward()));
    // One of the group's two pipes has left the list. The next group waits until the other one has
    // left as well.
    EXPECT_EQ(range->CurrentPipes().size(), 1u);
    EXPECT_FALSE(PipeAt(range, 2)->IsOpen()) << "its group is not done yet";

    BlowUp(PipeAt(range, 1));
    h.Steps(8);
    EXPECT_TRUE(PipeAt(range, 2)->IsOpen()) << "the next order opens";
    EXPECT_FALSE(hud->Ended());
    BlowUp(PipeAt(range, 2));
    h.Steps(8);
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, leveltest::GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Pipe Manager is complete destroy all.");
    // 5 + 3 + 7 = 15. The last pipe has to add its points before the range ends the level, or the
    // end would see 8.
    EXPECT_EQ(hud->practiceSpecialPointsAtEnd, 15) << "the last pipe's points count in the level's end";
}

// The zone alone is not proof that a grenade is in the pipe: the pipe also has to find it within
// the tube.
TEST_F(PipeRangeTest, AGrenadePassingThroughTheZoneOutsideThePipeSetsNothingOff)
{
    PipeManager* range = MakeRange({{0, 5}});
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
    Pipe* pipe = PipeAt(range, 0);
    // Within the capsule's 0.8 m, beside the 1 m wide tube.
    SingleFragmentationGrenade* grenade = Grenade(pipe->transform()->position() + Vector3(0.65f, 1, 0));
    h.Steps(10);
    // Makes the grenade vanish while still in the zone, the same thing that sets a pipe off when
    // the grenade was inside it. The 20 frames that follow are well over the 8 that suffice in the
    // other tests.
    grenade->gameObject()->SetActive(false);
    h.Steps(20);
    EXPECT_TRUE(pipe->IsOpen());
    EXPECT_EQ(Stats().practiceSpecialPoints, 0);
}

TEST_F(PipeRangeTest, TheRangeEndsAtTheFirstMissingOrderOrWhenTheCountDownRunsOut)
{
    // Orders 0 and 2 leave a gap. After order 0 the range looks for order 1, finds no pipe and
    // ends as complete, so the pipe of order 2 is never opened.
    PipeManager* gap = MakeRange({{0, 1}, {2, 1}});
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
    BlowUp(PipeAt(gap, 0));
    h.Steps(8);
    ASSERT_TRUE(hud->Ended()) << "no pipe of order 1: as if every pipe were done";
    EXPECT_EQ(hud->score().reason, "Pipe Manager is complete destroy all.");
    EXPECT_FALSE(PipeAt(gap, 1)->IsOpen());
    // The count-down event is broadcast to every listener, so this range has to be gone before the
    // next one is started with it.
    engine::DestroyImmediate(gap->gameObject());

    hud->ClearScore();
    PipeManager* timed = MakeRange({{0, 1}, {0, 1}});
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
    // Raises the HUD's time-out directly instead of waiting for a clock. The level still counts as
    // completed, with a reason of its own.
    Vexmoor::UI::Hud::HudMenu::OnTimeElsapsed.Invoke();
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, leveltest::GameScoreResult::Completed);
    EXPECT_EQ(hud->score().reason, "Pipe Manager is Complete.");
    EXPECT_TRUE(PipeAt(timed, 0)->IsOpen() && PipeAt(timed, 1)->IsOpen()) << "the pipes left open stay open";

    // A range that is gone hears neither event.
    engine::DestroyImmediate(timed->gameObject());
    hud->ClearScore();
    // If the destroyed range had left a subscription behind, this call would end the level again
    // or reach a dead object.
    Vexmoor::UI::Hud::HudMenu::OnTimeElsapsed.Invoke();
    Vexmoor::Hermes::Broadcast(Vexmoor::HermesEvent::CountdownFinish);
    EXPECT_FALSE(hud->Ended());
}

// Unlike a pipe, this zone needs no count-down, no order and no delay: entering is enough.
TEST_F(PipeRangeTest, APipeZoneSetsOffAGrenadeThatEntersItAndIgnoresAnythingElse)
{
    engine::GameObject* zone = engine::GameObject::Create("Pipe Zone");
    zone->transform()->SetPosition({0, 1, 10});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    // The box reaches 1 m each way from (0, 1, 10), so bodies created at the origin start well
    // outside and enter when they are moved.
    box->SetSize({2, 2, 2});
    box->SetIsTrigger(true);
    zone->AddComponent<Vexmoor::PipeChildTrigger>();

    // A crate: no grenade to set off.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    crate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    crate->transform()->SetPosition({0, 1, 10});
    h.Steps(2);
    // Still being active is the sign that nothing was set off, since a grenade that explodes is
    // switched off.
    EXPECT_TRUE(crate->activeSelf());
    EXPECT_FALSE(LoggedError("")) << "nothing to report";

    // A grenade carried by a body: the grenade among the entering collider's children goes off.
    engine::GameObject* carrier = engine::GameObject::Create("Carrier");
    carrier->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    carrier->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    // The grenade has no collider of its own, so the zone meets the carrier's and has to search
    // below it.
    engine::GameObject* body = engine::GameObject::Create("Grenade");
    body->transform()->SetParent(carrier->transform(), false);
    auto* grenade = body->AddComponent<SingleFragmentationGrenade>();
    // Moved in last, when the grenade already hangs below the carrier; entering earlier would show
    // the zone a body without one.
    carrier->transform()->SetPosition({0.5f, 1, 10});
    h.Steps(2);
    EXPECT_FALSE(grenade->gameObject()->activeSelf()) << "set off at once";
}

} // namespace

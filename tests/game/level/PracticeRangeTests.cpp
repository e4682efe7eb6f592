// The shooting ranges: the ring a hit lands in and what it scores, the pop-up and sliding targets'
// turns, and the range's sequence of orders, its jump over idle time and its end of the level.

#include "game/level/FixedTarget.h"
#include "game/level/InnerFixedTarget.h"
#include "game/level/InnerMovableTarget.h"
#include "game/level/MovableTarget.h"
#include "game/level/TargetSequenceManager.h"
#include "game/weapons/ArrowObject.h"
#include "tests/game/level/PracticeTestSupport.h"

namespace {

using namespace practicetest;
using Vexmoor::FixedTarget;
using Vexmoor::MovableTarget;
using Vexmoor::TargetSequenceManager;

constexpr float FRAME = 0.02f;

// GoogleTest builds a new fixture for each TEST_F, so the scoreboard and the recorded numbers
// start empty in each test, though not in each pass of a loop inside one.
class PracticeRangeTest : public PracticeTest
{
protected:
    FixedTarget* MakeFixed(const Vector3& position, float duration = 2.0f, const std::string& rings = RINGS)
    {
        return Make(FixedTargetDescription("Target", 1, 0, position, duration, rings))
            ->GetComponent<FixedTarget>();
    }
    // The zone is looked up among inactive objects too, because a hit target is deactivated and
    // its zone is still asked about afterwards.
    static Vexmoor::InnerFixedTarget* ZoneOf(FixedTarget* target)
    {
        return target->GetComponentInChildren<Vexmoor::InnerFixedTarget>(true);
    }

    // A range of the given targets' descriptions (ids from 10), with its flags, every `rate` seconds.
    TargetSequenceManager* MakeRange(const std::vector<std::string>& targets, bool jump, bool finish,
                                     float rate = 1.0f)
    {
        std::string list;
        std::string children;
        // The references are numbered by position, so the caller's descriptions must carry ids 10,
        // 11, 12 in the same sequence; another id would leave a reference that matches no child.
        for (std::size_t i = 0; i < targets.size(); ++i) {
            list += fmt::format("{}{{\"ref\": {}}}", i == 0 ? "" : ", ", 10 + i);
            children += (i == 0 ? "" : ", ") + targets[i];
        }
        // The text goes through fmt, so each doubled brace becomes one brace of the JSON, and the
        // flags print as true or false. The range gives itself no position, so the tests use its
        // children's local positions as world positions when they aim.
        return Make(fmt::format(
                        R"({{"name": "Range", "components": [{{"type": "TargetSequenceManager", "fields": {{
                        "sequenceRate": {}, "jumpInactivityTime": {}, "finishWhenTargetsOut": {}, "targets": [{}]}}}}],
                        "children": [{}]}})",
                        rate, jump, finish, list, children))
            ->GetComponent<TargetSequenceManager>();
    }
};

// A ring's distance is a diameter, so a hit is compared with half of it: 0.25, 0.5 and 1.0 from
// the centre. The limit itself is outside the ring: 0.75 is within 1.0 and scores 1, while exactly
// 1.0 scores nothing.
TEST_F(PracticeRangeTest, AHitScoresTheRingItLandsInAndTakesTheTargetDown)
{
    // Kept in a named string because the table below stores only a pointer to its characters,
    // which must stay valid through the loop.
    const std::string outsideIn =
        R"([{"distance": 2.0, "points": 1}, {"distance": 1.0, "points": 5}, {"distance": 0.5, "points": 10}])";
    const struct
    {
        const char* rings;
        float offset; // from the zone's centre, along x
        int points;   // -1: nothing scored, the target stays up
        int special;
    } cases[] = {
        {RINGS, 0.0f, 10, 1},
        {RINGS, 0.125f, 10, 1},
        {RINGS, 0.25f, 5, 0}, // exactly on the centre ring's half diameter: the next ring
        {RINGS, 0.75f, 1, 0},
        {RINGS, 1.0f, -1, 0},
        {RINGS, 1.5f, -1, 0},
        {outsideIn.c_str(), 0.125f, 10, 1}, // authored outside-in, the innermost is still the centre
        {outsideIn.c_str(), 0.5f, 1, 0},
    };
    for (const auto& c : cases) {
        // This compares addresses, not text: the rows that use RINGS hold that very pointer, and
        // the other rows point into outsideIn.
        SCOPED_TRACE(fmt::format("{} at {}", c.rings == RINGS ? "inside-out" : "outside-in", c.offset));
        // All cases share one fixture, so the points and numbers of the previous case would
        // otherwise add to this one.
        Board().Reset();
        texts->texts.clear();
        FixedTarget* target = MakeFixed({0, 1, 5}, 2.0f, c.rings);
        // A target that is down scores nothing, so it has to be raised before the blow.
        target->ExecuteTarget();
        // The blow is handed straight to the zone with no ray cast, so the offset of 1.5 reaches
        // the scoring code although the board ends 1 m from its centre.
        ZoneOf(target)->ApplyDamage(Blow({c.offset, 1, 5}));
        if (c.points < 0) {
            EXPECT_EQ(Stats().practicePoints, 0);
            EXPECT_TRUE(texts->texts.empty());
            EXPECT_TRUE(target->IsTargetActive()) << "a miss leaves it up";
            EXPECT_FALSE(target->destroyed);
        } else {
            EXPECT_EQ(Stats().practicePoints, c.points);
            // Fatal on purpose: the next line reads element 0, which must exist.
            ASSERT_EQ(texts->texts.size(), 1u);
            EXPECT_EQ(texts->texts[0].text, "+" + std::to_string(c.points));
            EXPECT_FALSE(target->IsTargetActive());
            EXPECT_TRUE(target->IsTargetFinalized());
            EXPECT_TRUE(target->destroyed);
            EXPECT_FALSE(target->gameObject()->activeSelf()) << "a hit target is hidden";
            EXPECT_TRUE(ZoneOf(target)->IsDead());
        }
        // This counts hits on the innermost ring, not their value: a centre hit adds 10 points but
        // only 1 here.
        EXPECT_EQ(Stats().practiceSpecialPoints, c.special);
        engine::DestroyImmediate(target->gameObject());
    }
}

TEST_F(PracticeRangeTest, APopUpTargetIsUpForItsDurationAndScoresOnlyWhileUp)
{
    FixedTarget* target = MakeFixed({0, 1, 5}, 1.0f);
    auto* animator = target->GetComponent<engine::Animator>();
    ZoneOf(target)->ApplyDamage(Blow({0, 1, 5}));
    EXPECT_EQ(Stats().practicePoints, 0) << "down: nothing scores";

    target->ExecuteTarget();
    EXPECT_TRUE(animator->GetBool("Active"));
    // A step is 0.02 s, so 40 steps are 0.8 s of the target's 1 s; the 20 after them bring it to
    // 1.2 s.
    h.Steps(40);
    EXPECT_TRUE(target->IsTargetActive());
    h.Steps(20);
    EXPECT_FALSE(target->IsTargetActive()) << "its second is over";
    EXPECT_TRUE(target->IsTargetFinalized());
    EXPECT_FALSE(target->destroyed);
    EXPECT_FALSE(animator->GetBool("Active"));
    // The target ran out unhit and is not destroyed, yet a blow to the centre still earns nothing
    // because its turn is over.
    ZoneOf(target)->ApplyDamage(Blow({0, 1, 5}));
    EXPECT_EQ(Stats().practicePoints, 0);

    target->ResetTarget();
    EXPECT_FALSE(target->IsTargetFinalized());
    target->ExecuteTarget();
    // Had the first turn's 1.2 s been kept, the target would already be down here; 0.8 s into a
    // restarted turn it is still up.
    h.Steps(40);
    EXPECT_TRUE(target->IsTargetActive()) << "a new turn has its whole second";
}

TEST_F(PracticeRangeTest, AnArrowThatScoresOnAPopUpTargetVanishesAndTheNumbersRiseAboveTheirZones)
{
    FixedTarget* fixed = MakeFixed({0, 1, 5});
    auto* sliding = Make(MovableTargetDescription("Slider", 2, 0, {5, 1, 5}))->GetComponent<MovableTarget>();
    auto* arrow = engine::GameObject::Create("Arrow")->AddComponent<Vexmoor::Weapons::ArrowObject>();
    auto* other = engine::GameObject::Create("Arrow")->AddComponent<Vexmoor::Weapons::ArrowObject>();
    fixed->ExecuteTarget();
    sliding->ExecuteTarget();
    // The arrow travels as the blow's aggressor, which is the only way the target can learn which
    // object to hide.
    ZoneOf(fixed)->ApplyDamage(Blow({0, 1, 5}, Vector3::forward(), arrow));
    // No frame has run since the slider was started, so it is still at x = 5 and this blow lands
    // on its centre.
    sliding->GetComponentInChildren<Vexmoor::InnerMovableTarget>()->ApplyDamage(
        Blow({5, 1, 5}, Vector3::forward(), other));
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "gone from the pop-up target";
    EXPECT_TRUE(other->gameObject()->activeSelf()) << "a sliding target leaves the arrow";
    ASSERT_EQ(texts->texts.size(), 2u);
    // The number appears 0.8 m above the pop-up zone's centre (1 + 0.8) and 0.5 m above the
    // sliding one's.
    EXPECT_TRUE(Near(texts->texts[0].position, {0, 1.8f, 5}));
    EXPECT_TRUE(Near(texts->texts[1].position, {5, 1.5f, 5}));
    EXPECT_TRUE(Near(texts->texts[0].direction, Vector3::forward()));
    EXPECT_EQ(Stats().practicePoints, 20);
    EXPECT_EQ(Stats().practiceSpecialPoints, 2);
}

TEST_F(PracticeRangeTest, ASlidingTargetRunsItsTrackOnceAndIsBackAtItsStartWhenReset)
{
    auto* sliding = Make(MovableTargetDescription("Slider", 2, 0, {5, 1, 5}))->GetComponent<MovableTarget>();
    EXPECT_TRUE(Near(sliding->transform()->position(), {5, 1, 5}));
    sliding->ExecuteTarget();
    h.Steps(50);
    // The end position is relative to the start, so the track runs from x = 5 to 9, and 50 steps
    // at half a track per second cover 2 m. One frame moves it 0.04 m, so the tolerance allows for
    // being a frame off.
    EXPECT_NEAR(sliding->transform()->position().x, 7.0f, 0.05f) << "half its track in a second at 0.5";
    EXPECT_TRUE(sliding->IsTargetActive());
    // 105 steps make 2.1 s, just past the 2 s the whole track takes.
    h.Steps(55);
    EXPECT_FALSE(sliding->IsTargetActive());
    EXPECT_TRUE(sliding->IsTargetFinalized());
    EXPECT_FALSE(sliding->destroyed) << "its turn ran out unhit";
    EXPECT_NEAR(sliding->transform()->position().x, 9.0f, 0.1f);
    sliding->ResetTarget();
    EXPECT_TRUE(Near(sliding->transform()->position(), {5, 1, 5}));
    EXPECT_FALSE(sliding->IsTargetFinalized());
}

TEST_F(PracticeRangeTest, ARangeRaisesEachOrderInTurnAndStartsOverOnceEveryTurnIsOver)
{
    // With a rate of 1 s and turns of 0.5 s, A and B are up from about 1 s to 1.5 s and C from
    // about 2 s to 2.5 s, so one order is down before the next rises.
    TargetSequenceManager* range = MakeRange({FixedTargetDescription("A", 10, 0, {-2, 1, 5}, 0.5f),
                                              FixedTargetDescription("B", 11, 0, {0, 1, 5}, 0.5f),
                                              FixedTargetDescription("C", 12, 1, {2, 1, 5}, 0.5f)},
                                             false, true);
    auto target = [&](int i) { return range->targets[static_cast<std::size_t>(i)].get(); };
    EXPECT_EQ(range->GetTargetByOrder(0), target(1)) << "the last of that order";
    EXPECT_EQ(range->GetTargetByOrder(5), nullptr);
    EXPECT_TRUE(range->IsRunning()) << "no checkpoint: it starts at once";

    h.Steps(52); // past 1 s
    EXPECT_TRUE(target(0)->IsTargetActive() && target(1)->IsTargetActive()) << "one order rises together";
    EXPECT_FALSE(target(2)->IsTargetActive());
    h.Steps(55); // past 2 s: the first order is down again, the second up
    EXPECT_TRUE(target(0)->IsTargetFinalized() && target(1)->IsTargetFinalized());
    EXPECT_TRUE(target(2)->IsTargetActive());
    // Now at 137 steps, or 2.74 s, C has gone down as well. Its finalized flag reads false again
    // because the range has reset its targets, not because C is still waiting for its first turn.
    h.Steps(30); // every turn over: all down, from order 0 again
    EXPECT_EQ(range->SequenceIndex(), 0);
    EXPECT_FALSE(target(2)->IsTargetFinalized());
    EXPECT_FALSE(hud->Ended()) << "without the jump over idle time the range never ends the level";
    h.Steps(200);
    EXPECT_FALSE(hud->Ended());
    EXPECT_GT(range->SequenceIndex(), 0) << "it runs on";
}

TEST_F(PracticeRangeTest, WithTheJumpTheNextOrderRisesOnceNothingIsUpAndTheLevelEndsWhenEveryTargetIsOut)
{
    // Turns of 5 s outlast the whole test, which takes about 3.1 s, so only the hits can take a
    // target down and a quick rise of the next order must come from the jump.
    TargetSequenceManager* range = MakeRange({FixedTargetDescription("A", 10, 0, {-2, 1, 5}, 5.0f),
                                              FixedTargetDescription("B", 11, 1, {0, 1, 5}, 5.0f),
                                              FixedTargetDescription("C", 12, 2, {2, 1, 5}, 5.0f)},
                                             true, true, 3.0f);
    auto zone = [&](int i) {
        return range->targets[static_cast<std::size_t>(i)]->GetComponentInChildren<Vexmoor::InnerFixedTarget>(
            true);
    };
    // The first order still waits the full rate: 153 steps are 3.06 s.
    h.Steps(153); // past 3 s
    ASSERT_TRUE(range->targets[0]->IsTargetActive());
    zone(0)->ApplyDamage(Blow({-2, 1, 5}));
    h.Step();
    EXPECT_TRUE(range->targets[1]->IsTargetActive()) << "the next frame, not 3 s later";
    zone(1)->ApplyDamage(Blow({0, 1, 5}));
    h.Step();
    EXPECT_TRUE(range->targets[2]->IsTargetActive());
    EXPECT_FALSE(hud->Ended());
    zone(2)->ApplyDamage(Blow({2, 1, 5}));
    // The range notices that its last target is out on its next update, so the end shows only
    // after another frame.
    h.Step();
    ASSERT_TRUE(hud->Ended());
    EXPECT_EQ(hud->score().result, leveltest::GameScoreResult::Completed);
    // The text is matched letter for letter, so this expectation and the range's own string have
    // to change together.
    EXPECT_EQ(hud->score().reason, "Target Sequensed is Complete.");
    // Three centre hits at 10 points each.
    EXPECT_EQ(Stats().practicePoints, 30);
}

} // namespace

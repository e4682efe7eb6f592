// The checkpoint course: ranges run one after the other from their checkpoints, then the finish, which
// reports the practice goal once.

#include "engine/physics/Rigidbody.h"
#include "game/level/FinishSequencerTrigger.h"
#include "game/level/InnerFixedTarget.h"
#include "game/level/MasterSequenceManager.h"
#include "game/level/SequencerTrigger.h"
#include "game/level/TargetSequenceManager.h"
#include "tests/game/level/PracticeTestSupport.h"

namespace {

using namespace practicetest;
using Vexmoor::FinishSequencerTrigger;
using Vexmoor::MasterSequenceManager;
using Vexmoor::SequencerTrigger;
using Vexmoor::TargetSequenceManager;

// A zone 2 m across at x, 5 m behind the targets' line.
std::string Zone(const std::string& name, int id, float x, const char* type)
{
    // Doubled braces come out of fmt as single JSON braces; only the single pairs are filled in.
    // The box reaches 1 m each way from its centre, so it spans x - 1 to x + 1, y 0 to 2 and z -6
    // to -4.
    return fmt::format(
        R"({{"name": "{}", "id": {}, "transform": {{"localPosition": [{}, 1, -5]}}, "components": [
        {{"type": "BoxCollider", "fields": {{"size": [2, 2, 2], "isTrigger": true}}}}, {{"type": "{}"}}]}})",
        name, id, x, type);
}

// Range n (ids n * 10 and up): one pop-up target at x, its checkpoint before it.
std::string Range(int n, float x)
{
    // Range 1 gets id 10, its target 11 and its checkpoint 12; range 2 gets 20, 21 and 22. The
    // refs in the description rely on this numbering, and ids must stay unique across the course,
    // whose finish is 40.
    const int id = n * 10;
    return fmt::format(
        R"({{"name": "Range {0}", "id": {1}, "components": [{{"type": "TargetSequenceManager", "fields": {{
            "sequenceRate": 0.5, "jumpInactivityTime": true, "targets": [{{"ref": {2}}}], "sequencerTrigger": {{"ref": {3}}}}}}}],
        "children": [{4}, {5}]}})",
        n, id, id + 1, id + 2,
        FixedTargetDescription(fmt::format("Target {}", n), id + 1, 0, {x, 1, 5}, 5.0f),
        Zone(fmt::format("Checkpoint {}", n), id + 2, x, "SequencerTrigger"));
}

class CheckpointCourseTest : public PracticeTest
{
protected:
    void SetUp() override
    {
        PracticeTest::SetUp();
        // Moved away before the course is built, so that the player stands in no checkpoint when
        // the zones appear.
        player->MoveTo({0, 0, -20});
        course =
            Make(fmt::format(
                     R"({{"name": "Course", "components": [{{"type": "MasterSequenceManager", "fields": {{
                "targetSequenceManagers": [{{"ref": 10}}, {{"ref": 20}}], "finishSequencerTrigger": {{"ref": 40}}}}}}],
            "children": [{}, {}, {}]}})",
                     Range(1, 0), Range(2, 10), Zone("Finish", 40, 20, "FinishSequencerTrigger")))
                ->GetComponent<MasterSequenceManager>();
        // Taken now because the course removes a finished range from its list: after the first one
        // is done, index 0 no longer means the first range.
        first = course->targetSequenceManagers[0].get();
        second = course->targetSequenceManagers[1].get();
        finish = course->finishSequencerTrigger.get();
        h.Step(); // the course's start
    }

    // Shoots the range's target in its centre once it is up.
    void ShootTargetOf(TargetSequenceManager* range)
    {
        Vexmoor::Target* target = range->targets[0].get();
        // A target can be hit usefully only once its range has raised it. A failed ASSERT leaves
        // just this helper; the calling test carries on.
        ASSERT_TRUE(StepUntil([&] { return target->IsTargetActive(); }, 100));
        // The blow goes to the inner target, a component found among the target's children, and
        // not to the Target itself.
        target->GetComponentInChildren<Vexmoor::InnerFixedTarget>()->ApplyDamage(
            Blow(target->transform()->position()));
        // Gives the range a frame to notice the hit and the course to move on, which the tests
        // check right after this call.
        h.Step();
    }

    MasterSequenceManager* course = nullptr;
    TargetSequenceManager* first = nullptr;
    TargetSequenceManager* second = nullptr;
    FinishSequencerTrigger* finish = nullptr;
};

// Only one checkpoint is active at a time. Entering it starts its range, shooting the range's
// target hands over to the next checkpoint, and after the last range the finish takes that place.
TEST_F(CheckpointCourseTest, RangesRunFromTheirCheckpointsInTurnAndTheFinishReportsTheGoalOnce)
{
    EXPECT_EQ(course->CurrentTargetSequenceManager(), first);
    EXPECT_TRUE(first->sequencerTrigger->gameObject()->activeSelf());
    EXPECT_FALSE(second->sequencerTrigger->gameObject()->activeSelf());
    EXPECT_FALSE(finish->gameObject()->activeSelf());
    EXPECT_EQ(second->GetMasterSequenceManager(), course);
    // Time alone must not start a range, however long the player stays away.
    h.Steps(60);
    EXPECT_FALSE(first->IsRunning()) << "it waits for the player at its checkpoint";
    EXPECT_FALSE(first->targets[0]->IsTargetActive());

    // The middle of the first zone on x and z: range 1 stands at x 0, and the zones lie at z -5.
    player->MoveTo({0, 0, -5});
    h.Step();
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(first->sequencerTrigger->gameObject()->activeSelf()) << "a checkpoint starts its range once";
    ASSERT_FALSE(player->arrows.empty());
    EXPECT_EQ(player->arrows.back(), nullptr) << "the guide arrow is cleared";
    ShootTargetOf(first);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "a range done is put away";
    EXPECT_EQ(course->CurrentTargetSequenceManager(), second);
    // The list held two ranges; the finished one is taken out and the current one stays in until
    // it is done.
    EXPECT_EQ(course->targetSequenceManagers.size(), 1u);
    ASSERT_EQ(hud->waveTexts.size(), 1u);
    EXPECT_EQ(hud->waveTexts[0], "Go to next checkpoint!");
    EXPECT_TRUE(second->sequencerTrigger->gameObject()->activeSelf());
    EXPECT_EQ(player->arrows.back(), second->sequencerTrigger->transform());

    // Any collider starts a range, not only the player.
    engine::GameObject* crate = engine::GameObject::Create("Crate");
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // Without gravity the crate stays at y 1, in the centre of the second zone, while the physics
    // step finds it.
    crate->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    crate->transform()->SetPosition({10, 1, -5});
    h.Step();
    EXPECT_TRUE(second->IsRunning());
    EXPECT_FALSE(hud->Ended());
    ShootTargetOf(second);
    // Null means that no range is left, and this is when the finish is switched on.
    EXPECT_EQ(course->CurrentTargetSequenceManager(), nullptr);
    ASSERT_EQ(hud->waveTexts.size(), 2u);
    EXPECT_EQ(hud->waveTexts[1], "Go to FINISH checkpoint!");
    EXPECT_TRUE(finish->gameObject()->activeSelf());
    EXPECT_EQ(player->arrows.back(), finish->transform());
    // Shooting the last target is not enough; the goal is reported when the finish zone is
    // entered.
    EXPECT_FALSE(manager->HasPractice(Vexmoor::PracticeType::Tactical));

    player->MoveTo({20, 0, -5});
    h.Step();
    EXPECT_TRUE(manager->HasPractice(Vexmoor::PracticeType::Tactical));
    ASSERT_FALSE(hud->arrows.empty());
    EXPECT_FALSE(hud->arrows.back()) << "the finish switches the guide arrow off";
    EXPECT_FALSE(finish->gameObject()->activeSelf()) << "reported once";
    EXPECT_FALSE(hud->Ended()) << "the course only reports its goal; the level script goes on";
}

} // namespace

// What sets the inspector zombie apart from the monk: it stays out of the target registry, every hit
// restarts its stagger, consecutive spawns alternate its walk, and its attack draws among the variants its
// animator holds.

#include "SpecialZombieTestSupport.h"

#include <set>

namespace {

using namespace specialtest;
using State = Vexmoor::ZombieInspectorState;
using InspectorParameters = Vexmoor::ZombieInspectorBlackboard::AnimatorParameters;
constexpr std::int32_t HIT = Vexmoor::ZombieInspectorBlackboard::AnimatorTags::HIT;

class InspectorTest : public SpecialZombieTest
{
};

TEST_F(InspectorTest, NoSoldierOrCompanionFindsAnInspectorInTheTargetRegistry)
{
    // This is the sole zombie in the scene, so the two lookups cover both ways in: by pointer, and
    // by type, which would also show an entry made under another object.
    ZombieInspector* zombie = SpawnInspector({0, 0, -8});
    h.Steps(5, FRAME);
    EXPECT_FALSE(targets->Contains(zombie));
    EXPECT_EQ(targets->Get(static_cast<std::int32_t>(Vexmoor::TargetType::Zombie)), nullptr);
}

TEST_F(InspectorTest, EveryHitRestartsItsStaggerEvenWhileItAttacks)
{
    ZombieInspector* zombie = SpawnInspector({0, 0, -8});
    ASSERT_GE(StepUntil([&] { return zombie->State() == State::Attack; }, 600), 0);
    const engine::Animator& animator = *zombie->GetAnimator();
    // Counts only once layer 0 has stopped blending, so that the normalizedTime read below belongs
    // to a settled HIT state.
    auto staggering = [&] {
        return !animator.IsInTransition(0) && animator.GetCurrentAnimatorStateInfo(0).tagHash == HIT;
    };
    Hit(*zombie, Shot(10.0f));
    EXPECT_EQ(zombie->State(), State::Hit);
    ASSERT_GE(StepUntil(staggering, 20), 0);
    h.Steps(5, FRAME);
    const float into = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    // The second hit needs a stagger well under way: from 0.1 or less there would be little room
    // to see the time drop below `into`. Without a restart the time would only grow.
    ASSERT_GT(into, 0.1f);
    Hit(*zombie, Shot(10.0f));
    EXPECT_EQ(zombie->State(), State::Hit);
    EXPECT_GE(
        StepUntil(
            [&] { return staggering() && animator.GetCurrentAnimatorStateInfo(0).normalizedTime < into; },
            10),
        0)
        << "the stagger starts over";
    EXPECT_FALSE(zombie->IsSolid()) << "shots go on through it";
}

TEST_F(InspectorTest, ConsecutiveSpawnsAlternateTheWalkAndAnAttackDrawsAmongTheAnimatorsAttackVariants)
{
    std::vector<int> walks;
    // The list is compared in order, so the first spawn here has to get walk 0.
    for (int i = 0; i < 3; ++i)
        walks.push_back(SpawnInspector({-6.0f + 3.0f * static_cast<float>(i), 0, -15})
                            ->GetAnimator()
                            ->GetInteger(InspectorParameters::WALK_ID));
    EXPECT_EQ(walks, (std::vector<int>{0, 1, 0}));

    ZombieInspector* zombie = SpawnInspector({6, 0, -15});
    Vexmoor::ZombieInspectorBlackboard& board = *zombie->blackboard();
    engine::Animator& animator = *zombie->GetAnimator();
    struct Case
    {
        int count;
        std::set<int> drawn;
    };
    // A count of 3 draws from 0 to 2, while 1, 0 and -2 all end at variant 0, so an animator
    // without variants still gets a valid index.
    const Case cases[] = {{3, {0, 1, 2}}, {1, {0}}, {0, {0}}, {-2, {0}}};
    for (const Case& c : cases) {
        animator.SetInteger(InspectorParameters::ATTACK_COUNT, c.count);
        std::set<int> drawn;
        // With even odds, 60 draws miss one of three variants less than once in a billion runs.
        // The set comparison also fails on an index out of range.
        for (int i = 0; i < 60; ++i) {
            board.AnimatorGoToAttack();
            drawn.insert(animator.GetInteger(InspectorParameters::ATTACK_ID));
        }
        EXPECT_EQ(drawn, c.drawn) << c.count;
    }
    std::set<int> hits;
    for (int i = 0; i < 60; ++i) {
        board.AnimatorGoToHit();
        hits.insert(animator.GetInteger(InspectorParameters::HIT_ID));
    }
    EXPECT_EQ(hits, (std::set<int>{0, 1, 2}));
}

} // namespace

/*
 * Loads two authored animator controllers from the asset database and plays them frame by frame
 * through the harness. The fixture first runs the shared set-up, then registers the methods of
 * GunEvents by name, so that clip events in the gun controller can reach the component on the same
 * object. The tests set parameters, step the runtime and read back states, tags and the recorded
 * event calls. The step counts depend on the clip lengths and transitions in the assets, so a
 * change there can move these expectations.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "engine/content/AssetDatabase.h"

namespace engine::animtest {
namespace {

// Takes the sample gun's clip events.
class GunEvents : public Behaviour
{
public:
    std::vector<std::string> calls;
    void PlayShotSound() { calls.push_back("PlayShotSound"); }
    void ThrowShell() { calls.push_back("ThrowShell"); }
    void RealReloadMagazine() { calls.push_back("RealReloadMagazine"); }
};

class AnimatorContentTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        TypeRegistry& registry = TypeRegistry::Global();
        registry.RegisterMethod<GunEvents>("PlayShotSound", &GunEvents::PlayShotSound);
        registry.RegisterMethod<GunEvents>("ThrowShell", &GunEvents::ThrowShell);
        registry.RegisterMethod<GunEvents>("RealReloadMagazine", &GunEvents::RealReloadMagazine);
    }
};

TEST_F(AnimatorContentTest, SampleGunLoadsAndPlays)
{
    auto* controller = AssetDatabase::Current().Load<AnimatorController>("animators/SampleGun.asset.json");
    ASSERT_TRUE(controller->isBuilt());
    EXPECT_EQ(controller->name(), "SampleGun");
    Animator& animator = MakeAnimator(*controller, "Gun");
    auto* events = animator.gameObject()->AddComponent<GunEvents>();
    EXPECT_EQ(animator.GetInteger("MagazineCapacity"), 12);
    h.Steps(30); // the weapon-out clip, then into Idle
    EXPECT_TRUE(InState(animator, "Base.Idle"));

    animator.SetTrigger("Shoot");
    h.Step();
    // The tag is read from the current state, not the next one, so the shot must be fully entered
    // within a single step.
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag("SHOOT"));
    h.Steps(20);
    animator.SetTrigger("Reload");
    h.Steps(100);
    // Comparing the whole list checks the order of the events and also that none of them fired
    // twice.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"PlayShotSound", "ThrowShell", "RealReloadMagazine"}));

    animator.SetFloat("WalkVelocity", 1.0f);
    h.Steps(15);
    EXPECT_TRUE(InState(animator, "Base.Move.Walk"));
    animator.SetBool("Aim", true);
    h.Steps(10);
    // The last argument picks layer 1, so aiming is checked apart from the walk on layer 0.
    EXPECT_TRUE(InState(animator, "Aim.Aiming", 1));
}

TEST_F(AnimatorContentTest, SampleZombiePlaysGetUpByFullPath)
{
    auto* controller = AssetDatabase::Current().Load<AnimatorController>("animators/SampleZombie.asset.json");
    Animator& animator = MakeAnimator(*controller, "Zombie");
    h.Steps(3);
    animator.SetBool("move", true);
    animator.SetBool("crawl", true);
    h.Steps(40);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).fullPathHash, StringToHash("Base.Move.Crawl"));
    animator.Play("Base.Get Up.Get Up Front", 0, 0.0f);
    h.Step();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsTag("GET_UP"));
    // A state entered in a step shows its start time in that step, hence exactly 0 here.
    EXPECT_FLOAT_EQ(StateTime(animator), 0.0f);
}

} // namespace
} // namespace engine::animtest

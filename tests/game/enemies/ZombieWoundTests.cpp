// The standard zombie's hit side, case by case: explosions once and through the chest only, brutal
// blows, the hit window, kills that drop nothing or report nothing, the plasma death, turrets, and what a
// death does to the registry, the spawner and the scoreboard.

#include "ZombieTestSupport.h"

#include "engine/runtime/Time.h"
#include "game/npc/Soldier.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/Turret.h"

namespace {

using namespace zombietest;
using Vexmoor::DamageType;

// The tests share one pattern: Walking puts a zombie in the level, Hit sends damage through one of
// its hit volumes, and a step of the harness lets the effects that wait for a frame show. Checks
// placed before the first step after a blow therefore pin down what happens at once, inside the
// call.
class ZombieWoundTest : public ZombieTest
{
protected:
    // A zombie on its way, far from the player (so that it neither sees nor bites him).
    Zombie& Walking(float x = 6.0f)
    {
        // The x parameter keeps zombies apart when a test needs several of them, as with -6, 0 and
        // 6 in the drop test; z stays at 15 for all.
        Zombie* zombie = SpawnZombie({x, 0, 15}, Quaternion::Euler(0, 180, 0));
        h.Steps(15, FRAME);
        return *zombie;
    }

    // Damage goes in through the bone's volume and not straight to the zombie, so the rules that
    // depend on the bone take part. Whatever ApplyDamage throws reaches the caller, which the last
    // test relies on.
    static void Hit(Zombie& zombie, RagdollBones bone, const Vexmoor::IDamage& damage)
    {
        Volume(zombie, bone).ApplyDamage(damage);
    }
};

// The health runs 100, 80, 79, 59 and then dead: the hips take 20, the spine adds nothing in the
// same frame, the leg shot costs 1, the blast after it costs 20 again, and 70 is more than the 59
// left.
TEST_F(ZombieWoundTest, AnExplosionHurtsOnceAFrameThroughTheChestOnlyAndNeverTakesALimbOff)
{
    Zombie& zombie = Walking();
    const TestDamage blast = Explosion(20.0f);
    // The limb goes first on purpose: its blast must neither hurt nor use up the frame's one
    // explosion, or the hips below would take nothing.
    Hit(zombie, RagdollBones::LeftLowerArm, blast);
    EXPECT_FLOAT_EQ(zombie.Health(), 100.0f) << "a limb's volume passes the blast on to nobody";
    Hit(zombie, RagdollBones::Hips, blast);
    Hit(zombie, RagdollBones::Spine, blast);
    EXPECT_FLOAT_EQ(zombie.Health(), 80.0f) << "the same blast through the spine";
    // A shot between two blasts of one frame lets the second one count.
    Hit(zombie, RagdollBones::RightUpperLeg, TestDamage(1.0f, gun));
    // 80 - 1 - 20 = 59. Without the shot in between, this blast would be dropped like the one
    // before it and leave 79.
    Hit(zombie, RagdollBones::Spine, blast);
    EXPECT_FLOAT_EQ(zombie.Health(), 59.0f);
    h.Step(FRAME);
    // No shot comes between this blast and the last one, so the new frame is what lets it count.
    Hit(zombie, RagdollBones::Hips, Explosion(70.0f));
    EXPECT_TRUE(zombie.IsDead()) << "the next frame's blast counts again";
    // The cast walks the bones by number, so it needs the first eleven values of RagdollBones, 0
    // to 10, to have a volume each.
    for (std::size_t b = 0; b < 11; ++b)
        EXPECT_TRUE(Volume(zombie, static_cast<RagdollBones>(b)).gameObject()->activeSelf()) << b;
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
}

TEST_F(ZombieWoundTest, ABrutalBlowBlowsTheZombieApartThrowsItsDropsAndItIsRecycledAtOnce)
{
    // Set before the blow, because the roll for drops is made at the death. At 100 the roll
    // passes, so a missing drop cannot be put down to luck.
    level->drops.probavility = 100.0f;
    Zombie& zombie = Walking();
    // One point against 100 health cannot kill by itself; the brutality flag does.
    TestDamage blow(1.0f, gun);
    blow.brutality = true;
    blow.force = Vexmoor::Force(100.0f, Vector3::forward(), engine::ForceMode::Impulse, false);
    Hit(zombie, RagdollBones::Spine, blow);
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_FALSE(zombie.BodyRenderer()->enabled());
    EXPECT_TRUE(zombie.blackboard()->isExplosion);
    // True within the same call, with no frame in between. A plasma death still answers false at
    // this point, because its dissolve has to finish first.
    EXPECT_TRUE(zombie.RedyToRemove());
    ASSERT_EQ(hud->messages.size(), 1u);
    EXPECT_EQ(hud->messages[0], Vexmoor::UI::Hud::HitMessageType::Brutality);
    int thrown = 0;
    // Empty slots are skipped, and a part counts as thrown when its object is active.
    for (const auto& part : zombie.blackboard()->bodyParts)
        if (part && part->gameObject()->activeSelf()) ++thrown;
    EXPECT_EQ(thrown, 5) << "the head, the upper arms and the upper legs";
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    EXPECT_FALSE(zombie.Voice().isValid()) << "no death voice for a body blown apart";
    h.Step(FRAME);
    EXPECT_FALSE(zombie.gameObject()->activeSelf()) << "no dissolve";
    // The spawner takes a body blown apart back before its late frame: the drops came at the death.
    EXPECT_GE(Drops(zombie).drops, 1);
    // Recycling the body must not take its drops with it: what was thrown is still in play after
    // the zombie's object is switched off.
    EXPECT_EQ(Drops(zombie).dropsInPlay, Drops(zombie).drops);
}

// Damage is summed while the window is open: 30, 60, 90, 90.5 and 100.1. Passing 50 gives the Hit
// state and passing 100 the backward stagger; below the first threshold the state does not change
// at all.
TEST_F(ZombieWoundTest, WithTheHitWindowOnlyDamageSummedPastItsThresholdsFlinchesOrStaggersTheZombie)
{
    settings->hitSettings.enabled = true;
    Zombie& zombie = Walking();
    // Tough enough to take every blow of the window.
    zombie.blackboard()->health = 1000.0f;
    // Kept so that the first check can ask for no change of state without naming the state the
    // zombie walks in.
    const ZombieState walking = zombie.State();
    Hit(zombie, RagdollBones::Spine, TestDamage(30.0f, gun));
    EXPECT_EQ(zombie.State(), walking) << "30 of 50";
    EXPECT_TRUE(zombie.HitAnimation()->enabled()) << "only the procedural flinch";
    EXPECT_TRUE(zombie.hitEnableTimer().IsActive());
    Hit(zombie, RagdollBones::Spine, TestDamage(30.0f, gun));
    EXPECT_EQ(zombie.State(), ZombieState::Hit) << "60 of 50";
    Hit(zombie, RagdollBones::Spine, TestDamage(30.0f, gun));
    EXPECT_EQ(zombie.State(), ZombieState::Hit) << "90 of 100";
    // 90 + 0.5 + 9.6 = 100.1, so the second of these small blows is the one that passes 100. It
    // shows that the sum decides and not the size of a single hit.
    Hit(zombie, RagdollBones::Spine, TestDamage(0.5f, gun));
    Hit(zombie, RagdollBones::Spine, TestDamage(9.6f, gun));
    EXPECT_EQ(zombie.State(), ZombieState::HitBackward) << "above 100";
    EXPECT_TRUE(zombie.GetAnimator()->GetBool("hit_backward"));
    // The window closes 5 s after the last hit; the stagger ends after 0.5 s.
    EXPECT_GE(StepUntil([&] { return zombie.State() == ZombieState::Follow; }, 30), 0);
    EXPECT_GE(StepUntil([&] { return !zombie.blackboard()->isHitEnable; }, 260), 0);
    // The sum is cleared along with the window, so the next hit starts again from zero.
    EXPECT_FLOAT_EQ(zombie.blackboard()->hitDamage, 0.0f);
}

// Three zombies die here for three different reasons to drop nothing. The first two die at a
// probability of 100, so their result cannot come from a failed roll.
TEST_F(ZombieWoundTest, AKillByASoldierOrAfterDropsWereDecidedDropsNothingAndARollThatFailsDropsNothingEither)
{
    level->drops.probavility = 100.0f;
    auto* soldier = world->AddComponent<Vexmoor::Soldier>();
    Zombie& bySoldier = Walking(-6.0f);
    Hit(bySoldier, RagdollBones::Spine, TestDamage(500.0f, soldier));
    Zombie& decided = Walking(0.0f);
    // Decides the drops while the zombie is still alive; the later kill must find them decided and
    // add none.
    decided.DropItems();
    h.Step(FRAME);
    // The count is remembered instead of being fixed in the test; only its staying the same after
    // the kill matters.
    const int early = Drops(decided).drops;
    Hit(decided, RagdollBones::Spine, TestDamage(500.0f, gun));
    // The level's drop settings are shared, so this waits until the other two are dead. At -1 the
    // roll fails even if it comes out at zero.
    level->drops.probavility = -1.0f;
    Zombie& unlucky = Walking(6.0f);
    Hit(unlucky, RagdollBones::Spine, TestDamage(500.0f, gun));
    // Several frames pass after the deaths, so that a roll repeated each frame would have time to
    // show.
    h.Steps(3, FRAME);
    EXPECT_EQ(Drops(bySoldier).drops, 0);
    EXPECT_TRUE(bySoldier.IsDropDecided());
    EXPECT_EQ(Drops(decided).drops, early) << "the animation event had decided them";
    EXPECT_EQ(Drops(unlucky).drops, 0);
    EXPECT_TRUE(unlucky.IsDropDecided()) << "one roll at the death, not one a frame until it passes";
    EXPECT_EQ(level->scoreboard->stats().kills, 3) << "every kill still counts";
}

// Kill does the physical side of a death at once: the state, the ragdoll, the registry and the
// removal list. The event, the score, the kill message and the drops wait for a first hit on the
// body and then happen a single time.
TEST_F(ZombieWoundTest, KillEndsAZombieWithoutReportAndTheFirstHitOnItsBodyMakesTheOne)
{
    level->drops.probavility = 100.0f;
    Zombie& zombie = Walking();
    int deaths = 0;
    zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    zombie.Kill();
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_EQ(zombie.State(), ZombieState::Dead);
    EXPECT_TRUE(zombie.IsRagdollEnabled());
    EXPECT_FALSE(targets->Contains(&zombie));
    // The kill volume's Kill through a hit volume changes nothing more.
    Volume(zombie, RagdollBones::Head).Kill();
    // Kill messages arrive with a frame, so the check that there are none needs this step to mean
    // anything.
    h.Step(FRAME);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(level->scoreboard->stats().kills, 0);
    EXPECT_TRUE(killMessages.empty());
    EXPECT_FALSE(zombie.IsDropDecided());
    EXPECT_EQ(spawner->GetRemoveCount(), 1);

    // The player's shot at the body makes the one report, with the head it takes off.
    Hit(zombie, RagdollBones::Head, TestDamage(50.0f, gun));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    EXPECT_EQ(level->scoreboard->stats().headshots, 1);
    EXPECT_EQ(HeadshotsOfTheGun(), 1);
    EXPECT_TRUE(zombie.IsDropDecided());
    EXPECT_GE(Drops(zombie).drops, 1);
    EXPECT_EQ(spawner->GetRemoveCount(), 1) << "it waits in the removal list once";
    // The scoreboard and the event are up to date inside the hit; the kill message needs this
    // frame.
    h.Step(FRAME);
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), gun);

    // No second report, whatever comes next.
    const int drops = Drops(zombie).drops;
    // Two kinds of blow are tried, a brutal one and an ordinary one, since each could reach the
    // report by its own way.
    TestDamage blow(1.0f, gun);
    blow.brutality = true;
    Hit(zombie, RagdollBones::Spine, blow);
    Hit(zombie, RagdollBones::Hips, TestDamage(50.0f, gun));
    h.Step(FRAME);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    EXPECT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(Drops(zombie).drops, drops);
}

TEST_F(ZombieWoundTest,
       APlasmaKillFreezesAndDissolvesTheBodyInCopiesOfItsMaterialsAndRestoresThemForTheNextLife)
{
    auto* plasma = world->AddComponent<Vexmoor::Weapons::Plasma>();
    Zombie& zombie = Walking();
    // Remembered before the kill swaps the renderer's material, to compare with once the dissolve
    // is over.
    engine::Material* own = zombie.BodyMaterial();
    Hit(zombie, RagdollBones::Spine, TestDamage(500.0f, plasma));
    Vexmoor::Enemies::ZombiePlasmaDeadAnimation& death = *zombie.PlasmaAnimation();
    EXPECT_TRUE(zombie.blackboard()->isPlasmaDead);
    EXPECT_FALSE(zombie.IsRagdollEnabled()) << "no ragdoll";
    EXPECT_NE(zombie.State(), ZombieState::Dead);
    EXPECT_NE(zombie.State(), ZombieState::Headshot);
    EXPECT_FLOAT_EQ(zombie.GetAnimator()->speed(), 0.0f) << "the pose freezes";
    // The dissolve writes its colour, scale and amount into a copy, so the zombie's own material
    // keeps its values and can simply be put back.
    EXPECT_EQ(zombie.BodyRenderer()->sharedMaterial(), death.BodyCopy());
    EXPECT_EQ(death.BodyCopy()->GetColor(Vexmoor::Enemies::ZombiePlasmaDeadAnimation::ID_COLOR),
              engine::Color::cyan());
    EXPECT_FLOAT_EQ(death.BodyCopy()->GetFloat(Vexmoor::Enemies::ZombiePlasmaDeadAnimation::ID_SCALE), 0.11f);
    EXPECT_EQ(level->scoreboard->stats().kills, 1);
    EXPECT_FALSE(zombie.RedyToRemove());

    int completions = 0;
    death.OnCompletedAnimation().AddListener([&] { ++completions; });
    // At 0.5 a second, 50 frames of 0.02 s give 0.5. Each frame adds 0.01, so the tolerance of
    // 0.02 allows for two frames.
    h.Steps(50, FRAME);
    EXPECT_NEAR(death.BodyCopy()->GetFloat(Vexmoor::Enemies::ZombiePlasmaDeadAnimation::ID_AMOUNT), 0.5f,
                0.02f)
        << "0.5 a second";
    // Paused: the dissolve waits.
    engine::Time::SetTimeScale(0.0f);
    const float held = death.BodyCopy()->GetFloat(Vexmoor::Enemies::ZombiePlasmaDeadAnimation::ID_AMOUNT);
    h.Steps(10, FRAME);
    EXPECT_FLOAT_EQ(death.BodyCopy()->GetFloat(Vexmoor::Enemies::ZombiePlasmaDeadAnimation::ID_AMOUNT), held);
    // The time scale is static and outlives this block; left at zero, the dissolve would never
    // complete.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GE(StepUntil([&] { return completions > 0; }, 60), 0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(zombie.BodyRenderer()->sharedMaterial(), own);
    EXPECT_FLOAT_EQ(zombie.GetAnimator()->speed(), 1.0f);
    EXPECT_TRUE(zombie.blackboard()->isPlasmaCompleteDead);
    // Completion restores the material and the animator first; the spawner takes the zombie back
    // in the frame after.
    h.Step(FRAME);
    EXPECT_FALSE(zombie.gameObject()->activeSelf()) << "recycled once dissolved";

    // A plasma death cut short by the pool leaves the copy's own material and a running animator.
    Zombie& second = Walking();
    Hit(second, RagdollBones::Spine, TestDamage(500.0f, plasma));
    h.Steps(10, FRAME);
    // The dissolve must still be running here, or the checks after the removal would pass without
    // testing anything.
    ASSERT_NE(second.BodyRenderer()->sharedMaterial(), second.BodyMaterial());
    spawner->Remove(&second, true);
    EXPECT_EQ(second.BodyRenderer()->sharedMaterial(), second.BodyMaterial());
    EXPECT_FLOAT_EQ(second.GetAnimator()->speed(), 1.0f);
    EXPECT_FALSE(second.PlasmaAnimation()->IsRunning());
}

TEST_F(ZombieWoundTest, APlasmaShotAtACorpseLeavesItsDissolveAlone)
{
    auto* plasma = world->AddComponent<Vexmoor::Weapons::Plasma>();
    Zombie& zombie = Walking();
    Hit(zombie, RagdollBones::Spine, TestDamage(500.0f, gun));
    ASSERT_EQ(zombie.State(), ZombieState::Dead);
    // The corpse already has its ordinary dissolve. Were this shot taken as a plasma death, the
    // flag below would be set and a second ending would start on the same body.
    Hit(zombie, RagdollBones::Spine, TestDamage(10.0f, plasma));
    EXPECT_FALSE(zombie.blackboard()->isPlasmaDead);
    EXPECT_GE(StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 250), 0)
        << "the dissolve ends and the spawner takes the corpse back";
}

TEST_F(ZombieWoundTest, ATurretThatHitsTheZombieBecomesItsTarget)
{
    engine::GameObject* kit = engine::GameObject::Create("Turret");
    auto* turret = kit->AddComponent<Vexmoor::Weapons::Turret>();
    Zombie& zombie = Walking();
    // Five points leave the zombie alive, so it can still turn on whoever hit it.
    Hit(zombie, RagdollBones::Spine, TestDamage(5.0f, turret));
    EXPECT_EQ(zombie.blackboard()->target.get(), turret);
}

TEST_F(ZombieWoundTest, AKindMissingFromTheScoreboardIsReportedAndTheZombieStillLeavesTheWave)
{
    // With no list of normal enemies the scoreboard cannot find the zombie's kind when the kill is
    // reported.
    level->scoreboard->SetNormalEnemies(nullptr);
    Zombie& zombie = Walking();
    int deaths = 0;
    zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    Hit(zombie, RagdollBones::Spine, TestDamage(500.0f, gun));
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(targets->Contains(&zombie));
    EXPECT_EQ(spawner->GetRemoveCount(), 1);
    const std::vector<std::string> errors = h.log().messages(engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searched for as a part of the message, so text around it may differ; the check above holds
    // the number of errors to one.
    EXPECT_NE(errors[0].find("Zombie is not in the database."), std::string::npos) << errors[0];
}

TEST_F(ZombieWoundTest, ADamageThatIsNotAZombieDamageFailsAtTheVolumeAndLeavesTheZombieAlone)
{
    // Implements IDamage alone, without the zombie's own damage interface. The volume's cast to
    // that interface fails with std::bad_cast before any health is taken; otherwise the 50 points
    // would leave 50.
    class PlainDamage final : public Vexmoor::IDamage
    {
    public:
        DamageType GetDamageType() const override { return DamageType::Buff; }
        float GetDamage(const Vexmoor::IMortal&) const override { return 50.0f; }
        Vector3 GetPositon() const override { return {}; }
        Vector3 GetDirection() const override { return {}; }
        Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override { return {}; }
        Vexmoor::Script* GetAggressor() const override { return nullptr; }
    };
    Zombie& zombie = Walking();
    EXPECT_THROW(Hit(zombie, RagdollBones::Spine, PlainDamage()), std::bad_cast);
    EXPECT_FLOAT_EQ(zombie.Health(), 100.0f);
}

} // namespace

/*
 * Checks the timing between shots and the scripts that link weapon animations to weapons. The gate
 * tests run WeaponPendingShotController alone or inside a real pistol and count the shots let
 * through. The animation tests mostly build small controllers in code, hand them to an animator as
 * raw pointers and either let the states play or force them with AnimatorTestDriver. Counting
 * classes stand in for the gun and the magazine, placed above the model in the hierarchy so that
 * the state behaviours can reach them. Frames last 0.02 s unless a step names another length.
 */
#include "WeaponsTestSupport.h"

#include "engine/animation/AnimatorTestDriver.h"
#include "engine/runtime/Time.h"
#include "game/player/AnimatorCallbacks.h"
#include "game/weapons/BulletShellParticle.h"
#include "game/weapons/Gun.h"
#include "game/weapons/IRelodableWeapon.h"
#include "game/weapons/SemiAutoGun.h"
#include "game/weapons/WeaponPendingShotController.h"
#include "game/weapons/animations/AutoGunAnimator.h"
#include "game/weapons/animations/FixSoundWeaponEvent.h"
#include "game/weapons/animations/StateAutoGunShoot.h"
#include "game/weapons/animations/StateReloadLoopLimitedTimes.h"
#include "game/weapons/animations/StateWeaponBack.h"

using Vexmoor::Weapons::Gun;
using Vexmoor::Weapons::IRelodableWeapon;
using Vexmoor::Weapons::SemiAutoGun;
using Vexmoor::Weapons::WeaponPendingShotController;
using Vexmoor::Weapons::WeaponSettings;
namespace Animations = Vexmoor::Weapons::Animations;

namespace {

// A controller of one layer built in code: each state is (name, tag, clip length, looping).
struct StateDescription
{
    const char* name;
    // Tests choose state names freely, such as "Zoom" with the tag SCOPE_IN, so it is the tag by
    // which the drivers tell what is playing.
    const char* tag;
    float length;
    bool loop;
};
// No entry state is set here, so a test that lets the machine run lists the state it begins in
// first.
std::unique_ptr<engine::AnimatorController>
Controller(std::initializer_list<StateDescription> states,
           std::initializer_list<engine::AnimatorControllerParameter> parameters)
{
    auto controller = std::make_unique<engine::AnimatorController>();
    controller->parameters = parameters;
    engine::AnimatorControllerLayer layer;
    layer.name = "Base";
    for (const StateDescription& described : states) {
        engine::AnimatorState state;
        state.name = described.name;
        state.tag = described.tag;
        state.clip.length = described.length;
        state.clip.loop = described.loop;
        layer.stateMachine.states.push_back(state);
    }
    // The layer is copied in, so its states have to be complete before this line. A caller that
    // adds behaviours or transitions later must reach them through the controller and call Build
    // again.
    controller->layers.push_back(layer);
    controller->Build();
    return controller;
}

// Sets only name and type, which leaves the starting value at the engine's default.
engine::AnimatorControllerParameter Parameter(const char* name, engine::AnimatorControllerParameterType type)
{
    engine::AnimatorControllerParameter parameter;
    parameter.name = name;
    parameter.type = type;
    return parameter;
}

// A gun that counts its real shots; it always has bullets.
class CountingGun final : public Gun
{
public:
    void Shoot() override {}
    void ReleaseShoot() override {}
    // Keeps a shoot state from holding back for want of bullets, so the count depends on timing
    // alone.
    bool BulletsAreAvailableToShoot() override { return true; }
    void LastBulletFired() override {}
    void UpdateWeaponBulletsCountHud() override {}
    // The shoot state behaviour ends up here, not in Shoot, so only this call is counted.
    void BeginRealShoot() override { ++realShots; }
    int realShots = 0;
};

// A magazine that counts its refills.
class CountingMagazine final : public Vexmoor::Script, public IRelodableWeapon
{
public:
    // Stays at 0 of 6 however often it is refilled, so a reload loop that looks at the count does
    // not find the magazine full.
    int MagazineBullets() const override { return 0; }
    int MagazineCapacity() override { return 6; }
    void RealReloadMagazine() override { ++refills; }
    void Reload() override {}
    void SetMagazine(float) override {}
    int refills = 0;
};

using FireRateGate = weapontest::WeaponsTest;

TEST_F(FireRateGate, TheGateReopensOnTheFrameAfterTheWaitHasPassed)
{
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<WeaponPendingShotController>();
    gate->SetWaitTime(0.5f);
    gate->Intialize();
    EXPECT_TRUE(gate->IsShotDisable()) << "closed until its owner opens it";
    // The gate starts closed, so it is opened first; DisableShot then closes it and starts the
    // wait from zero.
    gate->ForceEnabledShoot();
    gate->DisableShot();
    // Reaching 0.5 exactly does not count as past the wait. At 0.75 the wait is over, but the gate
    // is still closed in that frame and opens in the next one. Steps of 0.25 add up without
    // rounding, so the boundary is hit exactly.
    for (float expected : {0.25f, 0.5f, 0.75f}) {
        h.Step(0.25f);
        EXPECT_TRUE(gate->IsShotDisable());
        EXPECT_FLOAT_EQ(gate->timer()->time(), expected);
    }
    h.Step(0.25f);
    EXPECT_TRUE(gate->IsShotEnable());
}

TEST_F(FireRateGate, PressesDuringTheWaitGiveExactlyOneShotWhenTheGateReopens)
{
    Vexmoor::Weapons::Weapon& pistol = BuildAndRaise(OwnedDefinition(weapontest::BERETTA, 30));
    // A cast to a reference throws if the pistol is of another kind, so the test cannot go on with
    // the wrong weapon.
    auto& gun = dynamic_cast<SemiAutoGun&>(pistol);
    gun.Shoot();
    h.Step();
    // Both presses fall inside the wait. The gate remembers that a press is pending, not how many
    // there were, so they count as one.
    gun.Shoot();
    gun.Shoot();
    EXPECT_EQ(level->scoreboard->stats().shots, 1);
    // With the step above this makes 12 frames, or 0.24 s. Three more bring it to 0.30 s, and the
    // gate has reopened by then.
    h.Steps(11);
    EXPECT_EQ(level->scoreboard->stats().shots, 1) << "0.24 s: still waiting";
    h.Steps(3);
    EXPECT_EQ(level->scoreboard->stats().shots, 2) << "the waiting press fired on the reopening frame";
    EXPECT_TRUE(gun.PendingShot()->IsShotDisable()) << "and closed the gate again";
    // 0.6 s is longer than the wait, so a second stored press would have fired by now.
    h.Steps(30);
    EXPECT_EQ(level->scoreboard->stats().shots, 2) << "the second press was dropped";
}

TEST_F(FireRateGate, ForcingTheGateOpenForgetsThePendingPressAndANewWaitTimeAppliesAtOnce)
{
    auto* gate = engine::GameObject::Create("Gate")->AddComponent<WeaponPendingShotController>();
    int shots = 0;
    gate->OnShoot.Add([&shots] { ++shots; });
    gate->SetWaitTime(0.5f);
    gate->Intialize();
    gate->ForceEnabledShoot();
    gate->DisableShot();
    gate->EnablePendingShoot();
    h.Step(0.25f);
    // Opening by force also clears the pending press. Without that, the press made before would
    // fire later although the gate was opened for another reason.
    gate->ForceEnabledShoot();
    EXPECT_TRUE(gate->IsShotEnable());
    EXPECT_FALSE(gate->IsPendingShot());
    // One second, twice the wait, gives a leftover press time to show itself.
    h.Steps(4, 0.25f);
    EXPECT_EQ(shots, 0);

    gate->DisableShot();
    h.Step(0.25f);
    // The timer already stands at 0.25, past the new 0.2, so the next frame opens the gate and
    // fires the pending press. Under the old wait of 0.5 that frame would only reach 0.5 and the
    // gate would stay closed.
    gate->SetWaitTime(0.2f);
    gate->EnablePendingShoot();
    h.Step(0.25f);
    EXPECT_TRUE(gate->IsShotEnable()) << "the running wait took the new time";
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(gate->IsPendingShot());
}

// Adds nothing to the shared fixture; it gives the animation tests their own suite name.
class WeaponAnimationDrivers : public weapontest::WeaponsTest
{
};

TEST_F(WeaponAnimationDrivers, TheAimPoseLastsItsDurationAfterARiseAndReturnsWhenThePlayerWalks)
{
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    // Set before the weapon is built and raised, because raising it already starts the aim pose.
    beretta.aimAnimationDuration = 0.5f;
    Vexmoor::Weapons::Weapon& weapon = BuildAndRaise(beretta);
    Animations::WeaponAnimation& driver = *weapon.AnimatorController();
    engine::Animator& animator = *driver.animator();
    // A speed of zero is not passed on as it is: the animator gets a small floor value instead,
    // while the driver still counts the player as standing.
    weapon.SetPlayerVelocity(0.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("WalkVelocity"), 0.05f) << "at rest the walk speed reads 0.05";
    h.Step();
    EXPECT_TRUE(driver.IsStanding());
    EXPECT_FALSE(headBob->enabled());
    EXPECT_FALSE(sway->IsAnimationActive());
    EXPECT_TRUE(animator.GetBool("Aim")) << "raised " << DRAW_FRAMES << " frames ago";
    // The 0.5 s began during the raise and not here, so ten more frames, 0.2 s, are enough to use
    // up what was left.
    h.Steps(10);
    EXPECT_FALSE(animator.GetBool("Aim")) << "relaxed after 0.5 s";

    weapon.SetPlayerVelocity(0.8f);
    h.Step();
    EXPECT_FALSE(driver.IsStanding());
    EXPECT_TRUE(animator.GetBool("Aim")) << "starting to walk raises it again";
    EXPECT_TRUE(headBob->enabled());
    EXPECT_TRUE(sway->IsAnimationActive());
    // Counted from the first walking frame, this is 21 frames or 0.42 s, still inside the pose.
    // Ten more make 0.62 s. If walking on restarted the pose, it would still be held then.
    h.Steps(20);
    EXPECT_TRUE(animator.GetBool("Aim")) << "walking on does not restart it";
    h.Steps(10);
    EXPECT_FALSE(animator.GetBool("Aim"));
}

TEST_F(WeaponAnimationDrivers, DuringAScopeTransitionTheShotPlaysNoAnimationYetTheGunFires)
{
    using Type = engine::AnimatorControllerParameterType;
    WeaponSettings& beretta = OwnedDefinition(weapontest::BERETTA, 30);
    // The controller declares both scope triggers and the shot trigger, so a shot trigger that
    // stays unset below is the driver's choice and not a missing parameter.
    auto scoped = Controller({{"Idle", "", 1.0f, true}, {"Zoom", "SCOPE_IN", 1.0f, false}},
                             {Parameter("is-scope", Type::Bool), Parameter("Shoot", Type::Trigger),
                              Parameter("scope-in", Type::Trigger), Parameter("scope-out", Type::Trigger)});
    beretta.animator = scoped.get();
    Vexmoor::Weapons::Weapon& weapon = BuildAndRaise(beretta);
    auto& driver = dynamic_cast<Animations::GunAnimator&>(*weapon.AnimatorController());
    engine::Animator& animator = *driver.animator();
    engine::AnimatorTestDriver states(animator);
    // Freezing comes before forcing the state, so that the transition holds still while the driver
    // is questioned.
    states.SetFrozen(true);
    states.SetState(0, "Zoom");
    // What follows means nothing outside a transition, so the test stops here if the driver does
    // not see one.
    ASSERT_TRUE(driver.IsScopeTransition());

    weapon.Shoot();
    // GetBool also reads triggers: it is true while a trigger is set and has not been used up.
    EXPECT_FALSE(animator.GetBool("Shoot")) << "no shot animation";
    EXPECT_EQ(level->scoreboard->stats().shots, 1) << "the shot itself fires";
    // A change of scope is still accepted while a transition is playing; only the shot animation
    // is held back.
    driver.Scope(true);
    EXPECT_TRUE(driver.IsScope());
    EXPECT_TRUE(animator.GetBool("scope-in"));
}

TEST_F(WeaponAnimationDrivers, AnAutomaticDriverReportsItsLoopAndFiresTheLoopTriggerOnlyWhenDeclared)
{
    using Type = engine::AnimatorControllerParameterType;
    struct Case
    {
        bool declared;
    };
    // The two cases differ in one parameter, the loop trigger. The driver must cope with
    // controllers that lack it.
    for (Case c : {Case{false}, Case{true}}) {
        // Both arms spell out the list type because a bare braced list cannot be an operand of the
        // conditional operator.
        auto controller = Controller(
            {{"Idle", "", 1.0f, true}, {"First", "FIRST_SHOOT", 0.1f, false}, {"Loop", "SHOOT", 0.1f, true}},
            c.declared
                ? std::initializer_list<engine::AnimatorControllerParameter>{Parameter("Shoot", Type::Bool),
                                                                             Parameter("is-first-shot",
                                                                                       Type::Trigger),
                                                                             Parameter("go-to-shot-loop",
                                                                                       Type::Trigger)}
                : std::initializer_list<engine::AnimatorControllerParameter>{
                      Parameter("Shoot", Type::Bool), Parameter("is-first-shot", Type::Trigger)});
        engine::GameObject* model = engine::GameObject::Create("Rifle Model");
        model->AddComponent<engine::Animator>()->SetController(controller.get());
        model->AddComponent<Vexmoor::AnimatorCallbacks>();
        auto* driver = model->AddComponent<Animations::AutoGunRelodableAnimator>();
        int starts = 0;
        int ends = 0;
        driver->OnStartLoopShot.Add([&starts] { ++starts; });
        driver->OnEndLoopShot.Add([&ends] { ++ends; });
        h.Step();
        engine::Animator& animator = *driver->animator();
        engine::AnimatorTestDriver states(animator);
        // A frozen animator does not use up triggers or move on by itself, so the state changes
        // below are exactly those the test makes.
        states.SetFrozen(true);

        driver->Shoot();
        EXPECT_TRUE(animator.GetBool("Shoot"));
        driver->GoToShotLoop();
        EXPECT_EQ(animator.GetBool("go-to-shot-loop"), c.declared);
        // Cleared by hand so that a second trigger from the same burst would be visible. The
        // driver must remember that it has already asked for the loop.
        animator.ResetTrigger("go-to-shot-loop");
        driver->GoToShotLoop();
        EXPECT_FALSE(animator.GetBool("go-to-shot-loop")) << "once per burst";
        states.SetState(0, "First");
        h.Step();
        EXPECT_TRUE(driver->IsShooting());
        // The driver learns of the loop by watching the state during a frame, so the start and end
        // events need a step after each forced change.
        states.SetState(0, "Loop");
        h.Step();
        EXPECT_EQ(starts, 1);
        states.SetState(0, "Idle");
        h.Step();
        EXPECT_EQ(ends, 1);
        driver->ShootOut();
        EXPECT_FALSE(animator.GetBool("Shoot"));
        // The animator holds a raw pointer to the controller, which is freed at the end of this
        // pass, so the model has to go at once and not at the end of a frame.
        engine::DestroyImmediate(model);
    }
}

TEST_F(WeaponAnimationDrivers, ALoopingShootStateFiresOncePerLoopFromItsSecondLoopOn)
{
    auto controller = Controller({{"Loop", "SHOOT", 1.0f, true}}, {});
    auto behaviour = std::make_shared<Animations::StateAutoGunShoot>();
    // The shot falls halfway through the clip. With a clip of 1 s, the state's time in loops
    // equals its time in seconds.
    behaviour->normalizedShootTime = 0.5f;
    // The behaviour is added after Controller has already built the graph, which is why Build is
    // called a second time.
    controller->layers[0].stateMachine.states[0].behaviours.push_back({"StateAutoGunShoot", behaviour});
    controller->Build();
    auto* gun = engine::GameObject::Create("Gun")->AddComponent<CountingGun>();
    engine::GameObject* model = engine::GameObject::Create("Model");
    // The behaviour has no direct reference to a gun, so the model is placed under the one that
    // should receive its shots.
    model->transform()->SetParent(gun->transform(), false);
    model->AddComponent<engine::Animator>()->SetController(controller.get());

    // Frames of 0.02 s: the state's time runs 1.4, 1.6, 2.6, 3.6 at the checks.
    const std::pair<int, int> checks[] = {{70, 0}, {10, 1}, {50, 2}, {50, 3}};
    // Each pair holds the frames to add and the total shots expected. 70 frames reach 1.4 and give
    // none, although 0.5 has gone by in the first loop. The shots come at 1.5, 2.5 and 3.5, so the
    // totals at 1.6, 2.6 and 3.6 are 1, 2 and 3.
    for (auto [frames, shots] : checks) {
        h.Steps(frames);
        EXPECT_EQ(gun->realShots, shots) << "at " << engine::Time::time() << " s";
    }
}

TEST_F(WeaponAnimationDrivers, AReloadLoopRefillsAtItsStartAndAtEachNewLoop)
{
    auto controller = Controller({{"Shells", "Reload", 0.5f, true}}, {});
    // Passing null gives only the type name, so the behaviour is created from that name and keeps
    // its default settings.
    controller->layers[0].stateMachine.states[0].behaviours.push_back(
        {"StateReloadLoopLimitedTimes", nullptr});
    controller->Build();
    auto* magazine = engine::GameObject::Create("Shotgun")->AddComponent<CountingMagazine>();
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(magazine->transform(), false);
    model->AddComponent<engine::Animator>()->SetController(controller.get());
    h.Steps(2);
    EXPECT_EQ(magazine->refills, 1);
    // Together with the two frames above this is 71 frames, or 1.42 s. Loops of 0.5 s start at 0,
    // 0.5 and 1.0 s, which makes three refills; the next would come at 1.5 s.
    h.Steps(69);
    EXPECT_EQ(magazine->refills, 3) << "three loops, three refills";
}

TEST_F(WeaponAnimationDrivers, LeavingAWeaponBackStateReturnsToThePreviousWeapon)
{
    auto controller = Controller({{"Throw", "", 0.2f, false}, {"Idle", "", 1.0f, true}}, {});
    controller->layers[0].stateMachine.states[0].behaviours.push_back({"StateWeaponBack", nullptr});
    engine::AnimatorStateTransition back;
    back.destination = "Idle";
    // The transition has no condition, so the end of the clip is what moves the machine on to
    // "Idle".
    back.hasExitTime = true;
    controller->layers[0].stateMachine.states[0].transitions.push_back(back);
    controller->Build();
    engine::GameObject::Create("Grenade Model")
        ->AddComponent<engine::Animator>()
        ->SetController(controller.get());
    // Five frames are 0.1 s, half of the 0.2 s throw, so the state has not been left. Ten more
    // reach 0.3 s, and the exit has happened once by then.
    h.Steps(5);
    EXPECT_EQ(player->restores, 0);
    h.Steps(10);
    EXPECT_EQ(player->restores, 1);
}

TEST_F(WeaponAnimationDrivers, TheRelayForwardsEachEventOnlyToTheWeaponKindItIsFor)
{
    Vexmoor::Weapons::Weapon& pistol = BuildAndRaise(OwnedDefinition(weapontest::BERETTA, 30));
    Vexmoor::Weapons::Weapon& pump = BuildAndRaise(OwnedDefinition(weapontest::SHOTGUN, 30));
    auto* pistolRelay = pistol.CurrentWeapon()->model->GetComponent<Animations::FixSoundWeaponEvent>();
    auto* pumpRelay = pump.CurrentWeapon()->model->GetComponent<Animations::FixSoundWeaponEvent>();

    pistolRelay->PlayShotSound();
    EXPECT_EQ(Sound().AudibleInstanceCount("event:/Sounds/Weapons/1-Beretta/ShootSingle"), 1u);
    pistolRelay->ThrowShell();
    // Shells are added up over all emitters on the model, so one that fired too many, or a second
    // one that joined in, would raise the total above 1.
    int shells = 0;
    for (auto* shell :
         pistol.CurrentWeapon()->model->GetComponentsInChildren<Vexmoor::Weapons::BulletShellParticle>())
        shells += shell->particleSystem()->particleCount();
    EXPECT_EQ(shells, 1);

    auto& magazine = dynamic_cast<IRelodableWeapon&>(pistol);
    // Starting from 3 makes the refill visible, as a magazine that was already full would also
    // read 15 afterwards.
    magazine.SetMagazine(3.0f);
    pistolRelay->RealReloadMagazine();
    EXPECT_EQ(magazine.MagazineBullets(), 15);

    auto& pumpGun = dynamic_cast<SemiAutoGun&>(pump);
    auto& pistolGun = dynamic_cast<SemiAutoGun&>(pistol);
    // Both guns are closed first, so an event that wrongly opened the pistol would be noticed.
    pumpGun.DisableShot();
    pistolGun.DisableShot();
    pistolRelay->ShotgunEnabledShoot();
    EXPECT_FALSE(pistolGun.IsShotEnabled()) << "only the pump shotgun takes this event";
    pumpRelay->ShotgunEnabledShoot();
    EXPECT_TRUE(pumpGun.IsShotEnabled());

    // The four handlers share one signature, so they fit in a single list of member pointers.
    // Calling them on a pistol must neither fail nor open its gate.
    for (auto event :
         {&Animations::FixSoundWeaponEvent::ThrowGrenade, &Animations::FixSoundWeaponEvent::ScopeIn,
          &Animations::FixSoundWeaponEvent::Detonate, &Animations::FixSoundWeaponEvent::RocketEnable})
        (pistolRelay->*event)();
    EXPECT_FALSE(pistolGun.IsShotEnabled()) << "events of other kinds change nothing";
    // Looked up by name, as text, because a clip event names its receiver that way; the pistol's
    // relay needs the method even though a pistol has no turret.
    EXPECT_TRUE(engine::TypeRegistry::Global().HasMethod(*pistolRelay, "OnAssembleTurret"))
        << "every clip event has a receiver";
}

} // namespace

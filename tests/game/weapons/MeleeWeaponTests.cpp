// Melee weapons: a swing resolved at its clip's hit event, the attack gate, the katana's clip cycle, the
// explosion-style blow, the knife's throws and their count, and the chainsaw's fuel and loop sound.

#include "MeleeThrownTestSupport.h"

#include <cmath>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "game/weapons/Chainsaw.h"
#include "game/weapons/Katana.h"
#include "game/weapons/Knife.h"
#include "game/weapons/KnifeThrowing.h"
#include "game/weapons/animations/MeleeWeaponAnimator.h"
#include "game/world/TemplatePool.h"

namespace {

using engine::Vector3;
using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::Chainsaw;
using Vexmoor::Weapons::Katana;
using Vexmoor::Weapons::Knife;
using Vexmoor::Weapons::KnifeThrowing;
using Vexmoor::Weapons::Animations::KatanaAnimator;
using weapontest::TestTarget;

constexpr const char* KATANA_IMPACT = "event:/Sounds/Weapons/16-Katana/Impact";
constexpr const char* CHAINSAW_LOOP = "event:/Sounds/Weapons/17-Chainsaw/Shoot";

// Each test starts from a weapon built and raised by Build. Shoot only begins a swing, and its
// blow lands at the hit event some frames later, so a test has to step frames between the press
// and its checks.
class MeleeWeapons : public weapontest::MeleeThrownTest
{
protected:
    // Where a blow's box sits: `ahead` metres in front of the attack point, along the view.
    Vector3 Ahead(const Vexmoor::Weapons::MeleeWeapon& weapon, float ahead) const
    {
        // The offset runs along world +z instead of the attack point's own forward, so the result
        // lies along the view only while the player looks that way.
        return weapon.AttackPoint()->position() + Vector3::forward() * ahead;
    }
    int AttackSeq(const Vexmoor::Weapons::Weapon& weapon) const
    {
        return weapon.AnimatorController()->animator()->GetInteger(KatanaAnimator::ID_ATTACK_SEQ);
    }
    // The loop sound's "Loop" parameter (-1 without a live loop).
    float LoopParameter() const
    {
        // Takes the first started loop whose instance still answers the query. An instance that
        // gives no Ok result is passed over, and -1 cannot be mistaken for the 0 (idle) and 1
        // (cutting) the tests expect.
        for (const engine::AudioRecordEntry& entry : engine::Audio::system().record()) {
            float value = 0.0f;
            if (entry.kind == engine::AudioRecordKind::Started && entry.path() == CHAINSAW_LOOP &&
                entry.instance.GetParameter("Loop", value) == engine::AudioResult::Ok)
                return value;
        }
        return -1.0f;
    }
};

TEST_F(MeleeWeapons, AKatanaSwingHitsEveryAttackableInItsBoxOnceAtTheClipsHitEventAndSoundsOneImpact)
{
    Katana& katana = Build<Katana>(weapontest::KATANA);
    ASSERT_NE(katana.AttackPoint(), nullptr) << "the sample model's \":weapon\" part";
    // The side targets are 0.4 off the centre with boxes of 0.3, so their near faces are 0.25 away
    // sideways and the blow's box must reach at least that far. The one left outside stands 2
    // metres further along the view.
    const Vector3 centre = Ahead(katana, 0.4f);
    std::vector<TestTarget*> targets = {&Receiver(centre), &Receiver(centre + Vector3(0.4f, 0, 0.2f)),
                                        &Receiver(centre + Vector3(-0.4f, 0.2f, -0.2f))};
    TestTarget& outside = Receiver(centre + Vector3(0, 0, 2.0f));
    // An object on the hit layer that cannot be hurt sits among the targets. It must neither take
    // one of their blows nor add an impact sound.
    engine::GameObject& wall = PlaceWall(centre + Vector3(0, 0, 0.3f), {0.2f, 0.2f, 0.2f});
    wall.SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);

    katana.Shoot();
    EXPECT_TRUE(katana.IsAttacking());
    // Three frames stay short of the hit event, and the 30 after them carry the clip past the
    // event and on to the end of the attack state.
    h.Steps(3);
    for (const TestTarget* target : targets)
        EXPECT_TRUE(target->received.empty()) << "nothing is hit before the clip's hit event";
    h.Steps(30);

    for (const TestTarget* target : targets) {
        ASSERT_EQ(target->received.size(), 1u) << "each attackable of the box once";
        EXPECT_EQ(target->received[0].damage, 90.0f);
        EXPECT_EQ(target->received[0].aggressor, &katana);
    }
    EXPECT_TRUE(outside.received.empty());
    EXPECT_EQ(OneShots(KATANA_IMPACT), 1u) << "one swing, one impact";
    EXPECT_FALSE(katana.IsAttacking()) << "the attack state ended the swing";
    EXPECT_EQ(katana.CrossairRecoilPercentage(), 1.0f);
}

TEST_F(MeleeWeapons, ASwingThatTouchesOnlyWhatCannotBeHurtPlaysNoImpact)
{
    Katana& katana = Build<Katana>(weapontest::KATANA);
    // The wall stands at the centre used for the targets in the test above, so the box does meet
    // it. The silence therefore comes from its having nothing to hurt and not from a miss.
    engine::GameObject& wall = PlaceWall(Ahead(katana, 0.4f), {0.3f, 0.3f, 0.3f});
    wall.SetLayer(Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
    katana.Shoot();
    h.Steps(30);
    EXPECT_EQ(OneShots(KATANA_IMPACT), 0u);
}

TEST_F(MeleeWeapons, TheGateQueuesOneSwingAndTheKatanaCyclesItsFourClips)
{
    Katana& katana = Build<Katana>(weapontest::KATANA);
    auto* driver = dynamic_cast<KatanaAnimator*>(katana.AnimatorController());
    ASSERT_NE(driver, nullptr);
    katana.Shoot();
    katana.Shoot();
    katana.Shoot();
    EXPECT_EQ(driver->AttackCounter(), 1) << "the second press waits at the gate, the third is dropped";
    // Forty frames are enough for the first swing to end and the queued one to start. The next
    // forty pass without a press, so a counter still at 2 shows that the third press was not kept.
    h.Steps(40);
    EXPECT_EQ(driver->AttackCounter(), 2) << "the waiting swing started when the gate reopened";
    h.Steps(40);
    EXPECT_EQ(driver->AttackCounter(), 2);

    // The clip number follows the swing counter modulo 4. Two swings have been made, so the list
    // starts at 2, and the four presses below bring the counter to 3, 4, 5 and 6, which gives 3,
    // 0, 1 and 2.
    std::vector<int> sequence = {AttackSeq(katana)};
    for (int swing = 0; swing < 4; ++swing) {
        katana.Shoot();
        sequence.push_back(AttackSeq(katana));
        h.Steps(40);
    }
    EXPECT_EQ(sequence, (std::vector<int>{2, 3, 0, 1, 2}));

    // The counter stands at 6 here. This press makes it 7 and the next one waits at the gate, so
    // reaching 8 without a single frame stepped depends on Rise opening the gate.
    katana.Shoot();
    katana.Shoot();
    katana.Rise();
    katana.Shoot();
    EXPECT_EQ(driver->AttackCounter(), 8) << "raising the katana opens its gate at once";
}

TEST_F(MeleeWeapons, ARagdollingBlowIsAnExplosionStyleBlowPushingAwayFromTheAttackPoint)
{
    auto* settings = Assets().Load<Vexmoor::Weapons::WeaponSettings>(weapontest::KATANA);
    // Set before Build, which loads the same path again. The test relies on that load returning
    // this same object, so that the weapon sees the change.
    settings->meleeSettings.ragdoll = true;
    Katana& katana = Build<Katana>(weapontest::KATANA);
    // Standing 0.3 to the side and 0.5 ahead puts the line from the attack point off the view, at
    // roughly (0.51, 0, 0.86).
    weapontest::BlowRecorder* recorder = &Recorder(Ahead(katana, 0.5f) + Vector3(0.3f, 0, 0));
    engine::GameObject* object = recorder->gameObject();

    katana.Shoot();
    h.Steps(30);
    ASSERT_EQ(recorder->blows.size(), 1u);
    const weapontest::BlowRecorder::Blow& blow = recorder->blows[0];
    EXPECT_EQ(blow.type, Vexmoor::DamageType::Explosion);
    EXPECT_EQ(blow.damage, 90.0f);
    EXPECT_TRUE(blow.ragdoll);
    // The comparison is exact and made after all 30 frames, so the attack point has to be back at,
    // or still in, the place it had at the hit event.
    EXPECT_EQ(blow.force.position, katana.AttackPoint()->position()) << "pushed from the attack point";
    const Vector3 away = (object->transform()->position() - katana.AttackPoint()->position()).normalized();
    // For a unit direction, a dot product above 0.5 means less than 60 degrees away from the
    // straight line between attack point and recorder.
    EXPECT_GT(Vector3::Dot(blow.force.direction, away), 0.5f);
}

// ---- Knife -------------------------------------------------------------------------------------

class Knives : public MeleeWeapons
{
protected:
    // AddAmmo takes a difference, so adding the wanted count minus the held one sets an exact
    // count whatever the build left. With 6 held and 3 wanted it adds -3. A wanted count outside 0
    // to 6 would be clamped.
    Knife& Thrower(int knives = 6)
    {
        Knife& knife = Build<Knife>(weapontest::KNIFE, 0, {AttachmentId::KnifeThrower});
        knife.AddAmmo(knives - knife.GetAmmo());
        return knife;
    }
    std::vector<KnifeThrowing*> Flying(const Knife& knife) const
    {
        std::vector<KnifeThrowing*> flying;
        // ForEach also visits knives at rest in the pool. Being active is what tells a thrown
        // knife from a waiting one.
        knife.Knives()->pool().ForEach([&flying](KnifeThrowing& thrown) {
            if (thrown.gameObject()->activeSelf()) flying.push_back(&thrown);
        });
        return flying;
    }
};

TEST_F(Knives, TheCountIsClampedToTheThrowersMaximumAndRefilledForEachScene)
{
    Knife& knife = Thrower();
    EXPECT_EQ(knife.MaxAmmo(), 6);
    struct Case
    {
        int carried;
        int given;
        int expected;
    };
    // 4 + 5 = 9 is cut to 6, 4 - 10 = -6 is raised to 0, and 2 + 1 = 3 passes unchanged.
    for (const Case& c : {Case{4, 5, 6}, Case{4, -10, 0}, Case{2, 1, 3}}) {
        knife.AddAmmo(c.carried - knife.GetAmmo());
        knife.AddAmmo(c.given);
        EXPECT_EQ(knife.GetAmmo(), c.expected) << c.carried << " + " << c.given;
    }
    // The reset is a routine, so it needs a few frames to run through. The last case left 3
    // knives, which makes the 6 afterwards a real refill, and the pool must not have grown on the
    // way.
    player->StartRoutine(knife.ResetWeapon(nullptr));
    h.Steps(3);
    EXPECT_EQ(knife.GetAmmo(), 6);
    EXPECT_EQ(knife.Knives()->pool().Count(), Knife::KNIFE_POOL_SIZE);
}

TEST_F(Knives, AThrowTakesAKnifeAtThePressAndSendsItFromTheBladeAlongTheViewAtTheClipsEvent)
{
    Knife& knife = Thrower(3);
    ASSERT_TRUE(knife.IsThrowerActive());
    knife.SecondaryShoot();
    EXPECT_EQ(knife.GetAmmo(), 2) << "counted at the press";
    EXPECT_TRUE(knife.IsThrowing());
    knife.SecondaryShoot();
    EXPECT_EQ(knife.GetAmmo(), 2) << "one throw at a time";
    EXPECT_TRUE(Flying(knife).empty());

    // Read at the press, while the knife appears only at the clip's event. The tolerance of 0.5
    // leaves room for what the blade and the knife have moved by then.
    const Vector3 blade = knife.AttackPoint()->position();
    ASSERT_TRUE(RunUntil([&] { return !Flying(knife).empty(); }, 40));
    KnifeThrowing* thrown = Flying(knife).front();
    EXPECT_LT((thrown->transform()->position() - blade).magnitude(), 0.5f);
    EXPECT_EQ(thrown->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::GRENADE);
    h.Steps(3);
    const engine::Rigidbody* body = thrown->GetComponent<engine::Rigidbody>();
    EXPECT_GT(body->velocity().z, 15.0f) << "along the view with the thrower's impulse";
    ASSERT_TRUE(RunUntil([&] { return !knife.IsThrowing(); }, 60)) << "the throw state's end";
}

TEST_F(Knives, AThrowIsRefusedWithoutTheThrowerWithoutKnivesAndDuringASwing)
{
    // The bare knife has to come first. Build unlocks attachments on the loaded definition but
    // never locks them, so a thrower fitted by a later case would still be there.
    Knife& bare = Build<Knife>(weapontest::KNIFE);
    bare.AddAmmo(3);
    bare.SecondaryShoot();
    EXPECT_FALSE(bare.IsThrowing()) << "no thrower fitted";
    EXPECT_FALSE(bare.IsSecondaryShootEnable());

    Knife& empty = Thrower(0);
    empty.SecondaryShoot();
    EXPECT_FALSE(empty.IsThrowing()) << "no knife left";

    // Thrower and knives are both present here, so the running swing is the only ground for
    // refusal. The count staying at 2 shows that the refusal comes before a knife is taken.
    Knife& swinging = Thrower(2);
    swinging.Shoot();
    swinging.SecondaryShoot();
    EXPECT_FALSE(swinging.IsThrowing()) << "a swing runs";
    EXPECT_EQ(swinging.GetAmmo(), 2);
}

// ---- Chainsaw ----------------------------------------------------------------------------------

TEST_F(MeleeWeapons, TheChainsawBurnsFuelFromItsFirstHitEventAndTheSavedCountFollowsInWholeUnits)
{
    auto* settings = Assets().Load<Vexmoor::Weapons::WeaponSettings>(weapontest::CHAINSAW);
    // At 2 units a second a frame of 0.02 s burns 0.04, so the 3 units last about 75 frames of
    // cutting. The value must be set before Build for the saw to work with it.
    settings->chainsawSettings.fuelConsumptionMinute = 120.0f; // 2 units a second
    Chainsaw& chainsaw = Build<Chainsaw>(weapontest::CHAINSAW, 3);
    EXPECT_EQ(chainsaw.Gasoline(), 3.0f);
    ASSERT_NE(chainsaw.BloodParticle(), nullptr) << "a variant of the blood effect on the saw";
    TestTarget& victim = Receiver(Ahead(chainsaw, 0.2f));
    EXPECT_EQ(Sound().AudibleInstanceCount(CHAINSAW_LOOP), 1u) << "the loop runs from the rise";
    EXPECT_EQ(LoopParameter(), 0.0f);

    chainsaw.Shoot();
    EXPECT_TRUE(chainsaw.IsShooting());
    EXPECT_EQ(LoopParameter(), 1.0f);
    EXPECT_FALSE(chainsaw.IsHit());
    h.Step();
    EXPECT_EQ(chainsaw.Gasoline(), 3.0f) << "no fuel burnt before the first hit event";
    // Stepping stops in the very frame that first reports a hit, which is why exactly one blow,
    // one burst of blood and one impact can be expected. Further hit events would add more.
    ASSERT_TRUE(RunUntil([&] { return chainsaw.IsHit(); }, 40));
    EXPECT_EQ(victim.received.size(), 1u);
    EXPECT_EQ(chainsaw.BloodParticle()->particleCount(), 6) << "bloodHitParticleCount for a blow that hit";
    EXPECT_EQ(OneShots("event:/Sounds/Weapons/17-Chainsaw/Impact"), 1u);

    // Three frames of burning leave 3 - 0.12 = 2.88. The saved count is the fuel rounded up, so
    // 2.88 still saves 3 and only reaching 2.0 brings it down to 2.
    ASSERT_TRUE(RunUntil([&] { return chainsaw.Gasoline() < 2.9f; }, 10));
    EXPECT_EQ(Saved(), 3) << "fuel between 2 and 3 keeps 3 saved";
    ASSERT_TRUE(RunUntil([&] { return chainsaw.Gasoline() <= 2.0f; }, 40));
    EXPECT_EQ(Saved(), 2);

    chainsaw.ReleaseShoot();
    EXPECT_EQ(LoopParameter(), 0.0f);
    const float held = chainsaw.Gasoline();
    h.Steps(10);
    EXPECT_EQ(chainsaw.Gasoline(), held) << "released: no fuel burns";

    // The trigger now stays held until the tank is dry. About 2 units are left, roughly 50 frames
    // of burning, well inside the limit of 200, and running out is what asks the player to change
    // weapon.
    chainsaw.Shoot();
    EXPECT_TRUE(RunUntil([&] { return player->weaponChanges > 0; }, 200));
    EXPECT_EQ(chainsaw.Gasoline(), 0.0f);
    EXPECT_EQ(Saved(), 0) << "the saved count reaches 0 with the fuel";
    EXPECT_TRUE(player->swapSound);
    EXPECT_EQ(Sound().AudibleInstanceCount(CHAINSAW_LOOP), 0u) << "put away: the loop stops";
    EXPECT_FALSE(chainsaw.EnableChangeToNext());
    chainsaw.Shoot();
    EXPECT_FALSE(chainsaw.IsShooting()) << "no cut without fuel";
}

TEST_F(MeleeWeapons, AChainsawRaisedEmptyHandsOverAtOnce)
{
    // With no fuel saved, nothing is pressed and no frame is stepped in this test. Raising the saw
    // is enough to ask for the change of weapon.
    Chainsaw& chainsaw = Build<Chainsaw>(weapontest::CHAINSAW, 0);
    EXPECT_GE(player->weaponChanges, 1);
    EXPECT_FALSE(chainsaw.EnableChangeToNext());
}

} // namespace

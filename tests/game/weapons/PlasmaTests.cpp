/*
 * Checks the plasma gun's ammunition, the balls it fires and the particles that deal damage on
 * contact. The gun regains ammunition by ticks while held and by the calendar while put away, and
 * both write to the saved record that the tests read and set. A shot takes a ball from a pool and
 * its push reaches the body a frame later, after which contacts wear the ball down until it goes
 * back. Some tests let physics make the contacts, while others hand them to the ball directly
 * without stepping a frame. The particle tests at the end cover the damage and push of single
 * particles.
 */
#include "LaunchersTestSupport.h"

#include "engine/physics/PhysicsSetup.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Clock.h"
#include "game/core/HitDamage.h"
#include "game/player/CameraController.h"
#include "game/weapons/AttachmentComponent.h"
#include "game/weapons/ParticleDamage.h"
#include "game/weapons/Plasma.h"
#include "game/weapons/PlasmaMissile.h"
#include "game/weapons/PlasmaParticleController.h"
#include "game/weapons/animations/PlasmaAnimator.h"

using Vexmoor::Weapons::AttachmentId;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::Plasma;
using Vexmoor::Weapons::PlasmaMissile;
using Vexmoor::Weapons::WeaponType;

namespace {

constexpr int FRAMES_PER_SECOND = 50;

class PlasmaTest : public launchertest::LaunchersTest
{
protected:
    // The gun is owned with no bullets, yet it starts full, because the reset during the build
    // fills it.
    Plasma& Gun() { return dynamic_cast<Plasma&>(BuildAndRaise(OwnedDefinition(launchertest::PLASMA, 0))); }

    int Saved() { return game->GetWeapon(WeaponType::Plasma).GetBullets(BulletType::Default); }
    void SetSaved(int count)
    {
        Vexmoor::Data::WeaponData& record = game->GetWeapon(WeaponType::Plasma);
        // Emptied first so that the added count becomes the whole count, whatever was saved
        // before. This relies on the discount stopping at 0 when it asks for more than there is.
        record.DiscountBullet(BulletType::Default, 1000, 1000);
        record.AddBullets(BulletType::Default, count, 1000);
    }
    int MaxAmmo()
    {
        return Assets().Load<Vexmoor::Weapons::WeaponSettings>(launchertest::PLASMA)->bullets[0].maxAmmo;
    }

    PlasmaMissile* Flying(Plasma& gun) { return Busy(*gun.Missiles(BulletType::Default)); }

    // The ball's reactions, counted.
    struct Reactions
    {
        int thrown = 0;
        int dead = 0;
        int damage = 0;
        int walls = 0;
    };
    // The listeners keep a reference to the counters, so these must outlive the ball's last event.
    // Calling this twice for one ball would count each event twice.
    void Count(PlasmaMissile& ball, Reactions& reactions)
    {
        ball.OnThrow().AddListener([&reactions] { ++reactions.thrown; });
        ball.OnDeadEvent().AddListener([&reactions] { ++reactions.dead; });
        ball.OnDamage().AddListener([&reactions] { ++reactions.damage; });
        ball.OnHitWall().AddListener([&reactions] { ++reactions.walls; });
    }

    static engine::Collision ContactWith(engine::Collider& collider)
    {
        // Only the collider, its object and its transform are filled in. Everything else in the
        // contact keeps its default, so a handler that reads more than these sees no real values.
        engine::Collision contact;
        contact.collider = &collider;
        contact.gameObject = collider.gameObject();
        contact.transform = collider.transform();
        return contact;
    }
};

TEST_F(PlasmaTest, HeldItRegainsReloadPerSecondEachSecondWithoutAShotAndEveryShotPutsTheTickOff)
{
    Plasma& gun = Gun();
    ASSERT_EQ(Saved(), MaxAmmo()) << "every scene reset fills the gun";
    // The shots are 45 frames apart and a recharge tick needs 50 frames without a shot. Each shot
    // starts that wait again, so four shots cost four full units.
    for (int shot = 0; shot < 4; ++shot) {
        gun.Shoot();
        h.Steps(FRAMES_PER_SECOND * 9 / 10);
    }
    EXPECT_EQ(Saved(), MaxAmmo() - 4) << "one shot every 0.9 s never lets a recharge tick come";
    // The loop already stepped 45 frames after the last shot, and these 60 make it 105, or 2.1 s.
    // Ticks at 1 s and 2 s bring 0.5 each, which is added to the saved count as one unit and
    // leaves no fraction.
    h.Steps(FRAMES_PER_SECOND * 21 / 10 - FRAMES_PER_SECOND * 9 / 10);
    EXPECT_EQ(Saved(), MaxAmmo() - 3) << "two ticks of 0.5 after the last shot make one unit";
    EXPECT_FLOAT_EQ(gun.ReloadBullets(), 0.0f);
    // 55 more frames make 160 since the last shot, or 3.2 s. Only the tick at 3 s falls in
    // between, so half a unit is held back and the saved count stays.
    h.Steps(FRAMES_PER_SECOND * 11 / 10);
    EXPECT_FLOAT_EQ(gun.ReloadBullets(), 0.5f) << "the fraction waits for the next tick";
    EXPECT_EQ(Saved(), MaxAmmo() - 3);
}

TEST_F(PlasmaTest, PutAwayItRegainsOneUnitPerWholeSecondOfTheCalendarCappedAtItsMaximum)
{
    struct Case
    {
        int saved;
        std::int64_t awayTicks;
        int expected;
    };
    Plasma& gun = Gun();
    const int max = MaxAmmo();
    // 10.7 s away give 10 units, so 5 becomes 15 while three below the maximum stops at the
    // maximum. 0.9 s is no whole second and gives nothing, and a calendar set back by 30 s must
    // not take any away.
    for (Case c :
         {Case{5, 107 * engine::TICKS_PER_SECOND / 10, 15},
          Case{max - 3, 107 * engine::TICKS_PER_SECOND / 10, max},
          Case{5, 9 * engine::TICKS_PER_SECOND / 10, 5}, Case{5, -30 * engine::TICKS_PER_SECOND, 5}}) {
        SetSaved(c.saved);
        gun.gameObject()->SetActive(false);
        // The calendar moves without a frame being stepped, so the recharge for a held gun cannot
        // add to the result.
        h.calendar().AdvanceTicks(c.awayTicks);
        gun.gameObject()->SetActive(true);
        EXPECT_EQ(Saved(), c.expected) << c.saved << " saved, away " << c.awayTicks << " ticks";
    }
}

TEST_F(PlasmaTest, TheBallWaitsAtTheMuzzleUntilTheBusHasDeliveredItsPushToTheForceManager)
{
    Plasma& gun = Gun();
    // Read before the shot, so that the direction compared below is the one the gun was aimed
    // along when fired.
    const engine::Vector3 view = gun.CameraController()->SceneCamera()->transform()->forward();
    gun.Shoot();
    PlasmaMissile* ball = Flying(gun);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Aggressor(), &gun) << "the gun, for the plasma death and its kill statistics";
    EXPECT_LT(engine::Vector3::Distance(ball->transform()->position(), gun.Origin()->position()), 0.0001f);
    EXPECT_EQ(Saved(), MaxAmmo() - 1);

    // After this frame the push is queued but not yet applied. One step of standard gravity adds
    // about 9.81 x 0.02 = 0.2 to the speed, which stays under the 0.5 allowed.
    h.Step();
    EXPECT_EQ(forces->QueuedCount(), 1) << "delivered at the end of the frame";
    const engine::Rigidbody* body = ball->GetComponent<engine::Rigidbody>();
    EXPECT_LT(body->velocity().magnitude(), 0.5f) << "only gravity so far";
    h.Step();
    EXPECT_EQ(forces->QueuedCount(), 0);
    // The expected range runs from 900 x 0.02 = 18 to 1100 x 0.02 = 22, widened by 0.5 at both
    // ends for what gravity and the steps add or take.
    const float speed = body->velocity().magnitude();
    EXPECT_GT(engine::Vector3::Dot(body->velocity().normalized(), view), 0.99f);
    // One physics step of a force drawn from the bullet's throwForce (900..1100) on a mass of 1.
    EXPECT_GT(speed, 900.0f * 0.02f - 0.5f);
    EXPECT_LT(speed, 1100.0f * 0.02f + 0.5f);
}

TEST_F(PlasmaTest, ABallInAnEmptyRoomBouncesTwiceAndIsSpentOnItsThirdContact)
{
    Plasma& gun = Gun();
    const int wall = Vexmoor::LayersAndTags::Layers::DEFAULT;
    // The inner faces are at z = 2.75 and z = -1.25 and the floor's top is at y = 0, so the ball
    // soon meets something. The floor is on the same layer and counts as a wall contact too.
    PlaceBox("Front", wall, {0.0f, 1.0f, 3.0f}, {10.0f, 10.0f, 0.5f});
    PlaceBox("Back", wall, {0.0f, 1.0f, -1.5f}, {10.0f, 10.0f, 0.5f});
    PlaceBox("Floor", wall, {0.0f, -0.25f, 0.0f}, {10.0f, 0.5f, 10.0f});
    gun.Shoot();
    PlasmaMissile* ball = Flying(gun);
    ASSERT_NE(ball, nullptr);
    Reactions reactions;
    // No frame has been stepped since the shot, so the ball is still at the muzzle and no contact
    // can have gone uncounted.
    Count(*ball, reactions);
    // A negative result means that the limit of 200 frames passed with the ball still active.
    ASSERT_GE(StepUntil([&] { return !ball->gameObject()->activeSelf(); }, 200), 0);
    EXPECT_EQ(reactions.walls, 3);
    EXPECT_EQ(reactions.dead, 1);
    EXPECT_EQ(reactions.damage, 0);
}

TEST_F(PlasmaTest, ABallThatMeetsAnAttackableDealsItsDamageOnceAndIsFinishedOnceOnAnyContact)
{
    Plasma& gun = Gun();
    // The wall and the target stand far off because the ball never flies here. Their colliders
    // only serve to build the contacts that are handed to it.
    engine::Collider& wall = *PlaceSolidWall({0.0f, 0.0f, 30.0f}).GetComponent<engine::Collider>();
    weapontest::TestTarget& target = PlaceTarget({0.0f, 0.0f, 40.0f});
    engine::Collider& volume = *target.GetComponent<engine::Collider>();
    const Vexmoor::Weapons::BulletSettings& bullet = gun.weaponSettings->bullets[0];
    Reactions reactions;
    // The listeners are added once, to all the pooled balls. Adding them for each shot would stack
    // them on a reused ball and count its events several times.
    gun.Missiles(BulletType::Default)->ForEach([&](PlasmaMissile& ball) { Count(ball, reactions); });
    // With two bounces the ball is on its last contact when it meets the target. Dealing damage
    // and being worn out then happen together, and still only one dead event may follow.
    for (int bounces : {0, 1, 2}) {
        target.received.clear();
        // Assigning new values keeps the same object, to which the listeners hold their reference.
        reactions = Reactions{};
        // No frame passes between the rounds, so the wait after the previous shot cannot run out
        // by itself.
        gun.ForceEnabledShoot();
        gun.Shoot();
        PlasmaMissile* ball = Flying(gun);
        ASSERT_NE(ball, nullptr);
        for (int i = 0; i < bounces; ++i)
            ball->OnContactEnter(ContactWith(wall));
        ball->OnContactEnter(ContactWith(volume));
        // The repeated contact reaches a ball that is already spent. It must deal no second blow
        // and raise no further event.
        ball->OnContactEnter(ContactWith(volume));
        EXPECT_FALSE(ball->gameObject()->activeSelf()) << bounces << " bounces";
        ASSERT_EQ(target.received.size(), 1u) << bounces << " bounces";
        EXPECT_FLOAT_EQ(target.received[0].damage, bullet.damage);
        EXPECT_EQ(target.received[0].aggressor, &gun);
        EXPECT_EQ(reactions.damage, 1) << bounces << " bounces";
        EXPECT_EQ(reactions.dead, 1) << bounces << " bounces: one dead event, also on the last contact";
        EXPECT_EQ(reactions.walls, bounces);
    }
}

TEST_F(PlasmaTest, ABallWhoseAggressorIsGoneDealsNothingAndATakenBallStartsAFreshLife)
{
    Plasma& gun = Gun();
    weapontest::TestTarget& target = PlaceTarget({0.0f, 0.0f, 40.0f});
    engine::Collider& wall = *PlaceSolidWall({0.0f, 0.0f, 30.0f}).GetComponent<engine::Collider>();
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    auto* dealer = owner->AddComponent<weapontest::TestTarget>();

    Vexmoor::Pool<PlasmaMissile>& balls = *gun.Missiles(BulletType::Default);
    PlasmaMissile* ball = balls.Get();
    // The ball gets nonzero figures and then loses health on the wall, so that anything carried
    // over into its next life would show in the checks at the end.
    ball->Initialize(engine::Vector3::forward(), 100.0f, 12.0f, 30.0f, dealer);
    ball->OnContactEnter(ContactWith(wall));
    // Destroyed at once and not at the end of the frame, so the aggressor is already gone when the
    // ball meets the target in the next line.
    engine::DestroyImmediate(owner);
    ball->OnContactEnter(ContactWith(*target.GetComponent<engine::Collider>()));
    EXPECT_TRUE(target.received.empty());
    EXPECT_FALSE(ball->gameObject()->activeSelf()) << "spent all the same";

    PlasmaMissile* again = balls.Get();
    // The checks that follow mean something only if the pool hands back the very ball that was
    // just used.
    ASSERT_EQ(again, ball);
    EXPECT_EQ(again->Aggressor(), nullptr);
    EXPECT_EQ(again->CurrentHealth(), again->Health());
    EXPECT_FLOAT_EQ(again->Damage(), 0.0f);
    EXPECT_FLOAT_EQ(again->PushForce(), 0.0f);
    EXPECT_EQ(again->GetComponent<engine::Rigidbody>()->velocity(), engine::Vector3::zero());
}

TEST_F(PlasmaTest, ItsMagazineAndBouncerShowWithNothingBoughtAndItsShotsTakeTurns)
{
    Plasma& gun = Gun();
    for (AttachmentId id : {AttachmentId::PlasmaMagazine, AttachmentId::PlasmaBouncer}) {
        const Vexmoor::Weapons::AttachmentComponent* part = gun.GetAttachment(id);
        ASSERT_NE(part, nullptr);
        ASSERT_FALSE(part->Renderers().empty());
        EXPECT_TRUE(part->Renderers()[0]->gameObject()->activeSelf());
        EXPECT_FALSE(game->GetWeapon(WeaponType::Plasma).IsUnlockAttachment(id)) << "the record is untouched";
    }
    auto* animator = dynamic_cast<Vexmoor::Weapons::Animations::PlasmaAnimator*>(gun.AnimatorController());
    ASSERT_NE(animator, nullptr);
    std::vector<int> ids;
    for (int shot = 0; shot < 4; ++shot) {
        // Called on the animator directly, so the gun's own wait between shots plays no part. The
        // number goes round through three values and starts at 1, so the fourth shot repeats the
        // first.
        animator->Shoot();
        ids.push_back(
            animator->animator()->GetInteger(Vexmoor::Weapons::Animations::PlasmaAnimator::ID_RANDOM_SHOT));
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 0, 1}));
}

// A damaging particle effect with its own small emitter aimed along +z.
class PlasmaParticleTest : public launchertest::LaunchersTest
{
protected:
    Vexmoor::Weapons::PlasmaParticleController& Effect()
    {
        // The particles' collision messages, which the test counts on for its damage, depend on
        // this being installed in the harness's runtime.
        engine::InstallParticleCollisions(h.runtime());
        engine::GameObject* object = engine::GameObject::Create("Sparks");
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->main().startSpeed = 10.0f;
        particles->main().startLifetime = 1.0f;
        particles->main().playOnAwake = false;
        // With emission off and no play on awake, particles come only from Emit. That makes the
        // number of blows exactly predictable.
        particles->emission().enabled = false;
        particles->collision().enabled = true;
        particles->collision().collidesWith = Vexmoor::LayersAndTags::Mask::ENEMY_COLLIDER;
        particles->collision().sendCollisionMessages = true;
        return *object->AddComponent<Vexmoor::Weapons::PlasmaParticleController>();
    }
};

TEST_F(PlasmaParticleTest, EachParticleThatStrikesAnAttackableDealsOneParticleDamageUnlessItsAggressorIsGone)
{
    weapontest::TestTarget& target = PlaceTarget({0.0f, 0.0f, 1.0f});
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    // The owner also carries a damage receiver, so it is kept 2 metres behind the emitter, away
    // from the path of the particles.
    owner->transform()->SetPosition({0.0f, 0.0f, -2.0f});
    auto* dealer = owner->AddComponent<weapontest::TestTarget>();
    Vexmoor::Weapons::PlasmaParticleController& effect = Effect();
    effect.SetPlasmaData(dealer, 4.0f, 10.0f, 30.0f);

    effect.GetComponent<engine::ParticleSystem>()->Emit(3);
    // Ten frames are 0.2 s, in which a particle at speed 10 covers 2 metres. The target is 1 metre
    // away and the lifetime is 1 s, so all three arrive.
    h.Steps(10);
    ASSERT_EQ(target.received.size(), 3u) << "one damage per collision event";
    for (const weapontest::TestTarget::Received& hit : target.received) {
        EXPECT_FLOAT_EQ(hit.damage, 4.0f);
        EXPECT_EQ(hit.aggressor, dealer);
        EXPECT_FALSE(hit.ragdollSpine);
        EXPECT_FALSE(hit.critical);
    }

    target.received.clear();
    engine::DestroyImmediate(owner);
    // The same volley is fired at the same target, so the missing aggressor is the only difference
    // from the first one.
    effect.GetComponent<engine::ParticleSystem>()->Emit(3);
    h.Steps(10);
    EXPECT_TRUE(target.received.empty());
}

TEST(ParticleDamage, PushesFromTheStruckColliderTowardsTheTargetAndTiltsTheDirectionUp)
{
    // There is no fixture here, so the harness must exist before the first object is created.
    engine::testing::Harness h;
    engine::GameObject* struck = engine::GameObject::Create("Struck");
    struck->transform()->SetPosition({0.0f, 1.0f, 2.0f});
    struck->AddComponent<engine::BoxCollider>();
    engine::GameObject* aggressorObject = engine::GameObject::Create("Aggressor");
    auto* aggressor = aggressorObject->AddComponent<weapontest::TestTarget>();
    engine::GameObject* victimObject = engine::GameObject::Create("Victim");
    victimObject->transform()->SetPosition({3.0f, 1.0f, 2.0f});
    auto* victim = victimObject->AddComponent<weapontest::TestTarget>();

    const Vexmoor::Weapons::ParticleDamage damage(5.0f, 20.0f, 90.0f, *struck, aggressor);
    EXPECT_EQ(damage.GetDamageType(), Vexmoor::DamageType::Particle);
    // The victim stands 3 metres from the struck collider and still takes the full 5, so the
    // amount does not fall with distance.
    EXPECT_FLOAT_EQ(damage.GetDamage(*victim), 5.0f);
    EXPECT_EQ(damage.GetPositon(), engine::Vector3(0.0f, 1.0f, 2.0f));
    // From (0, 1, 2) to (3, 1, 2) the difference is (3, 0, 0), which is straight right once
    // normalized. This push stays level, and the tilt of 90 shows in GetDirection only.
    const Vexmoor::Force push = damage.GetForce(*victim);
    EXPECT_FLOAT_EQ(push.amount, 20.0f);
    EXPECT_LT(engine::Vector3::Distance(push.direction, engine::Vector3::right()), 0.0001f);
    EXPECT_EQ(push.mode, engine::ForceMode::Impulse);
    EXPECT_LT(engine::Vector3::Distance(damage.GetDirection(), engine::Vector3::up()), 0.0001f)
        << "tilted by 90";
}

} // namespace

// The armour piece of the police zombies on a spawned strong police zombie: what a blow of each kind
// takes and shows, the break by a blow and by Kill, and a piece never armed.

#include "tests/game/enemies/PoliceTestSupport.h"

namespace {

using namespace policetest;

constexpr const char* ARMOR_IMPACT = "event:/Sounds/Enemies/Zombie Police/Armor Impact";

// Sends one blow of each kind at a fresh chest piece and compares health, objects, sound and
// particles before and after. A ring needs a piece that holds, while the impact effect depends
// only on the kind of damage, even when the piece breaks.
TEST_F(PoliceTest, AnArmourPieceTakesEachBlowRingsUnlessItBreaksAndShowsTheImpactOfShotsOnly)
{
    struct Case
    {
        const char* name;
        Vexmoor::DamageType type;
        float amount;
        bool breaks;
        int rings;
        int impacts;
    };
    using Vexmoor::DamageType;
    const Case cases[] = {
        {"a bullet", DamageType::Raycast, 30.0f, false, 1, 1},
        {"a grenade", DamageType::Explosion, 30.0f, false, 1, 0},
        {"a melee blow", DamageType::Hit, 30.0f, false, 1, 0},
        {"a particle", DamageType::Particle, 30.0f, false, 1, 1},
        {"a bullet of exactly the health left", DamageType::Raycast, 400.0f, true, 0, 1},
        {"a grenade past the health left", DamageType::Explosion, 500.0f, true, 0, 0},
    };
    // The zombies spawn 3 apart, from x = -8 to x = 7.
    float x = -8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombiePoliceStrong* zombie = SpawnStrong({x, 0, 14}, Quaternion::Euler(0, 180, 0));
        x += 3.0f;
        h.Steps(3, FRAME);
        ZombieShield& shield = *zombie->Parts().Shield();
        // Sounds and particles of earlier cases are still counted, so the differences from these
        // two numbers are what is compared.
        const int rings = Played(ARMOR_IMPACT);
        const int playing = particles->ActiveCount();
        TestDamage blow = Blow(c.amount, gun, c.type);
        blow.position = shield.transform()->position();
        blow.direction = Vector3(0, 0, 1);
        blow.force = Vexmoor::Force(500.0f, Vector3(0, 0, 1), engine::ForceMode::Impulse, false);
        shield.ApplyDamage(blow);
        // Health is not clamped: 500 against 400 leaves -100. A blow of exactly 400 leaves 0, and
        // that already breaks the piece.
        EXPECT_FLOAT_EQ(shield.Health(), 400.0f - c.amount);
        EXPECT_EQ(shield.IsBroken(), c.breaks);
        EXPECT_EQ(shield.gameObject()->activeSelf(), !c.breaks);
        EXPECT_EQ(shield.DeadObject()->gameObject()->activeSelf(), c.breaks);
        EXPECT_EQ(zombie->blackboard()->isShieldActive, !c.breaks);
        EXPECT_FLOAT_EQ(zombie->blackboard()->health, 100.0f) << "the wearer takes nothing";
        EXPECT_EQ(Played(ARMOR_IMPACT) - rings, c.rings);
        EXPECT_EQ(particles->ActiveCount() - playing, c.impacts);
        if (c.breaks) {
            EXPECT_FALSE(shield.DeadObject()->GetRigidbody()->isKinematic()) << "pushed by the blow";
            shield.ApplyDamage(blow);
            // The breaking blow made no ring either, so the difference must still be 0 after the
            // second blow.
            EXPECT_EQ(Played(ARMOR_IMPACT) - rings, 0) << "a broken piece takes nothing more";
        }
        spawner->Remove(zombie, true);
    }
}

// Kill reports the break like a blow does, but without sound or push. Arming the piece again then
// allows a second break.
TEST_F(PoliceTest, KillBreaksAPieceSilentlyAndOnlyLetsItsBrokenCopyFallAndAPieceNeverArmedBreaksAtAnyBlow)
{
    ZombiePoliceStrong* zombie = SpawnStrong({-6, 0, 14}, Quaternion::Euler(0, 180, 0));
    h.Steps(3, FRAME);
    ZombieShield& helmet = *zombie->Parts().Helmet();
    int dies = 0;
    int deaths = 0;
    helmet.OnDie.Add([&] { ++dies; });
    helmet.OnDead.Add([&](Vexmoor::IMortal& mortal) {
        EXPECT_EQ(&mortal, static_cast<Vexmoor::IMortal*>(&helmet));
        // Both counters are 0 when OnDead runs first. Had OnDie come before it, dies would already
        // be 1 and deaths still 0.
        EXPECT_EQ(dies, deaths) << "OnDead comes first";
        ++deaths;
    });
    const Vector3 at = helmet.transform()->position();
    const int rings = Played(ARMOR_IMPACT);
    helmet.Kill();
    EXPECT_TRUE(helmet.IsDead());
    EXPECT_EQ(dies, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Played(ARMOR_IMPACT), rings);
    Vexmoor::AttackablePhysicProp& piece = *helmet.DeadObject();
    ExpectNear(piece.transform()->position(), at);
    // Kill has no blow behind it, so the broken copy starts at rest and only gravity moves it.
    ExpectNear(piece.GetRigidbody()->velocity(), Vector3::zero());
    EXPECT_FALSE(piece.GetRigidbody()->isKinematic()) << "released to fall";
    EXPECT_TRUE(zombie->Parts().HeadVolume()->gameObject()->activeSelf());
    // A piece already broken ignores another Kill, so the listeners are not called twice.
    helmet.Kill();
    EXPECT_EQ(dies, 1);

    // A piece armed with no health breaks at the least blow.
    helmet.Initialize(0.0f);
    EXPECT_FALSE(piece.gameObject()->activeSelf()) << "armed again: the broken copy is put away";
    // The break had switched the piece off, so the test puts it back before striking it.
    helmet.gameObject()->SetActive(true);
    // Dead and broken are separate: with 0 health the piece counts as dead while still whole, and
    // the blow of 0 below must still break it.
    EXPECT_TRUE(helmet.IsDead());
    helmet.ApplyDamage(Blow(0.0f, gun, Vexmoor::DamageType::Raycast));
    EXPECT_TRUE(helmet.IsBroken());
    EXPECT_EQ(dies, 2);
}

} // namespace

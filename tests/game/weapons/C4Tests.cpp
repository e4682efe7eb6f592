// The C4: a charge wound up, thrown and detonated through the weapon's animation, the count spent at the
// explosion, a charge set off by a shot before its detonation, the throw's power from the wind-up, the
// floor-impact sound once a throw, and charges that a scene change destroyed.

#include "MeleeThrownTestSupport.h"

#include <vector>

#include "game/core/HitDamage.h"
#include "game/weapons/C4.h"
#include "game/weapons/C4Bomb.h"

namespace {

using engine::Vector3;
using Vexmoor::Weapons::BulletType;
using Vexmoor::Weapons::C4;
using Vexmoor::Weapons::C4Bomb;

constexpr const char* FLOOR_IMPACT = "event:/Sounds/Weapons/12-C4/Floor Impact";
constexpr const char* C4_EXPLOSION = "event:/Sounds/Weapons/12-C4/Explosion";

// Helpers that bring a charge to a known state: lying at rest after a throw, or put away and
// raised again. Both step the game, so the animation and physics have moved on when they return.
class C4Charges : public weapontest::MeleeThrownTest
{
protected:
    // Releases the charge in hand and waits until it lies still on the floor.
    C4Bomb& ThrowAndLand(C4& c4)
    {
        // Taken before the release, and there has to be a charge in hand, as the pointer is
        // dereferenced unchecked. The waits use EXPECT because GoogleTest's ASSERT macros need a
        // function that returns void.
        C4Bomb& bomb = *c4.CurrentBomb();
        c4.ReleaseShoot();
        EXPECT_TRUE(RunUntil([&] { return c4.fired; }, 60)) << "the drop state throws";
        EXPECT_TRUE(RunUntil([&] { return bomb.transform()->position().y < 0.2f; }, 200)) << "it lands";
        // Passing below 0.2 only shows that it came down; the 40 further steps let it stop, so
        // that the position a test reads next stays valid.
        h.Steps(40);
        return bomb;
    }
    // The object is inactive for a whole step between lowering and rising, so its components go
    // through a real disable and enable.
    void PutAwayAndRaise(C4& c4)
    {
        c4.Lower();
        c4.gameObject()->SetActive(false);
        h.Step();
        c4.gameObject()->SetActive(true);
        c4.Rise();
        h.Step();
    }
};

TEST_F(C4Charges, APressWindsUpTheReleaseThrowsAndTheNextPressDetonatesSpendingTheChargeOnlyThen)
{
    C4& c4 = Build<C4>(weapontest::C4, 1);
    C4Bomb* bomb = c4.CurrentBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(c4.IsBombInHand());
    EXPECT_EQ(bomb->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::WEAPON);
    EXPECT_FALSE(bomb->IsInGround());

    ThrowAndLand(c4);
    EXPECT_FALSE(c4.IsBombInHand());
    EXPECT_TRUE(bomb->IsInGround());
    EXPECT_EQ(bomb->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::DINAMYC_OBJECT);
    EXPECT_EQ(Saved(), 1) << "a throw spends nothing";

    const Vector3 spot = bomb->transform()->position();
    // The recorder is placed from the resting position, 1.5 to the side and 0.2 up, so it can only
    // be made once the charge has landed.
    weapontest::BlowRecorder& near = Recorder(spot + Vector3(1.5f, 0.2f, 0));
    c4.Shoot();
    ASSERT_TRUE(RunUntil([&] { return !near.blows.empty(); }, 80)) << "the detonation clip sets it off";
    EXPECT_EQ(near.blows.size(), 1u);
    EXPECT_LT((near.blows[0].force.position - spot).magnitude(), 0.05f) << "where the charge lies";
    EXPECT_EQ(near.blows[0].aggressor, bomb);
    EXPECT_EQ(Saved(), 0) << "spent at the explosion";
    EXPECT_FALSE(c4.fired);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_EQ(OneShots(C4_EXPLOSION), 1u);
    // A further 60 steps would show a second blow or a reload; with the saved count at zero
    // neither may happen.
    h.Steps(60);
    EXPECT_FALSE(c4.IsBombInHand()) << "none left to take in hand";
    EXPECT_EQ(near.blows.size(), 1u);
}

TEST_F(C4Charges, AChargeShotBeforeItsDetonationExplodesOnceAndCountsOneSpent)
{
    C4& c4 = Build<C4>(weapontest::C4, 2);
    C4Bomb& bomb = ThrowAndLand(c4);
    const Vector3 spot = bomb.transform()->position();
    weapontest::BlowRecorder& near = Recorder(spot + Vector3(1.5f, 0.2f, 0));

    bomb.ApplyDamage(Vexmoor::HitDamage(25, 10, bomb.GetComponent<engine::Collider>(), nullptr, false));
    EXPECT_FALSE(bomb.gameObject()->activeSelf());
    EXPECT_FALSE(c4.fired) << "the charge out has gone off";
    EXPECT_EQ(Saved(), 1) << "and is counted spent";
    // The charge is switched off and counted inside ApplyDamage(), before any step, while the blow
    // on the recorder is looked for only after the game has stepped.
    h.Steps(3);
    EXPECT_EQ(near.blows.size(), 1u);

    c4.Shoot();
    ASSERT_TRUE(RunUntil([&] { return c4.IsBombInHand(); }, 120)) << "the detonation clip reloads";
    h.Steps(5);
    EXPECT_EQ(near.blows.size(), 1u) << "no second explosion where the first went off";
    EXPECT_EQ(Saved(), 1) << "nothing more is spent";
    // The reference still names the charge that exploded, so the same object is put back in the
    // hand rather than a new one made.
    EXPECT_EQ(bomb.transform()->parent(), c4.GetThrowPosition()) << "the next charge is in the hand";
}

TEST_F(C4Charges, TheThrowsPowerCountsFromTheWindUp)
{
    C4& c4 = Build<C4>(weapontest::C4, 1);
    c4.Lower();
    c4.gameObject()->SetActive(false);
    // Power counted from the first raise, before this pause, would be at its full value by now.
    h.Steps(150); // 3 s, twice maxPowerTime
    c4.gameObject()->SetActive(true);
    c4.Rise();
    C4Bomb& bomb = *c4.CurrentBomb();
    c4.ReleaseShoot();
    ASSERT_TRUE(RunUntil([&] { return c4.fired; }, 60));
    // The impulse shows in the body's velocity only after physics has stepped. The lower bound
    // below makes sure that the weakest throw still moves the charge.
    h.Steps(2);
    const float speed = bomb.GetComponent<engine::Rigidbody>()->velocity().magnitude();
    const float full = definition->throwableWeaponSettings.throwImpulse / 0.6f;
    EXPECT_LT(speed, full * 0.45f) << "a throw right after the wind-up has the least power";
    EXPECT_GT(speed, full * 0.15f);
}

TEST_F(C4Charges, AChargeOutStaysOutWhenTheC4IsRaisedAgainAndEachThrowSoundsItsLandingOnce)
{
    C4& c4 = Build<C4>(weapontest::C4, 2);
    C4Bomb& bomb = ThrowAndLand(c4);
    h.Steps(100);
    EXPECT_EQ(OneShots(FLOOR_IMPACT), 1u) << "once, however often it bounced";
    const Vector3 spot = bomb.transform()->position();

    PutAwayAndRaise(c4);
    EXPECT_FALSE(c4.IsBombInHand()) << "its charge is still out";
    EXPECT_TRUE(c4.fired);
    EXPECT_LT((bomb.transform()->position() - spot).magnitude(), 0.05f);

    c4.Shoot();
    ASSERT_TRUE(RunUntil([&] { return c4.IsBombInHand(); }, 120));
    EXPECT_EQ(Saved(), 1);
    C4Bomb& next = ThrowAndLand(c4);
    // The count covers the whole test, so 2 means one sound for each throw.
    EXPECT_EQ(OneShots(FLOOR_IMPACT), 2u) << "the next throw sounds again";
    h.Steps(60);
    EXPECT_TRUE(c4.fired) << "the next charge out waits for its own press";
    EXPECT_TRUE(next.gameObject()->activeSelf());
}

TEST_F(C4Charges, AChargeThatAScenesEndDestroyedIsSkipped)
{
    C4& c4 = Build<C4>(weapontest::C4, 2);
    ThrowAndLand(c4);
    engine::Destroy(c4.CurrentBomb()->gameObject());
    // The step lets the destruction take effect, after which CurrentBomb() reads as null.
    // Detonate(), ReloadBomb(), a raise and a release then each have to cope with that null.
    h.Step();
    EXPECT_EQ(c4.CurrentBomb(), nullptr);
    c4.Detonate();
    c4.ReloadBomb();
    PutAwayAndRaise(c4);
    EXPECT_EQ(explosions->QueuedCount(), 0);
    EXPECT_FALSE(c4.IsBombInHand()) << "no charge to take in hand";
    c4.ReleaseShoot();
    h.Steps(40);
    EXPECT_FALSE(c4.fired) << "nothing to throw";

    // ResetWeapon() is a routine, so it does its work only when run by an owner and stepped. It
    // replaces the destroyed charge and puts the new one in the hand.
    player->StartRoutine(c4.ResetWeapon(nullptr));
    h.Steps(3);
    ASSERT_NE(c4.CurrentBomb(), nullptr) << "the next scene makes a new charge";
    EXPECT_TRUE(c4.IsBombInHand());
    EXPECT_FALSE(c4.fired);
}

} // namespace

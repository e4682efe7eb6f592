// The player's health: damage through the shield and the hit window, the push, death with the falling
// head and revival, invulnerability, pick-ups of health and shield, and the buffs.

#include "tests/game/player/PlayerTestSupport.h"

#include <climits>
#include <limits>

#include "engine/physics/Rigidbody.h"
#include "game/core/Buff.h"
#include "game/core/IDamage.h"

namespace playertest {
namespace {

using Vexmoor::ALL_PLAYER_CONTROLS;
using Vexmoor::DamageType;
using Vexmoor::PlayerControls;
using Vexmoor::Player::PlayerHandler;

// Played matches records by this exact path. If it drifted from the path the player uses, the
// checks that expect no new sound would pass without testing anything.
constexpr const char* DAMAGE_PLAYER = "event:/Sounds/Player/Damage Player";
constexpr const char* DEAD_SOUND = "event:/Sounds/Player/Dead";

// A blow with settable parts.
class TestDamage final : public Vexmoor::IDamage
{
public:
    // A plain blow needs just an amount, since the kind defaults to Hit; push and aggressor are
    // public and set afterwards by the tests that need them.
    TestDamage(float amount, DamageType kind = DamageType::Hit) : m_amount(amount), m_kind(kind) {}

    DamageType GetDamageType() const override { return m_kind; }
    float GetDamage(const Vexmoor::IMortal&) const override { return m_amount; }
    // Position and direction stay zero, so a push that shows up in a test cannot have been worked
    // out from either of them.
    engine::Vector3 GetPositon() const override { return engine::Vector3::zero(); }
    engine::Vector3 GetDirection() const override { return engine::Vector3::zero(); }
    Vexmoor::Force GetForce(const Vexmoor::IMortal&) const override
    {
        // The force is built at the moment of the call, so a test may set push after construction.
        // With the default of 0 the blow carries no impulse.
        return Vexmoor::Force(push, engine::Vector3::forward(), engine::ForceMode::Impulse, false);
    }
    Vexmoor::Script* GetAggressor() const override { return aggressor; }

    float push = 0.0f;
    // Null stands for a blow with no known source; the player then has no point to be pushed away
    // from.
    Vexmoor::Script* aggressor = nullptr;

private:
    float m_amount;
    DamageType m_kind;
};

// Something that deals blows.
class Aggressor final : public Vexmoor::Script
{
};

// What the buffs of one test have been asked to do; it outlives every buff that reports to it.
struct BuffTally
{
    int applies = 0;
    int removes = 0;
};

// A buff that slows and hurts over time while it is on.
class SlowBuff final : public Vexmoor::Buff
{
public:
    // The type is the key under which the player finds the buff again, and 3 seconds is its
    // running time: 150 steps of 0.02 s.
    explicit SlowBuff(BuffTally& tally) : Buff(Vexmoor::BuffType::Monk, 3.0f), m_tally(tally) {}
    void Apply(Vexmoor::IBuffable& target) override
    {
        ++m_tally.applies;
        // Both effects are filed under the buff's type, and Remove passes the same type to take
        // them back. Here that means half speed, and 10 damage at an interval of 1 second.
        target.ApplySpeedEffect(Type(), 0.5f);
        target.ApplyDamageEffect(Type(), 10.0f, 1.0f);
    }
    void Remove(Vexmoor::IBuffable& target) override
    {
        ++m_tally.removes;
        target.RemoveSpeedEffect(Type());
        target.RemoveDamageEffect(Type());
    }

private:
    BuffTally& m_tally;
};

std::size_t Played(const char* path)
{
    // The count covers whatever has been recorded so far, so a test that may follow earlier sounds
    // reads it before the blow and compares the difference.
    return engine::Audio::system().RecordCount(engine::AudioRecordKind::OneShot, path);
}

// Steps last 0.02 s, so the 60 steps of NewWindow are 1.2 s, longer than the one-second hit
// window.
class PlayerHealth : public PlayingTest
{
protected:
    // Waits out the hit window.
    void NewWindow() { h.Steps(60); }
};

TEST_F(PlayerHealth, TheShieldTakesAHitFirstAndExplosionsCountTheirRatioRoundedDown)
{
    struct Case
    {
        int shield;
        float amount;
        DamageType kind;
        int health;
        int shieldAfter;
        bool shieldedSound;
    };
    // In the first row the shield takes 30 of 50 and health loses the other 20. The explosion of
    // 45 costs 22, as half of it rounded down would, and 12.9 costs 12 because the fraction is
    // dropped.
    const Case cases[] = {
        {30, 50.0f, DamageType::Hit, 80, 0, true},
        {50, 20.0f, DamageType::Raycast, 100, 30, true},
        {0, 45.0f, DamageType::Explosion, 78, 0, false},
        {0, 12.9f, DamageType::Hit, 88, 0, false},
    };
    for (const Case& c : cases) {
        Start(level, {0.0f, 0.0f, 0.0f}, 100, c.shield);
        // Sound and feedback counts are read after Start and before the blow, so the later
        // differences belong to this one hit.
        const std::size_t playerSounds = Played(DAMAGE_PLAYER);
        const int feedback = hud->damageFeedback;
        player->ApplyDamage(TestDamage(c.amount, c.kind));
        EXPECT_EQ(player->Health(), static_cast<float>(c.health)) << c.amount;
        EXPECT_EQ(player->Shield(), static_cast<float>(c.shieldAfter)) << c.amount;
        // The player's own damage sound is expected just where the shield was empty. A shielded
        // hit must add none, even in the first row, where health is lost as well.
        EXPECT_EQ(Played(DAMAGE_PLAYER) - playerSounds, c.shieldedSound ? 0u : 1u) << c.amount;
        EXPECT_EQ(hud->damageFeedback, feedback + 1);
        EXPECT_EQ(hud->shown.health, c.health);
        EXPECT_EQ(hud->shown.shield, c.shieldAfter);
    }
}

TEST_F(PlayerHealth, ABlowOfAnySizeKillsWhateverTheShieldAndANumberThatIsNoAmountIsNone)
{
    struct Case
    {
        int shield;
        float amount;
        DamageType kind;
    };
    // These amounts are too large for a 32-bit int, whose top is about 2.1e9, so converting them
    // before limiting them would be undefined. The shields check that the huge remainder still
    // reaches health.
    const Case cases[] = {
        {0, 1e10f, DamageType::Hit},
        {60, 1e10f, DamageType::Raycast},
        {60, 3e9f, DamageType::Explosion},
        {100, std::numeric_limits<float>::infinity(), DamageType::Hit},
        {0, std::numeric_limits<float>::max(), DamageType::Explosion},
    };
    for (const Case& c : cases) {
        Start(level, {0.0f, 0.0f, 0.0f}, 100, c.shield);
        player->ApplyDamage(TestDamage(c.amount, c.kind));
        EXPECT_TRUE(player->IsDead()) << c.amount << " on a shield of " << c.shield;
        EXPECT_EQ(player->Health(), 0.0f) << c.amount;
        EXPECT_EQ(player->Shield(), 0.0f) << c.amount;
        // Health() must be exactly 0, but the number handed to the HUD may also lie below it.
        EXPECT_LE(hud->shown.health, 0) << c.amount;
    }

    Start(level, {0.0f, 0.0f, 0.0f}, 100, 20);
    // Comparisons such as less-than and greater-than are false for NaN, so an ordinary limit check
    // can let it through. It must reach neither health nor shield.
    player->ApplyDamage(TestDamage(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(player->Health(), 100.0f);
    EXPECT_EQ(player->Shield(), 20.0f);
    EXPECT_EQ(player->HitsCounter(), 1) << "it still counts in the window, as a negligible hit does";
}

TEST_F(PlayerHealth, TheHitWindowLetsTwoHitsThroughAndEndsASecondAfterTheLastOneThatPassed)
{
    // Hits land at steps 0 and 10 and both count, leaving 80 health. The one at step 20 is
    // refused, yet HitsCounter still rises to 3.
    player->ApplyDamage(TestDamage(10.0f));
    h.Steps(10);
    player->ApplyDamage(TestDamage(10.0f));
    h.Steps(10);
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(player->Health(), 80.0f) << "the third hit within the window is ignored";
    EXPECT_EQ(player->HitsCounter(), 3);
    // This is step 55, 1.1 s after the first hit but 0.9 s after the second, so the refusal shows
    // that the second hit restarted the window.
    h.Steps(35);
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(player->Health(), 80.0f) << "0.9 s after the second hit: still its window";
    // Step 65 is 1.1 s after the second hit, though just 0.2 s after the last refused one. Refused
    // hits therefore do not prolong the window.
    h.Steps(10);
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(player->Health(), 70.0f) << "1.1 s after the second hit";
}

TEST_F(PlayerHealth, ANegligibleHitCountsInTheWindowButChangesNothingElse)
{
    const int feedback = hud->damageFeedback;
    const std::size_t sounds = Played(DAMAGE_PLAYER);
    // Two hits of 0.0000005 use up both places of the window without health, feedback or sound
    // changing.
    player->ApplyDamage(TestDamage(0.0000005f));
    player->ApplyDamage(TestDamage(0.0000005f));
    EXPECT_EQ(player->HitsCounter(), 2);
    EXPECT_EQ(player->Health(), 100.0f);
    EXPECT_EQ(hud->damageFeedback, feedback);
    EXPECT_EQ(Played(DAMAGE_PLAYER), sounds);
    // A blow of 50 would plainly show in health, so an unchanged 100 proves that the negligible
    // hits took the places.
    player->ApplyDamage(TestDamage(50.0f));
    EXPECT_EQ(player->Health(), 100.0f) << "the window is full";
}

TEST_F(PlayerHealth, AHitMakesTheTurretKitGoAwayEvenWithoutDamage)
{
    auto& kit = AddWeapon<TestTurret>(WeaponType::Turret);
    player->ChangeWeapon(kit, false, false);
    // An amount of 0 leaves nothing to subtract, so putting the kit away has to happen without
    // depending on damage being dealt.
    player->ApplyDamage(TestDamage(0.0f));
    EXPECT_EQ(kit.weaponOuts, 1);
}

TEST_F(PlayerHealth, APushMovesAwayFromTheAggressorAndAPushWithoutOneIsSkipped)
{
    h.Steps(3);
    // The force has a forward direction, but aggressor stays null. A velocity of zero shows that
    // the force's own direction is not enough for a push.
    TestDamage blind(5.0f);
    blind.push = 800.0f;
    player->ApplyDamage(blind);
    EXPECT_EQ(player->PushVelocity(), engine::Vector3::zero()) << "nothing to push away from";
    EXPECT_EQ(player->Health(), 95.0f) << "the damage itself still applies";

    NewWindow();
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    // The zombie stands 2 behind and 1 above the player. The height difference checks that the
    // push is flattened: without that, y would not be 0.
    zombie->transform()->SetPosition(player->transform()->position() + engine::Vector3(0.0f, 1.0f, -2.0f));
    TestDamage bite(5.0f);
    bite.push = 800.0f;
    bite.aggressor = zombie->AddComponent<Aggressor>();
    player->ApplyDamage(bite);
    // The horizontal offset (0, 0, 2) times 800 / 80 / 80.
    EXPECT_NEAR(player->PushVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(player->PushVelocity().y, 0.0f, 1e-5f);
    // 2 times 800 is 1600, divided by 80 is 20, and by 80 again is 0.25. The offset is not
    // normalised, so its length of 2 counts in the result.
    EXPECT_NEAR(player->PushVelocity().z, 0.25f, 1e-4f);
}

TEST_F(PlayerHealth, DeathDropsTheHeadAndSilencesTheControlsAndRevivalRestoresThem)
{
    auto& gun = AddWeapon<TestWeapon>(WeaponType::Uzi, 30);
    player->ChangeWeapon(gun, false, false);
    // Switching one channel off first makes the saved mask differ from the full set. Revival must
    // bring back this mask, not simply enable everything.
    player->DisableInput(PlayerControls::Pause, false);
    const std::int32_t before = static_cast<std::int32_t>(player->EnableControls());
    int died = 0;
    player->OnDead.Add([&died](Vexmoor::IMortal&) { ++died; });

    // 150 against 100 health and no shield kills at once, so the checks up to the next steps see
    // the state straight after the call.
    player->ApplyDamage(TestDamage(150.0f));

    EXPECT_TRUE(player->IsDead());
    EXPECT_EQ(player->Health(), 0.0f);
    EXPECT_EQ(static_cast<std::int32_t>(player->EnableControls()), 0);
    EXPECT_EQ(gun.weaponOuts, 1);
    // At least one release is required so that a held trigger does not outlast the player; extra
    // releases are allowed.
    EXPECT_GE(gun.releases, 1);
    EXPECT_EQ(Played(DEAD_SOUND), 1u);
    EXPECT_EQ(hud->deaths, 1);
    EXPECT_EQ(died, 1);
    auto* head = player->GetHeadTransform();
    auto* headBody = head->GetComponent<engine::Rigidbody>();
    // The head falls as a physics object: its body stops being kinematic and its capsule is
    // switched on, while the character controller is switched off. Revival has to reverse all
    // three.
    EXPECT_FALSE(headBody->isKinematic());
    EXPECT_TRUE(head->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(player->GetComponent<engine::CharacterController>()->enabled());
    h.Steps(30);
    EXPECT_LT(head->localPosition().y, 1.2f) << "the camera falls";
    // The window of the lethal blow is over by now, so it cannot be what refuses the next hit.
    NewWindow();
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(hud->deaths, 1) << "a dead player takes no more hits";

    player->Resurrect();

    EXPECT_EQ(player->Health(), 100.0f);
    EXPECT_EQ(player->Shield(), 0.0f);
    EXPECT_EQ(Held(), WeaponType::Uzi) << "the weapon held at death";
    EXPECT_EQ(static_cast<std::int32_t>(player->EnableControls()), before);
    EXPECT_TRUE(headBody->isKinematic());
    EXPECT_FALSE(head->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_NEAR(head->localPosition().y, 1.2f, 1e-5f);
    EXPECT_TRUE(player->GetComponent<engine::CharacterController>()->enabled());
    EXPECT_EQ(hud->damageCleared, 1);
    EXPECT_EQ(hud->deadResets, 1);
    EXPECT_EQ(hud->shown.health, 100);

    // 240 steps are 4.8 s, just inside the invulnerability. The 20 that follow make 5.2 s, and the
    // same blow then costs 10.
    h.Steps(240);
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(player->Health(), 100.0f) << "invulnerable for 5 s";
    h.Steps(20);
    player->ApplyDamage(TestDamage(10.0f));
    EXPECT_EQ(player->Health(), 90.0f);
}

TEST_F(PlayerHealth, PickUpsAddWithinTheMaximaAndSayFullAtTheTop)
{
    struct Case
    {
        int health;
        int shield;
        int addHealth;
        int addShield;
        int healthAfter;
        int shieldAfter;
        std::vector<std::string> messages;
    };
    // A message gives the amount added, or FULL when the maximum of 100 is reached. The -20 row
    // neither lowers health nor produces a message.
    const std::vector<Case> cases = {
        {90, 0, 30, 0, 100, 0, {"health FULL"}},
        {50, 0, 30, 0, 80, 0, {"health 30"}},
        {50, 10, 0, 40, 50, 50, {"shield 40"}},
        {50, 10, -20, 500, 50, 100, {"shield FULL"}},
        // Pick-ups of any size stop at the maxima.
        {90, 60, INT_MAX, INT_MAX, 100, 100, {"health FULL", "shield FULL"}},
        {1, 1, INT_MAX - 1, INT_MAX - 1, 100, 100, {"health FULL", "shield FULL"}},
    };
    for (const Case& c : cases) {
        Start(level, {0.0f, 0.0f, 0.0f}, c.health, c.shield);
        // Emptying the list after Start leaves just the pick-up's messages to compare, health
        // before shield.
        hud->messages.clear();
        // With INT_MAX a plain sum such as 90 + INT_MAX would overflow a signed int, which is
        // undefined. The last row, 1 + (INT_MAX - 1), lands exactly on INT_MAX and must be limited
        // too.
        player->AddHealthAndShield(c.addHealth, c.addShield);
        EXPECT_EQ(player->Health(), static_cast<float>(c.healthAfter));
        EXPECT_EQ(player->Shield(), static_cast<float>(c.shieldAfter));
        EXPECT_EQ(hud->messages, c.messages);
        EXPECT_EQ(hud->shown.health, c.healthAfter);
    }

    // A maximum below 0, which loading refuses but code may set, counts as 0.
    const int maxShield = settings->maxShield;
    // The shield is still 100 from the last case. Limiting to the raw maximum would give -5, so
    // the expected 0 shows that the maximum itself is raised to 0 first.
    settings->maxShield = -5;
    player->AddHealthAndShield(0, 10);
    settings->maxShield = maxShield;
    EXPECT_EQ(player->Shield(), 0.0f);
}

TEST_F(PlayerHealth, ConvertInGodIgnoresDamageUntilTheNextGameStart)
{
    player->ConvertInGod();
    player->ApplyDamage(TestDamage(60.0f));
    EXPECT_EQ(player->Health(), 100.0f);
    EXPECT_EQ(player->HitsCounter(), 0) << "dropped before it counts";
    // The new start ends the god state, so the same blow of 60 now leaves 40.
    Start(level);
    player->ApplyDamage(TestDamage(60.0f));
    EXPECT_EQ(player->Health(), 40.0f);
}

TEST_F(PlayerHealth, ABuffAppliesOnceSlowsAndHurtsThroughTheHitWindowAndLeavesAtTheEndOfItsTime)
{
    BuffTally tally;
    const auto buff = std::make_shared<SlowBuff>(tally);
    player->AddBuff(buff);
    h.Steps(50);
    // Adding the same type after 1 s restarts its 3 s without a second Apply, so the effects are
    // not stacked and the HUD is told once.
    player->AddBuff(buff);
    EXPECT_EQ(tally.applies, 1) << "an active type only restarts its timer";
    EXPECT_EQ(hud->buffEffects, 1);
    EXPECT_TRUE(player->HasBuff(Vexmoor::BuffType::Monk));
    EXPECT_EQ(player->SpeedFactor(), 0.5f);
    // A speed effect may slow but not hasten: a factor of 2 is refused with an exception.
    EXPECT_THROW(player->ApplySpeedEffect(Vexmoor::BuffType::Monk, 2.0f), engine::ArgumentException);

    const engine::Vector3 start = player->transform()->position();
    player->TouchMove({0.0f, 1.0f});
    h.Steps(50);
    player->TouchMove({0.0f, 0.0f});
    // One second at 4.5 per second, halved by the buff, is 2.25 along z.
    EXPECT_NEAR((player->transform()->position() - start).z, 4.5f * 0.5f, 0.05f);
    EXPECT_EQ(player->Health(), 90.0f) << "a tick of 10 after each second";

    // With the 50 steps of walking this makes 210 since the restart, or 4.2 s, well past the
    // buff's 3 s.
    h.Steps(160);
    EXPECT_EQ(tally.removes, 1) << "3 s after the restart";
    EXPECT_EQ(hud->buffRemovals, 1);
    EXPECT_EQ(player->SpeedFactor(), 1.0f);
    EXPECT_FALSE(player->HasBuff(Vexmoor::BuffType::Monk));
    const float health = player->Health();
    h.Steps(100);
    EXPECT_EQ(player->Health(), health) << "no ticks once removed";

    player->AddBuff(buff);
    // Clearing forgets the buff without calling Remove, so the tally stays at 1 although HasBuff
    // turns false.
    player->ClearBuffs();
    EXPECT_EQ(tally.removes, 1) << "the game start's clear calls no Remove";
    EXPECT_FALSE(player->HasBuff(Vexmoor::BuffType::Monk));
    EXPECT_THROW(player->AddBuff(nullptr), engine::ArgumentNullException);
}

// A giver that makes a new buff at every aura tick and drops it at once, as the monk does, then lifts
// the type with a buff of its own.
TEST_F(PlayerHealth, TheBuffHeldIsTheOneAppliedAndNothingOfARenewalOrARemovedBuffIsKept)
{
    BuffTally tally;
    auto first = std::make_shared<SlowBuff>(tally);
    // A weak pointer watches the buff without keeping it alive, and the move below gives up the
    // test's own reference. From then on expired() tells whether the player still holds it.
    const std::weak_ptr<SlowBuff> applied = first;
    player->AddBuff(std::move(first));
    // Five renewals 0.4 s apart keep the buff on for 2 s, and each restarts its timer, so the time
    // still to run is counted from the last one.
    for (int tick = 0; tick < 5; ++tick) {
        h.Steps(20);
        auto renewal = std::make_shared<SlowBuff>(tally);
        const std::weak_ptr<SlowBuff> dropped = renewal;
        player->AddBuff(std::move(renewal));
        EXPECT_TRUE(dropped.expired()) << "a renewal keeps nothing of its buff";
    }
    EXPECT_EQ(tally.applies, 1);
    EXPECT_FALSE(applied.expired()) << "the player keeps the buff it applied while it is on";

    // Its time runs out 3 s after the last renewal: the buff applied is the one removed.
    h.Steps(160);
    EXPECT_EQ(tally.removes, 1);
    EXPECT_EQ(player->SpeedFactor(), 1.0f);
    // The check for release comes one step after the removal, so the player has that step to drop
    // its last reference.
    h.Steps(1);
    EXPECT_TRUE(applied.expired()) << "once it has left, nothing of it is kept";

    auto again = std::make_shared<SlowBuff>(tally);
    const std::weak_ptr<SlowBuff> second = again;
    player->AddBuff(std::move(again));
    EXPECT_EQ(tally.applies, 2);
    // This buff lives on the stack and was not the one added, so removal must go by type, and the
    // player must not hold on to it.
    SlowBuff lift(tally);
    player->RemoveBuff(lift);
    EXPECT_EQ(tally.removes, 2) << "the lifting buff's Remove";
    EXPECT_EQ(hud->buffRemovals, 2);
    h.Steps(1);
    EXPECT_FALSE(player->HasBuff(Vexmoor::BuffType::Monk));
    EXPECT_TRUE(second.expired());
    const float health = player->Health();
    // 200 steps are 4 s, longer than the 3 s the removed buff would have run, so a leftover timer
    // or damage tick would show up here.
    h.Steps(200);
    EXPECT_EQ(tally.removes, 2) << "a removed buff's timer never runs out";
    EXPECT_EQ(player->Health(), health) << "nor does its damage tick";
}

} // namespace
} // namespace playertest

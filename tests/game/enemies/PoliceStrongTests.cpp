// The strong police zombie played through on the sample street: pooled copies of the sample template
// spawned, walking at the player and biting in reach, the shield and the helmet taking the blows that
// strike them, the defence stance and the walk behind the shield, the stagger once the shield is broken,
// death with its kill report or without one (Kill), and the next life of a copy starting clean.

#include "tests/game/enemies/PoliceTestSupport.h"

#include <functional>

namespace {

using namespace policetest;
using Parameters = Vexmoor::ZombiePoliceStrongBlackboard::AnimatorParameters;

// Played counts how often a sound event was started, which lets the tests tell a blow that rings
// on the armour from one that breaks it.
constexpr const char* ARMOR_IMPACT = "event:/Sounds/Enemies/Zombie Police/Armor Impact";
constexpr const char* DEATH_SHIELD = "event:/Sounds/Enemies/Zombie Police/Death Shield";

// The zombie faces the player at the origin from 5 m up the street.
const Quaternion FACING_THE_PLAYER = Quaternion::Euler(0, 180, 0);

// Shield, helmet and body each have a health of their own: 400, 100 and 100. The test checks them
// on the fresh copy, then lets it walk 5 m and bite.
TEST_F(PoliceTest, AStrongZombieSpawnsArmouredWalksAtThePlayerAndBitesInReach)
{
    ZombiePoliceStrong* zombie = SpawnStrong({0, 0, 5}, FACING_THE_PLAYER);
    ASSERT_NE(zombie, nullptr);
    const Vexmoor::ZombiePoliceBody& parts = zombie->Parts();
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Spawn);
    EXPECT_FLOAT_EQ(zombie->blackboard()->health, 100.0f);
    EXPECT_EQ(zombie->blackboard()->target.get(), target);
    EXPECT_TRUE(targets->Contains(zombie));
    EXPECT_FLOAT_EQ(parts.Shield()->Health(), 400.0f);
    EXPECT_FLOAT_EQ(parts.Helmet()->Health(), 100.0f);
    EXPECT_TRUE(parts.Shield()->gameObject()->activeSelf());
    EXPECT_FALSE(parts.Shield()->DeadObject()->gameObject()->activeSelf());
    EXPECT_TRUE(parts.BodyVolume()->gameObject()->activeSelf());
    EXPECT_FALSE(parts.HeadVolume()->gameObject()->activeSelf()) << "the helmet covers the head";
    EXPECT_EQ(parts.BodyVolume()->gameObject()->layer(), Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);

    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceStrongState::Attack; }, 600), 0);
    EXPECT_TRUE(zombie->GetAnimator()->GetBool(Parameters::WALK) == false);
    ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0) << "the bite lands at the clip's event";
    EXPECT_FLOAT_EQ(target->taken, 40.0f * static_cast<float>(target->bites));

    // Attacking, it does not react to a blow.
    const TestDamage blow = Blow(10.0f, gun);
    // A blow during an attack changes the health, 100 to 90, but not the state. Elsewhere the same
    // kind of blow would raise the shield.
    parts.BodyVolume()->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Attack);
    EXPECT_FLOAT_EQ(zombie->blackboard()->health, 90.0f);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

// Shots are fired along the street so that the geometry decides what they strike. From z = 0 they
// meet the zombie's front, from z = 10 its back. Shoot returns the part struck, and the health
// left shows who paid for it.
TEST_F(PoliceTest, TheShieldTakesAShotFromTheFrontTheBodyOneFromBehindAndTheHelmetTheHeadUntilItBreaks)
{
    ZombiePoliceStrong* zombie = SpawnStrong({0, 0, 5}, FACING_THE_PLAYER);
    h.Steps(2, FRAME);
    const Vexmoor::ZombiePoliceBody& parts = zombie->Parts();
    Vexmoor::ZombiePoliceStrongBlackboard& board = *zombie->blackboard();
    const Vector3 chest(0, 1.0f, 5);
    const Vector3 head(0, 1.75f, 5);

    EXPECT_EQ(Shoot({0, 1.0f, 0}, chest, 30.0f), parts.Shield()) << "the shield stands in front";
    EXPECT_FLOAT_EQ(parts.Shield()->Health(), 370.0f);
    EXPECT_FLOAT_EQ(board.health, 100.0f);
    EXPECT_EQ(Played(ARMOR_IMPACT), 1);

    // Body health goes from 100 to 70 here, stays at 70 through the helmet shots, and drops to 40
    // with the shot at the bare head.
    EXPECT_EQ(Shoot({0, 1.0f, 10}, chest, 30.0f), parts.BodyVolume()) << "nothing covers the back";
    EXPECT_FLOAT_EQ(board.health, 70.0f);

    EXPECT_EQ(Shoot({0, 1.75f, 0}, head, 30.0f), parts.Helmet());
    EXPECT_FLOAT_EQ(parts.Helmet()->Health(), 70.0f);
    EXPECT_FLOAT_EQ(board.health, 70.0f) << "a head shot never reaches the zombie while the helmet stands";
    // A blow of exactly the health left breaks it.
    const Vector3 helmetAt = parts.Helmet()->transform()->position();
    EXPECT_EQ(Shoot({0, 1.75f, 0}, head, 70.0f), parts.Helmet());
    EXPECT_TRUE(parts.Helmet()->IsBroken());
    EXPECT_FALSE(parts.Helmet()->gameObject()->activeSelf());
    Vexmoor::AttackablePhysicProp& piece = *parts.Helmet()->DeadObject();
    EXPECT_TRUE(piece.gameObject()->activeSelf());
    ExpectNear(piece.transform()->position(), helmetAt);
    EXPECT_FALSE(piece.GetRigidbody()->isKinematic()) << "pushed by the breaking shot";
    EXPECT_TRUE(parts.HeadVolume()->gameObject()->activeSelf());
    // The two rings are the first shot at the shield and the first at the helmet. The shot that
    // broke the helmet added none.
    EXPECT_EQ(Played(ARMOR_IMPACT), 2) << "the breaking blow does not ring";

    // Once the broken piece has fallen out of the way.
    h.Steps(60, FRAME);
    // The zombie has moved during the 60 frames, so the head's place is read again. The shot
    // starts at the same x and y and flies straight along the street to it.
    const Vector3 bare = parts.HeadVolume()->transform()->position();
    EXPECT_EQ(Shoot({bare.x, bare.y, 0}, bare, 30.0f), parts.HeadVolume());
    EXPECT_FLOAT_EQ(board.health, 40.0f) << "the head counts as the body: no bonus";
    EXPECT_TRUE(board.isShieldActive);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// With the shield up, an explosion passes on 40%: 60 * 0.4 = 24, so two blasts leave 100 - 48 =
// 52. With it broken the two take 120, which kills. Melee blows get no such reduction, whatever
// the shield's condition.
TEST_F(PoliceTest, WhileTheShieldStandsAnExplosionAtTheBodyLosesItsShareAndOnceItBrokeItDoesNot)
{
    struct Case
    {
        const char* name;
        bool riotKind;
        bool shieldBroken;
        Vexmoor::DamageType type;
        // What two blows of 60 leave (0: dead).
        float health;
    };
    using Vexmoor::DamageType;
    const Case cases[] = {
        {"strong, shield standing", false, false, DamageType::Explosion, 52.0f},
        {"strong, shield broken", false, true, DamageType::Explosion, 0.0f},
        {"riot, shield standing", true, false, DamageType::Explosion, 52.0f},
        {"riot, shield broken", true, true, DamageType::Explosion, 0.0f},
        {"strong, melee blows, shield standing", false, false, DamageType::Hit, 0.0f},
    };
    // Each zombie stands 3 m beside the one before, from -6 to 6, so those still alive do not
    // crowd the next one's place.
    float x = -6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombiePoliceRiot* riotZombie = c.riotKind ? SpawnRiot({x, 0, 10}, FACING_THE_PLAYER) : nullptr;
        ZombiePoliceStrong* strongZombie = c.riotKind ? nullptr : SpawnStrong({x, 0, 10}, FACING_THE_PLAYER);
        // Just one of the two pointers is set in each row. The cast gives both arms of the choice
        // the common type IEnemy, which the check for death needs.
        Vexmoor::IEnemy* zombie = c.riotKind ? static_cast<Vexmoor::IEnemy*>(riotZombie) : strongZombie;
        const Vexmoor::ZombiePoliceBody* parts = c.riotKind ? &riotZombie->Parts() : &strongZombie->Parts();
        x += 3.0f;
        h.Steps(2, FRAME);
        if (c.shieldBroken) parts->Shield()->Kill();
        const TestDamage grenade = Blow(60.0f, gun, c.type);
        // Two blows are needed to tell the cases apart by death: a single unreduced 60 would leave
        // the zombie alive with 40.
        parts->BodyVolume()->ApplyDamage(grenade);
        parts->BodyVolume()->ApplyDamage(grenade);
        if (c.health > 0.0f) {
            EXPECT_FALSE(zombie->IsDead());
            const float health =
                c.riotKind ? riotZombie->blackboard()->health : strongZombie->blackboard()->health;
            EXPECT_NEAR(health, c.health, 1e-3f) << "two blasts of 60 take 24 each, 40% of them";
        } else {
            EXPECT_TRUE(zombie->IsDead());
        }
    }
}

// One cycle of the defence: a blow gives the stance for 1 s, then the zombie walks shielded for
// about 10 s, during which blows change nothing. After that a blow raises the shield again.
TEST_F(PoliceTest, AHitRaisesTheShieldThenTheZombieWalksBehindItUnmovedByHitsUntilItsTimeRunsOut)
{
    ZombiePoliceStrong* zombie = SpawnStrong({0, 0, 14}, FACING_THE_PLAYER);
    h.Steps(15, FRAME);
    ASSERT_EQ(zombie->State(), ZombiePoliceStrongState::Follow);
    Vexmoor::ZombiePoliceStrongBlackboard& board = *zombie->blackboard();
    engine::Animator& animator = *zombie->GetAnimator();
    const TestDamage blow = Blow(1.0f, gun);
    auto* body = zombie->Parts().BodyVolume();

    zombie->Parts().BodyVolume()->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Defense);
    EXPECT_FALSE(animator.GetBool(Parameters::WALK));
    // defenseDuration 1 s, then the walk behind the shield for walkShielduration.
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceStrongState::Follow; }, 60), 45);
    // The time may already have been reduced by one tick when the state is seen to change, so the
    // check allows 0.21 s around the full 10 s.
    EXPECT_NEAR(board.shieldTime, 10.0f, 0.21f);
    EXPECT_EQ(animator.GetInteger(Parameters::WALK_TYPE), 1);
    EXPECT_TRUE(animator.GetBool(Parameters::WALK));

    h.Steps(50, FRAME);
    body->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Follow) << "no new stance behind the shield";
    // About 9 of the 10 s are left after the 50 frames above, some 450 frames, so 600 leave room.
    // Had the ignored blow restarted the time, the walk would last about 500.
    ASSERT_GE(StepUntil([&] { return board.shieldTime < 1e-6f; }, 600), 0);
    EXPECT_EQ(animator.GetInteger(Parameters::WALK_TYPE), 0) << "back to the normal gait";
    body->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Defense);
}

TEST_F(PoliceTest, OnceTheShieldIsBrokenAHitStaggersTheStrongZombieAtMostOncePerFury)
{
    ZombiePoliceStrong* zombie = SpawnStrong({0, 0, 14}, FACING_THE_PLAYER);
    h.Steps(15, FRAME);
    Vexmoor::ZombiePoliceStrongBlackboard& board = *zombie->blackboard();
    // Breaking the shield changes the answer to a blow: from here on it is a stagger with fury
    // where the test above gets the defence stance.
    zombie->Parts().Shield()->Kill();
    EXPECT_FALSE(board.isShieldActive);
    EXPECT_TRUE(zombie->Parts().Shield()->DeadObject()->gameObject()->activeSelf());
    const TestDamage blow = Blow(1.0f, gun);
    auto* body = zombie->Parts().BodyVolume();

    body->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Hit);
    EXPECT_TRUE(board.isFury);
    h.Steps(50, FRAME);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Follow)
        << "the next tick walks on behind the shield gait";
    body->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Follow) << "a second hit 1 s later: no stagger";
    // furyDuration 8 s after the first.
    ASSERT_GE(StepUntil([&] { return !board.isFury; }, 400), 340);
    body->ApplyDamage(blow);
    EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Hit);
}

TEST_F(PoliceTest, TheKillReportCountsTheKillOnceBroadcastsItAndTheCorpseDissolvesBackIntoThePool)
{
    struct Case
    {
        const char* name;
        bool shieldBroken;
        int deathShieldSounds;
    };
    const Case cases[] = {{"killed behind its shield", false, 1}, {"killed with its shield broken", true, 0}};
    // Runs on over both cases, since the score, the kill counter and the message list are not
    // reset between them.
    int kills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombiePoliceStrong* zombie = SpawnStrong({3, 0, 8}, FACING_THE_PLAYER);
        int deaths = 0;
        // The token is kept because the second case may get the same pooled copy. The listener
        // refers to this pass's deaths, so it must be removed before that variable goes out of
        // scope.
        const engine::EventToken token = zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
        h.Steps(2, FRAME);
        if (c.shieldBroken) zombie->Parts().Shield()->Kill();
        const int sounds = Played(DEATH_SHIELD);
        // Exactly the full health of 100, so one blow kills. The same damage is used again on the
        // corpse.
        const TestDamage blow = Blow(100.0f, gun);
        zombie->Parts().BodyVolume()->ApplyDamage(blow);
        ++kills;
        EXPECT_TRUE(zombie->IsDead());
        EXPECT_TRUE(zombie->blackboard()->isDead);
        EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Dead);
        // The strong zombie counts as a special kill, so the normal kill count beside it has to
        // stay at 0.
        EXPECT_EQ(level->scoreboard->stats().specialKills, kills);
        EXPECT_EQ(level->scoreboard->stats().kills, 0);
        EXPECT_EQ(killEnemy, kills) << "the level's kill steps hear it";
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(targets->Contains(zombie));
        EXPECT_FALSE(zombie->Parts().BodyVolume()->gameObject()->activeSelf());
        EXPECT_EQ(Played(DEATH_SHIELD) - sounds, c.deathShieldSounds);
        h.Step(FRAME);
        ASSERT_EQ(killMessages.size(), static_cast<std::size_t>(kills))
            << "delivered at the end of the frame";
        EXPECT_EQ(killMessages.back().get(), gun);

        // The dead body takes blows without a second report.
        zombie->Parts().BodyVolume()->ApplyDamage(blow);
        EXPECT_EQ(level->scoreboard->stats().specialKills, kills);
        EXPECT_EQ(killEnemy, kills);
        // Only one frame has passed since the death, so nearly all of the 250 frames of lying dead
        // are still ahead. 240 leaves a small margin.
        EXPECT_GE(StepUntil([&] { return zombie->Parts().IsDissolving(); }, 300), 240) << "5 s dead";
        EXPECT_GE(StepUntil([&] { return !zombie->gameObject()->activeSelf(); }, 30), 0)
            << "dissolved and taken back by the spawner";
        // The dissolve time is still readable on the parked copy. Beyond 1 means that it ran out
        // before the spawner took the copy back.
        EXPECT_GT(zombie->Parts().DissolverTime(), 1.0f);
        EXPECT_FALSE(targets->Contains(zombie));
        zombie->OnDead.Remove(token);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

TEST_F(PoliceTest, KillEndsAPoliceZombieWithoutAKillCreditAndItsCorpseStillLeavesTheWave)
{
    ZombiePoliceStrong* strongZombie = SpawnStrong({-3, 0, 8}, FACING_THE_PLAYER);
    ZombiePoliceRiot* riotZombie = SpawnRiot({3, 0, 8}, FACING_THE_PLAYER);
    h.Steps(2, FRAME);
    int deaths = 0;
    // A generic lambda, because the two zombies are of different types that offer the same calls.
    // The second Kill checks that ending a dead zombie again changes nothing.
    const auto kill = [&](auto& zombie) {
        zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
        zombie.Kill();
        EXPECT_TRUE(zombie.IsDead());
        EXPECT_FALSE(targets->Contains(&zombie));
        zombie.Kill();
    };
    kill(*strongZombie);
    kill(*riotZombie);
    EXPECT_EQ(strongZombie->State(), ZombiePoliceStrongState::Dead);
    EXPECT_EQ(riotZombie->State(), ZombiePoliceRiotState::Dead);
    EXPECT_FALSE(strongZombie->Parts().BodyVolume()->gameObject()->activeSelf());
    EXPECT_FALSE(riotZombie->Parts().BodyVolume()->gameObject()->activeSelf());
    const TestDamage blow = Blow(50.0f, gun);
    // The body volumes are off after Kill, so the blows go straight to OnHit. Even this way no
    // score, message or OnDead may follow.
    strongZombie->OnHit(blow);
    riotZombie->OnHit(blow);
    h.Step(FRAME);
    EXPECT_EQ(level->scoreboard->stats().specialKills, 0);
    EXPECT_EQ(killEnemy, 0);
    EXPECT_TRUE(killMessages.empty());
    EXPECT_EQ(deaths, 0);
    // Both must be gone at the same time. 330 frames cover about 250 of lying dead and the
    // dissolve after it.
    EXPECT_GE(StepUntil(
                  [&] {
                      return !strongZombie->gameObject()->activeSelf() &&
                             !riotZombie->gameObject()->activeSelf();
                  },
                  330),
              0)
        << "dissolved and taken back";
}

TEST_F(PoliceTest, ADeadZombieWhoseTargetDiesKeepsItsCourseToTheDissolve)
{
    ZombiePoliceStrong* strongZombie = SpawnStrong({-3, 0, 8}, FACING_THE_PLAYER);
    ZombiePoliceRiot* riotZombie = SpawnRiot({3, 0, 8}, FACING_THE_PLAYER);
    h.Steps(2, FRAME);
    const TestDamage blow = Blow(100.0f, gun);
    strongZombie->Parts().BodyVolume()->ApplyDamage(blow);
    riotZombie->Parts().BodyVolume()->ApplyDamage(blow);
    h.Steps(10, FRAME);
    // The target is lost while both corpses lie waiting. That must not take them out of Dead into
    // another state, because they would then never dissolve and return to the pool.
    target->dead = true;
    h.Steps(5, FRAME);
    EXPECT_EQ(strongZombie->State(), ZombiePoliceStrongState::Dead);
    EXPECT_EQ(riotZombie->State(), ZombiePoliceRiotState::Dead);
    EXPECT_GE(StepUntil(
                  [&] {
                      return !strongZombie->gameObject()->activeSelf() &&
                             !riotZombie->gameObject()->activeSelf();
                  },
                  330),
              0);
}

TEST_F(PoliceTest, ACopyOfTheStrongKindBackFromThePoolSpawnsAgainWholeAndClean)
{
    struct Life
    {
        const char* name;
        std::function<void(ZombiePoliceStrong&)> live;
    };
    // Three ways out of a life: the full course to the dissolve, a Kill in the defence stance with
    // the copy taken before any dissolve, and a removal from mid-attack while still alive.
    const Life lives[] = {
        {"armour broken, staggered in its fury, blown up and dissolved",
         [&](ZombiePoliceStrong& zombie) {
             h.Steps(2, FRAME);
             zombie.Parts().Shield()->Kill();
             zombie.Parts().Helmet()->Kill();
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(10.0f, gun));
             ASSERT_TRUE(zombie.blackboard()->isFury);
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(200.0f, gun, Vexmoor::DamageType::Explosion));
             ASSERT_GE(StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 330), 0);
         }},
        {"ended by Kill in its defence stance and taken by a zombie door",
         [&](ZombiePoliceStrong& zombie) {
             h.Steps(2, FRAME);
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(10.0f, gun));
             ASSERT_EQ(zombie.State(), ZombiePoliceStrongState::Defense);
             zombie.Kill();
             spawner->Remove(&zombie, true);
         }},
        {"biting the player, taken by a zombie door",
         [&](ZombiePoliceStrong& zombie) {
             ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 600), 0);
             EXPECT_TRUE(targets->Contains(&zombie));
             spawner->Remove(&zombie, true);
             EXPECT_FALSE(targets->Contains(&zombie)) << "a parked copy is no target";
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        ZombiePoliceStrong* zombie = SpawnStrong({0, 0, 3}, FACING_THE_PLAYER);
        ASSERT_NE(zombie, nullptr);
        const Vexmoor::ZombiePoliceBody& parts = zombie->Parts();
        // The two volumes are remembered before the life begins, so that the next spawn can be
        // checked for using the same objects and not new ones.
        Vexmoor::IHitCollider<Vexmoor::IDamage>* head = parts.HeadVolume();
        Vexmoor::IHitCollider<Vexmoor::IDamage>* body = parts.BodyVolume();
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());
        EXPECT_FALSE(targets->Contains(zombie));
        EXPECT_FALSE(body->gameObject()->activeSelf());

        // This has to be the copy that has just been through the life, or the checks below would
        // prove nothing about resetting it.
        ASSERT_EQ(SpawnStrong({0, 0, 6}, FACING_THE_PLAYER), zombie) << "the first free copy";
        Vexmoor::ZombiePoliceStrongBlackboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), ZombiePoliceStrongState::Spawn);
        EXPECT_FLOAT_EQ(board.health, 100.0f);
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isFury);
        EXPECT_FALSE(board.isAttack);
        EXPECT_FALSE(board.isOverrideRotation);
        EXPECT_TRUE(board.isShieldActive);
        EXPECT_FLOAT_EQ(board.shieldTime, 0.0f);
        EXPECT_TRUE(board.isRootMotion);
        // The strong kind has no dash reload, so a fresh one runs no timer at all. Anything above
        // 0 would be left from the death, the defence or the fury of the former life.
        EXPECT_EQ(zombie->ActiveTimerCount(), 0);
        EXPECT_TRUE(zombie->Controller()->enabled());
        EXPECT_EQ(zombie->Navigation()->Target(), nullptr);
        EXPECT_TRUE(targets->Contains(zombie));
        // The volumes are the copy's own, built once, and the spawn shows the body's again.
        EXPECT_EQ(board.headCollider.get(), head);
        EXPECT_EQ(board.bodyCollider.get(), body);
        EXPECT_TRUE(body->gameObject()->activeSelf());
        EXPECT_FALSE(head->gameObject()->activeSelf());
        for (ZombieShield* piece : {parts.Shield(), parts.Helmet()}) {
            EXPECT_TRUE(piece->gameObject()->activeSelf());
            EXPECT_FALSE(piece->IsBroken());
            EXPECT_FALSE(piece->DeadObject()->gameObject()->activeSelf());
        }
        EXPECT_FLOAT_EQ(parts.Shield()->Health(), 400.0f);
        EXPECT_FLOAT_EQ(parts.Helmet()->Health(), 100.0f);
        EXPECT_FALSE(parts.IsDissolving());
        for (int i = 0; i < parts.Materials().Count(); ++i)
            EXPECT_FLOAT_EQ(
                parts.Materials().At(i)->GetFloat(Vexmoor::ZombiePoliceStrong::SHADER_DISSOLVER_ID), 0.0f);
        EXPECT_EQ(parts.Materials().Count(), 5) << "body, baton, helmet, shield and the shield's broken copy";
        const std::int32_t spawnSets[] = {Parameters::WALK_SPEED, Parameters::ATTACK_SPEED};
        ExpectDefaultParameters(*zombie->GetAnimator(), spawnSets);
        EXPECT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceStrongState::Follow; }, 20), 0);
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// Each kind is given the settings of the other one. Spawn must throw, and the message has to
// contain the names of both the zombie's object and the settings.
TEST_F(PoliceTest, ASpawnWithTheSettingsOfAnotherKindIsRefusedNamingTheZombieAndTheSettings)
{
    for (Vexmoor::IEnemy* zombie : {static_cast<Vexmoor::IEnemy*>(Pool<ZombiePoliceStrong>(*strong).front()),
                                    static_cast<Vexmoor::IEnemy*>(Pool<ZombiePoliceRiot>(*riot).front())}) {
        Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
        info.enemySettings = zombie == Pool<ZombiePoliceRiot>(*riot).front()
                                 ? static_cast<Vexmoor::EnemySettings*>(strong)
                                 : static_cast<Vexmoor::EnemySettings*>(riot);
        // The copies are taken straight from the pool, where they lie switched off, and Spawn is
        // called without the spawner. So the test switches each one on first and off again
        // afterwards.
        zombie->gameObject()->SetActive(true);
        try {
            zombie->Spawn(info);
            // Reached only when Spawn did not throw, which turns a silent acceptance into a
            // failure.
            ADD_FAILURE() << "spawned";
        } catch (const engine::InvalidOperationException& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(zombie->gameObject()->name()), std::string::npos) << text;
            EXPECT_NE(text.find(info.enemySettings->name()), std::string::npos) << text;
        }
        zombie->gameObject()->SetActive(false);
    }
}

TEST(PoliceSettingsTest, TheLoaderRefusesAHealthOrADissolveSpeedOfZeroOrLessNamingTheFileAndTheField)
{
    ZombiePoliceStrongSettings strong;
    ZombiePoliceRiotSettings riot;
    // Each row pairs a settings object with a pointer to one of its fields, so that one loop can
    // spoil the fields of both types in turn.
    struct Case
    {
        engine::ScriptableAsset* asset;
        float* field;
        const char* name;
    };
    const Case cases[] = {{&strong, &strong.health, "health"},
                          {&strong, &strong.dissolverSpeed, "dissolverSpeed"},
                          {&riot, &riot.health, "health"},
                          {&riot, &riot.dissolverSpeed, "dissolverSpeed"}};
    // Each field is set back to 1 at the end of its pass. Two rows share one settings object, and
    // a bad value left in health would be reported in place of dissolverSpeed.
    for (const Case& c : cases) {
        c.asset->SetAssetPath("settings/enemies/Bad Police.asset.json");
        // The untouched values have to load first. Then the refusals below can only come from the
        // one field that was changed.
        EXPECT_NO_THROW(c.asset->OnAfterLoad()) << "the defaults load";
        // Zero is tried as well as -1, because it is the border: a check for negative values alone
        // would let it through.
        for (float value : {0.0f, -1.0f}) {
            *c.field = value;
            try {
                c.asset->OnAfterLoad();
                ADD_FAILURE() << c.name << " " << value;
            } catch (const engine::ContentException& error) {
                // The error carries the field and the file as separate values, so they are
                // compared exactly and not searched for in the message.
                EXPECT_EQ(error.field(), c.name);
                EXPECT_EQ(error.file(), "settings/enemies/Bad Police.asset.json");
            }
        }
        *c.field = 1.0f;
    }
}

} // namespace

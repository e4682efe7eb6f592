// The riot police zombie played through on the sample street: its gait alternation, the bite, the dash
// at the player and its ends (the player, a wall, the time-out), the stagger and the template's flinch
// in its place, death with its kill report, and the next life of a copy starting clean.

#include "tests/game/enemies/PoliceTestSupport.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/scene/Instantiate.h"
#include "game/enemies/ZombieHitAnimation.h"

namespace {

using namespace policetest;
using Parameters = Vexmoor::ZombiePoliceRiotBlackboard::AnimatorParameters;
using WalkType = Vexmoor::ZombiePoliceRiotBlackboard::WalkType;

// A half turn about the vertical makes forward (0, 0, -1), so a zombie up the street at positive z
// looks at the player at the origin.
const Quaternion FACING_THE_PLAYER = Quaternion::Euler(0, 180, 0);
// Tests compare how often this was played before and after a kill, so sounds played earlier do not
// matter.
constexpr const char* DEATH_SHIELD = "event:/Sounds/Enemies/Zombie Police/Death Shield";

// The gait comes from a running count of riot spawns, not from the copy: first fast, second
// normal, third fast. The fourth spawn is normal again, although it may reuse a copy from the
// pool.
TEST_F(PoliceTest, RiotZombiesTakeTheFastAndTheNormalGaitInTurnInSpawnOrderOverTheWholeRun)
{
    std::vector<ZombiePoliceRiot*> spawned;
    for (float x : {-4.0f, 0.0f, 4.0f})
        spawned.push_back(SpawnRiot({x, 0, 12}, FACING_THE_PLAYER));
    EXPECT_EQ(spawned[0]->blackboard()->walkType, WalkType::FastWalk);
    EXPECT_EQ(spawned[1]->blackboard()->walkType, WalkType::Walk);
    EXPECT_EQ(spawned[2]->blackboard()->walkType, WalkType::FastWalk);
    // The gait is on the blackboard right after the spawn. The animator is checked after 15
    // frames, when the zombie has reached Follow.
    h.Steps(15, FRAME);
    for (ZombiePoliceRiot* zombie : spawned) {
        EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Follow);
        EXPECT_EQ(zombie->GetAnimator()->GetInteger(Parameters::WALK_TYPE),
                  static_cast<int>(zombie->blackboard()->walkType));
        EXPECT_TRUE(zombie->GetAnimator()->GetBool(Parameters::WALK));
    }
    // The count goes on with the next spawn, whichever copy it takes.
    spawner->Remove(spawned[1], true);
    EXPECT_EQ(SpawnRiot({0, 0, 12}, FACING_THE_PLAYER)->blackboard()->walkType, WalkType::Walk);
}

TEST_F(PoliceTest, ARiotZombieBitesInReachIgnoresBlowsWhileBitingAndItsDeathIsReported)
{
    ZombiePoliceRiot* zombie = SpawnRiot({0, 0, 5}, FACING_THE_PLAYER);
    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::Attack; }, 600), 0);
    ASSERT_GE(StepUntil([&] { return target->bites > 0; }, 200), 0);
    EXPECT_FLOAT_EQ(target->taken, 40.0f * static_cast<float>(target->bites));
    // The controller offers two attacks, so the chosen id has to be below 2, that is 0 or 1.
    const int attackCount = zombie->GetAnimator()->GetInteger(Parameters::ATTACK_COUNT);
    EXPECT_EQ(attackCount, 2) << "the controller's own, read and never written";
    EXPECT_LT(zombie->GetAnimator()->GetInteger(Parameters::ATTACK_ID), attackCount);

    // While biting, a blow causes no stagger, but it still costs health and is added to
    // dashDamage, the sum that later allows a dash.
    zombie->Parts().BodyVolume()->ApplyDamage(Blow(30.0f, gun));
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Attack);
    EXPECT_FLOAT_EQ(zombie->blackboard()->dashDamage, 30.0f);

    const int sounds = Played(DEATH_SHIELD);
    // 30 and 70 make exactly the 100 health of a fresh zombie, so a blow that leaves 0 already
    // kills.
    zombie->Parts().BodyVolume()->ApplyDamage(Blow(70.0f, gun));
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Dead);
    EXPECT_EQ(level->scoreboard->stats().specialKills, 1);
    EXPECT_EQ(killEnemy, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(targets->Contains(zombie));
    EXPECT_EQ(Played(DEATH_SHIELD) - sounds, 1) << "killed behind its shield";
    h.Step(FRAME);
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), gun);
    EXPECT_GE(StepUntil([&] { return !zombie->gameObject()->activeSelf(); }, 330), 0);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// A dash needs three things at once: the reload has run out, more than 40 damage has been taken,
// and the player is near enough. The test brings them about one after another and checks that the
// zombie keeps following until the last one is there.
TEST_F(PoliceTest, ARiotZombieDashesOnlyPastItsDamageAndReloadAndItsDashStrikesThePlayerOnce)
{
    // Up the street's west side, clear of the crate.
    ZombiePoliceRiot* zombie = SpawnRiot({-10, 0, 14}, FACING_THE_PLAYER);
    Vexmoor::ZombiePoliceRiotBlackboard& board = *zombie->blackboard();
    h.Steps(15, FRAME);
    zombie->Parts().BodyVolume()->ApplyDamage(Blow(40.0f, gun));
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Hit);
    // The reload comes 5 s after the spawn; 40 taken is not enough.
    ASSERT_GE(StepUntil([&] { return board.isDashAviable; }, 300), 200);
    // The dash is now available, but the damage taken stands at 40. A further 15 frames in Follow
    // show that this amount does not yet start it.
    h.Steps(15, FRAME);
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Follow);
    // Squared lengths are compared: 100 stands for 10 m. The zombie began about 17 m away, so it
    // must have walked closer for the next blow to have its effect.
    ASSERT_LT((target->transform()->position() - zombie->transform()->position()).sqrMagnitude(), 100.0f)
        << "within dashMaxDistance";

    // Brings the sum from 40 to 41. The zombie is still in the fury of its first stagger, so it
    // does not stagger again and the dash can start at its next tick.
    zombie->Parts().BodyVolume()->ApplyDamage(Blow(1.0f, gun));
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Follow) << "in its fury: no stagger";
    ASSERT_GE(StepUntil([&] { return zombie->State() != ZombiePoliceRiotState::Follow; }, 15), 0)
        << "the next tick";
    ASSERT_EQ(zombie->State(), ZombiePoliceRiotState::Dash);
    // Starting a dash uses up both the collected damage and the reload, so the next dash has to
    // earn them again.
    EXPECT_FLOAT_EQ(board.dashDamage, 0.0f);
    EXPECT_FALSE(board.isDashAviable);
    EXPECT_TRUE(board.isDash);
    zombie->Parts().BodyVolume()->ApplyDamage(Blow(1.0f, gun));
    EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Dash) << "no reaction while dashing";

    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::DashHit; }, 150), 0);
    EXPECT_TRUE(board.isDashDamageApply);
    EXPECT_EQ(target->bites, 1);
    EXPECT_FLOAT_EQ(target->taken, 40.0f) << "damageDash";
    EXPECT_TRUE(zombie->dashTimer().IsActive()) << "reloading again";
    // Still against the player, the blow does not land again; a second later it follows.
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::Follow; }, 60), 45);
    EXPECT_EQ(target->bites, 1);
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// The zombie faces -z, so a wall it runs into has the normal (0, 0, 1), opposite to its way. The
// slanted one still points half against it, with a dot product of -0.5, while the floor's is 0 and
// the dash goes on.
TEST_F(PoliceTest, ADashEndsAtThePlayerOrAWallFacingItAndIgnoresTheFloorWhatLiesBehindAndWhatIsTooClose)
{
    struct Case
    {
        const char* name;
        bool dashing;
        bool player;
        Vector3 normal;
        float ahead;
        ZombiePoliceRiotState state;
        std::int32_t trigger;
    };
    // In each row, ahead is the contact's distance along the zombie's forward. 0.5 m counts, -0.5
    // m lies behind it, and 0.2 m is below the template's m_dashMinDistance of 0.3, so it is
    // ignored. A trigger of 0 means that none is checked.
    const Case cases[] = {
        {"the player",
         true,
         true,
         {0, 0, 1},
         0.5f,
         ZombiePoliceRiotState::DashHit,
         Parameters::DASH_PLAYER_HIT},
        {"a wall ahead", true, false, {0, 0, 1}, 0.5f, ZombiePoliceRiotState::DashHit, Parameters::DASH_HIT},
        {"a slanted wall ahead",
         true,
         false,
         {0.7f, 0.5f, 0.5f},
         0.5f,
         ZombiePoliceRiotState::DashHit,
         Parameters::DASH_HIT},
        {"the floor", true, false, {0, 1, 0}, 0.5f, ZombiePoliceRiotState::Dash, 0},
        {"something behind", true, false, {0, 0, -1}, -0.5f, ZombiePoliceRiotState::Dash, 0},
        {"a wall too close", true, false, {0, 0, 1}, 0.2f, ZombiePoliceRiotState::Dash, 0},
        {"the player, not dashing", false, true, {0, 0, 1}, 0.5f, ZombiePoliceRiotState::Spawn, 0},
    };
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // Held still while each contact is given by hand.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombiePoliceRiot* zombie = SpawnRiot({0, 0, 12}, FACING_THE_PLAYER);
        if (c.dashing) zombie->GoToStateDash();
        const Vector3 p = zombie->transform()->position();
        const Vector3 f = zombie->transform()->forward();
        zombie->OnMotorContact(c.player ? *target->gameObject() : *wall, p + f * c.ahead,
                               Vector3(c.normal.x, c.normal.y, c.normal.z));
        EXPECT_EQ(zombie->State(), c.state);
        if (c.trigger != 0) {
            EXPECT_TRUE(zombie->GetAnimator()->GetBool(c.trigger));
        }
        // The flag marks that this dash has met the player. It is set by the contact even when the
        // blow itself reaches nobody, as the bite count after the loop shows.
        EXPECT_EQ(zombie->blackboard()->isDashDamageApply, c.dashing && c.player);
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(target->bites, 0) << "the player stands 12 m away, out of the blow's reach";
}

TEST_F(PoliceTest, ADashThatTouchesNothingEndsAfterItsLongestTimeAndTheZombieFollowsASecondLater)
{
    ZombiePoliceRiot* zombie = SpawnRiot({0, 0, 12}, FACING_THE_PLAYER);
    // Held still, so that it touches nothing: the timers run whatever the game status.
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    zombie->GoToStateDash();
    // During the dash only its time limit runs. The reload is stopped and does not count towards
    // the next dash yet.
    EXPECT_TRUE(zombie->dashMaxTimer().IsActive());
    EXPECT_FALSE(zombie->dashTimer().IsActive());
    // 4 s are about 200 frames, so a result from 195 to 250 means the time limit ended the dash
    // and not some contact.
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::DashHit; }, 250), 195)
        << "4 s";
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    ASSERT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::Follow; }, 60), 45);
}

TEST_F(PoliceTest, ARiotZombieStaggersOncePerFuryAndOneWithAFlinchInItsTemplateNeverStaggers)
{
    ZombiePoliceRiot* plain = SpawnRiot({-3, 0, 14}, FACING_THE_PLAYER);
    h.Steps(15, FRAME);
    // The first blow both staggers the zombie and starts its fury. The second, 15 frames later,
    // falls into that fury, so the zombie keeps walking.
    plain->Parts().BodyVolume()->ApplyDamage(Blow(1.0f, gun));
    EXPECT_EQ(plain->State(), ZombiePoliceRiotState::Hit);
    EXPECT_TRUE(plain->blackboard()->isFury);
    h.Steps(15, FRAME);
    plain->Parts().BodyVolume()->ApplyDamage(Blow(1.0f, gun));
    EXPECT_EQ(plain->State(), ZombiePoliceRiotState::Follow);

    // The sample template with a flinch of its own.
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    std::ifstream file(assets.FullPath("templates/enemies/Zombie Police Riot.template.json"),
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string description = text.str();
    // The template is changed as text: the new field goes in right after this known one and refers
    // to component 77, which is added at the head of the component list below. The ASSERT catches
    // a template in which the known field has changed.
    const std::string field = R"("m_dashMinDistance": 0.3)";
    const std::size_t at = description.find(field);
    ASSERT_NE(at, std::string::npos);
    description.replace(at, field.size(), field + R"(, "m_hitAnimation": {"ref": 77})");
    const std::string components = R"("components": [)";
    description.replace(description.find(components), components.size(),
                        components + R"({"id": 77, "type": "ZombieHitAnimation", "enabled": false},)");
    engine::Template flinching(engine::Template::ParseDescription(description, "flinching riot"));
    ZombiePoliceRiot* zombie = engine::Instantiate(flinching)->GetComponent<ZombiePoliceRiot>();
    ASSERT_NE(zombie, nullptr);
    int flinches = 0;
    zombie->GetComponent<Vexmoor::ZombieHitAnimation>()->onStart().AddListener([&] { ++flinches; });
    // This zombie is instantiated directly and does not come from the spawner's pool, so the test
    // has to fill in the settings, place and rotation itself.
    Vexmoor::SpawnInfo info = spawner->GetSpawnInfo();
    info.enemySettings = riot;
    info.position = {3, 0, 14};
    info.rotation = FACING_THE_PLAYER;
    zombie->Spawn(info);
    h.Steps(15, FRAME);
    // With a flinch component each blow starts a flinch, and neither the state nor the fury
    // changes. Two blows therefore give two flinches, with no pause needed between them.
    for (int i = 0; i < 2; ++i) {
        zombie->Parts().BodyVolume()->ApplyDamage(Blow(1.0f, gun));
        EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Follow);
        EXPECT_FALSE(zombie->blackboard()->isFury);
    }
    EXPECT_EQ(flinches, 2);
    // It belongs to no pool, so the test that made it also destroys it.
    engine::DestroyImmediate(zombie->gameObject());
}

TEST_F(PoliceTest, ACopyOfTheRiotKindBackFromThePoolSpawnsAgainWholeAndClean)
{
    struct Life
    {
        const char* name;
        std::function<void(ZombiePoliceRiot&)> live;
    };
    // The first life ends in mid-dash with 45 damage collected, the second with broken armour, a
    // fury and a finished dissolve. Between them they disturb the flags, timers, armour and
    // materials checked below.
    const Life lives[] = {
        {"dashing when a zombie door takes it",
         [&](ZombiePoliceRiot& zombie) {
             // The pause holds the zombie in place, so the dash cannot end before the copy is
             // taken. Play is restored for the checks that follow, which need the zombie to walk
             // again.
             Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(45.0f, gun));
             zombie.GoToStateDash();
             ASSERT_TRUE(zombie.blackboard()->isDash);
             spawner->Remove(&zombie, true);
             Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
         }},
        {"armour broken, staggered in its fury, killed and dissolved",
         [&](ZombiePoliceRiot& zombie) {
             h.Steps(2, FRAME);
             zombie.Parts().Shield()->Kill();
             EXPECT_FALSE(zombie.GetAnimator()->GetBool(Parameters::SHIELD));
             zombie.Parts().Helmet()->Kill();
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(10.0f, gun));
             ASSERT_TRUE(zombie.blackboard()->isFury);
             zombie.Parts().BodyVolume()->ApplyDamage(Blow(200.0f, gun));
             ASSERT_GE(StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 330), 0);
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        ZombiePoliceRiot* zombie = SpawnRiot({0, 0, 8}, FACING_THE_PLAYER);
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());
        EXPECT_FALSE(targets->Contains(zombie)) << "a parked copy is no target";

        ASSERT_EQ(SpawnRiot({0, 0, 10}, FACING_THE_PLAYER), zombie) << "the first free copy";
        const Vexmoor::ZombiePoliceBody& parts = zombie->Parts();
        Vexmoor::ZombiePoliceRiotBlackboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), ZombiePoliceRiotState::Spawn);
        EXPECT_FLOAT_EQ(board.health, 100.0f);
        EXPECT_FLOAT_EQ(board.dashDamage, 0.0f);
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isFury);
        EXPECT_FALSE(board.isDash);
        EXPECT_FALSE(board.isDashAviable);
        EXPECT_FALSE(board.isDashDamageApply);
        EXPECT_FALSE(board.isAttack);
        EXPECT_TRUE(board.isShieldActive);
        EXPECT_TRUE(board.isRootMotion);
        // A fresh riot zombie runs just its dash reload, so a count of 1 also proves that no dash
        // limit, fury or death timer has survived from the former life.
        EXPECT_EQ(zombie->ActiveTimerCount(), 1) << "only the dash reload";
        EXPECT_TRUE(zombie->dashTimer().IsActive());
        EXPECT_FLOAT_EQ(zombie->dashTimer().duration, riot->dashReloadTime);
        EXPECT_TRUE(zombie->Controller()->enabled());
        EXPECT_EQ(zombie->Navigation()->Target(), nullptr);
        EXPECT_TRUE(targets->Contains(zombie));
        EXPECT_TRUE(parts.BodyVolume()->gameObject()->activeSelf());
        // The head's own volume stays off as long as the helmet covers it.
        EXPECT_FALSE(parts.HeadVolume()->gameObject()->activeSelf());
        EXPECT_EQ(board.bodyCollider.get(), parts.BodyVolume());
        for (ZombieShield* piece : {parts.Shield(), parts.Helmet()}) {
            EXPECT_TRUE(piece->gameObject()->activeSelf());
            EXPECT_FALSE(piece->IsBroken());
            EXPECT_FALSE(piece->DeadObject()->gameObject()->activeSelf());
        }
        EXPECT_FALSE(parts.IsDissolving());
        // The dissolve value is kept per material, so each one is checked: a single one left above
        // 0 would show part of the new zombie as dissolved.
        for (int i = 0; i < parts.Materials().Count(); ++i)
            EXPECT_FLOAT_EQ(parts.Materials().At(i)->GetFloat(Vexmoor::ZombiePoliceRiot::SHADER_DISSOLVER_ID),
                            0.0f);
        engine::Animator& animator = *zombie->GetAnimator();
        EXPECT_TRUE(animator.GetBool(Parameters::SHIELD));
        const std::int32_t spawnSets[] = {Parameters::WALK_SPEED, Parameters::ATTACK_SPEED};
        ExpectDefaultParameters(animator, spawnSets);
        EXPECT_GE(StepUntil([&] { return zombie->State() == ZombiePoliceRiotState::Follow; }, 20), 0);
        spawner->Remove(zombie, true);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

} // namespace

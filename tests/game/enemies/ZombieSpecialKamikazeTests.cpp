// The kamikaze zombie played through: pooled copies of the sample template running at the player in the
// styles their manager hands out, blowing up in reach or when shot or killed, and back from the pool as
// new; and what the blasts of the exploding kinds spare and what they hurt.

#include "SpecialZombieTestSupport.h"

#include <functional>

#include "engine/content/ContentException.h"
#include "game/enemies/ZombieHitAnimation.h"

namespace {

using namespace specialtest;
using Vexmoor::Enemies::SpecialKamikaze::SpecialKamikazeRunMode;
using Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeAnimationManager;
using Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeBlackboard;
using State = Vexmoor::Enemies::SpecialKamikaze::ZombieSpecialKamikazeState;
using KamikazeParameters = ZombieSpecialKamikazeBlackboard::AnimatorParameters;

// Takes kamikazes through spawn, run, explosion and reuse, then measures whom the blasts of
// kamikazes and fats hurt. Run styles come from one asset whose turn carries over from spawn to
// spawn, so the order of the spawns decides the style a zombie gets. The blast tests set a ring of
// victims around a blaster, kill it and step one frame, because a death queues the explosion and
// the following step applies it. A kamikaze that ends itself reports no kill, while one killed by
// a shot or by another's blast counts as a special kill.
class KamikazeTest : public SpecialZombieTest
{
protected:
    // The sample kamikaze's run styles: Default, Craw, FastWalk.
    static ZombieSpecialKamikazeAnimationManager& Styles()
    {
        return *engine::AssetDatabase::Current().Load<ZombieSpecialKamikazeAnimationManager>(
            "settings/enemies/Zombie Kamikaze Run Styles.asset.json");
    }
};

TEST_F(KamikazeTest, AKamikazeThatReachesItsTargetBlowsItselfUpWithoutAKillReport)
{
    ZombieSpecialKamikaze* zombie = SpawnKamikaze({0, 0, -8});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), State::Run);
    EXPECT_FLOAT_EQ(zombie->blackboard()->aiRefershTime, 0.05f);
    EXPECT_TRUE(zombie->GetAnimator()->GetBool(KamikazeParameters::RUN));
    EXPECT_TRUE(targets->Contains(zombie));
    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });

    // Stops at the first frame with a blast queued and not yet applied, so the distance below is
    // the one at which the kamikaze set itself off.
    ASSERT_GE(StepUntil([&] { return explosions->QueuedCount() > 0; }, 600), 0) << LogText();
    EXPECT_LT(HorizontalDistance(zombie->transform()->position(), target->transform()->position()),
              kamikaze->attackRadius);
    EXPECT_TRUE(zombie->IsDead());
    EXPECT_FALSE(targets->Contains(zombie));
    EXPECT_FALSE(zombie->BodyCollider()->gameObject()->activeSelf());
    EXPECT_EQ(deaths, 0);
    h.Step(FRAME);
    // The full amount is expected although the player stands some way from the centre: the damage
    // does not fall off with distance.
    EXPECT_FLOAT_EQ(target->taken, kamikaze->explosionDamage) << "the player, in the blast";
    EXPECT_EQ(SpecialKills(), 0);
    EXPECT_EQ(killEnemy, 0);
    EXPECT_TRUE(killMessages.empty());
    EXPECT_FALSE(zombie->gameObject()->activeSelf());
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 0u) << LogText();
}

TEST_F(KamikazeTest, AKamikazeShotDeadFlinchesBlowsUpAndCountsOneSpecialKill)
{
    ZombieSpecialKamikaze* zombie = SpawnKamikaze({4, 0, -12});
    h.Steps(5, FRAME);
    Hit(*zombie, Shot(30.0f));
    EXPECT_TRUE(zombie->HitAnimation()->enabled()) << "the flinch plays";
    EXPECT_EQ(explosions->QueuedCount(), 0);
    // With the first 30 this makes 150 damage in all. Whichever pellet kills, those after it must
    // add neither a second blast nor a second kill.
    for (int pellet = 0; pellet < 3; ++pellet)
        Hit(*zombie, Shot(40.0f));
    EXPECT_TRUE(zombie->IsDead());
    EXPECT_EQ(explosions->QueuedCount(), 1);
    EXPECT_EQ(SpecialKills(), 1);
    EXPECT_EQ(killEnemy, 1);
    h.Step(FRAME);
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), gun);
}

TEST_F(KamikazeTest, SpawnsTakeTheRunStylesInTurnAcrossEveryKamikazeAndTheTurnRestartsWithTheAsset)
{
    // Three styles for four spawns: the fourth wraps round to the first.
    const SpecialKamikazeRunMode expected[] = {SpecialKamikazeRunMode::Default, SpecialKamikazeRunMode::Craw,
                                               SpecialKamikazeRunMode::FastWalk,
                                               SpecialKamikazeRunMode::Default};
    std::vector<ZombieSpecialKamikaze*> spawned;
    for (int i = 0; i < 4; ++i) {
        ZombieSpecialKamikaze* zombie = SpawnKamikaze({-6.0f + 4.0f * static_cast<float>(i), 0, -15});
        ASSERT_NE(zombie, nullptr);
        EXPECT_EQ(zombie->blackboard()->runMode, expected[i]) << i;
        EXPECT_EQ(zombie->GetAnimator()->GetInteger(KamikazeParameters::RUN_MODE),
                  static_cast<int>(expected[i]));
        spawned.push_back(zombie);
    }
    // The next spawn (a copy back from the pool) takes the following style.
    spawner->Remove(spawned[0], true);
    // Four spawns have used the turns Default, Craw, FastWalk, Default, so the fifth gets Craw.
    // The turn belongs to the styles asset, not to the copy, whose former style plays no part.
    EXPECT_EQ(SpawnKamikaze({-6, 0, -15})->blackboard()->runMode, SpecialKamikazeRunMode::Craw);

    ZombieSpecialKamikazeAnimationManager& styles = Styles();
    styles.OnAfterLoad();
    EXPECT_EQ(styles.NextIndex(), 0u) << "loaded again, the turn starts over";
    // An empty list has no style to hand out, and asking for one throws instead of returning
    // nothing. This stands last because the loaded asset has no styles left after it.
    styles.SetAnimations({});
    EXPECT_THROW(styles.GetNextAnimation(), engine::InvalidOperationException);
}

TEST_F(KamikazeTest, ACopyBackFromThePoolRunsAgainAsANewKamikaze)
{
    // RUN_MODE joins the parameters a spawn sets, since the style handed out is written to the
    // animator as a number.
    const std::int32_t spawnSets[] = {KamikazeParameters::SPEED, KamikazeParameters::RUN,
                                      KamikazeParameters::RUN_MODE};
    struct Life
    {
        const char* name;
        std::function<void(ZombieSpecialKamikaze&)> live;
    };
    const Life lives[] = {{"blown up at its target",
                           [&](ZombieSpecialKamikaze& zombie) {
                               ASSERT_GE(StepUntil([&] { return zombie.IsDead(); }, 600), 0);
                               h.Step(FRAME);
                           }},
                          {"shot dead in the middle of its flinch",
                           [&](ZombieSpecialKamikaze& zombie) {
                               h.Steps(10, FRAME);
                               Hit(zombie, Shot(500.0f));
                               // Even the killing shot starts the flinch, so the copy enters the
                               // pool with the hit animation switched on, and the new life has to
                               // find it off.
                               ASSERT_TRUE(zombie.HitAnimation()->enabled());
                               h.Step(FRAME);
                           }},
                          {"taken by a zombie door on its way", [&](ZombieSpecialKamikaze& zombie) {
                               h.Steps(20, FRAME);
                               spawner->Remove(&zombie, true);
                           }}};
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        ZombieSpecialKamikaze* zombie = SpawnKamikaze({0, 0, -8});
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());
        // An explosion left from the first life could hurt the player or be mistaken for one of
        // the second, so the queue is drained before the copy is spawned again.
        ASSERT_GE(StepUntil([&] { return explosions->QueuedCount() == 0; }, 5), 0);

        ASSERT_EQ(SpawnKamikaze({0, 0, -8}), zombie) << "the first free copy";
        const ZombieSpecialKamikazeBlackboard& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), State::Run);
        EXPECT_FALSE(board.isDead);
        EXPECT_FLOAT_EQ(board.health, kamikaze->health);
        EXPECT_FALSE(zombie->HitAnimation()->enabled());
        EXPECT_TRUE(zombie->BodyCollider()->gameObject()->activeSelf());
        EXPECT_TRUE(targets->Contains(zombie));
        EXPECT_EQ(board.target.get(), target);
        ExpectAnimatorAtDefaults(*zombie->GetAnimator(), spawnSets);
        // The second life ends by its own explosion instead of a removal; the step and the drained
        // queue after it give the next entry a free copy and no pending blast.
        EXPECT_GE(StepUntil([&] { return zombie->IsDead(); }, 600), 0) << "and at him it goes";
        h.Step(FRAME);
        ASSERT_GE(StepUntil([&] { return explosions->QueuedCount() == 0; }, 5), 0);
    }
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 0u) << LogText();
}

// What a blast reaches: everything attackable in its radius but the fat zombies (and, after a fat's
// blast, the kamikazes).
class BlastTest : public SpecialZombieTest
{
protected:
    // The members are the spawned zombies. In the tests the bare names fat, kamikaze and monk mean
    // the fixture's settings, so victims.fat->blackboard()->health is compared with fat->health.
    struct Victims
    {
        ZombieSpecialFat* fat = nullptr;
        ZombieSpecialKamikaze* kamikaze = nullptr;
        ZombieSpecialMonk* monk = nullptr;
        ZombieInspector* inspector = nullptr;
        TestTarget* soldier = nullptr;
        TestTarget* far = nullptr;
    };

    static constexpr float X = 8.0f;
    static constexpr float Z = -12.0f;

    // The victims around (X, 0, Z), within 2 m of it, and an attackable 7 m away; a frame for the hit
    // volumes to take their bodies' places.
    Victims Around()
    {
        Victims victims;
        // The four zombies stand 1.5 m from the centre along the axes. The soldier probe is about
        // 1.4 m away on the ground and 1.7 m with its height of 1 m; the far probe's 7 m is beyond
        // both kinds of blast.
        victims.fat = SpawnFat({X + 1.5f, 0, Z});
        victims.kamikaze = SpawnKamikaze({X, 0, Z + 1.5f});
        victims.monk = SpawnMonk({X - 1.5f, 0, Z});
        victims.inspector = SpawnInspector({X, 0, Z - 1.5f});
        victims.soldier = Probe("Soldier", {X - 1.0f, 1, Z + 1.0f});
        victims.far = Probe("Far", {X + 7.0f, 1, Z});
        // The target far away, so that nobody comes near.
        target->transform()->SetPosition({-15, 0, 15});
        h.Step(FRAME);
        return victims;
    }

    TestTarget* Probe(const char* name, const Vector3& at)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(Vexmoor::LayersAndTags::Layers::SOLDIER_COLLIDER);
        object->transform()->SetPosition(at);
        // The probe carries a collider of its own as well as the damage receiver, so that a blast
        // has a volume to meet at its place.
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
        return object->AddComponent<TestTarget>();
    }
};

TEST_F(BlastTest, AFatsBlastSparesTheFatAndKamikazeZombiesAndHurtsEverythingElseInItsRadius)
{
    ZombieSpecialFat* blaster = SpawnFat({X, 0, Z});
    // Called after the blaster is spawned, so the frame stepped inside settles the blaster's hit
    // volume along with those of the victims.
    const Victims victims = Around();
    blaster->Kill();
    h.Step(FRAME);
    EXPECT_FLOAT_EQ(victims.fat->blackboard()->health, fat->health);
    EXPECT_FLOAT_EQ(victims.kamikaze->blackboard()->health, kamikaze->health);
    EXPECT_FLOAT_EQ(victims.monk->blackboard()->health, monk->health - fat->explosionDamage);
    EXPECT_FLOAT_EQ(victims.inspector->blackboard()->health, inspector->health - fat->explosionDamage);
    EXPECT_FLOAT_EQ(victims.soldier->taken, fat->explosionDamage);
    EXPECT_FLOAT_EQ(victims.far->taken, 0.0f);
    // The spared fat and kamikaze are the two victims that could explode, so an empty queue
    // confirms that neither was set off.
    EXPECT_EQ(explosions->QueuedCount(), 0) << "no blast in turn";
}

TEST_F(BlastTest, AKamikazesBlastHurtsOtherKamikazesAndFatsButNotItselfAndOneItKillsBlowsUpInTurn)
{
    ZombieSpecialKamikaze* blaster = SpawnKamikaze({X, 0, Z});
    const Victims victims = Around();
    // Lowered below the blast's damage so that this one dies of it, while the other victims
    // survive and show the plain loss of health.
    victims.kamikaze->blackboard()->health = 10.0f;
    blaster->Kill();
    h.Step(FRAME);
    EXPECT_FLOAT_EQ(blaster->blackboard()->health, 0.0f) << "its own volume is gone";
    EXPECT_FLOAT_EQ(victims.fat->blackboard()->health, fat->health - kamikaze->explosionDamage);
    EXPECT_FLOAT_EQ(victims.monk->blackboard()->health, monk->health - kamikaze->explosionDamage);
    EXPECT_FLOAT_EQ(victims.soldier->taken, kamikaze->explosionDamage);
    EXPECT_TRUE(victims.kamikaze->IsDead());
    // A chain advances one link a step: this blast has been applied, and the one it caused is
    // queued for the next. The health checks above must therefore come before the second step.
    EXPECT_EQ(explosions->QueuedCount(), 1) << "the kamikaze it killed blows up in turn";
    EXPECT_EQ(SpecialKills(), 1) << "a kill of the blast";
    h.Step(FRAME);
    // The second blast starts from the victim's place, 1.5 m further along z. The soldier is about
    // 1.1 m from there on the ground, so he is hit again in full.
    EXPECT_FLOAT_EQ(victims.soldier->taken, 2.0f * kamikaze->explosionDamage) << "the second blast";
    ASSERT_EQ(killMessages.size(), 1u);
    EXPECT_EQ(killMessages[0].get(), blaster) << "credited to no weapon";
}

} // namespace

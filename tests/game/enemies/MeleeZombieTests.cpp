// The walking melee zombies, monk and inspector alike: pooled copies of the sample templates on the
// sample street, walking to the player, biting in reach within their cone, staggering, dying with one
// kill report or ending by Kill without one, dissolving, and back from the pool as new.

#include "SpecialZombieTestSupport.h"

#include <functional>
#include <type_traits>

#include "game/weapons/Turret.h"

namespace {

using namespace specialtest;

// Fixture for both walking kinds: each typed test below is built and run once per kind. Inside
// those tests the fixture is a dependent base, so its members have to be reached through this-> or
// TestFixture::.
template <class Z> class MeleeTest : public SpecialZombieTest
{
protected:
    using Tags = Vexmoor::ZombieSpecialMonkBlackboard::AnimatorTags;
    using Parameters = Vexmoor::ZombieSpecialMonkBlackboard::AnimatorParameters;
    // Decided at compile time. Besides choosing the settings, it picks the score column in Kills,
    // the extra animator parameter, and whether a fresh copy is expected in the target registry.
    static constexpr bool MONK = std::is_same_v<Z, ZombieSpecialMonk>;

    // The branch is an if constexpr, so only the call with the settings matching Z is
    // instantiated. The default rotation looks along +z, which faces the player for a spawn at {0,
    // 0, -8}.
    Z* SpawnOne(const Vector3& at, const Quaternion& rotation = Quaternion::identity())
    {
        if constexpr (MONK)
            return this->template Spawn<Z>(*monk, at, rotation);
        else
            return this->template Spawn<Z>(*inspector, at, rotation);
    }
    // Returns the loaded settings themselves, not a copy, so a test can change a value, as the
    // cone test does with attackAngle, and the zombie's next bite uses it.
    Vexmoor::MeleeZombieSettings& Settings()
    {
        if constexpr (MONK)
            return *monk;
        else
            return *inspector;
    }
    // The kill the scoreboard counts for the kind: the monk is special, the inspector is not.
    int Kills() const { return MONK ? SpecialKills() : NormalKills(); }
    // The animator's current state's tag, or the one it blends into.
    static std::int32_t ShownTag(const Z& zombie)
    {
        // During a blend the current state is still the one being left. Reading the next state
        // instead lets a test see HIT or DIED as soon as the transition starts, within its 10
        // frames.
        const engine::Animator& animator = *zombie.GetAnimator();
        return animator.IsInTransition(0) ? animator.GetNextAnimatorStateInfo(0).tagHash
                                          : animator.GetCurrentAnimatorStateInfo(0).tagHash;
    }
    // A zombie biting the player.
    Z& Biting()
    {
        // Starts 8 m off and lets the zombie walk in. The check is an EXPECT because a gtest
        // ASSERT cannot be used in a function that returns a value, so a zombie is returned even
        // if it never reached Attack.
        Z* zombie = SpawnOne({0, 0, -8});
        EXPECT_GE(StepUntil([&] { return zombie->State() == decltype(zombie->State())::Attack; }, 600), 0);
        return *zombie;
    }
};

using Kinds = ::testing::Types<ZombieSpecialMonk, ZombieInspector>;
TYPED_TEST_SUITE(MeleeTest, Kinds);

// One whole life in order: Spawn, Follow, Attack, Hit, Follow, Dead, Dissolver, parked. Each stage
// starts from the state the one before it left, so the ASSERTs stop the test where going on would
// make no sense.
TYPED_TEST(MeleeTest, ItWalksToThePlayerBitesInReachStaggersWhenHitAndDiesWithOneReportBeforeItDissolves)
{
    using S = decltype(std::declval<TypeParam>().State());
    TypeParam* zombie = this->SpawnOne({0, 0, -8});
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->State(), S::Spawn);
    EXPECT_EQ(zombie->blackboard()->target.get(), this->target);
    ASSERT_GE(this->StepUntil([&] { return zombie->State() == S::Follow; }, 20), 0);
    EXPECT_TRUE(zombie->GetAnimator()->GetBool(TestFixture::Parameters::WALK));
    ASSERT_GE(this->StepUntil([&] { return zombie->State() == S::Attack; }, 600), 0);
    EXPECT_TRUE(zombie->blackboard()->isAttack);
    EXPECT_TRUE(zombie->attackTimer().IsActive());
    ASSERT_GE(this->StepUntil([&] { return this->target->bites > 0; }, 200), 0) << "at the clip's event";
    // The number of bites by this frame is not fixed, so the total is checked against the count:
    // with a damage of 40, two bites would have to give 80.
    EXPECT_FLOAT_EQ(this->target->taken, this->Settings().damage * static_cast<float>(this->target->bites));

    // The logic reacts inside the hit call itself: the state and isAttack are checked before any
    // frame is stepped. The animator needs frames to follow, hence the separate wait for its HIT
    // tag.
    TestFixture::Hit(*zombie, this->Shot(20.0f));
    EXPECT_EQ(zombie->State(), S::Hit);
    EXPECT_FALSE(zombie->blackboard()->isAttack);
    ASSERT_GE(this->StepUntil([&] { return TestFixture::ShownTag(*zombie) == TestFixture::Tags::HIT; }, 10),
              0);
    ASSERT_GE(this->StepUntil([&] { return zombie->State() == S::Follow; }, 20), 0) << "the next tick";

    int deaths = 0;
    zombie->OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    // Three pellets of one shot, 150 in all, land with no frame between them. Whichever of them
    // kills, those after it strike a dead zombie and must not raise deaths, the score or killEnemy
    // beyond 1.
    for (int pellet = 0; pellet < 3; ++pellet)
        TestFixture::Hit(*zombie, this->Shot(50.0f));
    EXPECT_TRUE(zombie->IsDead());
    EXPECT_TRUE(zombie->blackboard()->isDead);
    EXPECT_EQ(zombie->State(), S::Dead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(this->Kills(), 1);
    EXPECT_EQ(this->killEnemy, 1);
    EXPECT_FALSE(this->targets->Contains(zombie));
    EXPECT_FALSE(zombie->BodyCollider()->gameObject()->activeSelf());
    EXPECT_FALSE(zombie->Controller()->enabled()) << "the body stays where it fell";
    EXPECT_TRUE(zombie->deadTimer().IsActive());
    // The kill message arrives at the end of the frame, unlike the score and OnDead, which are
    // checked right after the shot. Without this step killMessages would still be empty.
    this->h.Step(this->FRAME);
    ASSERT_EQ(this->killMessages.size(), 1u);
    EXPECT_EQ(this->killMessages[0].get(), this->gun);
    EXPECT_GE(this->StepUntil([&] { return TestFixture::ShownTag(*zombie) == TestFixture::Tags::DIED; }, 10),
              0);

    // 5 s are about 250 frames. The count starts a few frames after the death, since one step and
    // the wait for the DIED tag came first, so the lower bound is 245 and not 250.
    ASSERT_GE(this->StepUntil([&] { return zombie->IsDissolving(); }, 260), 245) << "5 s dead";
    EXPECT_EQ(zombie->State(), S::Dissolver);
    ASSERT_GE(this->StepUntil([&] { return !zombie->gameObject()->activeSelf(); }, 30), 0)
        << "dissolved and recycled";
    // The copy is switched off, not destroyed, so its material can still be read. A value above 1
    // shows that the dissolve ran to its end before the copy was recycled.
    EXPECT_GT(zombie->BodyMaterial()->GetFloat(TypeParam::SHADER_DISSOLVER_ID), 1.0f);
    EXPECT_EQ(this->Kills(), 1);
    EXPECT_EQ(this->killEnemy, 1);
    EXPECT_EQ(this->h.log().Count(engine::LogType::Exception), 0u) << this->LogText();
    EXPECT_EQ(this->h.log().Count(engine::LogType::Error), 0u) << this->LogText();
}

TYPED_TEST(MeleeTest, SpawnedWithItsTargetInReachItWaitsWithoutBitingUntilTheTargetMovesAway)
{
    using S = decltype(std::declval<TypeParam>().State());
    // 1.2 m is already within biting reach. The 60 frames are three times the 20 in which other
    // tests see a zombie leave Spawn, so it is really waiting and not just between two ticks.
    TypeParam* zombie = this->SpawnOne({0, 0, -1.2f});
    this->h.Steps(60, this->FRAME);
    EXPECT_EQ(zombie->State(), S::Spawn);
    EXPECT_EQ(this->target->bites, 0);
    EXPECT_FALSE(zombie->GetAnimator()->GetBool(TestFixture::Parameters::WALK));
    // The target goes from 1.2 m to 5.2 m away, and that alone starts the walk.
    this->target->transform()->SetPosition({0, 0, 4});
    EXPECT_GE(this->StepUntil([&] { return zombie->State() == S::Follow; }, 20), 0);
}

TYPED_TEST(MeleeTest, TheBiteStrikesWithinItsConeFromThePoseItBeganInAndNeverPushes)
{
    TypeParam* zombie = this->SpawnOne({8, 0, -12});
    // The pose is read after this step, and no frame runs between here and the bite, so the places
    // worked out from p and f match the pose the bite begins in.
    this->h.Step(this->FRAME);
    // The angle counts to either side of straight ahead: at 90 a probe exactly sideways is still
    // struck. The one set back by 0.021 m over 1.2 m is at about 91 degrees, as atan(0.021 / 1.2)
    // is 1 degree, and is missed.
    this->Settings().attackAngle = 90.0f;
    const engine::Transform& body = *zombie->transform();
    const Vector3 p = body.position();
    const Vector3 f = body.forward();
    const Vector3 side = Vector3::Cross(Vector3::up(), f).normalized();
    const Vector3 chest(0, 1, 0);
    struct Case
    {
        const char* name;
        Vector3 at;
        int struck;
    };
    const Case cases[] = {
        // Struck first, it turns the zombie round, which changes nothing for the cases after it.
        {"ahead, turning the zombie", p + f * 1.0f + chest, 1},
        {"exactly at the cone's edge", p + side * 1.2f + chest, 1},
        {"a degree beyond the edge", p + side * 1.2f - f * 0.021f + chest, 0},
        {"behind", p - f * 0.6f + chest, 0},
        {"ahead, beyond the reach", p + f * 3.5f + chest, 0},
    };
    std::vector<BiteProbe*> probes;
    for (const Case& c : cases)
        probes.push_back(&BiteProbe::At(c.name, c.at));
    // The first probe turns the zombie when it is struck. If the cone were measured again for each
    // victim, the later cases would be judged from the new heading and their results could change.
    probes[0]->turns = zombie->transform();
    // Called by hand in place of the animation clip's event, so the zombie need not walk up to
    // anyone. The player is over 14 m away and must stay unbitten.
    zombie->OnEnemyAttack();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(probes[i]->bites, cases[i].struck) << cases[i].name;
        // The details of a blow are compared only for probes that were struck, since the others
        // have no blow to describe.
        if (probes[i]->bites > 0) {
            EXPECT_FLOAT_EQ(probes[i]->damage, this->Settings().damage) << cases[i].name;
            EXPECT_FLOAT_EQ(probes[i]->push, 0.0f) << cases[i].name;
            EXPECT_EQ(probes[i]->aggressor, zombie) << cases[i].name;
        }
    }
    EXPECT_EQ(this->target->bites, 0) << "the player is far";
}

TYPED_TEST(MeleeTest, KillEndsItWithoutAKillCreditItDiesAndDissolvesAndNoLaterBlowReportsIt)
{
    using S = decltype(std::declval<TypeParam>().State());
    TypeParam& zombie = this->Biting();
    int deaths = 0;
    zombie.OnDead.Add([&](Vexmoor::IMortal&) { ++deaths; });
    // Kill leads to the same Dead state as a deadly shot, but without OnDead, score or message.
    // The listener is added before it so that a wrongly raised event would be counted.
    zombie.Kill();
    EXPECT_TRUE(zombie.IsDead());
    EXPECT_FLOAT_EQ(zombie.blackboard()->health, 0.0f);
    EXPECT_EQ(zombie.State(), S::Dead);
    EXPECT_FALSE(this->targets->Contains(&zombie));
    EXPECT_FALSE(zombie.BodyCollider()->gameObject()->activeSelf());
    EXPECT_FALSE(zombie.attackTimer().IsActive()) << "it bites no more";
    // A blow that reaches it anyway (a pellet of a shot under way) shows blood and nothing more.
    TestFixture::Hit(zombie, this->Shot(30.0f));
    EXPECT_EQ(zombie.State(), S::Dead);
    // Biting returns as soon as the state is Attack, so a bite may or may not have landed yet. The
    // count is taken here and must not grow in the next 100 frames, about 2 s.
    const int bites = this->target->bites;
    this->h.Steps(100, this->FRAME);
    EXPECT_EQ(this->target->bites, bites);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(this->Kills(), 0);
    EXPECT_EQ(this->killEnemy, 0);
    EXPECT_TRUE(this->killMessages.empty());
    EXPECT_GE(this->StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 300), 0)
        << "and is recycled";
    // The copy is now parked in the pool, and a Kill there must not be counted either.
    zombie.Kill();
    EXPECT_EQ(this->Kills(), 0);
}

TYPED_TEST(MeleeTest, AHitOnACorpseShowsBloodButNoHitAnimationAndATurretThatHitsItBecomesItsTarget)
{
    using S = decltype(std::declval<TypeParam>().State());
    TypeParam* zombie = this->SpawnOne({6, 0, -12});
    this->h.Steps(5, this->FRAME);
    engine::GameObject* kit = engine::GameObject::Create("Turret");
    auto* turret = kit->AddComponent<Vexmoor::Weapons::Turret>();
    // The damage names the turret as its source, and the zombie takes that source as its target
    // within the same call. 10 points are few enough to stagger it without killing it.
    TestDamage shot(10.0f, turret);
    TestFixture::Hit(*zombie, shot);
    EXPECT_EQ(zombie->blackboard()->target.get(), turret);
    EXPECT_EQ(zombie->State(), S::Hit);

    TestFixture::Hit(*zombie, this->Shot(500.0f));
    ASSERT_EQ(zombie->State(), S::Dead);
    this->h.Steps(3, this->FRAME);
    // No frame is stepped between the two counts, so no running effect can end in between and the
    // difference of exactly one comes from the last hit.
    const int played = this->world->template GetComponent<Vexmoor::ParticleManager>()->ActiveCount();
    TestFixture::Hit(*zombie, this->Shot(10.0f));
    EXPECT_EQ(this->world->template GetComponent<Vexmoor::ParticleManager>()->ActiveCount(), played + 1)
        << "blood";
    EXPECT_FALSE(zombie->GetAnimator()->GetBool(TestFixture::Parameters::HIT));
    EXPECT_EQ(zombie->State(), S::Dead);
}

TYPED_TEST(MeleeTest, WithoutAnyTargetItStandsInSpawnUntilTheRegistryOffersOne)
{
    using S = decltype(std::declval<TypeParam>().State());
    TypeParam* zombie = this->SpawnOne({0, 0, -8});
    ASSERT_GE(this->StepUntil([&] { return zombie->State() == S::Follow; }, 20), 0);
    // Marking the target dead is enough: at a later tick the zombie drops it and goes from Follow
    // back to Spawn, here within 20 frames.
    this->target->dead = true;
    ASSERT_GE(this->StepUntil([&] { return zombie->State() == S::Spawn; }, 20), 0);
    EXPECT_EQ(zombie->blackboard()->target.get(), nullptr) << "it forgets the dead one";
    EXPECT_GE(
        this->StepUntil([&] { return !zombie->GetAnimator()->GetBool(TestFixture::Parameters::WALK); }, 20),
        0);
    // Once the walk has blended out.
    this->h.Steps(15, this->FRAME);
    const Vector3 at = zombie->transform()->position();
    this->h.Steps(50, this->FRAME);
    EXPECT_LT(HorizontalDistance(zombie->transform()->position(), at), 0.05f) << "it waits";
    this->target->dead = false;
    // Removing and adding the target again makes the registry announce it. The zombie has it
    // before any frame is stepped, so it gets it through the announcement and not from a later
    // tick.
    Vexmoor::TargetManager::Remove(this->target);
    Vexmoor::TargetManager::Add(this->target);
    EXPECT_EQ(zombie->blackboard()->target.get(), this->target);
    EXPECT_GE(this->StepUntil([&] { return zombie->State() == S::Attack; }, 600), 0);
}

TYPED_TEST(MeleeTest, ACopyBackFromThePoolStartsAsANewZombie)
{
    using S = decltype(std::declval<TypeParam>().State());
    using P = typename TestFixture::Parameters;
    // The parameters a spawn writes itself, passed to the check of the animator's defaults at the
    // end of the loop. The inspector's spawn sets one more than the monk's.
    std::vector<std::int32_t> spawnSets = {P::WALK_SPEED, P::ATTACK_SPEED};
    if constexpr (!TestFixture::MONK)
        spawnSets.push_back(Vexmoor::ZombieInspectorBlackboard::AnimatorParameters::WALK_ID);
    struct Life
    {
        const char* name;
        std::function<void(TypeParam&)> live;
    };
    // Each life leaves the copy in another half-finished condition: fully dissolved, partly
    // dissolved after a stagger, or in mid-attack with its timer running. An ASSERT inside a
    // lambda leaves only that lambda, so the loop checks afterwards that the copy is parked.
    const Life lives[] = {
        {"shot dead after biting, recycled once dissolved",
         [&](TypeParam& zombie) {
             ASSERT_GE(this->StepUntil([&] { return this->target->bites > 0; }, 800), 0);
             TestFixture::Hit(zombie, this->Shot(500.0f));
             ASSERT_GE(this->StepUntil([&] { return !zombie.gameObject()->activeSelf(); }, 400), 0);
         }},
        {"killed while staggering, taken back in the middle of its dissolve",
         [&](TypeParam& zombie) {
             this->h.Steps(10, this->FRAME);
             TestFixture::Hit(zombie, this->Shot(10.0f));
             zombie.Kill();
             ASSERT_GE(this->StepUntil([&] { return zombie.IsDissolving(); }, 300), 0);
             this->h.Steps(3, this->FRAME);
             this->spawner->Remove(&zombie, true);
         }},
        {"taken by a zombie door in the middle of an attack",
         [&](TypeParam& zombie) {
             ASSERT_GE(this->StepUntil([&] { return zombie.State() == S::Attack; }, 600), 0);
             this->h.Steps(10, this->FRAME);
             this->spawner->Remove(&zombie, true);
         }},
    };
    for (const Life& life : lives) {
        SCOPED_TRACE(life.name);
        TypeParam* zombie = this->SpawnOne({0, 0, -8});
        ASSERT_NE(zombie, nullptr);
        life.live(*zombie);
        ASSERT_FALSE(zombie->gameObject()->activeSelf());

        // The same pointer must come back, otherwise the checks below would look at a copy that
        // never lived the former life.
        ASSERT_EQ(this->SpawnOne({0, 0, -8}), zombie) << "the first free copy";
        const auto& board = *zombie->blackboard();
        EXPECT_EQ(zombie->State(), S::Spawn);
        EXPECT_FLOAT_EQ(board.health, this->Settings().health);
        EXPECT_FALSE(board.isDead);
        EXPECT_FALSE(board.isAttack);
        EXPECT_FALSE(board.isOverrideRotation);
        EXPECT_FALSE(board.isRotateToTarget);
        EXPECT_FALSE(zombie->attackTimer().IsActive());
        EXPECT_FALSE(zombie->deadTimer().IsActive());
        EXPECT_FALSE(zombie->IsDissolving());
        EXPECT_FLOAT_EQ(zombie->BodyMaterial()->GetFloat(TypeParam::SHADER_DISSOLVER_ID), 0.0f);
        EXPECT_TRUE(zombie->Controller()->enabled());
        EXPECT_TRUE(zombie->BodyCollider()->gameObject()->activeSelf());
        EXPECT_EQ(board.target.get(), this->target);
        EXPECT_EQ(zombie->Navigation()->Target(), nullptr) << "no way of a former life";
        // The kinds differ here: a monk is in the target registry as soon as it has spawned, an
        // inspector is not yet.
        EXPECT_EQ(this->targets->Contains(zombie), TestFixture::MONK);
        ExpectAnimatorAtDefaults(*zombie->GetAnimator(), spawnSets);
        EXPECT_GE(this->StepUntil([&] { return zombie->State() == S::Follow; }, 20), 0) << "and off it goes";
        // Parks the copy again so that the next life also finds it as the first free one.
        this->spawner->Remove(zombie, true);
    }
    EXPECT_EQ(this->h.log().Count(engine::LogType::Exception), 0u) << this->LogText();
}

} // namespace

// The standard zombie's pieces on their own: its settings and blackboard, the bone names, the damage
// tagged with a bone, the bone-tagged hit volumes, the procedural flinch, the ragdoll bones, the severed
// parts and the accessories.

#include "ZombieTestSupport.h"

#include "engine/content/ContentException.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/enemies/ZombieBoneUtility.h"
#include "game/enemies/ZombieHitVolumes.h"
#include "game/enemies/ZombiePhysicProp.h"
#include "game/enemies/ZombieProp.h"
#include "game/enemies/ZombieUtility.h"

namespace {

using namespace zombietest;
using Vexmoor::ZombieBoneUtility;
using Vexmoor::ZombieHitAnimation;

// Checks the lookup of limb settings, then loads one settings object again and again, mending one
// fault at a time. The loader stops at the first fault it finds, so each mended field lets the
// next check be reached.
TEST(ZombieSettingsTest, OnlyTheNineLimbsHaveLimbSettingsAndTheLoaderNamesAMissingSkinABadResolutionOrHealth)
{
    ZombieSettings settings;
    EXPECT_EQ(settings.GetBoneSettings(RagdollBones::Head), &settings.head);
    EXPECT_EQ(settings.GetBoneSettings(RagdollBones::LeftLowerLeg), &settings.leftLowerLeg);
    // A bone without limb settings gives null and not some default, so callers have to check the
    // result.
    for (int bone : {1, 2, -1, 11})
        EXPECT_EQ(settings.GetBoneSettings(static_cast<RagdollBones>(bone)), nullptr) << bone;

    // The path is set first because the loader's errors carry it, and the checks below compare it.
    settings.SetAssetPath("settings/enemies/Bad.asset.json");
    try {
        settings.OnAfterLoad();
        // Reached only if the loader accepted the bad settings; the throw expected from the line
        // above skips it.
        ADD_FAILURE() << "no skin";
    } catch (const engine::ContentException& error) {
        EXPECT_EQ(error.field(), "material");
        EXPECT_EQ(error.file(), "settings/enemies/Bad.asset.json");
    }
    engine::Material skin;
    settings.material.emplace_back(&skin);
    settings.headshotBloodSplatterResolution = 0;
    try {
        settings.OnAfterLoad();
        ADD_FAILURE() << "no resolution";
    } catch (const engine::ContentException& error) {
        EXPECT_EQ(error.field(), "headshotBloodSplatterResolution");
    }
    // A valid resolution again, so that the failures below can only come from the health.
    settings.headshotBloodSplatterResolution = 100;
    // A zombie that would spawn dead.
    for (float health : {-100.0f, 0.0f}) {
        settings.health = health;
        try {
            settings.OnAfterLoad();
            ADD_FAILURE() << "health " << health;
        } catch (const engine::ContentException& error) {
            EXPECT_EQ(error.field(), "health");
            EXPECT_EQ(error.file(), "settings/enemies/Bad.asset.json");
        }
    }
    // The bound is zero and not one: any health above 0 loads, even a fraction.
    settings.health = 0.5f;
    EXPECT_NO_THROW(settings.OnAfterLoad());
}

TEST(ZombieBoneUtilityTest, BonesAreKnownByTheFragmentsOfTheirNames)
{
    struct Case
    {
        const char* name;
        bool valid;
        RagdollBones bone;
    };
    // The names mix several styles: a prefix before the bone, a number or another word after it,
    // and the side as a word or as the suffix _r. The last one matches nothing.
    const Case cases[] = {{"LeftForeArm", true, RagdollBones::LeftLowerArm},
                          {"LeftArm", true, RagdollBones::LeftUpperArm},
                          {"Spine1", true, RagdollBones::Spine},
                          {"HeadTop_End", true, RagdollBones::Head},
                          {"Hips", true, RagdollBones::Hips},
                          {"mixamorig:RightUpLeg", true, RagdollBones::RightUpperLeg},
                          {"lowerleg_r", true, RagdollBones::RightLowerLeg},
                          {"LeftFoot", false, RagdollBones::Head}};
    engine::testing::Harness h;
    for (const Case& c : cases) {
        engine::Transform& bone = *engine::GameObject::Create(c.name)->transform();
        EXPECT_EQ(ZombieBoneUtility::IsValid(bone), c.valid) << c.name;
        // A name that matches nothing still yields Head, as LeftFoot shows. The result therefore
        // means something only after IsValid has returned true.
        EXPECT_EQ(ZombieBoneUtility::ToRagdollBone(bone), c.bone) << c.name;
    }
}

// Fixture for the pieces that need a whole zombie. Walking spawns one facing -z and runs fifteen
// frames, so its bones, volumes and accessories are in place and moving when the test takes hold
// of them.
class ZombiePartsTest : public ZombieTest
{
protected:
    Zombie& Walking(float x = 6.0f)
    {
        Zombie* zombie = SpawnZombie({x, 0, 15}, Quaternion::Euler(0, 180, 0));
        h.Steps(15, FRAME);
        return *zombie;
    }
};

TEST_F(ZombiePartsTest, AVolumeTagsTheDamageWithItsBoneAndTheTaggedDamageAnswersAsTheShotForTheBoneAsked)
{
    // Damage that remembers the last bone it was asked about and says yes for the head only. The
    // field is mutable because the question is a const method.
    class Probe final : public TestDamage
    {
    public:
        mutable RagdollBones asked = RagdollBones::None;
        bool IsRagdoll(RagdollBones bone) const override
        {
            asked = bone;
            return bone == RagdollBones::Head;
        }
    };
    // The smallest possible receiver. It copies what it needs inside OnHit, so the test can look
    // at the results after the call has returned.
    struct Owner final : public Vexmoor::Script, public virtual Vexmoor::IHittable<Vexmoor::ZombieDamage>
    {
        RagdollBones bone = RagdollBones::None;
        float amount = 0.0f;
        Vector3 direction;
        bool ragdollForHead = false;
        void OnHit(const Vexmoor::ZombieDamage& damage) override
        {
            bone = damage.bone;
            amount = damage.GetDamage(*this);
            direction = damage.GetDirection();
            // Asks about the head although the shin was hit, so the stored bone and the bone asked
            // differ.
            ragdollForHead = damage.IsRagdoll(RagdollBones::Head);
        }
        bool IsCriticalDamageEnable() const override { return true; }
        bool IsCritaicalForceEnable() const override { return true; }
        bool IsPenetrable() const override { return true; }
        bool IsSolid() const override { return false; }
        bool IsDead() const override { return false; }
        void Kill() override {}
    };
    engine::GameObject* body = engine::GameObject::Create("Owner");
    auto* owner = body->AddComponent<Owner>();
    engine::GameObject* shin = engine::GameObject::Create("Shin");
    // Axis 2 is z, and the volume built from this collider has to report the same axis.
    shin->AddComponent<engine::CapsuleCollider>()->SetDirection(2);
    Vexmoor::IZombieHitCollider* volume = Vexmoor::ZombieUtility::CreateHitCollider(
        *shin, owner, RagdollBones::LeftLowerLeg, Vexmoor::LayersAndTags::Layers::ENEMY_COLLIDERS);
    // The factory returns an interface; the concrete class follows the shape of the collider
    // found, here a capsule.
    auto* capsule = dynamic_cast<Vexmoor::ZombieHitCapsule*>(volume);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Direction(), Vexmoor::CapsuleColliderDirection::Z);
    EXPECT_EQ(capsule->Target(), shin->transform());

    Probe shot;
    shot.amount = 7.0f;
    shot.direction = Vector3::right();
    // The volume wraps the shot with its own bone and passes it to the owner: OnHit sees
    // LeftLowerLeg, while the amount of 7 and the direction come through unchanged.
    volume->ApplyDamage(shot);
    EXPECT_EQ(owner->bone, RagdollBones::LeftLowerLeg);
    EXPECT_FLOAT_EQ(owner->amount, 7.0f);
    ExpectNear(owner->direction, Vector3::right());
    EXPECT_TRUE(owner->ragdollForHead);
    EXPECT_EQ(shot.asked, RagdollBones::Head) << "the bone asked, not the one stored";

    // No collider means there is no shape to copy, so creation fails loudly instead of returning
    // null.
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    EXPECT_THROW(Vexmoor::ZombieUtility::CreateHitCollider(*bare, owner, RagdollBones::Head, 14),
                 engine::MissingReferenceException);
    // This overload takes its shape from the settings, so the target needs no box collider of its
    // own; the shin has just a capsule.
    Vexmoor::BoxHitColliderSettings box;
    box.target = shin->transform();
    box.size = {1, 2, 3};
    auto* made = dynamic_cast<Vexmoor::ZombieHitBox*>(
        Vexmoor::ZombieUtility::CreateHitCollider(box, owner, RagdollBones::Spine, 14));
    ASSERT_NE(made, nullptr);
    ExpectNear(made->Size(), {1, 2, 3});
    EXPECT_EQ(made->Bone(), RagdollBones::Spine);
}

// Drives the animator through the blackboard and reads back its parameters. A hit can be refused
// for two reasons, a blend still running or a crawling zombie, and each is tested apart from the
// other.
TEST_F(ZombiePartsTest,
       TheRunAnimationSetsOnlyTheChaseGaitAndHitsAlternateTheirVariantsUnlessAHitMustNotBeCut)
{
    Zombie& zombie = Walking();
    ZombieBlackboard& board = *zombie.blackboard();
    engine::Animator& animator = *zombie.GetAnimator();
    board.followAnimation = ZombieBlackboard::MoveAnimation::FastRun;
    // All the gait flags are read back, because one left on beside fast-run would let the animator
    // choose the wrong gait.
    board.AnimatorGoToRun();
    EXPECT_TRUE(animator.GetBool("move"));
    EXPECT_TRUE(animator.GetBool("fast-run"));
    EXPECT_FALSE(animator.GetBool("walk"));
    EXPECT_FALSE(animator.GetBool("fast-walk"));
    EXPECT_FALSE(animator.GetBool("run"));

    board.AnimatorGoToHit(ZombieBlackboard::HitType::Left);
    EXPECT_EQ(animator.GetInteger("hit-random"), 1);
    // Long enough for the animator to reach the flinch and for minHitDuration to pass. Without
    // these frames the second hit would come too early to replace the first.
    h.Steps(20, FRAME);
    ASSERT_EQ(board.animatorCurrentTag, ZombieBlackboard::AnimatorTags::HIT);
    // The variant goes from 1 to 2, so two hits in a row do not look the same, and the type
    // becomes 3 for the right side.
    board.AnimatorGoToHit(ZombieBlackboard::HitType::Right);
    EXPECT_EQ(animator.GetInteger("hit-random"), 2) << "past minHitDuration";
    EXPECT_EQ(animator.GetInteger("hit-type"), 3);
    // Blending into the second flinch: the third hit changes nothing.
    h.Step(FRAME);
    ASSERT_TRUE(animator.IsInTransition(0));
    board.AnimatorGoToHit(ZombieBlackboard::HitType::Center);
    EXPECT_EQ(animator.GetInteger("hit-type"), 3);
    board.isCrawl = true;
    // The blend has to finish first. Otherwise it could be what refuses the hit, and the crawl
    // flag would not be tested.
    h.Steps(20, FRAME);
    board.AnimatorGoToHit(ZombieBlackboard::HitType::Center);
    EXPECT_EQ(animator.GetInteger("hit-type"), 3) << "a crawler does not flinch";
}

// Covers the life of the procedural flinch: the order of its events on a restart, its end on an
// exact step, and its run in unscaled time.
TEST_F(ZombiePartsTest, AFlinchPlaysItsCurvesOnTopOfThePoseRestartsCleanlyAndEndsEvenOnAnExactDuration)
{
    Zombie& zombie = Walking();
    ZombieHitAnimation& flinch = *zombie.HitAnimation();
    std::vector<std::string> events;
    flinch.onStart().AddListener([&] { events.push_back("start"); });
    flinch.onComplete().AddListener([&] { events.push_back("complete"); });
    flinch.Play();
    // Playing again during a flinch completes the old one before the new one starts, so each start
    // that was cut short still gets its complete event.
    flinch.Play();
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "start"}));
    EXPECT_TRUE(flinch.enabled());
    // Steps of a quarter second land exactly on a half-second duration: the flinch still ends.
    for (ZombieHitAnimation::AnimationData& entry : flinch.animation()) {
        entry.duration = 0.5f;
        entry.speed = 1.0f;
    }
    flinch.Play();
    // The steps reach 0.25, then exactly 0.5, then 0.75. An end test that missed the exact hit and
    // waited for another condition would leave the flinch running.
    h.Steps(3, 0.25f);
    EXPECT_FALSE(flinch.enabled()) << "it ends";
    EXPECT_EQ(events.back(), "complete");

    // Unscaled, it runs in a paused game; with every axis off it only waits out its time.
    flinch.SetMode(ZombieHitAnimation::TimeMode::UnScale);
    for (ZombieHitAnimation::AnimationData& entry : flinch.animation())
        entry.pitchEnable = entry.yawEnable = entry.rollEnable = false;
    engine::Transform& spine = *flinch.animation()[0].target;
    // Starts from no rotation at all, so any turn added by the curves would show in the final
    // angle.
    spine.SetLocalRotation(Quaternion::identity());
    engine::Time::SetTimeScale(0.0f);
    flinch.Play();
    // With the time scale at 0 a flinch in scaled time would never advance, so this wait would run
    // out.
    EXPECT_GE(StepUntil([&] { return !flinch.enabled(); }, 40), 0);
    // The time scale is global, so it is put back before anything else runs.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(Quaternion::Angle(spine.localRotation(), Quaternion::identity()), 0.0f);
}

// Losing the head shrinks the neck, its parent bone, whereas a lost forearm shrinks only itself.
// Both must be undone when the zombie is used again.
TEST_F(ZombiePartsTest, ASeveredHeadShrinksWithItsNeckAForearmAloneAndAReuseRestoresBoth)
{
    Zombie& zombie = Walking();
    auto& joints = zombie.blackboard()->jointControllers;
    // The controllers lie in an array indexed by the bone's enum value, hence the casts.
    Vexmoor::ZombieCharacterJointController& head = *joints[static_cast<std::size_t>(RagdollBones::Head)];
    Vexmoor::ZombieCharacterJointController& forearm =
        *joints[static_cast<std::size_t>(RagdollBones::RightLowerArm)];
    engine::Transform& neck = *head.transform()->parent();
    // Telling a living limb that it is not dead must leave its scale alone.
    forearm.SetIsDead(false);
    ExpectNear(forearm.transform()->localScale(), Vector3::one());
    head.SetIsDead(true);
    forearm.SetIsDead(true);
    ExpectNear(neck.localScale(), Vexmoor::ZombieCharacterJointController::BONE_SCALE, 1e-6f);
    // The upper arm keeps its full size: shrinking it as the neck is shrunk would take away more
    // than was cut off.
    ExpectNear(forearm.transform()->parent()->localScale(), Vector3::one());
    // The hit volume copies its bone during the frame, so the new scale reaches it only after this
    // step.
    h.Step(FRAME);
    EXPECT_LT(Volume(zombie, RagdollBones::Head).transform()->localScale().x, 1e-3f)
        << "the volume shrinks with it";
    // Refresh prepares the blackboard for the next life. Without it a recycled zombie would come
    // back with its head and forearm missing.
    zombie.blackboard()->Refresh();
    ExpectNear(neck.localScale(), Vector3::one());
    ExpectNear(head.transform()->localScale(), Vector3::one());
    ExpectNear(forearm.transform()->localScale(), Vector3::one());
}

// Contacts are handed straight to the joint controller, so the test does not depend on how a real
// fall goes. The queue of blood splatters shows which ones were accepted.
TEST_F(ZombiePartsTest, TheHipsReportTheirFirstContactWithTheGroundOncePerFallAndItLeavesBlood)
{
    Zombie& zombie = Walking();
    Vexmoor::ZombieCharacterJointController& hips =
        *zombie.blackboard()->jointControllers[static_cast<std::size_t>(RagdollBones::Hips)];
    engine::GameObject* floor = engine::FindObjectOfType<engine::BoxCollider>()->gameObject();
    // The search returns some box collider, so the name confirms that it is the floor and not
    // another box in the scene.
    ASSERT_EQ(floor->name(), "Floor");
    engine::Collision landing;
    landing.gameObject = floor;
    hips.OnContactEnter(landing);
    EXPECT_EQ(blood->QueuedCount(), 0u) << "only while the ragdoll is on";
    zombie.ActiveRagdoll(Vector3::zero(), Vector3::zero());
    // The first contact of this fall queues one batch of splatters. The same contact repeated adds
    // nothing.
    hips.OnContactEnter(landing);
    EXPECT_EQ(blood->QueuedCount(), static_cast<std::size_t>(settings->bloodSplatter.count));
    hips.OnContactEnter(landing);
    EXPECT_EQ(blood->QueuedCount(), static_cast<std::size_t>(settings->bloodSplatter.count)) << "once";
    // Turning the ragdoll off and on begins another fall and allows a new report, so the total
    // becomes twice the batch.
    zombie.DisableRagdoll();
    zombie.ActiveRagdoll(Vector3::zero(), Vector3::zero());
    hips.OnContactEnter(landing);
    EXPECT_EQ(blood->QueuedCount(), 2u * static_cast<std::size_t>(settings->bloodSplatter.count))
        << "a new fall";
}

TEST_F(ZombiePartsTest, ASeveredPartIsPushedByShotsUntilItsHealthGoesAndThenBurstsWithoutAPush)
{
    Zombie& zombie = Walking();
    Vexmoor::ZombieBodyPart& part =
        *zombie.blackboard()->bodyParts[static_cast<std::size_t>(RagdollBones::Head)];
    // A force of zero leaves the part at the head bone, where its position can be compared.
    zombie.SpawnBodyPart(RagdollBones::Head,
                         Vexmoor::Force(0.0f, Vector3::up(), engine::ForceMode::Impulse, false));
    ASSERT_TRUE(part.gameObject()->activeSelf());
    EXPECT_EQ(part.GetMaterial()->mainTexture(), zombie.blackboard()->mainTexture.get())
        << "the zombie's skin";
    ExpectNear(part.transform()->position(), BonePosition(zombie, RagdollBones::Head));
    TestDamage shot(30.0f, gun);
    shot.force = Vexmoor::Force(100.0f, Vector3::forward(), engine::ForceMode::Impulse, false);
    part.ApplyDamage(shot);
    // The part starts with 50 health: the first shot leaves 50 - 30 = 20, and the second takes
    // more than what is left.
    EXPECT_FLOAT_EQ(part.Health(), 20.0f);
    EXPECT_EQ(Vexmoor::PhysicsManager::Instance()->queuedCount(), 1)
        << "a push at the hit point, at the next step";
    // The physics step uses up the queued push, so the count of 0 after the second shot shows that
    // the burst queued none.
    h.Step(FRAME);
    part.ApplyDamage(shot);
    EXPECT_FALSE(part.gameObject()->activeSelf());
    EXPECT_EQ(Vexmoor::PhysicsManager::Instance()->queuedCount(), 0) << "no push for a burst part";
    EXPECT_EQ(particles->ActiveCount(), 1) << "the burst";
}

TEST_F(ZombiePartsTest, AnAccessoryRidesOnItsBoneUntilAHitKnocksItLooseAndABagShrinksWithItsSeveredBone)
{
    Zombie& zombie = Walking();
    auto* hat = engine::FindObjectOfType<Vexmoor::ZombiePhysicProp>();
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->IsFollowing());
    // The hat has no parent transform, so it has to copy the bone's position itself, which is what
    // the distance check below proves.
    EXPECT_EQ(hat->transform()->parent(), nullptr) << "outside the skeleton";
    const Vector3 onHead = BonePosition(zombie, RagdollBones::Head) + Vector3(0, 0.22f, 0);
    ExpectNear(hat->transform()->position(), onHead, 0.05f);
    TestDamage shot(1.0f, gun);
    // A single point of damage is enough to knock it loose.
    hat->ApplyDamage(shot);
    EXPECT_FALSE(hat->IsFollowing());
    const Vector3 loose = hat->transform()->position();
    // The zombie jumps two units aside. A hat still following would go with it, while the limit of
    // 0.5 leaves room for one frame of falling.
    zombie.transform()->SetPosition(zombie.transform()->position() + Vector3(2, 0, 0));
    h.Step(FRAME);
    EXPECT_LT(engine::Vector3::Distance(hat->transform()->position(), loose), 0.5f)
        << "it stays where it fell";

    auto* bag = engine::FindObjectOfType<Vexmoor::ZombieProp>();
    ASSERT_NE(bag, nullptr);
    // The bag belongs to the spine, so severing that bone must shrink it in the next frame.
    zombie.blackboard()->jointControllers[static_cast<std::size_t>(RagdollBones::Spine)]->SetIsDead(true);
    h.Step(FRAME);
    EXPECT_LT(bag->transform()->localScale().x, 1e-3f);
}

// The zombie's own pieces keep off one another: its hit volumes follow its bones through whatever of it
// came loose, as its motor and its ragdoll bones do, so a part cut off or a hat knocked off falls freely
// from where it was, neither thrown out of the volume it starts in nor carried along by the zombie.
TEST_F(ZombiePartsTest, ASeveredPartAndALooseHatFallFreelyThroughTheWalkingZombiesHitVolumes)
{
    struct Case
    {
        const char* name;
        bool hat;
    };
    const Case cases[] = {{"a severed head", false}, {"a hat knocked loose", true}};
    // A compromise: long enough for a push out of a volume to show in the velocity, short enough
    // that the piece has not yet landed.
    constexpr int FRAMES = 10;
    const float gravity = engine::Physics::gravity().y;
    float x = 6.0f;
    for (const Case& c : cases) {
        Zombie& zombie = Walking(x);
        x -= 4.0f;
        engine::Transform* loose = nullptr;
        if (c.hat) {
            // The hat of the zombie just spawned: it rides on that zombie's head.
            const engine::Transform* head =
                zombie.blackboard()
                    ->jointControllers[static_cast<std::size_t>(RagdollBones::Head)]
                    ->transform();
            Vexmoor::ZombiePhysicProp* hat = nullptr;
            // The zombie of the case before is still in the scene with its own hat, so the right
            // one is found by the bone it rides on.
            for (auto* prop : engine::FindObjectsOfType<Vexmoor::ZombiePhysicProp>())
                if (prop->Parent() == head) hat = prop;
            ASSERT_NE(hat, nullptr) << c.name;
            TestDamage shot(1.0f, gun);
            hat->ApplyDamage(shot);
            loose = hat->transform();
        } else {
            // Spawned with no push, so that any sideways speed it gains later must come from a
            // collision.
            zombie.SpawnBodyPart(RagdollBones::Head,
                                 Vexmoor::Force(0.0f, Vector3::up(), engine::ForceMode::Impulse, false));
            loose = zombie.blackboard()->bodyParts[static_cast<std::size_t>(RagdollBones::Head)]->transform();
        }
        auto* body = loose->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << c.name;
        // A kinematic body ignores gravity and collisions, so the speeds measured below would say
        // nothing.
        ASSERT_FALSE(body->isKinematic()) << c.name;
        // A hat leaves with the motion it had on the walking head.
        const Vector3 released = body->velocity();
        const Vector3 zombieStart = zombie.transform()->position();
        h.Steps(FRAMES, FRAME);
        // Asserts that the zombie really moves, since volumes that stood still would not show
        // whether they carry the piece along.
        EXPECT_GT(Vector3::Distance(zombie.transform()->position(), zombieStart), 0.05f)
            << c.name << ": the zombie walks on";
        // Still in the air after this long, within reach of the head's and the chest's volumes.
        const Vector3 change = body->velocity() - released;
        // Only the change since the release is judged, so the walking speed a hat inherits does
        // not count as a push.
        EXPECT_LT(Vector3(change.x, 0.0f, change.z).magnitude(), 0.05f) << c.name << ": pushed sideways";
        // Free fall adds gravity times the elapsed time. A smaller drop in speed means that
        // something held the piece up, a larger one that something threw it down.
        EXPECT_NEAR(change.y, gravity * FRAME * FRAMES, 0.05f) << c.name << ": held up or thrown";
    }
}

} // namespace

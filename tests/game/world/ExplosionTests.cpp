// Explosions and forces: the queue resolved one explosion per playing frame, the blast's receivers (one full
// damage per collider, the ignore list by exact class), the damage value's questions, the pushes that come
// over the message bus and the damaging particle stream.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeindex>

#include "engine/math/Mathf.h"
#include "game/core/LayersAndTags.h"
#include "game/core/MessageListener.h"
#include "game/world/ApplyDamageParticleSystem.h"
#include "game/world/AttackablePhysicProp.h"
#include "game/world/ExplosionDamage.h"
#include "game/world/ForceManager.h"
#include "tests/game/world/WorldTestSupport.h"

namespace {

using namespace worldtest;
using Vexmoor::DamageType;
using Vexmoor::ExplosionDamage;
using Vexmoor::ExplosionManager;

// A receiver whose exact class an explosion may ignore, and one derived from it, which it may not.
class ShieldedRecorder : public DamageRecorder
{
};
class SubShieldedRecorder final : public ShieldedRecorder
{
};

// Besides the queue tests, this fixture serves the damage value's and the particle stream's tests,
// because both need receivers that record their blows. The steps go through the world bed's
// harness, and `explosions` is the manager under test.
class ExplosionTest : public WorldTest
{
protected:
    // Puts one box and one recorder of the chosen class on a new object. The recorder sees a hit
    // for each collider found, so a test that wants more hits adds colliders to the same object. T
    // must be the exact class wanted, since the ignore list compares exact types.
    template <class T = DamageRecorder>
    T& Receiver(const std::string& name, const Vector3& position,
                int layer = Vexmoor::LayersAndTags::Layers::DEFAULT)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        return *object->AddComponent<T>();
    }
    // The cast lets the counts be compared with plain int literals without mixing signed and
    // unsigned values.
    static int Blows(const DamageRecorder& recorder) { return static_cast<int>(recorder.blows.size()); }
};

// One blast is fired at a ring of receivers that each differ in one respect, so a wrong count
// points at the rule that broke: number of colliders, distance, layer, trigger or ignore list.
TEST_F(ExplosionTest, AnExplosionPushesPropsAndDamagesEachColliderOfItsSphereOnceWithTheFullAmount)
{
    engine::GameObject* crate = Spawn("templates/props/Crate.template.json", {2, 0.5f, 0});
    auto* prop = crate->GetComponent<Vexmoor::AttackablePhysicProp>();
    DamageRecorder& twoColliders = Receiver("Two Colliders", {-1, 0, 0});
    // The second collider shares the recorder's object, so the blast finds that object twice and
    // the recorder gets two blows instead of one.
    twoColliders.gameObject()->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    // With a blast radius of 5 around the origin, a box centred 4.7 away is inside. The next one,
    // centred at 6.0, has no part nearer than 5.5 and so stays outside.
    DamageRecorder& edge = Receiver("Edge", {0, 0, 4.7f});
    DamageRecorder& outside = Receiver("Outside", {0, 0, 6.0f});
    DamageRecorder& otherLayer = Receiver("Other Layer", {0, 0, -1}, Vexmoor::LayersAndTags::Layers::ITEM);
    DamageRecorder& trigger = Receiver("Trigger", {1, 0, 1});
    trigger.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    ShieldedRecorder& ignored = Receiver<ShieldedRecorder>("Ignored", {-1, 0, 1});
    SubShieldedRecorder& derived = Receiver<SubShieldedRecorder>("Derived", {-1, 0, -1});
    engine::GameObject* source = engine::GameObject::Create("Source");
    // The aggressor is a recorder too, and it stands at the blast's centre. It has no collider, so
    // it can be checked for blows without being found.
    auto* aggressor = source->AddComponent<DamageRecorder>();

    // The arguments are damage 40, push 1000 and radius 5, then the centre, the aggressor and the
    // ignored classes. The call only queues, which the two checks before the step confirm.
    ExplosionManager::Explosion(40, 1000, 5, Vector3::zero(), aggressor,
                                {std::type_index(typeid(ShieldedRecorder))});
    EXPECT_EQ(explosions->QueuedCount(), 1);
    EXPECT_EQ(Blows(edge), 0) << "queued, not resolved where it happens";
    h.Step();
    EXPECT_EQ(explosions->QueuedCount(), 0);

    EXPECT_EQ(Blows(twoColliders), 2) << "one damage per collider: the receiver decides";
    EXPECT_EQ(Blows(edge), 1);
    // The cast is needed because a braced list in a range-for must have a single element type, and
    // `&derived` would otherwise be a pointer to another class than the first two.
    for (const DamageRecorder* hit : {&twoColliders, &edge, static_cast<DamageRecorder*>(&derived)})
        for (const DamageRecorder::Blow& blow : hit->blows) {
            EXPECT_EQ(blow.type, DamageType::Explosion);
            EXPECT_EQ(blow.amount, 40.0f) << hit->name() << ": no fall-off with distance";
            EXPECT_EQ(blow.aggressor, aggressor);
        }
    EXPECT_EQ(Blows(outside), 0);
    EXPECT_EQ(Blows(otherLayer), 0);
    EXPECT_EQ(Blows(trigger), 0);
    EXPECT_EQ(Blows(ignored), 0) << "its exact class is on the ignore list";
    EXPECT_EQ(Blows(derived), 1) << "a derived class is not";
    EXPECT_EQ(Blows(*aggressor), 0) << "the source has no collider";

    // The crate is pushed at the centre's side, away from it.
    EXPECT_FALSE(prop->GetRigidbody()->isKinematic());
    // The crate started at x = 2, so 2.05 asks for a real shift along +x and not just a little
    // settling. The same ten frames show that the resolved explosion isn't applied again.
    h.Steps(10);
    EXPECT_GT(crate->transform()->position().x, 2.05f);
    EXPECT_EQ(Blows(edge), 1) << "resolved once";
}

// The damage values 1, 2 and 3 serve as labels: the amount of a blow tells which explosion caused
// it, so order can be checked as well as number.
TEST_F(ExplosionTest, QueuedExplosionsWaitWhileTheGameIsNotPlayingThenGoOnePerFrameOldestFirst)
{
    DamageRecorder& receiver = Receiver("Receiver", Vector3::zero());
    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Pause);
    for (float damage : {1.0f, 2.0f, 3.0f})
        ExplosionManager::Explosion(damage, 0, 2, Vector3::zero(), nullptr, {});
    // Three frames would be enough to resolve all three explosions if the pause didn't hold the
    // queue.
    h.Steps(3);
    EXPECT_EQ(Blows(receiver), 0);
    EXPECT_EQ(explosions->QueuedCount(), 3);

    Vexmoor::Game::SetStatus(Vexmoor::GameStatus::Play);
    for (int frame = 1; frame <= 3; ++frame) {
        h.Step();
        // This has to be an ASSERT, since the next line calls back(), which is undefined on an
        // empty vector.
        ASSERT_EQ(Blows(receiver), frame);
        EXPECT_EQ(receiver.blows.back().amount, static_cast<float>(frame));
    }
}

// Each explosion carries its own number as damage, so a lost, repeated or swapped entry shows up
// as a mismatch between a blow's index and its amount.
TEST_F(ExplosionTest, TheQueueGrowsPastItsFirstCapacityAndKeepsItsOrder)
{
    DamageRecorder& receiver = Receiver("Receiver", Vector3::zero());
    // Eight more than the starting capacity, so the first loop alone outgrows the queue before a
    // frame has resolved anything.
    const int count = static_cast<int>(ExplosionManager::EXPLOSION_DATA_SIZE) + 8;
    // A burst of explosions that keeps the ring busy: every frame one goes, one more comes.
    for (int i = 0; i < count; ++i)
        ExplosionManager::Explosion(static_cast<float>(i), 0, 2, Vector3::zero(), nullptr, {});
    for (int frame = 0; frame < count; ++frame) {
        // Queued before the step, so the queue holds count + 1 entries when the frame takes one
        // and is back at count afterwards. After this loop, count explosions have been resolved
        // and count are still waiting.
        ExplosionManager::Explosion(static_cast<float>(count + frame), 0, 2, Vector3::zero(), nullptr, {});
        h.Step();
    }
    // Drains the count explosions left over, one per frame, which brings the total to 2 * count.
    h.Steps(count);
    // Stops the test on a short list, because the loop below indexes up to 2 * count - 1.
    ASSERT_EQ(Blows(receiver), 2 * count);
    for (int i = 0; i < 2 * count; ++i)
        ASSERT_EQ(receiver.blows[static_cast<std::size_t>(i)].amount, static_cast<float>(i))
            << "explosion " << i;
}

TEST_F(ExplosionTest, AnExplosionIgnoresAtMostEightClassesAndSaysSoOtherwise)
{
    // Nine entries, one over the limit. The fundamental types are just distinct fillers, since the
    // number of classes is what matters here.
    const std::type_index types[] = {typeid(int),  typeid(long),     typeid(short),
                                     typeid(char), typeid(float),    typeid(double),
                                     typeid(bool), typeid(unsigned), typeid(ShieldedRecorder)};
    // The error comes from the call itself, not from the later frame that would resolve the
    // explosion.
    EXPECT_THROW(ExplosionManager::Explosion(1, 0, 1, Vector3::zero(), nullptr,
                                             std::span<const std::type_index>(types)),
                 engine::ArgumentException);
    // The refused explosion must leave nothing behind in the queue.
    EXPECT_EQ(explosions->QueuedCount(), 0);
}

// The damage values are built directly, without a queue or a blast, so each question can be asked
// with a chosen centre, collider and aggressor.
TEST_F(ExplosionTest, TheDamageKnowsItsPushItsDirectionAndItsPlace)
{
    engine::GameObject* found = engine::GameObject::Create("Found");
    found->transform()->SetPosition({3, 1, 0});
    auto* collider = found->AddComponent<engine::BoxCollider>();
    auto* target = found->AddComponent<DamageRecorder>();
    engine::GameObject* source = engine::GameObject::Create("Grenade");
    auto* aggressor = source->AddComponent<DamageRecorder>();

    // A grenade that went off where it lay reports its backward axis; one away from the centre, the
    // horizontal way from the centre to it.
    source->transform()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    // The source stands exactly on the centre (1, 0, 0) and is turned 90 degrees about Y. Its
    // forward axis is then +x and its backward axis -x, which is the direction expected below.
    const ExplosionDamage atCentre(30, 500, 4, {1, 0, 0}, collider, aggressor);
    EXPECT_EQ(atCentre.GetDirection(), Vector3(-1, 0, 0));
    // From the centre (1, 0, 1) to (4, 7, 5) is (3, 7, 4). Dropping the height leaves (3, 0, 4)
    // with length 5, hence (0.6, 0, 0.8).
    source->transform()->SetPosition({4, 7, 5});
    EXPECT_EQ(ExplosionDamage(30, 500, 4, {1, 0, 1}, collider, aggressor).GetDirection(),
              Vector3(0.6f, 0, 0.8f));
    // Without an aggressor there is no place to measure from, so the direction is zero and not a
    // unit vector. Code that uses it must allow for that.
    EXPECT_EQ(ExplosionDamage(30, 500, 4, {1, 0, 1}, collider, nullptr).GetDirection(), Vector3::zero());

    EXPECT_EQ(atCentre.GetPositon(), Vector3(3, 1, 0)) << "the found collider's place";
    EXPECT_EQ(atCentre.GetDamage(*target), 30.0f);
    EXPECT_FALSE(atCentre.IsCritical());
    EXPECT_FALSE(atCentre.IsBrutality());
    for (Vexmoor::RagdollBones bone :
         {Vexmoor::RagdollBones::Head, Vexmoor::RagdollBones::Hips, Vexmoor::RagdollBones::None}) {
        EXPECT_TRUE(atCentre.IsRagdoll(bone));
        // The same damage with a push of 0 answers no for each bone tried, so it's the push that
        // decides and not the bone.
        EXPECT_FALSE(ExplosionDamage(30, 0, 4, {1, 0, 0}, collider, aggressor).IsRagdoll(bone))
            << "no push, no ragdoll";
    }

    // The push: at the centre, away from it with the run's lift (world up turned about X by whole degrees
    // from -50 to 49).
    const Vector3& lift = ExplosionDamage::FORCE_ROTATION();
    // Turning world up about the X axis keeps its length at 1 and its x at 0, whatever the angle.
    EXPECT_NEAR(lift.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(lift.x, 0.0f, 1e-6f);
    const float degrees = std::atan2(lift.z, lift.y) * engine::Mathf::Rad2Deg;
    EXPECT_NEAR(degrees, std::round(degrees), 1e-3f);
    EXPECT_GE(degrees, -49.0f - 1e-3f);
    EXPECT_LE(degrees, 50.0f + 1e-3f);
    // The source has moved to (4, 7, 5) by now, yet the push still starts from the blast's centre:
    // the aggressor's place plays no part in it.
    const Vexmoor::Force push = atCentre.GetForce(*target);
    EXPECT_EQ(push.type, Vexmoor::ForceType::Position);
    EXPECT_EQ(push.mode, engine::ForceMode::Impulse);
    EXPECT_FALSE(push.clear);
    EXPECT_EQ(push.amount, 500.0f);
    EXPECT_EQ(push.position, Vector3(1, 0, 0));
    // From the centre (1, 0, 0) to the collider's place (3, 1, 0) is (2, 1, 0), with its height
    // kept, unlike GetDirection. It's normalized before the lift is added so that both parts weigh
    // the same, and the sum is normalized again.
    EXPECT_EQ(push.direction, (Vector3(2, 1, 0).normalized() + lift).normalized());
}

// The bus and the force manager sit on one object of the world bed, so a message sent through
// `listener` reaches `forces` by the same path as in play.
class ForceManagerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so the base must be called here, before the
        // objects are made in its world.
        WorldTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Force Manager");
        listener = object->AddComponent<Vexmoor::MessageListener>();
        forces = object->AddComponent<Vexmoor::GamePhysics::ForceManager>();
    }
    Vexmoor::MessageListener* listener = nullptr;
    Vexmoor::GamePhysics::ForceManager* forces = nullptr;
};

TEST_F(ForceManagerTest, APushOnTheBusIsAContinuousForceAtTheNextStepWhateverItsKindPlaceModeAndClearFlag)
{
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->AddComponent<engine::SphereCollider>();
    auto* body = ball->AddComponent<engine::Rigidbody>();
    body->SetMass(2.0f);
    body->SetUseGravity(false);
    h.Step();
    // A drift along z, at right angles to the push, shows whether the clear flag is honoured: a
    // body stopped first would lose it.
    body->SetVelocity({0, 0, 1});

    struct Other final : Vexmoor::IMessageData
    {
    };
    // Every setting here would leave a trace if it were used: an impulse of 10 on 2 kg would give
    // 5 m/s, a place 5 m up would spin the ball, and the clear flag would stop its drift.
    const Vexmoor::Force push(Vexmoor::ForceType::Position, 10, Vector3::right(), {0, 5, 0},
                              engine::ForceMode::Impulse, true);
    listener->SendMessage(Vexmoor::GameEvent::ApplyRigidbodyForce,
                          std::make_shared<Vexmoor::GamePhysics::ForceMessage>(body, push));
    listener->SendMessage(Vexmoor::GameEvent::ApplyRigidbodyForce, std::make_shared<Other>());
    EXPECT_EQ(forces->QueuedCount(), 0) << "the bus delivers at the end of the frame";
    // This frame's end delivers both messages, too late for its own physics step. So the push is
    // queued while the velocity along x is still zero.
    h.Step();
    EXPECT_EQ(forces->QueuedCount(), 1) << "another payload is dropped";
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-6f);

    h.Step();
    EXPECT_EQ(forces->QueuedCount(), 0);
    // 10 N on 2 kg for one 0.02 s step, not an impulse of 10; no torque from the place, no stop first.
    EXPECT_NEAR(body->velocity().x, 0.1f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-5f);
}

// The collision handler is called directly, so no particle has to fly and the receivers' places
// don't matter. The tag is what separates the two outcomes.
TEST_F(ExplosionTest, ADamagingStreamHurtsOnlyWhatIsTaggedPlayer)
{
    engine::GameObject* fat = engine::GameObject::Create("Fat Spray");
    auto* spray = fat->AddComponent<Vexmoor::ApplyDamageParticleSystem>();
    auto* owner = fat->AddComponent<DamageRecorder>();
    spray->SetDamage(12);
    spray->SetForce(0);
    spray->SetAggressor(owner);
    DamageRecorder& player = Receiver("Player", {0, 0, 2});
    player.gameObject()->SetTag("Player");
    DamageRecorder& zombie = Receiver("Zombie", {0, 0, 3});
    zombie.gameObject()->SetTag("Zombie");

    spray->OnParticleCollision(*player.gameObject());
    spray->OnParticleCollision(*zombie.gameObject());
    // Guards the blows[0] reads below, which would be out of range if nothing had been recorded.
    ASSERT_EQ(Blows(player), 1);
    EXPECT_EQ(player.blows[0].type, DamageType::Hit);
    EXPECT_EQ(player.blows[0].amount, 12.0f);
    EXPECT_EQ(player.blows[0].aggressor, owner);
    EXPECT_EQ(Blows(zombie), 0);
}

} // namespace

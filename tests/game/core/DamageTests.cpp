/*
 * Checks the answers that three kinds of damage give about themselves: amount, type, position,
 * direction, aggressor and push. A victim asks a damage object for its amount, passing itself as
 * the target, and the push is likewise worked out per target. The objects are placed at simple
 * coordinates so that each expected vector can be found by hand. Much of the code covers missing
 * parts, such as a destroyed dealer or collider, where the answer has to be a zero vector or null.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "game/core/BuffDamage.h"
#include "game/core/DamageUtility.h"
#include "game/core/HitDamage.h"
#include "game/core/IAttackable.h"
#include "game/core/RaycastDamage.h"
#include "game/core/Script.h"

namespace {

using engine::Vector3;
using Vexmoor::DamageUtility;

class Victim : public Vexmoor::Script, public Vexmoor::IAttackable
{
public:
    bool IsCriticalDamageEnable() const override { return true; }
    bool IsCritaicalForceEnable() const override { return true; }
    bool IsPenetrable() const override { return false; }
    bool IsSolid() const override { return true; }
    bool IsDead() const override { return dead; }
    void Kill() override
    {
        // The flag is set before the event is raised, because a listener may ask IsDead from
        // inside its handler, as the one in the buff damage test does.
        dead = true;
        OnDead.Invoke(*this);
    }
    // Damage adds up in taken and never sets dead, so a test that needs a dead victim has to call
    // Kill itself.
    void ApplyDamage(const Vexmoor::IDamage& damage) override { taken += damage.GetDamage(*this); }

    bool dead = false;
    float taken = 0.0f;
};

class Dealer : public Vexmoor::Script
{
};

class DamageTest : public ::testing::Test
{
protected:
    engine::GameObject* At(const char* name, Vector3 position)
    {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object;
    }

    // As a fixture member the harness exists before the test body runs, so At can create objects
    // at once.
    engine::testing::Harness h;
};

TEST(DamageDirection, HorizontalDirectionTiltedByTheOffset)
{
    const struct
    {
        Vector3 a;
        Vector3 b;
        // The offset is an upward tilt in degrees. For a = (3, -2, 0) and b = (1, 7, 0) the
        // difference is (2, -9, 0); dropping the height leaves (1, 0, 0) after scaling, and a tilt
        // of 45 gives (1, 1, 0) normalised. A negative offset tilts downwards.
        float offset;
        Vector3 expected;
    } cases[] = {
        {{0, 5, 10}, {0, 0, 0}, 0.0f, {0, 0, 1}},
        {{0, 5, 10}, {0, 0, 0}, 90.0f, {0, 1, 0}},
        {{3, -2, 0}, {1, 7, 0}, 45.0f, Vector3(1, 1, 0).normalized()},
        {{3, 0, 0}, {1, 0, 0}, -45.0f, Vector3(1, -1, 0).normalized()},
        // Straight above or below: no horizontal direction, whatever the offset.
        {{1, 9, 1}, {1, 0, 1}, 0.0f, Vector3::zero()},
        {{1, -9, 1}, {1, 0, 1}, 60.0f, Vector3::zero()},
    };
    for (const auto& c : cases) {
        const Vector3 direction = DamageUtility::CalculateDamageDirection(c.a, c.b, c.offset);
        EXPECT_NEAR(direction.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(direction.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(direction.z, c.expected.z, 1e-5f);
    }
}

TEST_F(DamageTest, HitDamagePositionIsTheWorldCentreOfTheStruckCollider)
{
    engine::GameObject* capsuleObject = At("capsule", {10, 0, 0});
    auto* capsule = capsuleObject->AddComponent<engine::CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    engine::GameObject* sphereObject = At("sphere", {0, 10, 0});
    // The centre is in local space, so scale applies to it: (1, 0, 0) doubled and added to (0, 10,
    // 0) gives the expected (2, 10, 0).
    sphereObject->transform()->SetLocalScale({2, 2, 2});
    auto* sphere = sphereObject->AddComponent<engine::SphereCollider>();
    sphere->SetCenter({1, 0, 0});
    engine::GameObject* boxObject = At("box", {0, 0, 10});
    // A quarter turn about Y carries the local Z axis onto world X, so the centre (0, 0, 1) ends
    // up at (1, 0, 10).
    boxObject->transform()->SetEulerAngles({0, 90, 0});
    auto* box = boxObject->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0, 1});
    engine::GameObject* meshObject = At("mesh", {4, 4, 4});
    // No centre is set on the mesh collider; the position expected for it is simply that of its
    // object.
    auto* mesh = meshObject->AddComponent<engine::MeshCollider>();

    const struct
    {
        engine::Collider* collider;
        Vector3 expected;
    } cases[] = {{capsule, {10, 1, 0}}, {sphere, {2, 10, 0}}, {box, {1, 0, 10}}, {mesh, {4, 4, 4}}};
    for (const auto& c : cases) {
        const Vexmoor::HitDamage hit(10.0f, 1.0f, c.collider, nullptr, false);
        const Vector3 position = hit.GetPositon();
        EXPECT_NEAR((position - c.expected).magnitude(), 0.0f, 1e-4f) << c.collider->name();
    }
}

TEST_F(DamageTest, HitDamageAnswers)
{
    Victim* victim = At("victim", {0, 0, 5})->AddComponent<Victim>();
    Dealer* dealer = At("dealer", {0, 3, 0})->AddComponent<Dealer>();
    // The struck collider sits apart from both victim and dealer, so the two vectors below differ.
    // The direction runs from dealer to collider with height dropped, (0, 0, 1). The push runs
    // from collider to victim with height kept: (0, 0, 5) minus (0, 1, 4) is (0, -1, 1), then
    // normalised.
    auto* struck = At("struck", {0, 1, 4})->AddComponent<engine::SphereCollider>();

    const Vexmoor::HitDamage hit(12.0f, 6.0f, struck, dealer, true);
    EXPECT_EQ(hit.GetDamageType(), Vexmoor::DamageType::Hit);
    EXPECT_FLOAT_EQ(hit.GetDamage(*victim), 12.0f);
    EXPECT_EQ(hit.GetAggressor(), dealer);
    // A hit built with true as its last argument answers yes for any bone asked here, None
    // included.
    EXPECT_TRUE(hit.IsRagdoll(Vexmoor::RagdollBones::Head));
    EXPECT_TRUE(hit.IsRagdoll(Vexmoor::RagdollBones::None));
    EXPECT_FALSE(hit.IsBrutality());
    EXPECT_FALSE(hit.IsCritical());
    EXPECT_EQ(hit.GetDirection(), Vector3(0, 0, 1));

    const Vexmoor::Force push = hit.GetForce(*victim);
    EXPECT_EQ(push.type, Vexmoor::ForceType::Default);
    EXPECT_EQ(push.mode, engine::ForceMode::Impulse);
    EXPECT_FALSE(push.clear);
    EXPECT_FLOAT_EQ(push.amount, 6.0f);
    EXPECT_EQ(push.direction, Vector3(0, -1, 1).normalized());

    victim->ApplyDamage(hit);
    EXPECT_FLOAT_EQ(victim->taken, 12.0f);
}

TEST_F(DamageTest, HitDamageAtTheTargetsOwnPositionPushesNowhere)
{
    engine::GameObject* object = At("victim", {2, 0, 2});
    Victim* victim = object->AddComponent<Victim>();
    // The collider is on the victim itself, so the vector between hit and target has no length.
    // Normalising it must give zero, not NaN, and the large force of 100 must not turn that into a
    // push.
    auto* own = object->AddComponent<engine::BoxCollider>();
    const Vexmoor::Force push = Vexmoor::HitDamage(5.0f, 100.0f, own, nullptr, false).GetForce(*victim);
    EXPECT_EQ(push.direction, Vector3::zero());
    EXPECT_EQ(static_cast<Vector3>(push), Vector3::zero());
}

TEST_F(DamageTest, HitDamageWithoutAggressorOrColliderAnswersZeroVectors)
{
    Victim* victim = At("victim", {0, 0, 5})->AddComponent<Victim>();
    auto* struck = At("struck", {0, 0, 4})->AddComponent<engine::SphereCollider>();
    engine::Ref<Dealer> dealer = At("dealer", {0, 0, 0})->AddComponent<Dealer>();
    // The dealer is destroyed before the hit is built. Only the direction depends on the dealer,
    // so the push, which is taken from collider to victim, still comes out as (0, 0, 1).
    engine::DestroyImmediate(dealer->gameObject());

    const Vexmoor::HitDamage noAggressor(1.0f, 1.0f, struck, dealer.get(), false);
    EXPECT_EQ(noAggressor.GetAggressor(), nullptr);
    EXPECT_EQ(noAggressor.GetDirection(), Vector3::zero());
    EXPECT_EQ(noAggressor.GetForce(*victim).direction, Vector3(0, 0, 1));

    // Here the aggressor exists but the collider does not. Without a struck position there is
    // nothing to measure from, so position, direction and push are all zero.
    const Vexmoor::HitDamage noCollider(1.0f, 1.0f, nullptr, victim, false);
    EXPECT_EQ(noCollider.GetPositon(), Vector3::zero());
    EXPECT_EQ(noCollider.GetDirection(), Vector3::zero());
    EXPECT_EQ(noCollider.GetForce(*victim).direction, Vector3::zero());

    Vexmoor::HitDamage lost(1.0f, 1.0f, struck, victim, false);
    // This time the collider goes away after the hit was built, so the hit has to check it at each
    // question and not just in its constructor.
    engine::DestroyImmediate(struck->gameObject());
    EXPECT_EQ(lost.GetPositon(), Vector3::zero());
    EXPECT_EQ(lost.GetDirection(), Vector3::zero());
}

TEST_F(DamageTest, RaycastDamagePushesIntoTheSurfaceAndSlightlyUp)
{
    Victim* victim = At("victim", {0, 0, 0})->AddComponent<Victim>();
    Dealer* dealer = At("dealer", {0, 0, -9})->AddComponent<Dealer>();
    // The hit record is filled in by hand, so no ray is cast and the scene needs no collider.
    engine::RaycastHit hit;
    hit.point = {0, 1, -0.5f};
    hit.normal = {0, 0, -1};
    hit.distance = 8.5f;

    const Vexmoor::RaycastDamage damage(30.0f, 4.0f, hit, dealer);
    EXPECT_EQ(damage.GetDamageType(), Vexmoor::DamageType::Raycast);
    EXPECT_FLOAT_EQ(damage.GetDamage(*victim), 30.0f);
    EXPECT_EQ(damage.GetPositon(), hit.point);
    // The direction is the surface normal unchanged, so it points out of the surface, opposite to
    // the way the push goes.
    EXPECT_EQ(damage.GetDirection(), hit.normal);
    EXPECT_EQ(damage.GetAggressor(), dealer);
    for (auto bone :
         {Vexmoor::RagdollBones::None, Vexmoor::RagdollBones::Head, Vexmoor::RagdollBones::LeftLowerLeg})
        EXPECT_TRUE(damage.IsRagdoll(bone));
    EXPECT_FALSE(damage.IsBrutality() || damage.IsCritical());

    const Vexmoor::Force push = damage.GetForce(*victim);
    EXPECT_EQ(push.mode, engine::ForceMode::Impulse);
    EXPECT_FLOAT_EQ(push.amount, 4.0f);
    // The push is the reversed normal (0, 0, 1) with 0.3 added upwards, normalised afterwards so
    // that the amount alone sets its strength.
    EXPECT_EQ(push.direction, Vector3(0, 0.3f, 1).normalized());
}

TEST_F(DamageTest, BuffDamageIsTheSameForDeadAndLivingTargetsAndCarriesNothingElse)
{
    Victim* living = At("living", {1, 2, 3})->AddComponent<Victim>();
    Victim* dead = At("dead", {1, 2, 3})->AddComponent<Victim>();
    int deaths = 0;
    // The listener sees the victim through IMortal and counts its calls, which shows that one Kill
    // raises the event once.
    dead->OnDead.Add([&](Vexmoor::IMortal& who) {
        EXPECT_TRUE(who.IsDead());
        ++deaths;
    });
    dead->Kill();
    EXPECT_EQ(deaths, 1);

    const Vexmoor::BuffDamage tick(2.5f);
    EXPECT_EQ(tick.GetDamageType(), Vexmoor::DamageType::Buff);
    EXPECT_FLOAT_EQ(tick.GetDamage(*living), 2.5f);
    // The amount does not depend on the target's state: a dead victim is still quoted the full
    // 2.5.
    EXPECT_FLOAT_EQ(tick.GetDamage(*dead), 2.5f);
    EXPECT_EQ(tick.GetPositon(), Vector3::zero());
    EXPECT_EQ(tick.GetDirection(), Vector3::zero());
    EXPECT_EQ(tick.GetAggressor(), nullptr);
    const Vexmoor::Force push = tick.GetForce(*living);
    EXPECT_FLOAT_EQ(push.amount, 0.0f);
    EXPECT_EQ(push.direction, Vector3::zero());
}

} // namespace

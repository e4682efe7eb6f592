// Hit volumes: built from shape records and colliders, bound to their owners, following their bones.

#include "EnemyTestSupport.h"

#include <typeinfo>

#include "engine/physics/Rigidbody.h"
#include "game/core/LayersAndTags.h"
#include "game/enemies/HitVolumes.h"
#include "game/enemies/NpcUtility.h"

namespace {

using namespace enemytest;
using Vexmoor::CapsuleColliderDirection;
using Vexmoor::IDamage;
using Vexmoor::IHittable;
using Vexmoor::IMortal;
using Vexmoor::NpcUtility;

// A damage of a fixed amount.
class TestDamage : public virtual IDamage
{
public:
    // The amount is the same for every target, which keeps the sums in the tests easy to follow.
    explicit TestDamage(float amount) : m_amount(amount) {}
    Vexmoor::DamageType GetDamageType() const override { return Vexmoor::DamageType::Hit; }
    float GetDamage(const IMortal&) const override { return m_amount; }
    Vector3 GetPositon() const override { return {}; }
    Vector3 GetDirection() const override { return Vector3::forward(); }
    Vexmoor::Force GetForce(const IMortal&) const override { return {}; }
    Vexmoor::Script* GetAggressor() const override { return nullptr; }

private:
    float m_amount;
};

// A damage that a bone-aware owner understands.
class BoneDamage final : public TestDamage
{
public:
    // The distinct type matters more than the amount: it is what an owner of BoneDamage accepts
    // and a plain TestDamage is not.
    BoneDamage() : TestDamage(5.0f) {}
};

// The owner behind the volumes: takes damage and answers the death queries.
template <class T> class Owner : public Vexmoor::Script, public virtual IHittable<T>
{
public:
    // A running total over all hits, so a test can tell both that damage arrived and that refused
    // damage left it unchanged.
    float taken = 0.0f;
    bool dead = false;
    void OnHit(const T& damage) override { taken += damage.GetDamage(*this); }
    // The four answers alternate between true and false, so a volume that passed a query on to its
    // neighbour would be noticed.
    bool IsCriticalDamageEnable() const override { return true; }
    bool IsCritaicalForceEnable() const override { return false; }
    bool IsPenetrable() const override { return true; }
    bool IsSolid() const override { return false; }
    bool IsDead() const override { return dead; }
    void Kill() override
    {
        // The flag is set before the event is raised, so a handler that asks IsDead() already gets
        // true.
        dead = true;
        // The event is inherited through a base that depends on T, so the explicit this-> is
        // needed for the compiler to find it.
        this->OnDead.Invoke(*this);
    }
};
// The two owners differ only in the damage they accept: this one takes any IDamage, the other only
// BoneDamage.
class DamageOwner final : public Owner<IDamage>
{
};
class BoneOwner final : public Owner<BoneDamage>
{
};
class BoneHitBox final : public Vexmoor::Generic::DynamicHitBox<BoneDamage>
{
};

// Sets up a small character: an owner on the root object and a bone below it. Volumes are built
// for the bone and are expected to report to the owner.
class HitVolumeTest : public EnemyTest
{
protected:
    void SetUp() override
    {
        EnemyTest::SetUp();
        ownerObject = engine::GameObject::Create("Character");
        owner = ownerObject->AddComponent<DamageOwner>();
        bone = engine::GameObject::Create("Spine")->transform();
        // The bone is attached while both objects are at the origin, so it has no offset and
        // moving the owner moves the bone to the same place.
        bone->SetParent(ownerObject->transform());
    }

    engine::GameObject* ownerObject = nullptr;
    DamageOwner* owner = nullptr;
    engine::Transform* bone = nullptr;
};

TEST_F(HitVolumeTest, ADefaultCapsuleRecordMakesAFollowingCapsuleOfHeightTwoAndRadiusAHalf)
{
    // Only the target is set; the height, radius, axis and centre checked below are the record's
    // own defaults.
    Vexmoor::CapsuleHitColliderSettings record;
    record.target = bone;
    auto* volume =
        NpcUtility::CreateHitCollider(record, owner, Vexmoor::LayersAndTags::Layers::SOLDIER_COLLIDER);
    // The builder returns a general volume pointer, so the cast both gives access to the shape and
    // checks that the matching variant was made.
    auto* capsule = dynamic_cast<Vexmoor::DynamicHitCapsule*>(volume);
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->Height(), 2.0f);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f);
    EXPECT_EQ(capsule->Direction(), record.direction);
    ExpectNear(capsule->Center(), {0, 0, 0});
    EXPECT_EQ(capsule->Target(), bone);
    EXPECT_EQ(capsule->Hittable(), owner);

    engine::GameObject* object = capsule->gameObject();
    EXPECT_EQ(object->name(), "Hit Collider");
    EXPECT_EQ(object->layer(), Vexmoor::LayersAndTags::Layers::SOLDIER_COLLIDER);
    // The volume is not a child of the bone, so it gets no pose from the hierarchy and has to copy
    // it from its target.
    EXPECT_EQ(object->transform()->parent(), nullptr) << "outside the character's hierarchy";
    const engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // A kinematic body without gravity is moved by the volume's own updates and not by forces, so
    // it cannot drift away from the bone.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FALSE(body->useGravity());

    // Box and sphere records give their shapes too.
    Vexmoor::BoxHitColliderSettings box;
    box.target = bone;
    box.center = {0, 1, 0};
    box.size = {1, 2, 3};
    auto* boxVolume = dynamic_cast<Vexmoor::DynamicHitBox*>(NpcUtility::CreateHitCollider(box, owner, 14));
    ASSERT_NE(boxVolume, nullptr);
    ExpectNear(boxVolume->Size(), {1, 2, 3});
    // This record has no target; building the volume does not need one, and only the shape is
    // checked.
    Vexmoor::SphereHitColliderSettings sphere;
    sphere.radius = 0.25f;
    auto* sphereVolume =
        dynamic_cast<Vexmoor::DynamicHitSphere*>(NpcUtility::CreateHitCollider(sphere, owner, 14));
    ASSERT_NE(sphereVolume, nullptr);
    EXPECT_FLOAT_EQ(sphereVolume->Radius(), 0.25f);
}

TEST_F(HitVolumeTest, AVolumeLandsInItsOwnersSceneNotInTheActiveOne)
{
    const engine::Scene level = engine::SceneManager::CreateScene("Level");
    // Moving the root takes the bone along, so owner and target are both outside the active scene
    // when the volume is built.
    engine::SceneManager::MoveGameObjectToScene(ownerObject, level);
    ASSERT_FALSE(engine::SceneManager::GetActiveScene() == level);
    Vexmoor::SphereHitColliderSettings record;
    record.target = bone;
    auto* volume = NpcUtility::CreateHitCollider(record, owner, 14);
    EXPECT_TRUE(volume->gameObject()->scene() == level);
}

TEST_F(HitVolumeTest, AVolumeShapedLikeAColliderFollowsItsObjectAndOneWithoutAColliderFails)
{
    auto* source = bone->gameObject()->AddComponent<engine::CapsuleCollider>();
    // Direction 2 is the Z axis, which the volume reports below as CapsuleColliderDirection::Z.
    source->SetDirection(2);
    source->SetHeight(1.5f);
    source->SetRadius(0.2f);
    auto* volume = dynamic_cast<Vexmoor::DynamicHitCapsule*>(
        NpcUtility::CreateHitCollider(*bone->gameObject(), owner, 14));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Direction(), CapsuleColliderDirection::Z);
    EXPECT_FLOAT_EQ(volume->Height(), 1.5f);
    EXPECT_EQ(volume->Target(), bone);
    // An object without a collider has no shape to copy, so the call throws instead of returning
    // null.
    EXPECT_THROW(NpcUtility::CreateHitCollider(*engine::GameObject::Create("Bare"), owner, 14),
                 engine::MissingReferenceException);
}

TEST_F(HitVolumeTest, EachPhysicsStepTheVolumeTakesItsTargetsPoseAndChangedScale)
{
    Vexmoor::BoxHitColliderSettings record;
    record.target = bone;
    auto* volume = dynamic_cast<Vexmoor::DynamicHitBox*>(NpcUtility::CreateHitCollider(record, owner, 14));
    // The owner is moved and not the bone, so the volume has to follow the bone's world position,
    // (3, 1, 2), and not its local one, which is still zero.
    ownerObject->transform()->SetPosition({3, 1, 2});
    bone->SetRotation(Quaternion::Euler(0, 45, 0));
    h.Step();
    ExpectNear(volume->transform()->position(), {3, 1, 2}, 1e-3f);
    EXPECT_TRUE(volume->transform()->rotation() == Quaternion::Euler(0, 45, 0));

    // A severed limb shrinks to 1e-4, and grows back when restored.
    bone->SetLocalScale({1e-4f, 1e-4f, 1e-4f});
    h.Step();
    // The tolerance is far below 1e-4; with a looser one a scale of zero would pass as well.
    ExpectNear(volume->transform()->localScale(), {1e-4f, 1e-4f, 1e-4f}, 1e-7f);
    bone->SetLocalScale({1, 1, 1});
    h.Step();
    ExpectNear(volume->transform()->localScale(), {1, 1, 1});

    // SetTarget records the volume's own scale: a target of that world scale writes nothing.
    volume->transform()->SetLocalScale({2, 2, 2});
    volume->SetTarget(bone);
    // The bone's own scale is 1, so its world scale becomes 1 * 2 = 2, equal to the scale that
    // SetTarget has just recorded.
    ownerObject->transform()->SetLocalScale({2, 2, 2});
    // The 3 is a marker: if the step wrote the target's scale, it would turn into 2.
    volume->transform()->SetLocalScale({3, 3, 3});
    h.Step();
    ExpectNear(volume->transform()->localScale(), {3, 3, 3});
}

TEST_F(HitVolumeTest, DamageAndDeathQueriesReachTheOwner)
{
    Vexmoor::CapsuleHitColliderSettings record;
    record.target = bone;
    auto* volume = NpcUtility::CreateHitCollider(record, owner, 14);
    volume->ApplyDamage(TestDamage(12.0f));
    volume->ApplyDamage(TestDamage(3.0f));
    EXPECT_FLOAT_EQ(owner->taken, 15.0f);
    EXPECT_TRUE(volume->IsCriticalDamageEnable());
    EXPECT_FALSE(volume->IsCritaicalForceEnable());
    EXPECT_TRUE(volume->IsPenetrable());
    EXPECT_FALSE(volume->IsSolid());
    const IMortal* diedWith = nullptr;
    // The handler is added through the volume but is stored with the owner, whose Kill() raises
    // the event with itself as the argument.
    volume->OnDead.Add([&diedWith](IMortal& mortal) { diedWith = &mortal; });
    EXPECT_FALSE(volume->IsDead());
    volume->Kill();
    EXPECT_TRUE(owner->dead);
    EXPECT_TRUE(volume->IsDead());
    EXPECT_EQ(diedWith, owner) << "a volume's death handlers hear the owner";
}

TEST_F(HitVolumeTest, AVolumeForABoneAwareOwnerRefusesOtherDamage)
{
    // The object already carries the DamageOwner from the set-up, so the volume is bound to this
    // second owner explicitly.
    auto* bones = ownerObject->AddComponent<BoneOwner>();
    engine::GameObject* object = engine::GameObject::Create("Hit Collider");
    // This builder takes the volume type as a template argument, so the test can choose a box that
    // accepts only BoneDamage.
    auto* volume = NpcUtility::CreateHitBox<BoneHitBox>(*object, {0, 0, 0}, {1, 1, 1});
    volume->SetHittable(bones);
    volume->ApplyDamage(BoneDamage());
    EXPECT_FLOAT_EQ(bones->taken, 5.0f);
    // A TestDamage is not a BoneDamage, so the conversion fails with std::bad_cast. The unchanged
    // total below shows that the owner was never called.
    EXPECT_THROW(volume->ApplyDamage(TestDamage(1.0f)), std::bad_cast);
    EXPECT_FLOAT_EQ(bones->taken, 5.0f);
}

TEST_F(HitVolumeTest, AStaticVolumeBindsToTheOwnerAboveItOrSwitchesItselfOff)
{
    engine::GameObject* part = engine::GameObject::Create("Door Panel");
    // The part is put into the hierarchy before the volume is added, because the volume looks for
    // its owner as soon as it is added. The search passes the bone and finds the owner two levels
    // up.
    part->transform()->SetParent(bone);
    part->AddComponent<engine::BoxCollider>();
    auto* bound = part->AddComponent<Vexmoor::StaticHitBox>();
    EXPECT_EQ(bound->Hittable(), owner);
    bound->ApplyDamage(TestDamage(4.0f));
    EXPECT_FLOAT_EQ(owner->taken, 4.0f);

    engine::GameObject* stray = engine::GameObject::Create("Stray");
    auto* collider = stray->AddComponent<engine::BoxCollider>();
    auto* orphan = stray->AddComponent<Vexmoor::StaticHitBox>();
    // With no owner above it, the volume disables itself and also its collider, so shots and
    // queries do not stop at a shape that cannot pass damage on.
    EXPECT_FALSE(orphan->enabled());
    EXPECT_FALSE(collider->enabled()) << "nothing can hit it";
}

TEST_F(HitVolumeTest, TheBuildersSetTheShapeOfEachVariant)
{
    // The builder is called directly here, without a record or an owner, so the checks read the
    // collider itself and not the volume's own getters.
    auto* capsule = NpcUtility::CreateHitCapsule<Vexmoor::DynamicHitCapsule>(
        *engine::GameObject::Create("Capsule"), CapsuleColliderDirection::Z, {0, 0.5f, 0}, 1.8f, 0.3f);
    EXPECT_EQ(capsule->Collider()->direction(), 2) << "the long axis is the local Z axis";
    EXPECT_FLOAT_EQ(capsule->Collider()->height(), 1.8f);
    EXPECT_FLOAT_EQ(capsule->Collider()->radius(), 0.3f);
    ExpectNear(capsule->Collider()->center(), {0, 0.5f, 0});
    auto* sphere = NpcUtility::CreateHitSphere<Vexmoor::DynamicHitSphere>(
        *engine::GameObject::Create("Sphere"), {1, 0, 0}, 0.7f);
    EXPECT_FLOAT_EQ(sphere->Collider()->radius(), 0.7f);
    ExpectNear(sphere->Collider()->center(), {1, 0, 0});
    // The volume passes the trigger flag on to its collider, where the next check reads it.
    sphere->SetIsTrigger(true);
    EXPECT_TRUE(sphere->Collider()->isTrigger());
}

} // namespace

/*
 * Checks how a shot is resolved: where its rays go, what they pass through, which random values
 * are drawn, and what damage and push a struck target is given. Resolvers cast from the camera,
 * send hits on targets through a shared damage packet and record strikes on walls in a list. The
 * tests read that list, the hits received by the targets and the state of the random generator.
 * The packet is also tested on its own with a hit made by hand, and the last test covers the
 * placing and growing of the melee box.
 */
#include "WeaponsTestSupport.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Time.h"
#include "game/weapons/MeleeWeaponSettings.h"
#include "game/weapons/WeaponPelletRaycaster.h"
#include "game/weapons/WeaponRaycastDamage.h"
#include "game/weapons/WeaponRaycaster.h"
#include "game/weapons/WeaponUtility.h"

using Vexmoor::RagdollBones;
using Vexmoor::Weapons::BulletSettings;
using Vexmoor::Weapons::MissedShot;
using Vexmoor::Weapons::WeaponPelletRaycaster;
using Vexmoor::Weapons::WeaponRaycastDamage;
using Vexmoor::Weapons::WeaponRaycaster;
using Vexmoor::Weapons::WeaponSettings;
using Vexmoor::Weapons::WeaponUtility;
using weapontest::TestTarget;

namespace {

constexpr float WALL_DISTANCE = 10.0f;
// Room for the sphere's contact point, which reads slightly nearer the centre than the ray's own
// angle: at 4 degrees and ten metres by about 0.04.
constexpr float DEGREE_SLACK = 0.05f;
// A sphere of radius 0.1 touches a wall ten metres away a little off its centre line.
constexpr float VIEWPORT_SLACK = 5e-3f;

// A camera at the origin looking along +z, a weapon to be the aggressor, a definition made in code and
// the resolvers over one shared packet.
class ShotResolution : public weapontest::WeaponsTest
{
protected:
    // The order follows the dependencies: the packet needs the weapon as aggressor, and the
    // resolver needs the packet. The resolver is given the address of `bullet`, so a test can
    // change a field such as the penetration later and the next cast uses it.
    void SetUp() override
    {
        WeaponsTest::SetUp();
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        camera = eye->AddComponent<engine::Camera>();
        weapon = engine::GameObject::Create("Gun")->AddComponent<weapontest::TestWeapon>();
        settings.type = Vexmoor::Weapons::WeaponType::Beretta;
        bullet.damage = 10.0f;
        bullet.force = 4.0f;
        bullet.penetration = 3;
        bullet.pelletsCount = 8;
        bullet.dispersion = 0.1f;
        packet =
            std::make_shared<WeaponRaycastDamage>(weapon, std::vector<RagdollBones>{RagdollBones::Spine});
        single = std::make_unique<WeaponRaycaster>(&settings, packet);
        single->SetBullet(&bullet);
    }

    // The point a shot struck on the wall, as yaw and pitch in degrees seen from the camera.
    static engine::Vector2 AnglesOf(const MissedShot& shot)
    {
        const engine::Vector3& p = shot.point;
        // The formula relies on the camera standing at the origin and looking along +z. A strike
        // at (0.7, 0, 10) gives a yaw of about 4 degrees and a pitch of 0; a positive yaw is
        // towards +x, a positive pitch upwards.
        return {std::atan2(p.x, p.z) * engine::Mathf::Rad2Deg,
                std::atan2(p.y, std::sqrt(p.x * p.x + p.z * p.z)) * engine::Mathf::Rad2Deg};
    }

    engine::Camera* camera = nullptr;
    weapontest::TestWeapon* weapon = nullptr;
    // Declared before the packet and the resolver, which are handed the addresses of these two.
    // Members are destroyed in reverse order, so both outlive their users.
    WeaponSettings settings;
    BulletSettings bullet;
    std::shared_ptr<WeaponRaycastDamage> packet;
    std::unique_ptr<WeaponRaycaster> single;
    std::vector<MissedShot> misseds;
};

TEST_F(ShotResolution, AtRestTheRayGoesAlongTheCameraAndWithAnAngleItDeviatesWithinItInYawAndPitch)
{
    PlaceWall({0.0f, 0.0f, WALL_DISTANCE}, {200.0f, 200.0f, 0.2f});
    h.Step();
    single->Raycast(0.0f, camera, misseds);
    ASSERT_EQ(misseds.size(), 1u);
    EXPECT_NEAR(misseds[0].point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(misseds[0].point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(misseds[0].normal.z, -1.0f, 1e-4f);

    float widest = 0.0f;
    for (int shot = 0; shot < 40; ++shot) {
        // Emptied before the cast, so that the list can hold this shot's strike alone.
        misseds.clear();
        single->Raycast(10.0f, camera, misseds);
        ASSERT_EQ(misseds.size(), 1u);
        const engine::Vector2 angles = AnglesOf(misseds[0]);
        EXPECT_LE(std::fabs(angles.x), 10.0f + DEGREE_SLACK);
        EXPECT_LE(std::fabs(angles.y), 10.0f + DEGREE_SLACK);
        widest = std::max({widest, std::fabs(angles.x), std::fabs(angles.y)});
    }
    EXPECT_GT(widest, 5.0f) << "the spread is used, not only its centre";
}

TEST_F(ShotResolution, ADualWieldResolverTurnsItsShotsToAlternatingSides)
{
    PlaceWall({0.0f, 0.0f, WALL_DISTANCE}, {200.0f, 200.0f, 0.2f});
    h.Step();
    single->SetShotAngle(4.0f);
    for (float expected : {4.0f, -4.0f, 4.0f}) {
        misseds.clear();
        // The recoil angle is 0, so the turn comes from the shot angle alone. The resolver itself
        // keeps the side, and the third shot shows that it returns to the first.
        single->Raycast(0.0f, camera, misseds);
        ASSERT_EQ(misseds.size(), 1u);
        EXPECT_NEAR(AnglesOf(misseds[0]).x, expected, DEGREE_SLACK);
    }
}

// Penetration counts what the ray meets, targets and walls alike. With 2, the first target and the
// wall use it up and the second target stays unhurt; with 3 it is reached. A solid target ends the
// walk whatever is left.
TEST_F(ShotResolution, TheWalkGoesThroughHitsNearestFirstUpToThePenetrationAndStopsAtASolidOne)
{
    struct Case
    {
        int penetration;
        bool solidFirst;
        std::size_t firstHits;
        std::size_t missed;
        std::size_t secondHits;
    };
    const Case cases[] = {
        {3, false, 1, 1, 1}, // zombie A, the wall, zombie B
        {2, false, 1, 1, 0}, // A and the wall only
        {3, true, 1, 0, 0},  // A is solid: nothing behind it is damaged or recorded
        {0, false, 0, 0, 0}, // penetration 0 resolves nothing
    };
    TestTarget& first = PlaceTarget({0.0f, 0.0f, 3.0f});
    PlaceWall({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 0.2f});
    TestTarget& second = PlaceTarget({0.0f, 0.0f, 7.0f});
    h.Step();
    for (const Case& c : cases) {
        // The same three objects serve all cases, so the records of the previous one must go
        // first.
        first.received.clear();
        second.received.clear();
        misseds.clear();
        bullet.penetration = c.penetration;
        first.solid = c.solidFirst;
        single->Raycast(0.0f, camera, misseds);
        EXPECT_EQ(first.received.size(), c.firstHits) << c.penetration;
        EXPECT_EQ(misseds.size(), c.missed) << c.penetration;
        EXPECT_EQ(second.received.size(), c.secondHits) << c.penetration;
    }
}

TEST_F(ShotResolution, AShotThatHitsNothingRollsNothingAndOneThatHitsRollsOnlyTheRagdollDuringTheCooldowns)
{
    // The number of draws is checked by replay: the generator is set back to a saved state, the
    // expected values are drawn by hand, and the resulting state must equal the one the shot left.
    // An extra or missing roll would shift every later random value in the game.
    const engine::Random::State before = engine::Random::state();
    single->Raycast(0.0f, camera, misseds);
    EXPECT_TRUE(misseds.empty());
    // Two draws by hand stand for yaw and pitch. Both are drawn even with an angle of 0, where
    // they cannot change the direction.
    engine::Random::SetState(before);
    engine::Random::NextUInt();
    engine::Random::NextUInt();
    const engine::Random::State afterDeviation = engine::Random::state();
    engine::Random::SetState(before);
    single->Raycast(0.0f, camera, misseds);
    EXPECT_EQ(engine::Random::state().s0, afterDeviation.s0) << "yaw and pitch only";
    EXPECT_EQ(engine::Random::state().s3, afterDeviation.s3);

    PlaceTarget({0.0f, 0.0f, 3.0f});
    h.Step();
    const engine::Random::State hitBefore = engine::Random::state();
    single->Raycast(0.0f, camera, misseds);
    const engine::Random::State hitAfter = engine::Random::state();
    engine::Random::SetState(hitBefore);
    for (int i = 0; i < 3; ++i)
        engine::Random::NextUInt();
    EXPECT_EQ(engine::Random::state().s0, hitAfter.s0)
        << "yaw, pitch and the ragdoll roll: no critical "
           "or brutality value is drawn within 5 s of game time";
    EXPECT_EQ(engine::Random::state().s3, hitAfter.s3);
}

TEST_F(ShotResolution, ACriticalIsRolledOnlyAfterItsCooldownAndEachResolverKeepsItsOwnTimes)
{
    // With a chance of 1 the roll cannot fail, so the cooldown alone decides whether a shot is
    // critical.
    settings.gunSettings.criticalChance = 1.0f;
    TestTarget& target = PlaceTarget({0.0f, 0.0f, 3.0f});
    // Shares the packet with the first resolver but not the cooldown times. As both write to one
    // packet, the critical flag has to be set afresh for each shot, which the alternating results
    // below show.
    WeaponRaycaster other(&settings, packet);
    other.SetBullet(&bullet);
    h.Step();

    single->Raycast(0.0f, camera, misseds);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_FALSE(target.received.back().critical) << "the first critical only after 5 s of game time";

    // Carries the game time past 5 s, as the assertion confirms. The shots that follow come
    // without a step between them and so fall at the same time.
    h.Steps(255);
    ASSERT_GT(engine::Time::time(), 5.0f);
    single->Raycast(0.0f, camera, misseds);
    EXPECT_TRUE(target.received.back().critical);
    EXPECT_TRUE(target.received.back().ragdollSpine) << "a critical shot is a ragdoll shot";
    EXPECT_FLOAT_EQ(target.received.back().damage, 10.0f) << "multiplier 1 by default";
    single->Raycast(0.0f, camera, misseds);
    EXPECT_FALSE(target.received.back().critical) << "within 5 s of the last critical";
    other.Raycast(0.0f, camera, misseds);
    EXPECT_TRUE(target.received.back().critical) << "the other variant's resolver has its own cooldown";
}

TEST_F(ShotResolution, PelletsGoFirstThroughTheCentreThenScatterWithinTheDispersion)
{
    PlaceWall({0.0f, 0.0f, WALL_DISTANCE}, {200.0f, 200.0f, 0.2f});
    h.Step();
    // One barrel with no sideways offset, so that the first pellet goes through the centre of the
    // view. The recoil angle of 30 passed below would throw it far off if it were used.
    WeaponPelletRaycaster pellets(&settings, packet, 1, 0.0f);
    pellets.SetBullet(&bullet);

    const engine::Random::State before = engine::Random::state();
    pellets.Raycast(30.0f, camera, misseds);
    const engine::Random::State after = engine::Random::state();

    ASSERT_EQ(misseds.size(), 8u) << "eight casts, each striking the wall";
    EXPECT_NEAR(misseds[0].point.x, 0.0f, 1e-4f) << "the recoil angle is not used";
    EXPECT_NEAR(misseds[0].point.y, 0.0f, 1e-4f);
    bool scattered = false;
    for (std::size_t i = 1; i < misseds.size(); ++i) {
        // The dispersion is measured in viewport units around the centre at 0.5: with 0.1, the
        // strikes lie between 0.4 and 0.6 on both axes. The first pellet is left out, as it does
        // not scatter.
        const engine::Vector3 viewport = camera->WorldToViewportPoint(misseds[i].point);
        EXPECT_LE(std::fabs(viewport.x - 0.5f), 0.1f + VIEWPORT_SLACK);
        EXPECT_LE(std::fabs(viewport.y - 0.5f), 0.1f + VIEWPORT_SLACK);
        scattered = scattered || std::fabs(viewport.x - 0.5f) > 1e-3f;
    }
    EXPECT_TRUE(scattered);
    engine::Random::SetState(before);
    // Seventeen draws: one ragdoll roll and 8 x 2 for the scatter. The pair drawn after the eighth
    // cast is counted too, although no pellet is left to use it.
    for (int i = 0; i < 1 + 16; ++i)
        engine::Random::NextUInt();
    EXPECT_EQ(engine::Random::state().s0, after.s0) << "the ragdoll roll, then a pair after each cast";
    EXPECT_EQ(engine::Random::state().s3, after.s3);
}

TEST_F(ShotResolution, TwoBarrelsAlternateTheirOffsetPelletByPellet)
{
    PlaceWall({0.0f, 0.0f, WALL_DISTANCE}, {200.0f, 200.0f, 0.2f});
    h.Step();
    // Without dispersion the barrel offset alone moves the pellets. Two barrels with two pellets
    // give four strikes, at 0.5 + 0.1 = 0.6 and 0.5 - 0.1 = 0.4 in turn.
    bullet.dispersion = 0.0f;
    bullet.pelletsCount = 2;
    WeaponPelletRaycaster pellets(&settings, packet, 2, 0.1f);
    pellets.SetBullet(&bullet);
    pellets.Raycast(0.0f, camera, misseds);
    ASSERT_EQ(misseds.size(), 4u);
    for (std::size_t i = 0; i < misseds.size(); ++i)
        EXPECT_NEAR(camera->WorldToViewportPoint(misseds[i].point).x, i % 2 == 0 ? 0.6f : 0.4f,
                    VIEWPORT_SLACK)
            << i;
}

// A critical counts only on a living target that accepts it; then the damage is 10 x 2 = 20 and
// the push 4 x 5 = 20. Otherwise the damage stays at 10, and the push of 4 needs a ragdoll shot or
// a dead target.
TEST_F(ShotResolution, ThePacketAnswersDamageAndPushByTheRollsAndTheTarget)
{
    struct Case
    {
        bool critical;
        bool ragdoll;
        bool acceptsCritical;
        bool dead;
        float damage;
        float push;
    };
    bullet.criticalHitDamageMultiplier = 2.0f;
    bullet.criticalHitForceMultiplier = 5.0f;
    const Case cases[] = {
        {false, false, true, false, 10.0f, 0.0f}, // a living target, no ragdoll: no push
        {false, true, true, false, 10.0f, 4.0f},  // a ragdoll shot pushes by the bullet's force
        {false, false, true, true, 10.0f, 4.0f},  // a dead target is pushed
        {true, true, true, false, 20.0f, 20.0f},  // critical on a target that takes it
        {true, true, false, false, 10.0f, 4.0f},  // critical refused: a plain ragdoll shot
        {true, true, true, true, 10.0f, 4.0f},    // critical on a dead target: plain
    };
    // At (3, 0, 4) the target is 5 away from the weapon at the origin, which gives the level
    // direction (0.6, 0, 0.8) used further down.
    TestTarget& target = PlaceTarget({3.0f, 0.0f, 4.0f});
    packet->SetBullet(&bullet);
    engine::RaycastHit hit;
    hit.collider = target.GetComponent<engine::Collider>();
    packet->SetHit(hit);
    for (const Case& c : cases) {
        packet->SetIsRagdoll(c.ragdoll);
        packet->SetCritical(c.critical);
        target.criticalDamage = target.criticalForce = c.acceptsCritical;
        target.dead = c.dead;
        EXPECT_FLOAT_EQ(packet->GetDamage(target), c.damage);
        const Vexmoor::Force force = packet->GetForce(target);
        EXPECT_FLOAT_EQ(force.amount, c.push);
        EXPECT_EQ(force.mode, engine::ForceMode::Impulse);
    }
    const engine::Vector3 direction = packet->GetForceDirection();
    // The push is lifted by 30 degrees and keeps its unit length: the level part shrinks by the
    // cosine to about 0.52 and 0.69, and the upward part is 0.5.
    const float tilt = 30.0f * engine::Mathf::Deg2Rad;
    EXPECT_NEAR(direction.x, 0.6f * std::cos(tilt), 1e-4f) << "from the weapon to the struck collider";
    EXPECT_NEAR(direction.z, 0.8f * std::cos(tilt), 1e-4f);
    EXPECT_NEAR(direction.y, std::sin(tilt), 1e-4f);

    packet->SetCritical(false);
    packet->SetIsRagdoll(true);
    EXPECT_TRUE(packet->IsRagdoll(RagdollBones::Spine));
    EXPECT_FALSE(packet->IsRagdoll(RagdollBones::Head));
    // None in the bone list stands for any bone, while the packet above answers for the spine
    // alone. The ragdoll flag still comes first: once it is off, no bone qualifies.
    WeaponRaycastDamage anyBone(weapon, {RagdollBones::None});
    anyBone.SetIsRagdoll(true);
    EXPECT_TRUE(anyBone.IsRagdoll(RagdollBones::Head));
    anyBone.SetIsRagdoll(false);
    EXPECT_FALSE(anyBone.IsRagdoll(RagdollBones::Head));
    EXPECT_EQ(packet->GetAggressor(), weapon);
    EXPECT_EQ(packet->GetDamageType(), Vexmoor::DamageType::Raycast);
}

TEST_F(ShotResolution, TheMeleeBoxFollowsTheAttackPointAndGrowsForAViewTiltedUpOrDown)
{
    Vexmoor::Weapons::MeleeWeaponSettings melee;
    melee.hitBoxCenter = {1.0f, 2.0f, 3.0f};
    melee.hitBoxDirection = {0.0f, 0.0f, 1.0f};
    engine::GameObject* point = engine::GameObject::Create("Attack Point");
    point->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    engine::Vector3 forward;
    engine::Quaternion rotation;
    engine::Vector3 position;
    // The box centre is the attack point plus the settings' offset: (10, 0, 0) + (1, 2, 3) = (11,
    // 2, 3). `position` returns the point itself, and `forward` is filled here for the calls
    // below.
    const engine::Vector3 centre = WeaponUtility::CalculateMeleeColliderPosition(melee, *point->transform(),
                                                                                 forward, rotation, position);
    EXPECT_EQ(centre, engine::Vector3(11.0f, 2.0f, 3.0f));
    EXPECT_EQ(position, engine::Vector3(10.0f, 0.0f, 0.0f));

    engine::Vector3 box = centre;
    engine::Vector3 size(1.0f, 1.0f, 1.0f);
    // `box` and `size` are changed in place and passed on to the next call. The first two calls
    // must leave them alone, so that the third starts from the original centre and a size of 1.
    WeaponUtility::CalculeMeleeCollider(melee, *camera->transform(), forward, box, size);
    EXPECT_EQ(box, centre) << "a clamp size of 0 changes nothing";
    melee.hitBoxClampSize = 2.0f;
    WeaponUtility::CalculeMeleeCollider(melee, *camera->transform(), forward, box, size);
    EXPECT_EQ(box, centre) << "looking level changes nothing";
    camera->transform()->SetRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    WeaponUtility::CalculeMeleeCollider(melee, *camera->transform(), forward, box, size);
    // With the view turned by 90 degrees, the clamp size of 2 is added in full: the depth grows
    // from 1 to 3 and the centre moves 0.5 along z.
    EXPECT_NEAR(box.z, centre.z + 0.5f, 1e-4f);
    EXPECT_NEAR(size.z, 3.0f, 1e-4f);
}

} // namespace

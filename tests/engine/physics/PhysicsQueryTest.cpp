/*
 * Exercises the physics queries: casts, overlaps, batched raycasts, bounds and closest points.
 * Many tests are tables of cases whose expected distances follow from the positions and sizes of a
 * few simple shapes. One group uses a fixed row of objects along +z; the others build their own
 * scenes, and one compares thousands of rays with a plain Bullet world holding the same boxes.
 * Several tests change a collider and query again without stepping, because a query has to reflect
 * the scene as it is at that moment.
 */
#include "PhysicsFixture.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Exceptions.h"
#include "engine/jobs/Jobs.h"

namespace physics_test {
namespace {

constexpr int ENEMY_LAYER = 14;

// Turns a miss into "-", so the tables can state hits and misses in one string column. This relies
// on a missed query leaving the collider null.
std::string NameOf(const RaycastHit& hit)
{
    return hit.collider != nullptr ? hit.collider->gameObject()->name() : "-";
}

// Along +z from the origin: a trigger at 3, an enemy sphere at 5, an ignore-raycast box at 7, a wall at 10
// and a far block at 20.
class QueryScene : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The order of creation matters: the overlap test expects its results in this order.
        trigger = Box("Trigger", Vector3(0, 0, 3), Vector3(1, 1, 1));
        trigger->SetIsTrigger(true);
        enemy = Sphere("Enemy", Vector3(0, 0, 5), 0.5f, ENEMY_LAYER);
        // The last argument puts the box on layer 2, which the default raycast layers leave out.
        hidden = Box("Hidden", Vector3(0, 0, 7), Vector3(1, 1, 1), 2);
        wall = Box("Wall", Vector3(0, 0, 10), Vector3(4, 4, 1));
        far = Box("Far", Vector3(0, 0, 20), Vector3(2, 2, 2));
    }

    BoxCollider* trigger = nullptr;
    SphereCollider* enemy = nullptr;
    BoxCollider* hidden = nullptr;
    BoxCollider* wall = nullptr;
    BoxCollider* far = nullptr;
};

// The distance is compared only when the query finds something, so a miss can carry any number
// there.
struct FirstHitCase
{
    const char* name;
    std::function<bool(RaycastHit&)> query;
    const char* expected; // "-" for no hit
    float distance;
};

TEST_F(QueryScene, FirstHitOfEachQueryKind)
{
    const Vector3 o(0, 0, 0);
    const Vector3 f(0, 0, 1);
    // Distances run to the near face, less the reach of the moving shape. The trigger's face is at
    // 3 - 0.5 = 2.5, so a ray travels 2.5 and a sphere of radius 0.25 travels 2.25. The sphere
    // sent along x 1.5 passes beside the trigger, whose side is at x 0.5, and meets the wall's
    // face at 9.5 after 9.25.
    const FirstHitCase cases[] = {
        {"raycast", [&](RaycastHit& h) { return Physics::Raycast(o, f, h); }, "Trigger", 2.5f},
        {"raycast ignoring triggers",
         [&](RaycastHit& h) {
             return Physics::Raycast(o, f, h, Physics::Infinity, Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore);
         },
         "Enemy", 4.5f},
        {"raycast on the enemy layer only",
         [&](RaycastHit& h) { return Physics::Raycast(o, f, h, Physics::Infinity, 1 << ENEMY_LAYER); },
         "Enemy", 4.5f},
        {"default layers skip ignore-raycast",
         [&](RaycastHit& h) { return Physics::Raycast(Vector3(0, 0, 6), f, h); }, "Wall", 3.5f},
        {"layer 2 found when asked", [&](RaycastHit& h) { return Physics::Raycast(o, f, h, 100.0f, 1 << 2); },
         "Hidden", 6.5f},
        {"raycast too short", [&](RaycastHit& h) { return Physics::Raycast(o, f, h, 2.0f); }, "-", 0.0f},
        {"linecast to the wall",
         [&](RaycastHit& h) { return Physics::Linecast(Vector3(0, 0, 6), Vector3(0, 0, 12), h); }, "Wall",
         3.5f},
        {"linecast stops short",
         [&](RaycastHit& h) { return Physics::Linecast(Vector3(0, 0, 6), Vector3(0, 0, 9), h); }, "-", 0.0f},
        {"sphere cast meets the trigger", [&](RaycastHit& h) { return Physics::SphereCast(o, 0.25f, f, h); },
         "Trigger", 2.25f},
        {"sphere cast on the wall layer",
         [&](RaycastHit& h) { return Physics::SphereCast(Vector3(1.5f, 0, 0), 0.25f, f, h, 100.0f, 1); },
         "Wall", 9.25f},
        {"box cast",
         [&](RaycastHit& h) {
             // The enemy's surface starts at z 4.5 and the box reaches 0.5 ahead of its centre,
             // which leaves 4.0 to travel.
             return Physics::BoxCast(o, Vector3(0.5f, 0.5f, 0.5f), f, h, Quaternion::identity(), 100.0f,
                                     1 << ENEMY_LAYER);
         },
         "Enemy", 4.0f},
        {"capsule cast",
         [&](RaycastHit& h) {
             // Mask 1 selects layer 0, where the trigger lives. Its face at 2.5 less the capsule's
             // radius of 0.5 gives 2.0.
             return Physics::CapsuleCast(Vector3(0, -1, 0), Vector3(0, 1, 0), 0.5f, f, h, 100.0f, 1);
         },
         "Trigger", 2.0f},
        {"sideways misses", [&](RaycastHit& h) { return Physics::Raycast(o, Vector3(1, 0, 0), h); }, "-",
         0.0f},
    };
    for (const FirstHitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = c.query(hit);
        // The returned flag and the filled hit are checked separately, so the two cannot disagree
        // unnoticed.
        EXPECT_EQ(found, std::string(c.expected) != "-");
        EXPECT_EQ(NameOf(hit), c.expected);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 0.02f);
        }
    }
}

TEST_F(QueryScene, HitCarriesPointNormalAndTheOwningRigidbody)
{
    // A box child of a kinematic body: the hit names the child collider and the body's transform.
    GameObject* root = Make("Crate", Vector3(5, 0, 0));
    GameObject* part = Make("Lid", Vector3(5, 0, 0));
    part->transform()->SetParent(root->transform());
    auto* lid = part->AddComponent<BoxCollider>();
    auto* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, lid);
    EXPECT_EQ(hit.rigidbody, body);
    // The transform is that of the body on the parent, although the collider sits on the child.
    EXPECT_EQ(hit.transform, root->transform());
    EXPECT_EQ(lid->attachedRigidbody(), body);
    // The lid is centred at x 5 and its near face is at 4.5, so its half width is 0.5.
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    RaycastHit sweep;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3(1, 0, 0), sweep, 100.0f));
    EXPECT_EQ(sweep.collider, lid);
    // The sweep's distance is how far the sphere's centre moved, 4.5 - 0.5 = 4.0, while its point
    // lies on the face at 4.5.
    EXPECT_NEAR(sweep.distance, 4.0f, 0.01f);
    EXPECT_NEAR(sweep.point.x, 4.5f, 0.01f);
    EXPECT_NEAR(sweep.normal.x, -1.0f, 0.01f);
}

TEST_F(QueryScene, AllHitsAreSortedNearestFirstWithOneHitPerCollider)
{
    // A mesh of two crossing quads: a ray through it meets several triangles but reports one hit.
    GameObject* meshObject = Make("Mesh", Vector3(0, 0, 15));
    auto* mesh = meshObject->AddComponent<MeshCollider>();
    // Two parallel quads of two triangles each, at world z 15 and 15.5, so a ray along z passes
    // through both.
    mesh->SetMesh({{-1, -1, 0},
                   {1, -1, 0},
                   {1, 1, 0},
                   {-1, 1, 0},
                   {-1, -1, 0.5f},
                   {1, -1, 0.5f},
                   {1, 1, 0.5f},
                   {-1, 1, 0.5f}},
                  {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});

    std::array<RaycastHit, 16> hits;
    // The ray runs at x 0.1 and y 0.3 to stay off the diagonal x = y that the two triangles of a
    // quad share. AllLayers is what brings the hidden box into the list.
    int count = Physics::RaycastAll(Vector3(0.1f, 0.3f, 0), Vector3(0, 0, 1), hits, Physics::Infinity,
                                    Physics::AllLayers);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(NameOf(hits[static_cast<std::size_t>(i)]));
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Enemy", "Hidden", "Wall", "Mesh", "Far"}));
    for (int i = 1; i < count; ++i)
        EXPECT_LE(hits[static_cast<std::size_t>(i - 1)].distance, hits[static_cast<std::size_t>(i)].distance);

    // No mask is given, so the default layers leave out the hidden box, and a sweep of 12 ends
    // before the mesh at 15.
    count = Physics::SphereCastAll(Vector3(0, 0, 0), 0.2f, Vector3(0, 0, 1), hits, 12.0f);
    names.clear();
    for (int i = 0; i < count; ++i)
        names.push_back(NameOf(hits[static_cast<std::size_t>(i)]));
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Enemy", "Wall"}));

    // Mask 1 keeps layer 0 only, which drops the enemy on layer 14 and the hidden box on layer 2.
    count = Physics::BoxCastAll(Vector3(0, 0, 0), Vector3(0.2f, 0.2f, 0.2f), Vector3(0, 0, 1), hits,
                                Quaternion::identity(), 100.0f, 1);
    names.clear();
    for (int i = 0; i < count; ++i)
        names.push_back(NameOf(hits[static_cast<std::size_t>(i)]));
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Wall", "Mesh", "Far"}));

    // A buffer too small keeps the nearest hits.
    std::array<RaycastHit, 2> two;
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), two), 2);
    EXPECT_EQ(NameOf(two[0]), "Trigger");
    EXPECT_EQ(NameOf(two[1]), "Enemy");
    // An empty buffer is allowed and simply yields no hits.
    EXPECT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), std::span<RaycastHit>()), 0);
}

struct StartInsideCase
{
    const char* name;
    std::function<int(std::span<RaycastHit>)> query; // fills hits, answers the count
    const char* first;                               // the first collider reported
    bool firstAtZero;                                // reported at distance 0 from the origin
};

TEST_F(QueryScene, StartInsideRules)
{
    // Every query starts inside the wall and heads on towards the far block.
    const Vector3 o(0, 0, 10);
    const Vector3 f(0, 0, 1);
    // Gives the single-hit queries the same shape as the ones that fill a buffer, so one loop can
    // check both. It writes the first slot even on a miss, so the buffer must not be empty.
    auto single = [](bool found, const RaycastHit& hit, std::span<RaycastHit> out) {
        out[0] = hit;
        return found ? 1 : 0;
    };
    // The single-hit casts pass over a collider they start in, while the casts that return all
    // hits list it first, at distance 0.
    const StartInsideCase cases[] = {
        {"raycast skips it",
         [&](std::span<RaycastHit> out) {
             RaycastHit h;
             bool found = Physics::Raycast(o, f, h);
             return single(found, h, out);
         },
         "Far", false},
        {"sphere cast skips it",
         [&](std::span<RaycastHit> out) {
             RaycastHit h;
             bool found = Physics::SphereCast(o, 0.3f, f, h);
             return single(found, h, out);
         },
         "Far", false},
        {"box cast skips it",
         [&](std::span<RaycastHit> out) {
             RaycastHit h;
             bool found = Physics::BoxCast(o, Vector3(0.2f, 0.2f, 0.2f), f, h);
             return single(found, h, out);
         },
         "Far", false},
        {"capsule cast skips it",
         [&](std::span<RaycastHit> out) {
             RaycastHit h;
             bool found = Physics::CapsuleCast(o - Vector3(0, 0.5f, 0), o + Vector3(0, 0.5f, 0), 0.2f, f, h);
             return single(found, h, out);
         },
         "Far", false},
        {"raycast all reports it at 0",
         [&](std::span<RaycastHit> out) { return Physics::RaycastAll(o, f, out); }, "Wall", true},
        {"sphere cast all reports it at 0",
         [&](std::span<RaycastHit> out) { return Physics::SphereCastAll(o, 0.3f, f, out); }, "Wall", true},
        {"box cast all reports it at 0",
         [&](std::span<RaycastHit> out) { return Physics::BoxCastAll(o, Vector3(0.2f, 0.2f, 0.2f), f, out); },
         "Wall", true},
    };
    for (const StartInsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<RaycastHit, 8> hits;
        int count = c.query(hits);
        // Without at least one hit there is nothing to inspect, so the test stops here instead of
        // reading an unfilled slot.
        ASSERT_GE(count, 1);
        EXPECT_EQ(NameOf(hits[0]), c.first);
        if (c.firstAtZero) {
            EXPECT_EQ(hits[0].distance, 0.0f);
            EXPECT_EQ(hits[0].point, o);
            // No surface was crossed on the way in, so the normal is simply the reversed direction
            // and the point is the origin of the cast.
            EXPECT_EQ(hits[0].normal, -f);
            // Only the wall and the far block lie on this path; the wall must not be reported
            // again at its exit face.
            ASSERT_EQ(count, 2);
            EXPECT_EQ(NameOf(hits[1]), "Far");
        } else {
            // The far block's face is at z 19, 9 from the start. The wide tolerance lets one
            // figure serve all shapes: the ray travels 9.0 and the sphere of radius 0.3 only 8.7.
            EXPECT_NEAR(hits[0].distance, 9.0f, 0.35f);
        }
    }
}

TEST_F(QueryScene, TriggerInteractionPerQueryOrFromTheGlobalSetting)
{
    struct Case
    {
        bool global;
        QueryTriggerInteraction query;
        bool seesTrigger;
    };
    // UseGlobal follows the global switch; Ignore and Collide override it, whichever way it is
    // set.
    const Case cases[] = {
        {true, QueryTriggerInteraction::UseGlobal, true},
        {false, QueryTriggerInteraction::UseGlobal, false},
        {true, QueryTriggerInteraction::Ignore, false},
        {false, QueryTriggerInteraction::Collide, true},
    };
    EXPECT_TRUE(Physics::queriesHitTriggers());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "global " << c.global << " query " << static_cast<int>(c.query));
        Physics::SetQueriesHitTriggers(c.global);
        RaycastHit hit;
        Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f, Physics::DefaultRaycastLayers,
                         c.query);
        // When the trigger is skipped the ray goes on to the enemy, so the test asks which object
        // was hit, not whether one was.
        EXPECT_EQ(NameOf(hit) == "Trigger", c.seesTrigger);
        std::array<Collider*, 4> found{};
        // A sphere of radius 0.2 at the trigger's centre touches nothing else, so the count is 1
        // or 0 by the trigger rule alone.
        int count = Physics::OverlapSphere(Vector3(0, 0, 3), 0.2f, found, Physics::AllLayers, c.query);
        EXPECT_EQ(count, c.seesTrigger ? 1 : 0);
    }
}

TEST_F(QueryScene, OverlapsComeInCreationOrderAndDropWhatDoesNotFit)
{
    // Created in the order Trigger, Enemy, Hidden, Wall: a big sphere finds them in that order.
    std::array<Collider*, 8> found{};
    // The sphere reaches from z 1.4 to 10.6 and so stops short of the far block at 19. The box on
    // layer 2 is found although no mask is passed, unlike with a raycast.
    int count = Physics::OverlapSphere(Vector3(0, 0, 6), 4.6f, found);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(found[0], trigger);
    EXPECT_EQ(found[1], enemy);
    EXPECT_EQ(found[2], hidden);
    EXPECT_EQ(found[3], wall);

    std::array<Collider*, 2> two{};
    // A full buffer cuts the list off in creation order, so the first two created are kept, not
    // the two nearest the centre.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 6), 4.6f, two), 2);
    EXPECT_EQ(two[0], trigger);
    EXPECT_EQ(two[1], enemy);

    // The third half extent of 2.6 makes the box span z 2.4 to 7.6. That also covers the trigger,
    // which is left out only because triggers are ignored here.
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, 0, 5), Vector3(0.1f, 0.1f, 2.6f), found, Quaternion::identity(),
                                  Physics::AllLayers, QueryTriggerInteraction::Ignore),
              2);
    EXPECT_EQ(found[0], enemy);
    EXPECT_EQ(found[1], hidden);
    // A box turned 90 degrees about y: its long side now lies along x and reaches nothing.
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, 0, 5), Vector3(0.1f, 0.1f, 2.6f), found,
                                  Quaternion::Euler(0, 90, 0), Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(Physics::OverlapCapsule(Vector3(0, 0, 9), Vector3(0, 0, 21), 0.1f, found), 2);
    EXPECT_EQ(found[0], wall);
    EXPECT_EQ(found[1], far);
    // The enemy's surface ends at z 5.5. A probe at 5.6 reaches back to 5.4 and touches it, one at
    // 5.8 reaches only 5.6, and with mask 1 the enemy's layer is not asked for.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0, 5.6f), 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 5.8f), 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 5.6f), 0.2f, 1));
}

TEST_F(QueryScene, DisabledOrInactiveCollidersVanishAtOnce)
{
    RaycastHit hit;
    enemy->SetEnabled(false);
    // The mask holds the enemy's layer alone, so no other object can stand in for it when it
    // vanishes.
    Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f, 1 << ENEMY_LAYER);
    EXPECT_EQ(hit.collider, nullptr);
    enemy->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f, 1 << ENEMY_LAYER));
    enemy->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f, 1 << ENEMY_LAYER));
    // An inactive collider has no extent to report, so its bounds have zero size.
    EXPECT_EQ(enemy->bounds().size(), Vector3::zero());
    enemy->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f, 1 << ENEMY_LAYER));
}

TEST_F(QueryScene, ScriptMovesReachTheNextQuery)
{
    // A kinematic body, a static collider and a scaled one, each moved by a script between queries.
    GameObject* mover = Make("Mover", Vector3(0, 0, 40));
    mover->AddComponent<BoxCollider>();
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
    RaycastHit hit;
    // At y 5 the ray passes above the whole row, whose tallest member, the wall, ends at y 2.
    // Whatever it meets later was moved there.
    Physics::Raycast(Vector3(0, 5, 0), Vector3(0, 0, 1), hit);
    EXPECT_EQ(hit.collider, nullptr);

    // No step or explicit sync comes between this move and the query; the box's face is now at 8 -
    // 0.5 = 7.5.
    mover->transform()->SetPosition(Vector3(0, 5, 8));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(NameOf(hit), "Mover");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // The wall, a collider without a rigidbody, lands in front of the mover, with its face at 4 -
    // 0.5 = 3.5.
    wall->transform()->SetPosition(Vector3(0, 5, 4));
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(NameOf(hit), "Wall");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // Scaling keeps the centre at z 4, so the face comes forward to 4 - 1.5 = 2.5.
    wall->transform()->SetLocalScale(Vector3(1, 1, 3)); // 3 deep now
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(wall->bounds().size().z, 3.0f, 1e-3f);
}

TEST_F(QueryScene, BatchedRaycastsGiveOneHitPerCommand)
{
    NativeArray<RaycastCommand> commands(3, Allocator::TempJob);
    NativeArray<RaycastHit> results(3, Allocator::TempJob);
    commands[0] = RaycastCommand(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, 1);
    commands[1] = RaycastCommand(Vector3(0, 0, 0), Vector3(1, 0, 0));
    // This ray comes back from z 30 and meets the enemy on its far side at 5.5, hence the 24.5
    // checked below.
    commands[2] = RaycastCommand(Vector3(0, 0, 30), Vector3(0, 0, -1), 100.0f, 1 << ENEMY_LAYER);
    JobHandle handle = RaycastCommand::ScheduleBatch(commands, results, 8);
    // The results may be read only once the job has completed.
    handle.Complete();
    EXPECT_EQ(NameOf(results[0]), "Trigger");
    // A command that hits nothing still gets its own slot, marked by a null collider, so results
    // keep the index of their command.
    EXPECT_EQ(results[1].collider, nullptr);
    EXPECT_EQ(NameOf(results[2]), "Enemy");
    EXPECT_NEAR(results[2].distance, 24.5f, 1e-3f);

    NativeArray<RaycastHit> tooShort(2, Allocator::TempJob);
    // A result array shorter than the command array is refused when scheduling.
    EXPECT_THROW(RaycastCommand::ScheduleBatch(commands, tooShort, 1), ArgumentException);
    // The arrays are released by hand, after the job that used them has completed.
    tooShort.Dispose();
    commands.Dispose();
    results.Dispose();
}

// A fixed pseudo-random sequence (xorshift32).
struct Sequence
{
    // The seed must not be 0: shifting and xoring zero gives zero again, so the sequence would
    // never leave it.
    std::uint32_t state = 0x2545f491u;
    float Next(float min, float max)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the quotient runs
        // from 0 to just below 1.
        return min + (max - min) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

// The same unit boxes in a plain Bullet collision world, as Bullet's own examples set one up.
struct PlainWorld
{
    // Members are built in this order, and the world is handed pointers to the three before it, so
    // they must stay declared ahead of it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // One shape serves all the objects, which hold only a pointer to it.
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit PlainWorld(const std::vector<Vector3>& boxes)
    {
        for (const Vector3& position : boxes) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&shape);
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(position.x, position.y, position.z)));
            // The Bullet world keeps a plain pointer; ownership stays with the objects vector.
            world.addCollisionObject(object.get());
            objects.push_back(std::move(object));
        }
        world.updateAabbs();
    }
    // The body runs while all members are still alive. The vector is declared last and would be
    // destroyed first, leaving the world with pointers to dead objects if they were not taken out
    // here.
    ~PlainWorld()
    {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    // A copy would hold a world that points into the members of another instance.
    PlainWorld(const PlainWorld&) = delete;
    PlainWorld& operator=(const PlainWorld&) = delete;

    // The box the ray hits first (-1: none) and where.
    int Raycast(const Vector3& origin, const Vector3& direction, float length, float& distance)
    {
        Vector3 end = origin + direction * length;
        btVector3 from(origin.x, origin.y, origin.z);
        btVector3 to(end.x, end.y, end.z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        world.rayTest(from, to, callback);
        if (!callback.hasHit()) return -1;
        // Bullet reports the hit as a fraction of the segment, so a fraction of 0.25 on a length
        // of 20 is a distance of 5.
        distance = callback.m_closestHitFraction * length;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].get() == callback.m_collisionObject) return static_cast<int>(i);
        // Marks a hit on an object that is not in the list. It equals neither a box index nor the
        // -1 for a miss, so the comparison in the test would fail on it.
        return -2;
    }
};

TEST_F(PhysicsTest, RaycastsHitWhatAPlainBulletWorldOfTheSameBoxesHits)
{
    // Boxes close enough for thousands of rays to graze their edges and corners; every other box is
    // made elsewhere and moved into place by a script, which must not change what rays see.
    constexpr int BOXES = 400;
    constexpr int RAYS = 4000;
    constexpr float LENGTH = 20.0f;
    Sequence random;
    // Both worlds take their positions from this one list, so they hold the same boxes.
    std::vector<Vector3> places;
    // The boxes share one name, so a hit is traced back to its index by the collider's address.
    std::map<const Collider*, int> indexOf;
    for (int i = 0; i < BOXES; ++i) {
        places.emplace_back(random.Next(-20, 20), random.Next(0, 10), random.Next(-20, 20));
        bool moved = i % 2 == 1;
        // Odd boxes start at (500, 500, 500), far outside the area the rays cover.
        BoxCollider* box = Box("Box", moved ? Vector3(500, 500, 500) : places.back(), Vector3(1, 1, 1));
        indexOf[box] = i;
    }
    // Makes the world take in the boxes where they are now, so that what follows is a real move
    // and not just a late first placement.
    Physics::SyncTransforms();
    // Walks the indices rather than the map, whose order follows addresses, so the boxes move in
    // the same order on each run.
    for (int i = 1; i < BOXES; i += 2)
        for (auto& [collider, index] : indexOf)
            if (index == i) collider->transform()->SetPosition(places[static_cast<std::size_t>(i)]);
    PlainWorld plain(places);

    int hits = 0;
    for (int i = 0; i < RAYS; ++i) {
        Vector3 origin(random.Next(-20, 20), random.Next(0, 10), random.Next(-20, 20));
        Vector3 direction = Vector3(random.Next(-1, 1), random.Next(-1, 1), random.Next(-1, 1)).normalized();
        float plainDistance = 0.0f;
        int expected = plain.Raycast(origin, direction, LENGTH, plainDistance);
        RaycastHit hit;
        bool found = Physics::Raycast(origin, direction, hit, LENGTH);
        // Stops at the first ray that differs. A miss counts as -1 on both sides, so the
        // comparison also catches a hit that only one world sees.
        ASSERT_EQ(found ? indexOf.at(hit.collider) : -1, expected) << "ray " << i;
        if (found) {
            EXPECT_NEAR(hit.distance, plainDistance, 1e-4f) << "ray " << i;
            ++hits;
        }
    }
    // Two worlds in which nearly all rays miss would also agree. More than 400 of the 4000 rays
    // must hit for the comparison to mean something.
    EXPECT_GT(hits, RAYS / 10);
}

TEST_F(PhysicsTest, CollidersChangedBeforeTheWorldFirstSeesThemAreSeenAsTheyAreNow)
{
    // New colliders enter Bullet together at the next query or step; whatever happens to them before
    // that must show in that query.
    struct Case
    {
        const char* name;
        std::function<void(BoxCollider&)> change;
        float distance; // where a ray along +z from the origin meets the box (-1: it does not)
    };
    // The box is centred at z 5 with a depth of 1, so an untouched one is met at 4.5. A size of 3
    // brings the face to 3.5, a depth scale of 5 to 2.5, and a move to z 8 puts it at 7.5.
    const Case cases[] = {
        {"left alone", [](BoxCollider&) {}, 4.5f},
        {"disabled", [](BoxCollider& box) { box.SetEnabled(false); }, -1.0f},
        {"disabled and enabled again",
         [](BoxCollider& box) {
             box.SetEnabled(false);
             box.SetEnabled(true);
         },
         4.5f},
        {"resized", [](BoxCollider& box) { box.SetSize(Vector3(3, 3, 3)); }, 3.5f},
        {"moved", [](BoxCollider& box) { box.transform()->SetPosition(Vector3(0, 0, 8)); }, 7.5f},
        {"scaled", [](BoxCollider& box) { box.transform()->SetLocalScale(Vector3(1, 1, 5)); }, 2.5f},
        {"given a rigidbody",
         [](BoxCollider& box) { box.gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true); }, 4.5f},
        {"ignored by the ray's layers", [](BoxCollider& box) { box.gameObject()->SetLayer(2); }, -1.0f},
        {"destroyed", [](BoxCollider& box) { DestroyImmediate(box.gameObject()); }, -1.0f},
        {"its pairs refiltered",
         [](BoxCollider& box) {
             // Both calls are about which pairs of colliders may touch. A ray is no part of such a
             // pair and must still meet the box.
             Physics::IgnoreLayerCollision(3, 4);
             Physics::IgnoreCollision(box, *box.gameObject()->AddComponent<SphereCollider>());
         },
         4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Flushes what earlier cases left waiting, so the new box is the one that is changed
        // before it enters.
        harness.Step(); // nothing waits to enter
        BoxCollider* box = Box("Box", Vector3(0, 0, 5), Vector3(1, 1, 1));
        // Tells afterwards whether the change destroyed the box, when the plain pointer may no
        // longer be used.
        Ref<BoxCollider> alive(box);
        c.change(*box);
        RaycastHit hit;
        bool found = Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit, 100.0f);
        EXPECT_EQ(found, c.distance >= 0.0f);
        if (found) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        }
        // The changed box must also get through a step, not just a query.
        harness.Step();
        // Cleared away so that the next case's ray cannot meet this box.
        if (alive) DestroyImmediate(box->gameObject());
        // The layer rule is not tied to the box and would outlast it, so it is put back after each
        // case, including those that never set it.
        Physics::IgnoreLayerCollision(3, 4, false);
    }
    // Colliders that never entered leave with the world.
    Box("Never seen", Vector3(0, 0, 5), Vector3(1, 1, 1));
}

TEST_F(PhysicsTest, ALayerChangeShowsInTheNextQueryWithoutAStep)
{
    struct Case
    {
        const char* name;
        bool onBody; // the box is the collider of a kinematic body
        int from;
        int to;
    };
    // In each case one of the two layers is 0, the only one the ray asks for, so the collider is
    // visible either before the change or after it, never both.
    const Case cases[] = {
        {"a collider comes into the ray's layers", false, 2, 0},
        {"a collider leaves the ray's layers", false, 0, 2},
        {"a body's collider comes into the ray's layers", true, 2, 0},
        {"a body's collider leaves the ray's layers", true, 0, 2},
    };
    const int rayLayers = 1 << 0;
    std::array<Collider*, 4> found{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* box = Box("Box", Vector3(0, 0, 5), Vector3(1, 1, 1), c.from);
        if (c.onBody) box->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        harness.Step();
        // The state before the change is checked too; otherwise a collider that was never found
        // would pass the cases in which it leaves.
        EXPECT_EQ(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, rayLayers), c.from == 0);
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 5), 0.2f, found, rayLayers), c.from == 0 ? 1 : 0);
        box->gameObject()->SetLayer(c.to);
        EXPECT_EQ(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), 100.0f, rayLayers), c.to == 0);
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 5), 0.2f, found, rayLayers), c.to == 0 ? 1 : 0);
        // Asked for on its new layer, the collider is found exactly once, so it was neither lost
        // nor left in twice.
        EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 5), 0.2f, found, 1 << c.to), 1);
        DestroyImmediate(box->gameObject());
    }
}

TEST_F(PhysicsTest, AnOverlapForSomeLayersFindsTheirCollidersAmongThoseOfEveryLayer)
{
    // On every layer a static box, a kinematic body's box and a character controller, side by side,
    // and a kinematic body with a box on each of two layers: far more sets of layers than the
    // broadphase keeps trees apart for.
    constexpr int LAYERS = 32;
    std::array<std::vector<Collider*>, LAYERS> expected;
    for (int layer = 0; layer < LAYERS; ++layer) {
        // Rows lie 4 apart, one for each layer.
        const float z = 4.0f * static_cast<float>(layer);
        expected[layer].push_back(Box("Static", Vector3(0, 0, z), Vector3(1, 1, 1), layer));
        BoxCollider* moving = Box("Kinematic", Vector3(1, 0, z), Vector3(1, 1, 1), layer);
        moving->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        expected[layer].push_back(moving);
        GameObject* walker = Make("Controller", Vector3(2, 0, z), layer);
        expected[layer].push_back(walker->AddComponent<CharacterController>());
        // The last layer has no next one for the pair's child to go to.
        if (layer + 1 == LAYERS) continue;
        BoxCollider* pair = Box("Pair", Vector3(-1, 0, z), Vector3(1, 1, 1), layer);
        pair->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
        // The child shares the pair's body but sits one layer up, so a single body has colliders
        // on two layers and its layers must be told apart collider by collider.
        GameObject* child = Make("Pair child", Vector3(-1, 0, z + 2), layer + 1);
        child->transform()->SetParent(pair->transform());
        expected[layer].push_back(pair);
        expected[layer + 1].push_back(child->AddComponent<BoxCollider>());
    }
    harness.Step();
    // A layer has at most five colliders: three of its own, its pair and the child from the row
    // before. The buffer therefore never cuts the result short.
    std::array<Collider*, 16> found{};
    for (int layer = 0; layer < LAYERS; ++layer) {
        SCOPED_TRACE(layer);
        // The box below is centred at z - 1 with a half depth of 2.2, so it spans z - 3.2 to z +
        // 1.2. That takes in the row at z and the child at z - 2, but not the previous row, which
        // ends at z - 3.5.
        const float z = 4.0f * static_cast<float>(layer);
        // A box about the layer's row and the pair's child from the row before.
        const int count = Physics::OverlapBox(Vector3(0, 0, z - 1), Vector3(3, 1, 2.2f), found,
                                              Quaternion::identity(), static_cast<int>(1u << layer));
        std::vector<Collider*> got(found.begin(), found.begin() + count);
        std::vector<Collider*> want = expected[layer];
        // Sorted by address on both sides, so only which colliders were found counts, not their
        // order.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}

TEST_F(PhysicsTest, OverlapsReportWhatTheShapeTouchesNotWhatComesNear)
{
    BoxCollider* box = Box("Box", Vector3(0, 0, 0), Vector3(1, 1, 1));
    struct Case
    {
        const char* name;
        std::function<int(float gap, std::span<Collider*>)> overlap; // the probe `gap` off the +x face
    };
    // The share of a unit length that falls on each axis along a cube's diagonal, about 0.577.
    const float corner = 1.0f / std::sqrt(3.0f);
    const Case cases[] = {
        {"sphere at the face",
         [](float gap, std::span<Collider*> out) {
             // The face is at x 0.5 and the radius is 0.2, so at 0.7 the two just touch and the
             // gap is what is added beyond that.
             return Physics::OverlapSphere(Vector3(0.7f + gap, 0, 0), 0.2f, out);
         }},
        {"sphere at the corner",
         [corner](float gap, std::span<Collider*> out) {
             // Moving d along each of the three axes puts the sphere's centre exactly 0.2 + gap
             // away from the corner.
             float d = (0.2f + gap) * corner;
             return Physics::OverlapSphere(Vector3(0.5f + d, 0.5f + d, 0.5f + d), 0.2f, out);
         }},
        {"box at the face",
         [](float gap, std::span<Collider*> out) {
             return Physics::OverlapBox(Vector3(0.7f + gap, 0, 0), Vector3(0.2f, 0.2f, 0.2f), out);
         }},
        {"capsule at the face",
         [](float gap, std::span<Collider*> out) {
             // The capsule lies along z, parallel to the face, so its side faces the box and not
             // one of its round ends.
             return Physics::OverlapCapsule(Vector3(0.7f + gap, 0, -1), Vector3(0.7f + gap, 0, 1), 0.2f, out);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<Collider*, 4> found{};
        // Bullet rounds a box's corners by its collision margin: the corner is only met well inside.
        float inside = std::string(c.name) == "sphere at the corner" ? -0.04f : -0.005f;
        // A negative gap pushes the probe into the box.
        EXPECT_EQ(c.overlap(inside, found), 1);
        EXPECT_EQ(found[0], box);
        // These gaps are all below 0.04, Bullet's default collision margin, so an overlap that
        // counted the margin as solid would wrongly report the box.
        for (float gap : {0.005f, 0.015f, 0.03f})
            EXPECT_EQ(c.overlap(gap, found), 0) << "gap " << gap;
    }
}

TEST_F(PhysicsTest, BoundsAndClosestPointOfEachShape)
{
    auto* box = Box("Box", Vector3(0, 0, 0), Vector3(2, 2, 2));
    box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* sphere = Sphere("Sphere", Vector3(10, 0, 0), 1.0f);
    sphere->transform()->SetLocalScale(Vector3(1, 2, 1)); // radius grows with the largest axis
    GameObject* capsuleObject = Make("Capsule", Vector3(20, 0, 0));
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x.
    capsule->SetDirection(0);
    // The height includes the round ends: 4 long with a radius of 0.5 leaves a core segment from x
    // 18.5 to 21.5.
    capsule->SetHeight(4.0f);
    capsule->SetRadius(0.5f);
    GameObject* meshObject = Make("Mesh", Vector3(30, 0, 0));
    auto* mesh = meshObject->AddComponent<MeshCollider>();
    // A flat square at y 0, so its bounds have no height.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});

    struct Case
    {
        const char* name;
        Collider* collider;
        Vector3 boundsSize;
        // The probe and the expected closest point are both in world space.
        Vector3 probe;
        Vector3 closest;
    };
    // A square of side 2 turned by 45 degrees is as wide as its diagonal, about 2.83.
    const float diagonal = 2.0f * std::sqrt(2.0f);
    // A probe inside a shape is its own closest point. For the capsule's end, the closest point
    // lies 0.5 from the core's end at x 21.5 towards the probe, whose offset from there is (3.5,
    // 3, 0). The mesh probe keeps its x of 30.5 and is pulled back to the edge at z 1.
    const Case cases[] = {
        {"turned box", box, Vector3(diagonal, 2, diagonal), Vector3(5, 0, 0), Vector3(std::sqrt(2.0f), 0, 0)},
        {"inside the box", box, Vector3(diagonal, 2, diagonal), Vector3(0.2f, 0.3f, 0),
         Vector3(0.2f, 0.3f, 0)},
        {"scaled sphere", sphere, Vector3(4, 4, 4), Vector3(10, 5, 0), Vector3(10, 2, 0)},
        {"capsule along x", capsule, Vector3(4, 1, 1), Vector3(25, 3, 0),
         Vector3(21.5f, 0, 0) + Vector3(3.5f, 3, 0).normalized() * 0.5f},
        {"capsule side", capsule, Vector3(4, 1, 1), Vector3(20, 3, 0), Vector3(20, 0.5f, 0)},
        {"mesh", mesh, Vector3(2, 0, 2), Vector3(30.5f, 2, 3), Vector3(30.5f, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 size = c.collider->bounds().size();
        EXPECT_NEAR(size.x, c.boundsSize.x, 1e-3f);
        EXPECT_NEAR(size.y, c.boundsSize.y, 1e-3f);
        EXPECT_NEAR(size.z, c.boundsSize.z, 1e-3f);
        Vector3 closest = c.collider->ClosestPoint(c.probe);
        EXPECT_NEAR(closest.x, c.closest.x, 1e-3f);
        EXPECT_NEAR(closest.y, c.closest.y, 1e-3f);
        EXPECT_NEAR(closest.z, c.closest.z, 1e-3f);
    }
}

TEST_F(PhysicsTest, BadShapeSettingsAreRefusedWithTheirNames)
{
    GameObject* object = Make("Shapes", Vector3::zero());
    auto* capsule = object->AddComponent<CapsuleCollider>();
    // The directions are 0, 1 and 2 for x, y and z, so 3 is the first value out of range.
    EXPECT_THROW(capsule->SetDirection(3), ArgumentOutOfRangeException);
    auto* mesh = object->AddComponent<MeshCollider>();
    // Caught by hand instead of with EXPECT_THROW, because the message itself is checked: it must
    // name the component, the position in the index list and the bad index.
    try {
        mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 5});
        // Reached only if SetMesh accepts the bad index.
        FAIL() << "expected an error";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "MeshCollider triangles[2]: index 5 is out of range (3 vertices)");
    }
    // Two indices do not make up a whole triangle.
    EXPECT_THROW(mesh->SetMesh({{0, 0, 0}}, {0, 0}), ArgumentException);
    auto* body = object->AddComponent<Rigidbody>();
    EXPECT_THROW(body->SetMass(0.0f), ArgumentOutOfRangeException);
    // A refused value leaves the earlier mass in place.
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    // Layers run from 0 to 31, so 32 is one too many.
    EXPECT_THROW(Physics::IgnoreLayerCollision(0, 32), ArgumentOutOfRangeException);
}

} // namespace
} // namespace physics_test

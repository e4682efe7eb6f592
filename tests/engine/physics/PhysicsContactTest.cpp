/*
 * Checks which enter, stay and exit callbacks triggers and contacts deliver, and which pairs of
 * colliders meet at all. Each fixture adds one recorded object to the shared base: a 2 m trigger
 * cube at the origin, or a floor whose top is y = 0. Recorded objects write what they hear into
 * the common log as "listener:event:other", and the tests count or compare those strings after
 * advancing the harness in steps of 0.02 s. Tests that loop over a table keep one fixture for all
 * their cases, so a case has to remove what it made and clear the log before its own checks.
 */
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

#include "engine/scene/Scene.h"

namespace physics_test {
namespace {

// The zone's faces lie 1 m from the origin, so a sphere of radius 0.25 on the x axis touches it
// from x = -1.25 to x = 1.25.
class ZoneTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
        zone->SetIsTrigger(true);
        Record(zone->gameObject());
    }

    // One test destroys this collider and resets the pointer to null so that its loop knows to
    // build a new one.
    BoxCollider* zone = nullptr;
};

struct Mover
{
    GameObject* object;
    std::function<void()> step; // moves it 0.25 m right (or nothing when it moves by itself)
};

struct CrossingCase
{
    const char* name;
    // Called inside the loop, not while the table is built, so that just one object named "Mover"
    // exists at a time and the counts by name stay unambiguous.
    std::function<Mover()> make; // a mover 3 m left of the zone
};

TEST_F(ZoneTest, EnterOnceStayEveryStepExitOnceForEveryKindOfMover)
{
    const CrossingCase cases[] = {
        {"kinematic body moved by its transform",
         [] {
             Rigidbody* body = Ball("Mover", Vector3(-3, 0, 0), 0.25f);
             body->SetIsKinematic(true);
             Transform* t = body->transform();
             return Mover{body->gameObject(), [t] { t->SetPosition(t->position() + Vector3(0.25f, 0, 0)); }};
         }},
        {"kinematic body moved by MovePosition",
         [] {
             Rigidbody* body = Ball("Mover", Vector3(-3, 0, 0), 0.25f);
             body->SetIsKinematic(true);
             return Mover{body->gameObject(),
                          [body] { body->MovePosition(body->position() + Vector3(0.25f, 0, 0)); }};
         }},
        {"dynamic body without gravity",
         [] {
             Rigidbody* body = Ball("Mover", Vector3(-3, 0, 0), 0.25f);
             body->SetUseGravity(false);
             // A step lasts 0.02 s, so 12.5 m/s * 0.02 s gives the same 0.25 m that the other
             // movers are pushed.
             body->SetVelocity(Vector3(12.5f, 0, 0)); // 0.25 m per step
             return Mover{body->gameObject(), [] {}};
         }},
        {"character controller",
         [] {
             GameObject* object = Make("Mover", Vector3(-3, 0, 0));
             auto* controller = object->AddComponent<CharacterController>();
             // A height of twice the radius shrinks the capsule to a sphere, which gives it the
             // same reach as the balls and lets one overlap threshold serve every case.
             controller->SetHeight(0.5f);
             controller->SetRadius(0.25f);
             return Mover{object, [controller] { controller->Move(Vector3(0.25f, 0, 0)); }};
         }},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Mover made = c.make();
        GameObject* mover = made.object;
        Record(mover);
        int stepsInside = 0;
        // 24 steps of 0.25 m carry the mover from x = -3 to x = 3, clear of the zone on both
        // sides, so the enter and the exit both fall within the loop.
        for (int i = 0; i < 24; ++i) {
            made.step();
            harness.Step();
            float x = mover->transform()->position().x;
            // The positions from -1.25 to 1.25 in steps of 0.25 make 11 steps inside; the entering
            // one reports no stay, which leaves about 10 stays. The 1e-3 absorbs rounding at the
            // two touching positions.
            if (std::fabs(x) <= 1.25f + 1e-3f) // touching counts
                ++stepsInside;
        }
        EXPECT_EQ(Count("Zone:ZoneEnter:Mover"), 1);
        EXPECT_EQ(Count("Mover:ZoneEnter:Zone"), 1);
        EXPECT_EQ(Count("Zone:ZoneExit:Mover"), 1);
        EXPECT_EQ(Count("Mover:ZoneExit:Zone"), 1);
        // Stays in every step after the entering one while overlapping.
        EXPECT_NEAR(Count("Zone:ZoneStay:Mover"), stepsInside - 1, 1);
        EXPECT_EQ(Count("Zone:ZoneStay:Mover"), Count("Mover:ZoneStay:Zone"));
        DestroyImmediate(mover);
        // Lets the engine process the removal before the next mover of the same name appears;
        // whatever this step logs is dropped by the clear at the top of the loop.
        harness.Step();
    }
}

TEST_F(ZoneTest, AMovingZoneMeetsEveryKindOfColliderAtRestInItsWay)
{
    // The zone rides a kinematic body across colliders that rest from the start: it must find each of
    // them by its own moves.
    struct Case
    {
        const char* name;
        std::function<GameObject*()> make; // at rest 4 m right of the zone
    };
    const Case cases[] = {
        {"kinematic body",
         [] {
             Rigidbody* body = Ball("Resting", Vector3(4, 0, 0), 0.25f);
             body->SetIsKinematic(true);
             return body->gameObject();
         }},
        {"dynamic body asleep",
         [] {
             Rigidbody* body = Ball("Resting", Vector3(4, 0, 0), 0.25f);
             body->SetUseGravity(false);
             body->Sleep();
             return body->gameObject();
         }},
        {"character controller",
         [] {
             GameObject* object = Make("Resting", Vector3(4, 0, 0));
             auto* controller = object->AddComponent<CharacterController>();
             controller->SetHeight(0.5f);
             controller->SetRadius(0.25f);
             return object;
         }},
    };
    // Added once and kept for all cases: the zone collider now belongs to a kinematic body, and
    // the carrier moves it.
    auto* carrier = zone->gameObject()->AddComponent<Rigidbody>();
    carrier->SetIsKinematic(true);
    carrier->SetUseGravity(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The previous case left the zone at x = 8. It goes back before the new collider exists,
        // so the return trip cannot produce an enter or exit for it.
        carrier->MovePosition(Vector3(0, 0, 0));
        harness.Step();
        GameObject* resting = c.make();
        // The log is already being counted here, so an enter during these idle steps would break
        // the expected single one.
        harness.Steps(5);
        // The zone travels from x = 0.25 to x = 8. It reaches the collider at x = 4 when its
        // centre is at 2.75 (i = 11) and last touches it at 5.25 (i = 21), so it passes
        // completely.
        for (int i = 1; i <= 32; ++i) {
            carrier->MovePosition(Vector3(0.25f * static_cast<float>(i), 0, 0));
            harness.Step();
        }
        EXPECT_EQ(Count("Zone:ZoneEnter:Resting"), 1);
        EXPECT_EQ(Count("Zone:ZoneExit:Resting"), 1);
        DestroyImmediate(resting);
        harness.Step();
    }
}

TEST_F(ZoneTest, StaticCollidersDoNotTrigger)
{
    // The crate lies wholly inside the zone, but neither object has a Rigidbody, and such a pair
    // is expected to stay silent. Both are recorded, so a callback on either side would show.
    Record(Box("Crate", Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f))->gameObject());
    harness.Steps(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(ZoneTest, ATriggerEnabledAroundABodyEntersOnTheNextStep)
{
    Rigidbody* body = Ball("Body", Vector3(0, 0, 0), 0.25f);
    body->SetIsKinematic(true);
    harness.Steps(2);
    EXPECT_EQ(Count("Zone:ZoneEnter:Body"), 1);
    log.clear();

    zone->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone:ZoneExit:Body"}));
    log.clear();
    zone->SetEnabled(true);
    // Enabling the trigger must not call back by itself; the enter belongs to the step that
    // follows.
    EXPECT_TRUE(log.empty());
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone:ZoneEnter:Body"}));
}

TEST_F(ZoneTest, AColliderLeavingTheWorldInsideExitsOnTheNextStep)
{
    struct Case
    {
        const char* name;
        std::function<void(Rigidbody&)> leave;
        // Compared as a whole, so the order counts too: the zone hears its exit before the body
        // does. A deactivated body hears nothing, hence the single entry in that case.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"collider disabled",
         [](Rigidbody& b) { b.GetComponent<Collider>()->SetEnabled(false); },
         {"Zone:ZoneExit:Body", "Body:ZoneExit:Zone"}},
        {"object deactivated",
         [](Rigidbody& b) { b.gameObject()->SetActive(false); },
         {"Zone:ZoneExit:Body"}},
        {"trigger disabled",
         [this](Rigidbody&) { zone->SetEnabled(false); },
         {"Zone:ZoneExit:Body", "Body:ZoneExit:Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the case that disables the trigger, so the order of the table does not matter.
        zone->SetEnabled(true);
        Rigidbody* body = Ball("Body", Vector3(0, 0, 0), 0.25f);
        body->SetIsKinematic(true);
        Record(body->gameObject());
        harness.Steps(2);
        // Drops the enter and stay entries of the two steps above, so that only the effect of
        // leaving is compared.
        log.clear();
        c.leave(*body);
        EXPECT_TRUE(log.empty());
        harness.Step();
        EXPECT_EQ(log, c.expected);
        log.clear();
        harness.Steps(2);
        EXPECT_TRUE(log.empty());
        DestroyImmediate(body->gameObject());
    }
}

TEST_F(ZoneTest, AColliderDestroyedInsideExitsAtOnceToTheOtherSide)
{
    struct Case
    {
        const char* name;
        std::function<void(Rigidbody&)> destroy;
        std::vector<std::string> atOnce;      // heard inside the call
        std::vector<std::string> byNextFrame; // heard by the end of the next frame
    };
    // Destruction at once reports the exit inside the call, and only to the surviving side.
    // Destroy waits for the end of the frame, so the body still takes part in one more physics
    // step: both sides hear a stay first, then the zone hears the exit.
    const Case cases[] = {
        {"object destroyed at once",
         [](Rigidbody& b) { DestroyImmediate(b.gameObject()); },
         {"Zone:ZoneExit:Body"},
         {}},
        {"object destroyed at the end of the frame",
         [](Rigidbody& b) { Destroy(b.gameObject()); },
         {},
         {"Zone:ZoneStay:Body", "Body:ZoneStay:Zone", "Zone:ZoneExit:Body"}},
        {"collider destroyed",
         [](Rigidbody& b) { DestroyImmediate(b.GetComponent<Collider>()); },
         {"Zone:ZoneExit:Body"},
         {}},
        {"scene unloaded",
         [](Rigidbody& b) { SceneManager::UnloadScene(b.gameObject()->scene()); },
         {"Zone:ZoneExit:Body"},
         {}},
        {"zone destroyed", [this](Rigidbody&) { DestroyImmediate(zone); }, {"Body:ZoneExit:Zone"}, {}},
    };
    Scene home = SceneManager::GetActiveScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // True after a case that destroyed the zone. The home scene is active at this point, so
        // the new zone does not land in the body's scene and is not unloaded with it.
        if (zone == nullptr) {
            zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
            zone->SetIsTrigger(true);
            Record(zone->gameObject());
        }
        // The body lives in a scene of its own.
        SceneManager::SetActiveScene(SceneManager::CreateScene("Visit"));
        Rigidbody* body = Ball("Body", Vector3(0, 0, 0), 0.25f);
        body->SetIsKinematic(true);
        Record(body->gameObject());
        SceneManager::SetActiveScene(home);
        // Tells after the call whether the collider still exists, which the raw pointer cannot: it
        // keeps its old value when the zone is destroyed.
        Ref<Collider> zoneRef(zone);
        harness.Steps(2);
        log.clear();

        c.destroy(*body);
        EXPECT_EQ(log, c.atOnce);
        log.clear();
        harness.Step();
        EXPECT_EQ(log, c.byNextFrame);
        log.clear();
        harness.Steps(2);
        EXPECT_TRUE(log.empty());

        if (!zoneRef) zone = nullptr;
        Scene visit = SceneManager::GetSceneByName("Visit");
        // In the unloading case the scene is already gone. In the others this also removes
        // whatever is left of the body, such as the object that lost only its collider.
        if (visit.IsValid()) SceneManager::UnloadScene(visit);
        harness.Step();
        log.clear();
    }
}

class FloorTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        Record(floor->gameObject());
    }

    // Steps until the predicate holds (at most `limit` steps); answers whether it did.
    bool StepUntil(const std::function<bool()>& done, int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            harness.Step();
        }
        // The loop tests before each step, so this last call covers the result of the final one:
        // with limit 200 there are up to 200 steps and 201 tests.
        return done();
    }

    BoxCollider* floor = nullptr;
};

TEST_F(FloorTest, AGrenadeBouncingOnTheFloorReportsItsContacts)
{
    // The grenade's collider sits on a child: the scripts of the body's object hear the contacts too.
    GameObject* grenade = Make("Grenade", Vector3(0, 3, 0));
    GameObject* shell = Make("Shell", Vector3(0, 3, 0));
    shell->transform()->SetParent(grenade->transform());
    auto* sphere = shell->AddComponent<SphereCollider>();
    sphere->SetRadius(0.1f);
    PhysicMaterial bouncy;
    bouncy.bounciness = 0.6f;
    sphere->SetMaterial(bouncy);
    floor->SetMaterial(bouncy);
    auto* body = grenade->AddComponent<Rigidbody>();
    body->SetMass(0.4f);
    CallbackRecorder* recorder = Record(grenade);
    Record(shell);

    ASSERT_TRUE(StepUntil([&] { return Count("Grenade:ContactEnter:Floor") == 1; }));
    // The floor hears of "Grenade", the object that holds the body, although the collider that
    // touched it is on "Shell".
    EXPECT_EQ(Count("Floor:ContactEnter:Grenade"), 1);
    // A reference into the recorder, not a copy, so it has to be read before further steps bring
    // new contacts.
    const Collision& hit = recorder->lastCollision;
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, floor->gameObject());
    EXPECT_GT(hit.relativeVelocity.y, 6.0f); // fell 2.9 m: about 7.5 m/s towards the floor
    EXPECT_GT(hit.impulse.y, 0.0f);
    // The normal points from the floor towards the grenade, and the relative velocity above is
    // positive for a falling grenade: both are seen from the listener's side.
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    ASSERT_FALSE(recorder->lastContacts.empty());
    EXPECT_NEAR(recorder->lastContacts.front().point.y, 0.0f, 0.05f);
    EXPECT_EQ(recorder->lastContacts.front().thisCollider, sphere);
    EXPECT_EQ(recorder->lastContacts.front().otherCollider, floor);

    // It leaves the floor again, comes back down, and finally rests on it.
    ASSERT_TRUE(StepUntil([&] { return Count("Grenade:ContactExit:Floor") == 1; }));
    EXPECT_GT(body->velocity().y, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return Count("Grenade:ContactEnter:Floor") == 2; }));
    log.clear();
    harness.Steps(150);
    // The 150 steps span 3 s and begin while the grenade is still bouncing, so only a part of them
    // has to report a stay.
    EXPECT_GT(Count("Grenade:ContactStay:Floor"), 50);
    EXPECT_EQ(Count("Shell:ContactStay:Floor"), Count("Grenade:ContactStay:Floor"));
    EXPECT_EQ(Count("Floor:ContactStay:Grenade"), Count("Grenade:ContactStay:Floor"));
    // At rest the sphere's centre is one radius, 0.1 m, above the floor's top.
    EXPECT_NEAR(shell->transform()->position().y, 0.1f, 0.03f);
}

TEST_F(FloorTest, TheLayerCollisionMatrixDecidesWhatCollides)
{
    constexpr int GRENADE = 13;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b)
            ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b));
    Physics::IgnoreLayerCollision(GRENADE, 0);
    // Set as (13, 0) and read as (0, 13): the order of the two layers makes no difference.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, GRENADE));

    Rigidbody* ghost = Ball("Ghost", Vector3(0, 1, 0), 0.25f);
    ghost->gameObject()->SetLayer(GRENADE);
    Rigidbody* solid = Ball("Solid", Vector3(3, 1, 0), 0.25f);
    harness.Steps(60);
    // 60 steps are 1.2 s of free fall, about 7 m, so a ball that nothing stops is far below -2,
    // while the solid one rests at its radius, 0.25.
    EXPECT_LT(ghost->position().y, -2.0f);
    EXPECT_NEAR(solid->position().y, 0.25f, 0.03f);
    EXPECT_EQ(Count("Floor:ContactEnter:Ghost"), 0);
    EXPECT_EQ(Count("Floor:ContactEnter:Solid"), 1);

    // Moving a body onto an ignored layer lets it drop through as well.
    solid->gameObject()->SetLayer(GRENADE);
    harness.Steps(30);
    EXPECT_LT(solid->position().y, -0.5f);
    // The floor must hear the contact end even though the layer change, not a bounce, broke it.
    EXPECT_EQ(Count("Floor:ContactExit:Solid"), 1);

    Physics::IgnoreLayerCollision(GRENADE, 0, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(GRENADE, 0));
}

TEST_F(FloorTest, AnIgnoredPairPassesThroughAndSurvivesDeactivation)
{
    // Spans x = 14 to 16, beside the floor that ends at x = 10, so the ball can meet either one
    // alone.
    BoxCollider* ledge = Box("Ledge", Vector3(15, -0.5f, 0), Vector3(2, 1, 2));
    Rigidbody* ball = Ball("Ball", Vector3(0, 1, 0), 0.25f);
    auto* ballCollider = ball->GetComponent<Collider>();
    Physics::IgnoreCollision(*ballCollider, *floor);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*floor, *ballCollider));

    // Both sides of the ignored pair leave the world and return, the floor first, before the pair
    // is asked for again.
    ball->gameObject()->SetActive(false);
    floor->gameObject()->SetActive(false);
    floor->gameObject()->SetActive(true);
    ball->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ballCollider, *floor));
    EXPECT_FALSE(Physics::GetIgnoreCollision(*ballCollider, *ledge));
    harness.Steps(40);
    EXPECT_LT(ball->position().y, -1.0f);
    EXPECT_EQ(Count("Floor:ContactEnter:Ball"), 0);

    // The same ball lands on the ledge, then falls through the floor again once the pair is ignored
    // while they touch.
    ball->SetVelocity(Vector3::zero());
    // The teleport follows the velocity reset because the ball has been falling for 0.8 s, at
    // nearly 8 m/s by now, and would otherwise hit the ledge at that speed.
    ball->SetPosition(Vector3(15, 1, 0));
    Physics::IgnoreCollision(*ballCollider, *floor, false);
    harness.Steps(40);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
    // The ball is resting on the ledge at this moment, so the call has to end a contact that
    // already exists, not just prevent a new one.
    Physics::IgnoreCollision(*ballCollider, *ledge);
    harness.Steps(40);
    EXPECT_LT(ball->position().y, -1.0f);
}

} // namespace
} // namespace physics_test

// Physics callbacks whose scripts destroy things: themselves, the other side, or the whole scene. Every
// walk over receivers must survive it and skip what died (the sanitizer build reports any read of a
// freed object), and trigger zones keep their enters and exits balanced.

#include "PhysicsFixture.h"

#include <functional>
#include <map>
#include <memory>

#include "engine/physics/PhysicsSetup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/scene/Scene.h"

namespace physics_test {
namespace {

// Logs every physics callback as "<tag>:<Hook>:<other>" and, when its hook comes, runs its action once.
class Saboteur : public Behaviour
{
public:
    // The log is shared by all saboteurs. It is null outside a CallbackSafety test, and Heard then
    // records nothing but may still run an action.
    static std::vector<std::string>* s_log;

    std::string tag;
    std::string hook; // the hook that runs the action; empty: never
    // What other is depends on the hook: the Collider for zones, contacts and controller hits, a
    // GameObject for particle collisions, and null for a joint break.
    std::function<void(Saboteur& self, Object* other)> action;

    void OnZoneEnter(Collider& other) override { Heard("ZoneEnter", other.gameObject()->name(), &other); }
    void OnZoneStay(Collider& other) override { Heard("ZoneStay", other.gameObject()->name(), &other); }
    void OnZoneExit(Collider& other) override { Heard("ZoneExit", other.gameObject()->name(), &other); }
    void OnContactEnter(const Collision& c) override { Heard("ContactEnter", Name(c), c.collider); }
    void OnContactStay(const Collision& c) override { Heard("ContactStay", Name(c), c.collider); }
    void OnContactExit(const Collision& c) override { Heard("ContactExit", Name(c), c.collider); }
    void OnControllerHit(const ControllerColliderHit& hit) override
    {
        Heard("ControllerHit", hit.gameObject->name() + "/" + hit.collider->gameObject()->name(),
              hit.collider);
    }
    void OnJointBreak(float) override { Heard("JointBreak", "-", nullptr); }
    void OnParticleCollision(GameObject& other) override { Heard("ParticleCollision", other.name(), &other); }

private:
    // Reads every pointer the callback handed over, so that a freed one shows.
    static std::string Name(const Collision& c)
    {
        std::string name = c.gameObject->name() + "/" + c.collider->gameObject()->name() + "/" +
                           c.transform->gameObject()->name();
        // A contact point that names another collider than the collision does adds a "?" to the
        // logged name. The comparison also reads each point's pointer.
        for (const ContactPoint& point : c.contacts)
            name += point.otherCollider == c.collider ? "" : "?";
        return name;
    }
    void Heard(const char* name, const std::string& other, Object* otherObject)
    {
        // Logged before the action runs, so the entry for the sabotaging callback exists even when
        // the action destroys this component.
        if (s_log != nullptr) s_log->push_back(tag + ":" + name + ":" + other);
        if (hook != name || !action) return;
        // The hook is emptied before the action. Destroying things can bring further callbacks to
        // this same saboteur, which must not start the action again, and the action may destroy
        // the saboteur, so no member may be touched after it. The empty hook is also what Fired
        // looks for.
        hook.clear();
        action(*this, otherObject);
    }
};

inline std::vector<std::string>* Saboteur::s_log = nullptr;

// Accepts a GameObject or a component and gives the object behind it. It must not be handed null:
// both casts would yield null and the second result is dereferenced. The joint test therefore
// supplies an object of its own.
GameObject* ObjectOf(Object* other)
{
    if (auto* object = dynamic_cast<GameObject*>(other)) return object;
    return dynamic_cast<Component*>(other)->gameObject();
}

struct Sabotage
{
    const char* name;
    std::function<void(Saboteur& self, Object* other)> act;
};

// Every test runs this whole table, so an entry added here must make sense for every hook. Actions
// that use the second argument need it to be non-null or must check it.
const Sabotage SABOTAGES[] = {
    {"destroys its own object", [](Saboteur& self, Object*) { DestroyImmediate(self.gameObject()); }},
    {"destroys the other object", [](Saboteur&, Object* other) { DestroyImmediate(ObjectOf(other)); }},
    {"destroys the other component",
     [](Saboteur&, Object* other) {
         // Particle collisions hand over a GameObject, not a component. The cast then gives null
         // and this sabotage destroys nothing.
         if (dynamic_cast<Component*>(other) != nullptr) DestroyImmediate(other);
     }},
    {"destroys its own collider",
     [](Saboteur& self, Object*) { DestroyImmediate(self.GetComponent<Collider>()); }},
    {"unloads its scene",
     [](Saboteur& self, Object*) { SceneManager::UnloadScene(self.gameObject()->scene()); }},
};

// Each case runs in its own arena scene, opened and closed around it, so one sabotage can take
// down a whole scene without touching the next case. The saboteurs write to the fixture's log,
// which ExpectBalancedZones reads back.
class CallbackSafety : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Saboteur::s_log = &log;
    }
    void TearDown() override
    {
        // Detached before the base class tears down, so that a callback arriving during the
        // teardown is not logged.
        Saboteur::s_log = nullptr;
        PhysicsTest::TearDown();
    }

    // A fresh scene for one case, made active so that new objects go there.
    void OpenArena()
    {
        arena = SceneManager::CreateScene("Arena");
        SceneManager::SetActiveScene(arena);
    }
    void CloseArena()
    {
        // The "unloads its scene" sabotage may already have removed the arena, hence the check.
        if (arena.IsValid()) SceneManager::UnloadScene(arena);
        harness.Step();
        // Cleared last: the unload and the step above may log callbacks of their own, and these
        // must not count in the next case.
        log.clear();
    }
    // Two receivers on the object: a saboteur first, then a plain recorder that would be handed what
    // the saboteur destroyed.
    Saboteur* Receivers(GameObject* object, const std::string& tag)
    {
        auto* saboteur = object->AddComponent<Saboteur>();
        saboteur->tag = tag + "1";
        object->AddComponent<Saboteur>()->tag = tag + "2";
        return saboteur;
    }

    // Every receiver's zone callbacks about one other, in order, must read enter (stay)* exit ...
    void ExpectBalancedZones(const std::vector<std::string>& survivors)
    {
        // Counts, for each receiver and other object, whether the receiver is inside: 0 or 1.
        // "Zone1:ZoneEnter:Mover" is cut at its first two colons into "Zone1", "ZoneEnter" and
        // "Mover", and raises the key "Zone1/Mover" from 0 to 1. Tags must hold no colon. Entries
        // of other hooks change nothing.
        std::map<std::string, int> inside;
        for (const std::string& entry : log) {
            std::size_t first = entry.find(':');
            std::size_t second = entry.find(':', first + 1);
            std::string receiver = entry.substr(0, first);
            std::string hook = entry.substr(first + 1, second - first - 1);
            std::string key = receiver + "/" + entry.substr(second + 1);
            if (hook == "ZoneEnter") {
                // The check sees the count before it is raised, so a second enter without an exit
                // between them fails.
                EXPECT_EQ(inside[key]++, 0) << entry;
            } else if (hook == "ZoneStay") {
                EXPECT_EQ(inside[key], 1) << entry;
            } else if (hook == "ZoneExit") {
                // Here too the old value is checked: an exit needs exactly one open enter.
                EXPECT_EQ(inside[key]--, 1) << entry;
            }
        }
        // ... and end with the exit for every receiver whose collider survived.
        for (const auto& [key, count] : inside)
            for (const std::string& survivor : survivors) {
                // A match at position 0 only. "Zone" covers both "Zone1/Mover" and "Zone2/Mover",
                // but not "Mover1/Zone", where the zone is merely the other side.
                if (key.rfind(survivor, 0) == 0) {
                    EXPECT_EQ(count, 0) << key << " heard no exit";
                }
            }
    }

    Scene arena;
};

// Whether the saboteur's hook came (it may have destroyed the saboteur).
bool Fired(const Ref<Saboteur>& saboteur)
{
    // Either the saboteur is gone and the reference reads as empty, or it lives and Heard has
    // emptied its hook. The hook must be set before the steps, since one never set would read as
    // fired.
    return !saboteur || saboteur->hook.empty();
}

TEST_F(CallbackSafety, TriggerReceiversMayDestroyAnythingAndZonesStayBalanced)
{
    struct Moment
    {
        const char* hook;
        int stepsBefore; // steps with the mover inside before the hook that sabotages
    };
    // The mover starts inside, so with one step plus stepsBefore the enter comes in step 1 and the
    // stay in step 2. For the exit, three steps pass inside and the hook comes only once the mover
    // is moved out.
    const Moment moments[] = {{"ZoneEnter", 0}, {"ZoneStay", 1}, {"ZoneExit", 2}};
    for (const Moment& moment : moments)
        for (bool onZone : {true, false})
            for (const Sabotage& sabotage : SABOTAGES) {
                SCOPED_TRACE(std::string(moment.hook) + (onZone ? " on the zone, " : " on the mover, ") +
                             sabotage.name);
                OpenArena();
                BoxCollider* zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
                zone->SetIsTrigger(true);
                Saboteur* zoneSaboteur = Receivers(zone->gameObject(), "Zone");
                Rigidbody* mover = Ball("Mover", Vector3(0, 0, 0), 0.25f);
                mover->SetIsKinematic(true);
                Saboteur* moverSaboteur = Receivers(mover->gameObject(), "Mover");
                // These refer to the colliders, not their objects: a sabotage may destroy a
                // collider alone, and a receiver left without its collider is not held to a final
                // exit.
                Ref<Collider> zoneRef(zone);
                Ref<Collider> moverRef(mover->GetComponent<Collider>());
                Saboteur* saboteur = onZone ? zoneSaboteur : moverSaboteur;
                saboteur->hook = moment.hook;
                saboteur->action = sabotage.act;

                harness.Steps(1 + moment.stepsBefore);
                // The zone reaches to x = 1 and the ball's radius is 0.25, so at x = 10 they are
                // well apart. The raw mover pointer is used only while its collider is alive.
                if (moverRef) mover->transform()->SetPosition(Vector3(10, 0, 0));
                harness.Steps(3);

                std::vector<std::string> survivors;
                if (zoneRef) survivors.push_back("Zone");
                if (moverRef) survivors.push_back("Mover");
                ExpectBalancedZones(survivors);
                CloseArena();
            }
}

// The exit a destroyed collider owes the zone is paid while it is being destroyed: the zone's receiver
// may then destroy anything, the object on its way out included.
TEST_F(CallbackSafety, ExitsPaidByADestructionMayDestroyAnything)
{
    for (bool immediate : {true, false})
        for (const Sabotage& sabotage : SABOTAGES) {
            SCOPED_TRACE(std::string(immediate ? "DestroyImmediate, " : "Destroy, ") + sabotage.name);
            OpenArena();
            BoxCollider* zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
            zone->SetIsTrigger(true);
            Saboteur* zoneSaboteur = Receivers(zone->gameObject(), "Zone");
            Rigidbody* mover = Ball("Mover", Vector3(0, 0, 0), 0.25f);
            mover->SetIsKinematic(true);
            // These receivers get no hook, so they only log.
            Receivers(mover->gameObject(), "Mover");
            Ref<Collider> zoneRef(zone);
            zoneSaboteur->hook = "ZoneExit";
            zoneSaboteur->action = sabotage.act;

            harness.Steps(2);
            if (immediate) {
                DestroyImmediate(mover->gameObject());
            } else {
                Destroy(mover->gameObject());
            }
            harness.Steps(2);

            // The mover is destroyed in every case here, so only the zone can be a survivor.
            std::vector<std::string> survivors;
            if (zoneRef) survivors.push_back("Zone");
            ExpectBalancedZones(survivors);
            CloseArena();
        }
}

TEST_F(CallbackSafety, ContactReceiversMayDestroyAnything)
{
    const char* hooks[] = {"ContactEnter", "ContactStay", "ContactExit"};
    for (const char* hook : hooks)
        for (bool onFloor : {true, false})
            for (const Sabotage& sabotage : SABOTAGES) {
                SCOPED_TRACE(std::string(hook) + (onFloor ? " on the floor, " : " on the ball, ") +
                             sabotage.name);
                OpenArena();
                BoxCollider* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
                Saboteur* floorSaboteur = Receivers(floor->gameObject(), "Floor");
                // The floor's top is at y = 0 and the ball's radius equals its height, so the two
                // touch from the start without a fall.
                Rigidbody* ball = Ball("Ball", Vector3(0, 0.25f, 0), 0.25f);
                Saboteur* ballSaboteur = Receivers(ball->gameObject(), "Ball");
                Ref<Rigidbody> ballRef(ball);
                Ref<Saboteur> saboteur(onFloor ? floorSaboteur : ballSaboteur);
                saboteur->hook = hook;
                saboteur->action = sabotage.act;

                harness.Steps(3);
                // At 20 m/s and 0.02 s a step the ball rises about 0.4 m a step, clear of the
                // floor well within the three steps that follow.
                if (ballRef) ball->SetVelocity(Vector3(0, 20, 0)); // off the floor: the exit
                harness.Steps(3);
                EXPECT_TRUE(Fired(saboteur)) << "the hook never came";
                CloseArena();
            }
}

TEST_F(CallbackSafety, ControllerHitReceiversMayDestroyAnything)
{
    for (const Sabotage& sabotage : SABOTAGES) {
        SCOPED_TRACE(sabotage.name);
        OpenArena();
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        Box("Wall", Vector3(1, 1, 0), Vector3(0.5f, 2, 20));
        // The floor's top is at y = 0 and the wall's near face at x = 0.75. Whether the move below
        // reaches both depends on the controller's default size, which is not set here.
        GameObject* player = Make("Player", Vector3(0, 1.1f, 0));
        Ref<CharacterController> controller(player->AddComponent<CharacterController>());
        Ref<Saboteur> saboteur(Receivers(player, "Player"));
        saboteur->hook = "ControllerHit";
        saboteur->action = sabotage.act;

        // One move meets the floor and the wall: two hits, each to both receivers.
        controller->Move(Vector3(0.5f, -0.2f, 0));
        // Checked before any step: the hits must be delivered during Move itself.
        EXPECT_TRUE(Fired(saboteur));
        // A controller that outlived the sabotage must still be able to move. The hook is empty by
        // now, so this move only logs.
        if (controller) controller->Move(Vector3(0.5f, -0.2f, 0));
        harness.Step();
        CloseArena();
    }
}

TEST_F(CallbackSafety, JointBreakReceiversMayDestroyAnything)
{
    for (const Sabotage& sabotage : SABOTAGES) {
        SCOPED_TRACE(sabotage.name);
        OpenArena();
        // Two weights, each on a joint that cannot hold it: both break in the same step.
        BoxCollider* anchor = Box("Anchor", Vector3(0, 10, 0), Vector3(1, 1, 1));
        Rigidbody* anchorBody = anchor->gameObject()->AddComponent<Rigidbody>();
        anchorBody->SetIsKinematic(true);
        std::vector<Saboteur*> saboteurs;
        for (int i = 0; i < 2; ++i) {
            // The weights stand 3 m apart and well below the anchor, so they touch neither each
            // other nor the anchor.
            BoxCollider* box = Box("Weight" + std::to_string(i), Vector3(3.0f * i, 5, 0), Vector3(1, 1, 1));
            auto* body = box->gameObject()->AddComponent<Rigidbody>();
            body->SetMass(10.0f);
            auto* joint = box->gameObject()->AddComponent<FixedJoint>();
            joint->SetConnectedBody(anchorBody);
            // A mass of 10 pulls with about 98 N under a gravity of 9.81, far above the 5 the
            // joint bears.
            joint->SetBreakForce(5.0f);
            saboteurs.push_back(Receivers(box->gameObject(), "Weight" + std::to_string(i)));
        }
        saboteurs[0]->hook = "JointBreak";
        // A joint break passes no other object, so the anchor stands in for it. Destroying it
        // takes away the body both joints are connected to while the second weight's break may
        // still be due.
        saboteurs[0]->action = [&sabotage, anchor](Saboteur& self, Object*) { sabotage.act(self, anchor); };
        harness.Steps(3);
        // Holds for every sabotage: a joint is gone whether it broke or went down with its object
        // or scene.
        EXPECT_EQ(PhysicsWorld::Current().jointCount(), 0);
        CloseArena();
    }
}

TEST_F(CallbackSafety, ParticleCollisionReceiversMayDestroyAnything)
{
    RegisterRenderTypes(TypeRegistry::Global());
    InstallParticleCollisions(harness.runtime());
    for (const Sabotage& sabotage : SABOTAGES) {
        SCOPED_TRACE(sabotage.name);
        OpenArena();
        // Particles hit two walls in one step.
        Box("Near", Vector3(-0.2f, 0, 0.5f), Vector3(0.2f, 2, 0.1f));
        // Despite their names the walls stand side by side at the same depth: Near spans x from
        // -0.3 to -0.1, Far from 0.1 to 0.3, both around z = 0.5.
        Box("Far", Vector3(0.2f, 0, 0.5f), Vector3(0.2f, 2, 0.1f));
        GameObject* emitter = Make("Emitter", Vector3::zero());
        auto* system = emitter->AddComponent<ParticleSystem>();
        Ref<Saboteur> saboteur(Receivers(emitter, "Emitter"));
        saboteur->hook = "ParticleCollision";
        saboteur->action = sabotage.act;
        // Clears whatever the system may have emitted by itself, leaving only the two particles
        // emitted below.
        system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        system->collision().enabled = true;
        system->collision().sendCollisionMessages = true;
        EmitParams params;
        params.startLifetime = 2.0f;
        // At 0.02 s a step this is 1 m a step, enough to reach the walls at z = 0.45 in the first
        // one. The lifetime of 2 s far outlasts the three steps.
        params.velocity = Vector3(0, 0, 50.0f);
        // One particle for each wall, so that a second collision is there to report after the
        // first one's receiver has destroyed something.
        for (float x : {-0.2f, 0.2f}) {
            params.position = Vector3(x, 0, 0);
            system->Emit(params, 1);
        }
        harness.Steps(3);
        EXPECT_TRUE(Fired(saboteur));
        CloseArena();
    }
}

} // namespace
} // namespace physics_test

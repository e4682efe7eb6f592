/*
 * Supplies the fixture and helpers that the physics tests share. While a test runs, a static
 * pointer in the recorder component leads to the fixture's log, so recorders on different objects
 * write into one list in the order their callbacks arrive. Tests build objects with the static
 * factory helpers, attach recorders to those they want to watch, and then search the log by prefix
 * or by exact entry.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

namespace physics_test {

using namespace engine;

// Writes every physics callback it receives as "<object>:<Hook>:<other object>".
class CallbackRecorder : public Behaviour
{
public:
    // Null outside a running test; Add then drops the entry.
    static std::vector<std::string>* s_log;

    void OnZoneEnter(Collider& other) override { Add("ZoneEnter", other.gameObject()->name()); }
    void OnZoneStay(Collider& other) override { Add("ZoneStay", other.gameObject()->name()); }
    void OnZoneExit(Collider& other) override { Add("ZoneExit", other.gameObject()->name()); }
    void OnContactEnter(const Collision& collision) override
    {
        lastCollision = collision;
        // The contacts are copied into a vector the recorder owns, so a test can read them after
        // the callback has returned. Only an enter updates them; stay and exit leave the last
        // values in place.
        lastContacts.assign(collision.contacts.begin(), collision.contacts.end());
        Add("ContactEnter", collision.gameObject->name());
    }
    void OnContactStay(const Collision& collision) override
    {
        Add("ContactStay", collision.gameObject->name());
    }
    void OnContactExit(const Collision& collision) override
    {
        Add("ContactExit", collision.gameObject->name());
    }
    void OnControllerHit(const ControllerColliderHit& hit) override
    {
        lastHit = hit;
        Add("ControllerHit", hit.gameObject->name());
    }
    // The cast drops the fraction, so a force of 512.9 is logged as "512".
    void OnJointBreak(float force) override { Add("JointBreak", std::to_string(static_cast<int>(force))); }

    Collision lastCollision;
    std::vector<ContactPoint> lastContacts;
    ControllerColliderHit lastHit;

private:
    void Add(const char* hook, const std::string& other)
    {
        if (s_log != nullptr) s_log->push_back(gameObject()->name() + ":" + hook + ":" + other);
    }
};

class PhysicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPhysicsTypes(TypeRegistry::Global());
        CallbackRecorder::s_log = &log;
    }
    // Runs before the fixture's members are destroyed. The log is declared after the harness and
    // so dies first; a callback raised while the harness shuts down must not find a pointer to it.
    void TearDown() override { CallbackRecorder::s_log = nullptr; }

    static GameObject* Make(const std::string& name, const Vector3& position, int layer = 0)
    {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->SetLayer(layer);
        return object;
    }
    static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                            int layer = 0)
    {
        GameObject* object = Make(name, position, layer);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    static SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius,
                                  int layer = 0)
    {
        GameObject* object = Make(name, position, layer);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        return sphere;
    }
    // A dynamic sphere (the collider first, then the rigidbody, as content usually orders them).
    static Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f,
                           float mass = 1.0f)
    {
        SphereCollider* sphere = Sphere(name, position, radius);
        auto* body = sphere->gameObject()->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    static CallbackRecorder* Record(GameObject* object) { return object->AddComponent<CallbackRecorder>(); }

    // Log entries that start with the prefix.
    std::vector<std::string> Entries(const std::string& prefix) const
    {
        std::vector<std::string> found;
        // With a start position of 0, rfind can only match at the front, which makes it a
        // starts-with test that does not search the rest of the entry.
        for (const std::string& entry : log)
            if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
        return found;
    }
    // Counts exact matches of the whole entry, unlike Entries, which takes a prefix.
    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const std::string& e : log)
            n += e == entry ? 1 : 0;
        return n;
    }

    engine::testing::Harness harness;
    std::vector<std::string> log;
};

// Inline, so that several test files can include this header and still share one definition.
inline std::vector<std::string>* CallbackRecorder::s_log = nullptr;

} // namespace physics_test

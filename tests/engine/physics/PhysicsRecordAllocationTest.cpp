// Physics records switched off and on again take no memory: the heap allocations of this binary are
// counted (engine::testing::CountAllocations).

#include "PhysicsFixture.h"

#include <cstdint>

#include "engine/testing/AllocationCounter.h"

namespace {

using namespace physics_test;
using engine::testing::CountAllocations;

class RecordAllocationTest : public PhysicsTest
{
protected:
    static Rigidbody* Cube(const std::string& name, const Vector3& position)
    {
        auto* body = Box(name, position, Vector3(1, 1, 1))->gameObject()->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }
};

TEST_F(RecordAllocationTest, AJointAColliderOrABodySwitchedOffAndOnAgainTakesNoMemory)
{
    // A hanging limb: the kinematic upper body, the lower one jointed to it.
    Rigidbody* upper = Cube("Upper", Vector3(0, 5, 0));
    upper->SetIsKinematic(true);
    Rigidbody* lower = Cube("Lower", Vector3(0, 4, 0));
    auto* joint = lower->gameObject()->AddComponent<CharacterJoint>();
    joint->SetConnectedBody(upper);
    joint->SetAnchor(Vector3(0, 0.5f, 0));
    const std::pair<const char*, Component*> cases[] = {
        {"joint", joint}, {"collider", lower->GetComponent<Collider>()}, {"body", upper}};
    harness.Steps(2);
    for (const auto& [name, component] : cases) {
        SCOPED_TRACE(name);
        auto cycle = [&, component = component] {
            component->SetEnabled(false);
            harness.Step();
            component->SetEnabled(true);
            harness.Step();
            EXPECT_EQ(PhysicsWorld::Current().jointCount(), 1);
        };
        cycle();
        EXPECT_EQ(CountAllocations([&] {
                      for (int i = 0; i < 10; ++i)
                          cycle();
                  }),
                  0u);
    }
}

} // namespace

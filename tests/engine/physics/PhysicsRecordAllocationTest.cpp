// Physics records switched off and on again take no memory: the heap allocations of this binary are
// counted while a test asks for them.

#include "PhysicsFixture.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> s_counting = false;
std::atomic<std::uint64_t> s_allocations = 0;
} // namespace

// GCC pairs the inlined new with free() and warns, though both ends are these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (s_counting) ++s_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (s_counting) ++s_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace physics_test;

class RecordAllocationTest : public PhysicsTest
{
protected:
    template <class Work> static std::uint64_t CountAllocations(Work&& work)
    {
        s_allocations = 0;
        s_counting = true;
        work();
        s_counting = false;
        return s_allocations;
    }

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

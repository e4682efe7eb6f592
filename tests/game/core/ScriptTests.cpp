/*
 * Covers the layer between engine components and gameplay scripts: hardware and build queries,
 * equality with destroyed objects, lookup by interface, singletons, persistent objects and
 * managers. On an active object the creation hooks have run by the time AddComponent returns, so
 * results are often checked right away; h.Step() appears where a deferred Destroy has to take
 * effect. Singletons keep their instance in static state, so the order of creation and destruction
 * decides what Instance() returns.
 */
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/Harness.h"
#include "game/core/Actor.h"
#include "game/core/BaseManager.h"
#include "game/core/CoreTypes.h"
#include "game/core/DontDestroy.h"
#include "game/core/LogicManager.h"
#include "game/core/Singleton.h"

namespace {

using Vexmoor::IScript;
using Vexmoor::Script;

// A gameplay interface as the game declares them: virtually derived from IScript.
class IPoke : public virtual IScript
{
public:
    virtual int Poke() = 0;
};

// Joins the component side and a pure interface in one object, so a search for IPoke has to get
// from the interface to the component. The counter shows that the call landed on this object.
class Pokeable final : public Vexmoor::Actor, public IPoke
{
public:
    int Poke() override { return ++pokes; }
    int pokes = 0;
};

class Plain final : public Script
{
};

// Passing itself as the template argument gives Boss an instance pointer of its own, not shared
// with other singleton types.
class Boss final : public Vexmoor::Singleton<Boss>
{
};

class Manager final : public Vexmoor::BaseManager
{
public:
    // Writes the inherited field directly, standing in for a value loaded from a scene, so that a
    // test can fill it before the creation hook runs.
    void Store(Vexmoor::MessageListener* listener) { m_listener = listener; }
};

class ScriptTest : public ::testing::Test
{
protected:
    engine::testing::Harness h;
};

// One row of the hardware test: change alters a device that sits on the thresholds, and weak is
// the expected verdict. The lambdas capture nothing, which lets them convert to a plain function
// pointer.
struct DeviceCase
{
    const char* what;
    void (*change)(engine::DeviceInfo&);
    bool weak;
};

TEST_F(ScriptTest, HardwareProbeStopsAtTheFirstWeakness)
{
    // The base device sits exactly on every threshold, which is not weak.
    const DeviceCase cases[] = {
        {"every value on its threshold", [](engine::DeviceInfo&) {}, false},
        {"graphics memory one below", [](engine::DeviceInfo& d) { d.graphicsMemorySize = 511; }, true},
        {"no instancing, plenty of memory",
         [](engine::DeviceInfo& d) {
             // Memory is raised far above its thresholds to show that strength in one value does
             // not make up for missing instancing.
             d.supportsInstancing = false;
             d.systemMemorySize = 16384;
             d.graphicsMemorySize = 8192;
         },
         true},
        {"shader level 39", [](engine::DeviceInfo& d) { d.graphicsShaderLevel = 39; }, true},
        {"1399 MHz", [](engine::DeviceInfo& d) { d.processorFrequency = 1399; }, true},
        {"single-threaded rendering", [](engine::DeviceInfo& d) { d.multiThreadedRendering = false; }, true},
        {"1023 MB of memory", [](engine::DeviceInfo& d) { d.systemMemorySize = 1023; }, true},
    };
    for (const DeviceCase& c : cases) {
        engine::DeviceInfo& device = h.runtime().device();
        // The reference points at the runtime's own device record, so it is reset for each row;
        // otherwise the change made by one row would carry over to the next.
        device = engine::DeviceInfo{};
        device.supportsInstancing = true;
        device.graphicsShaderLevel = 40;
        device.processorFrequency = 1400;
        device.multiThreadedRendering = true;
        device.systemMemorySize = 1024;
        device.graphicsMemorySize = 512;
        c.change(device);
        EXPECT_EQ(Script::IsLowerHardwareDevice(), c.weak) << c.what;
    }
}

TEST_F(ScriptTest, BuildTestsFollowTheEngineFlag)
{
    // The flag is set explicitly both ways, so the result does not depend on how the test binary
    // was built.
    engine::Application::SetDebugBuild(true);
    EXPECT_TRUE(Script::IsDebugBuild());
    EXPECT_FALSE(Script::IsReleaseBuild());
    engine::Application::SetDebugBuild(false);
    EXPECT_TRUE(Script::IsReleaseBuild());
}

TEST_F(ScriptTest, EqualsIsEngineAware)
{
    auto* a = engine::GameObject::Create("a")->AddComponent<Plain>();
    auto* b = engine::GameObject::Create("b")->AddComponent<Plain>();
    auto* c = engine::GameObject::Create("c")->AddComponent<Plain>();
    // The references are taken while all three scripts are alive, so that they can report the
    // destruction that follows.
    engine::Ref<IScript> refA(a), refB(b), refC(c);

    EXPECT_TRUE(a->Equals(refA)) << "itself";
    EXPECT_FALSE(a->Equals(refB));
    EXPECT_FALSE(a->Equals(nullptr));

    // Destroys just the component, while c goes with its whole object below; both ways must count
    // as destroyed.
    engine::DestroyImmediate(b);
    EXPECT_FALSE(a->Equals(refB)) << "a live script and a destroyed one";
    EXPECT_FALSE(Script::Equals(refA, refB));
    EXPECT_FALSE(Script::Equals(refB, refA));
    engine::DestroyImmediate(c->gameObject());
    // A destroyed script compares as null. Two different dead scripts are therefore equal to each
    // other and to nullptr, while a live one equals neither.
    EXPECT_TRUE(Script::Equals(refB, refC)) << "two destroyed scripts";
    EXPECT_TRUE(Script::Equals(refB, nullptr));
    EXPECT_TRUE(Script::Equals(refA, refA));
}

TEST_F(ScriptTest, RectTransformIsNullOnAPlainTransform)
{
    auto* plain = engine::GameObject::Create("plain")->AddComponent<Plain>();
    auto* ui = engine::GameObject::CreateWithRect("ui")->AddComponent<Plain>();
    EXPECT_EQ(plain->rectTransform(), nullptr);
    ASSERT_NE(ui->rectTransform(), nullptr);
    // The rect transform is the object's own transform seen as a more specific type, not a second
    // component, so both pointers must match once cast to the base.
    EXPECT_EQ(static_cast<engine::Transform*>(ui->rectTransform()), ui->transform());
}

TEST_F(ScriptTest, GameplayInterfacesReachTheComponentThroughIScript)
{
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::GameObject* child = engine::GameObject::Create("child");
    // The target sits one level below the searching script, so the lookup has to descend.
    child->transform()->SetParent(root->transform());
    auto* pokeable = child->AddComponent<Pokeable>();
    auto* finder = root->AddComponent<Plain>();

    IPoke* found = finder->GetComponentInChildren<IPoke>();
    ASSERT_EQ(found, pokeable);
    EXPECT_EQ(found->Poke(), 1);

    // The interface's members answer for the engine component behind it.
    IScript& view = *found;
    EXPECT_EQ(view.gameObject(), child);
    // The qualified name picks the engine's own version, giving an independent value to compare
    // with the one reached through the interface.
    EXPECT_EQ(view.GetInstanceID(), pokeable->engine::Object::GetInstanceID());
    view.SetTag("Zombie");
    EXPECT_TRUE(child->CompareTag("Zombie"));
    EXPECT_TRUE(view.CompareTag("Zombie"));
    // Tags are compared case-sensitively.
    EXPECT_FALSE(view.CompareTag("zombie"));
    view.SetEnabled(false);
    EXPECT_FALSE(pokeable->engine::Component::enabled());
    EXPECT_FALSE(view.isActiveAndEnabled());
    // The search upwards finds the Plain on the root; the child has none, which is why
    // GetComponent<Plain> gives null below.
    EXPECT_EQ(view.GetComponentsInParent<Plain>().size(), 1u);
    EXPECT_EQ(view.GetComponentsInChildren<IPoke>(true).size(), 1u);
    EXPECT_EQ(view.GetComponent<Plain>(), nullptr);
}

TEST_F(ScriptTest, SingletonInstanceIsTheLastCreatedUntilItGoes)
{
    EXPECT_EQ(Boss::Instance(), nullptr);
    auto* first = engine::GameObject::Create("first")->AddComponent<Boss>();
    EXPECT_EQ(Boss::Instance(), first);
    auto* second = engine::GameObject::Create("second")->AddComponent<Boss>();
    EXPECT_EQ(Boss::Instance(), second) << "no test for an existing instance";

    // Destroy is deferred, so the step is needed before the effect on Instance() can be seen.
    engine::Destroy(first->gameObject());
    h.Step();
    EXPECT_EQ(Boss::Instance(), second) << "destroying the older one keeps the newer";

    // The third takes over from the second. When it goes, Instance() falls to null though the
    // second still lives: no earlier instance is remembered, and a destroyed one clears the
    // pointer only if it was the current one.
    auto* third = engine::GameObject::Create("third")->AddComponent<Boss>();
    engine::Destroy(third->gameObject());
    h.Step();
    EXPECT_EQ(Boss::Instance(), nullptr) << "the newest gone, the older survivor is not brought back";
    EXPECT_TRUE(engine::IsAlive(second));
}

TEST(Singleton, InstanceIsNullAfterItsRuntimeEnds)
{
    {
        // This test uses no fixture, so the harness in the inner block is the sole runtime and
        // ends with it. The static pointer outlives that runtime and would dangle if it were not
        // cleared.
        engine::testing::Harness own;
        engine::GameObject::Create("boss")->AddComponent<Boss>();
        ASSERT_NE(Boss::Instance(), nullptr);
    }
    EXPECT_EQ(Boss::Instance(), nullptr);
}

TEST_F(ScriptTest, DontDestroyResetsThePoseAndSurvivesSceneLoads)
{
    engine::GameObject* object = engine::GameObject::Create("manager");
    // Position, scale and rotation all start away from their defaults so that each reset shows.
    object->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    object->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    object->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    object->AddComponent<Vexmoor::DontDestroy>();

    EXPECT_EQ(object->transform()->position(), engine::Vector3::zero());
    EXPECT_EQ(object->transform()->localScale(), engine::Vector3::one());
    EXPECT_EQ(object->transform()->rotation(), engine::Quaternion::identity());
    EXPECT_EQ(object->scene().handle(), h.world().dontDestroyOnLoadScene().handle());
}

TEST_F(ScriptTest, RequiredDontDestroyComesWithTheLogicManager)
{
    engine::GameObject* object = engine::GameObject::Create("logic");
    // Just the manager is added; DontDestroy comes along as a required component and has already
    // acted, as the change of scene shows.
    object->AddComponent<Vexmoor::LogicManager>();
    EXPECT_NE(object->GetComponent<Vexmoor::DontDestroy>(), nullptr);
    EXPECT_EQ(object->scene().handle(), h.world().dontDestroyOnLoadScene().handle());
}

TEST_F(ScriptTest, BaseManagerTakesTheListenerOnItsObjectUnlessOneWasStored)
{
    engine::GameObject* object = engine::GameObject::Create("manager");
    auto* manager = object->AddComponent<Manager>();
    auto* own = object->GetComponent<Vexmoor::MessageListener>();
    ASSERT_NE(own, nullptr) << "the listener is required";
    EXPECT_EQ(manager->Listener(), own);

    // A value stored before creation (as a scene stores it) is kept.
    auto* elsewhere = engine::GameObject::Create("elsewhere")->AddComponent<Vexmoor::MessageListener>();
    engine::GameObject* stored = engine::GameObject::Create("stored");
    // Inactivity holds back the creation hook, leaving time to store a listener first.
    // SetActive(true) then runs the hook, which must fill the field only when it is empty.
    stored->SetActive(false);
    auto* second = stored->AddComponent<Manager>();
    second->Store(elsewhere);
    stored->SetActive(true);
    EXPECT_EQ(second->Listener(), elsewhere);

    // The editor reset, unlike creation, replaces a stored listener with the one on the manager's
    // own object.
    second->OnEditorReset();
    EXPECT_EQ(second->Listener(), stored->GetComponent<Vexmoor::MessageListener>());
}

TEST_F(ScriptTest, CoreTypesAreRegisteredByClassName)
{
    // A local registry starts without the game's types, so what is found below comes from these
    // calls and not from registrations made by other tests.
    engine::TypeRegistry registry;
    Vexmoor::RegisterCoreTypes(registry);
    // The second call is deliberate: repeated registration must neither fail nor disturb the
    // first.
    Vexmoor::RegisterCoreTypes(registry);
    for (const char* name :
         {"DontDestroy", "HideObject", "LogicManager", "MessageManager", "MessageListener"})
        EXPECT_NE(registry.FindComponent(name), nullptr) << name;
    ASSERT_NE(registry.FindComponent("MessageManager"), nullptr);
    // Compares addresses: the name has to lead to the same type record that the template lookup
    // returns, not to an equal copy.
    EXPECT_EQ(registry.FindComponent("MessageManager"), &engine::ComponentTypeOf<Vexmoor::MessageManager>());
}

} // namespace

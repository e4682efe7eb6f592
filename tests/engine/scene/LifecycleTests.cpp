/*
 * Checks the order in which behaviours get their hooks as objects are made, switched, moved,
 * copied and destroyed, also when a hook destroys the very thing being handled. Recorders write
 * entries such as "a.Frame" to one shared log, which the tests compare. Creation and activation
 * hooks run inside the call that makes the object active; start, physics, frame and late hooks run
 * in a Step, one phase for all objects before the next phase; a plain Destroy is carried out after
 * the late hooks. Tests clear the log to cut off the entries of their setup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Recorder.h"
#include "engine/core/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

using scenetest::Calls;
using scenetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test
{
protected:
    // The log outlives each test, so entries of the one before have to go.
    void SetUp() override { Calls().Clear(); }
    engine::testing::Harness h;
};

TEST_F(Lifecycle, AddComponentOnActiveObjectCreatesAndActivatesInsideTheCall)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->AddComponent<Recorder>();
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate");
    h.Step();
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate a.Start a.Physics a.Frame a.Late");
}

TEST_F(Lifecycle, InactiveObjectDefersCreationToItsFirstActivation)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    // Must come before AddComponent: on an active object the creation hook would run inside that
    // call.
    a->SetActive(false);
    auto* recorder = a->AddComponent<Recorder>();
    EXPECT_TRUE(Calls().entries().empty());
    EXPECT_FALSE(recorder->isCreated());
    h.Step();
    EXPECT_TRUE(Calls().entries().empty());
    a->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate");
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate a.Deactivate a.Activate") << "created once";
}

TEST_F(Lifecycle, SetActiveWithTheCurrentValueRunsNothing)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->AddComponent<Recorder>();
    Calls().Clear();
    a->SetActive(true);
    EXPECT_TRUE(Calls().entries().empty());
    a->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate");
}

TEST_F(Lifecycle, ActivationCascadesToChildrenWhoseOwnFlagIsOn)
{
    engine::GameObject* parent = engine::GameObject::Create("p");
    engine::GameObject* on = engine::GameObject::Create("on");
    engine::GameObject* off = engine::GameObject::Create("off");
    on->transform()->SetParent(parent->transform());
    off->transform()->SetParent(parent->transform());
    // Both flags are set before the recorders exist, so nothing is logged yet. The object off is
    // inactive twice over: by its parent and by its own flag, which the parent's activation leaves
    // alone.
    parent->SetActive(false);
    off->SetActive(false);
    parent->AddComponent<Recorder>();
    on->AddComponent<Recorder>();
    off->AddComponent<Recorder>();
    EXPECT_FALSE(on->activeInHierarchy());
    EXPECT_TRUE(on->activeSelf());

    parent->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "p.Create p.Activate on.Create on.Activate");
    EXPECT_TRUE(on->activeInHierarchy());
    EXPECT_FALSE(off->activeInHierarchy());
    Calls().Clear();
    parent->SetActive(false);
    EXPECT_EQ(Calls().Joined(), "p.Deactivate on.Deactivate");
}

TEST_F(Lifecycle, EnablingAComponentRunsItsHookOnlyOnChangeAndOnlyOnActiveObjects)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    Calls().Clear();
    recorder->SetEnabled(true);
    EXPECT_TRUE(Calls().entries().empty());
    recorder->SetEnabled(false);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate");
    a->SetActive(false);
    // Only the flag changes here. The activation hook follows when the object itself is switched
    // on.
    recorder->SetEnabled(true);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate") << "no hook while the object is inactive";
    a->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate a.Activate");
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstFrameHookAndWaitsForEnabling)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    // Creation and activation have already run inside AddComponent, so this adds a deactivation;
    // the start hook is still owed and stays so while the component is disabled.
    recorder->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate a.Deactivate");
    Calls().Clear();
    recorder->SetEnabled(true);
    h.Step();
    // Switching a started component off and on repeats the activation hooks but not the start
    // hook.
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Calls().Joined(),
              "a.Activate a.Start a.Physics a.Frame a.Late a.Deactivate a.Activate a.Physics a.Frame a.Late");
}

TEST_F(Lifecycle, DisabledComponentsGetNoFrameHooks)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* ticker = a->AddComponent<scenetest::Ticker>();
    h.Step();
    ticker->SetEnabled(false);
    h.Step();
    // The component is enabled again below, but on an inactive object: both flags must be on for a
    // frame hook, so just the first of the three Steps counts.
    a->SetActive(false);
    ticker->SetEnabled(true);
    h.Step();
    EXPECT_EQ(ticker->frames, 1);
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder)
{
    // Lower numbers go first, so c leads each phase although it was made last. The order belongs
    // to the type; it is set back before the check so that it does not reach other tests.
    engine::SetExecutionOrder<scenetest::Early>(-100);
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    engine::GameObject* c = engine::GameObject::Create("c");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    c->AddComponent<scenetest::Early>();
    Calls().Clear();
    h.Step();
    engine::SetExecutionOrder<scenetest::Early>(0);
    EXPECT_EQ(Calls().Joined(),
              "c.Start a.Start b.Start c.Physics a.Physics b.Physics c.Frame a.Frame b.Frame "
              "c.Late a.Late b.Late");
}

TEST_F(Lifecycle, ALargeStartBatchQueuedOutOfCreationOrderStartsByExecutionThenCreationOrder)
{
    // More behaviours than a small sort handles by insertion, created on inactive objects and activated
    // in an order of their own, every third one early: the batch arrives far from its start order.
    constexpr int COUNT = 48;
    engine::SetExecutionOrder<scenetest::Early>(-100);
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < COUNT; ++i) {
        engine::GameObject* object = engine::GameObject::Create(std::to_string(i));
        // Adding to an inactive object creates nothing, so the start queue fills in the order of
        // activation below.
        object->SetActive(false);
        if (i % 3 == 0)
            object->AddComponent<scenetest::Early>();
        else
            object->AddComponent<Recorder>();
        objects.push_back(object);
    }
    // 29 and 48 have no common factor, so each index comes up once, in the order 7, 36, 17, 46 and
    // so on.
    for (int i = 0; i < COUNT; ++i)
        objects[static_cast<std::size_t>((i * 29 + 7) % COUNT)]->SetActive(true);
    Calls().Clear();
    h.Step();
    engine::SetExecutionOrder<scenetest::Early>(0);

    std::vector<std::string> expected;
    // Pass 0 takes the multiples of three, which are early, and pass 1 the rest; within a pass the
    // order is that of creation. This gives 0, 3, 6 up to 45, then 1, 2, 4, 5 and on.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < COUNT; ++i)
            if ((i % 3 == 0) == (pass == 0)) expected.push_back(std::to_string(i) + ".Start");
    std::vector<std::string> starts;
    for (const std::string& entry : Calls().entries())
        if (entry.ends_with(".Start")) starts.push_back(entry);
    EXPECT_EQ(starts, expected);
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsCall)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    auto* throwing = a->AddComponent<Recorder>();
    // The entry is written before the throw, so a.Frame is in the log. The exception costs a
    // nothing but the rest of that hook: it still gets its late hook, and b its frame hook.
    throwing->throwIn = "Frame";
    b->AddComponent<Recorder>();
    Calls().Clear();
    h.Step();
    EXPECT_EQ(Calls().Joined(), "a.Start b.Start a.Physics b.Physics a.Frame b.Frame a.Late b.Late");
    auto exceptions = h.log().messages(engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("a.Recorder.OnFrame"), std::string::npos) << exceptions[0];
    EXPECT_NE(exceptions[0].find("thrown in Frame"), std::string::npos);
}

TEST_F(Lifecycle, ExceptionInCreationHookStillActivates)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->SetActive(false);
    auto* recorder = a->AddComponent<Recorder>();
    // Has to be set while the object is inactive, since the creation hook runs in the SetActive
    // below.
    recorder->throwIn = "Create";
    a->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate");
    EXPECT_EQ(h.log().Count(engine::LogType::Exception), 1u);
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame)
{
    struct Killer : engine::Behaviour
    {
        engine::Ref<engine::GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void OnFrame() override
        {
            if (victim) {
                engine::Destroy(victim.get());
                // A Ref turns false once its object is destroyed; right after Destroy it is still
                // true.
                sawAliveAfterDestroy = static_cast<bool>(victim);
            }
        }
    };
    engine::GameObject* victim = engine::GameObject::Create("v");
    victim->AddComponent<Recorder>();
    engine::GameObject* child = engine::GameObject::Create("child");
    child->transform()->SetParent(victim->transform());
    child->AddComponent<Recorder>();
    auto* killer = engine::GameObject::Create("k")->AddComponent<Killer>();
    killer->victim = victim;
    engine::Ref<engine::GameObject> childRef = child;
    Calls().Clear();
    h.Step();
    EXPECT_TRUE(killer->sawAliveAfterDestroy);
    // The victim and its child finish the frame. Then the whole hierarchy is deactivated, parent
    // first, before either gets its destroyed hook.
    EXPECT_EQ(Calls().Joined(),
              "v.Start child.Start v.Physics child.Physics v.Frame child.Frame v.Late child.Late "
              "v.Deactivate child.Deactivate v.Destroyed child.Destroyed");
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 1);
}

TEST(LifecycleTiming, ADelayedDestroyCountsFromTheCurrentTimeAsRoutineWaitsDo)
{
    // Frame n runs at n times 0.25 s. The call is made in frame 1, at 0.25 s, so 0.5 s later is
    // frame 3, at 0.75 s, for both the destruction and the routine.
    engine::testing::Harness h(engine::testing::Harness::Options{.frameDelta = 0.25f});
    struct DelayedKiller : engine::Behaviour
    {
        engine::Ref<engine::GameObject> victim;
        std::int64_t waitedUntil = -1;
        engine::Routine Wait()
        {
            co_await engine::WaitForSeconds(0.5f);
            waitedUntil = engine::Time::frameCount();
        }
        void OnFrame() override
        {
            if (engine::Time::frameCount() != 1) return;
            engine::Destroy(victim, 0.5f);
            StartRoutine(Wait());
        }
    };
    engine::GameObject* victim = engine::GameObject::Create("victim");
    auto* killer = engine::GameObject::Create("killer")->AddComponent<DelayedKiller>();
    killer->victim = victim;
    engine::Ref<engine::GameObject> victimRef = victim;
    h.Steps(2);
    EXPECT_TRUE(victimRef) << "at 0.5 s, a quarter second after the call";
    h.Step();
    EXPECT_FALSE(victimRef) << "at the end of the frame at 0.75 s";
    EXPECT_EQ(killer->waitedUntil, 3) << "the routine's wait from the same frame ends in the same one";
}

TEST_F(Lifecycle, DestroyedNeverActiveComponentGetsNoHooks)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
    // Hooks are paired: a component whose creation hook never ran gets neither a deactivation nor
    // a destroyed hook.
    engine::Destroy(a);
    h.Step();
    EXPECT_TRUE(Calls().entries().empty());
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    engine::Ref<Recorder> ref = recorder;
    engine::Destroy(recorder);
    // The component still gets its start and a full frame before it goes, because the destruction
    // waits for the end of the frame.
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(engine::Object::IsValid(a));
    EXPECT_EQ(Calls().Joined(),
              "a.Create a.Activate a.Start a.Physics a.Frame a.Late a.Deactivate a.Destroyed");
}

struct HitListener : engine::Behaviour
{
    // An empty body is enough: overriding the hook is what sets the type's flag.
    void OnControllerHit(const engine::ControllerColliderHit&) override {}
};

TEST_F(Lifecycle, AnObjectsHookFlagsFollowItsComponentsAsTheyAreAddedCopiedAndDestroyed)
{
    // A new object has only its transform, so the transform's flags are the base for the
    // comparisons below.
    const std::uint32_t plain = engine::ComponentTypeOf<engine::Transform>().hooks;
    engine::GameObject* a = engine::GameObject::Create("a");
    EXPECT_EQ(a->componentHooks(), plain);
    auto* recorder = a->AddComponent<Recorder>();
    a->AddComponent<HitListener>();
    const std::uint32_t both = a->componentHooks();
    EXPECT_NE(both & engine::HOOK_FRAME, 0u);
    EXPECT_NE(both & engine::HOOK_CONTROLLER_HIT, 0u);
    EXPECT_EQ(engine::Instantiate(*a)->componentHooks(), both);

    engine::Destroy(recorder);
    h.Step();
    // A flag goes when the last component that had it goes, so the result has to match the flags
    // of the components that remain.
    EXPECT_EQ(a->componentHooks(), plain | engine::ComponentTypeOf<HitListener>().hooks);
    EXPECT_EQ(a->componentHooks() & engine::HOOK_FRAME, 0u);
}

TEST_F(Lifecycle, AComponentIsNamedAsItsGameObjectAndHasNoNameWithoutOne)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    EXPECT_EQ(recorder->name(), "a");
    // Renames the game object, since a component has no name of its own.
    recorder->SetName("renamed");
    EXPECT_EQ(a->name(), "renamed");

    // Made without a game object, so there is nothing to name: reading gives an empty name,
    // setting throws.
    Recorder loose;
    EXPECT_EQ(loose.name(), "");
    EXPECT_THROW(loose.SetName("lost"), engine::InvalidOperationException);
}

struct NeedsTicker : engine::Behaviour
{
    using RequiredComponents = engine::Requires<scenetest::Ticker>;
    static constexpr bool DISALLOW_MULTIPLE = true;
};

TEST_F(Lifecycle, RequiredComponentsComeFirstAndSingleComponentsStaySingle)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->AddComponent<NeedsTicker>();
    // The transform, then the ticker added for the requirement, then the component asked for.
    ASSERT_EQ(a->components().size(), 3u);
    EXPECT_NE(dynamic_cast<scenetest::Ticker*>(a->components()[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<NeedsTicker*>(a->components()[2].get()), nullptr);
    EXPECT_EQ(a->AddComponent<NeedsTicker>(), nullptr);
    EXPECT_EQ(h.log().Count(engine::LogType::Error), 1u);
    EXPECT_EQ(a->components().size(), 3u);
}

struct DerivedTicker : scenetest::Ticker
{
};

TEST_F(Lifecycle, ARequiredClassIsSatisfiedByADerivedOne)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->AddComponent<DerivedTicker>();
    a->AddComponent<NeedsTicker>();
    EXPECT_EQ(a->components().size(), 3u) << "the derived ticker counts as the required one";
}

// Not a component: the look-ups have to find it by the interface a component implements.
struct IValue
{
    virtual ~IValue() = default;
    virtual int Get() const = 0;
};
struct ValueA : engine::Behaviour, IValue
{
    int Get() const override { return 1; }
};
struct ValueB : engine::Behaviour, IValue
{
    int Get() const override { return 2; }
};

TEST_F(Lifecycle, LookUpsCoverObjectThenDescendantsDepthFirstSkippingInactive)
{
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::GameObject* c1 = engine::GameObject::Create("c1");
    engine::GameObject* c1a = engine::GameObject::Create("c1a");
    engine::GameObject* c2 = engine::GameObject::Create("c2");
    c1->transform()->SetParent(root->transform());
    c1a->transform()->SetParent(c1->transform());
    c2->transform()->SetParent(root->transform());
    c1a->AddComponent<ValueB>();
    c2->AddComponent<ValueA>();
    // The walk goes root, c1, c1a, c2, so the deeper ValueB in c1a is found before ValueA in c2.
    EXPECT_EQ(root->GetComponentInChildren<IValue>()->Get(), 2);
    std::vector<IValue*> all = root->GetComponentsInChildren<IValue>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Get(), 2);
    EXPECT_EQ(all[1]->Get(), 1);
    // Hides c1a as well, which leaves ValueA as the first match; passing true counts the inactive
    // ones again.
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<IValue>()->Get(), 1);
    EXPECT_EQ(root->GetComponentsInChildren<IValue>(true).size(), 2u);
    // The search upwards begins at the object itself. It is passed true here, as c1a is inactive
    // through its parent.
    EXPECT_EQ(c1a->GetComponentInParent<engine::Transform>(true), c1a->transform());
    EXPECT_EQ(c2->GetComponentsInParent<engine::Transform>().size(), 2u);
    EXPECT_EQ(root->transform()->rectTransform(), nullptr);
}

TEST_F(Lifecycle, SurvivingObjectsOutliveSceneUnload)
{
    engine::Scene level = engine::SceneManager::CreateScene("Level");
    // Objects made without a scene go to the active one, so both belong to the level before keeper
    // is moved out.
    engine::SceneManager::SetActiveScene(level);
    engine::GameObject* keeper = engine::GameObject::Create("keeper");
    engine::GameObject* temporary = engine::GameObject::Create("temporary");
    keeper->AddComponent<Recorder>();
    temporary->AddComponent<Recorder>();
    engine::DontDestroyOnLoad(keeper);
    Calls().Clear();
    // Takes effect at once: the hooks of the temporary object have run when the call returns.
    engine::SceneManager::UnloadScene(level);
    EXPECT_EQ(Calls().Joined(), "temporary.Deactivate temporary.Destroyed");
    EXPECT_TRUE(engine::Object::IsValid(keeper));
    EXPECT_FALSE(level.IsValid());
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), keeper->GetComponent<Recorder>());
}

TEST_F(Lifecycle, ReparentingUnderAnInactiveParentDeactivates)
{
    engine::GameObject* parent = engine::GameObject::Create("p");
    parent->SetActive(false);
    engine::GameObject* child = engine::GameObject::Create("c");
    child->AddComponent<Recorder>();
    Calls().Clear();
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(Calls().Joined(), "c.Deactivate");
    EXPECT_FALSE(child->activeInHierarchy());
}

// What a Destroyer does from the hook it is told: destroys, at once, its object, itself or its
// object's scene, then throws when asked.
struct DestroyPlan
{
    enum class Target
    {
        Object,
        Component,
        Scene,
    };
    // Compared with the names the overrides pass to Run. A default plan names none of them and so
    // does nothing.
    std::string hook;
    Target target = Target::Object;
    bool throwAfter = false;
};

// Components made while it is set take it (so that hooks run inside AddComponent see a plan).
DestroyPlan& NextPlan()
{
    static DestroyPlan s_plan;
    return s_plan;
}

class Destroyer : public Recorder
{
public:
    // Copies the plan, so a later change of the shared one does not reach this component.
    Destroyer() : m_plan(NextPlan()) {}

    void OnCreate() override
    {
        // The recording is handed over as a lambda, so Run can log the hook before it destroys
        // anything.
        Run("Create", [this] { Recorder::OnCreate(); });
    }
    void OnActivate() override
    {
        Run("Activate", [this] { Recorder::OnActivate(); });
    }
    void OnStart() override
    {
        Run("Start", [this] { Recorder::OnStart(); });
    }
    void OnFrame() override
    {
        Run("Frame", [this] { Recorder::OnFrame(); });
    }
    void OnLateFrame() override
    {
        Run("Late", [this] { Recorder::OnLateFrame(); });
    }
    void OnPhysicsStep() override
    {
        Run("Physics", [this] { Recorder::OnPhysicsStep(); });
    }
    void OnDeactivate() override
    {
        Run("Deactivate", [this] { Recorder::OnDeactivate(); });
    }
    void OnDestroyed() override
    {
        Run("Destroyed", [this] { Recorder::OnDestroyed(); });
    }

private:
    template <class F> void Run(const char* hook, F record)
    {
        record();
        if (m_plan.hook != hook) return;
        // Nothing of this object may be read once it is destroyed: copy what is needed first.
        const DestroyPlan plan = m_plan;
        // Cleared before the destruction, which raises further hooks on this same object: the plan
        // is carried out once and does not nest.
        m_plan.hook.clear();
        switch (plan.target) {
        case DestroyPlan::Target::Object:
            engine::DestroyImmediate(gameObject());
            break;
        case DestroyPlan::Target::Component:
            engine::DestroyImmediate(this);
            break;
        case DestroyPlan::Target::Scene:
            engine::SceneManager::UnloadScene(gameObject()->scene());
            break;
        }
        // Uses the local copy, because this component is gone by now. The exception leaves a hook
        // whose object no longer exists.
        if (plan.throwAfter) throw std::runtime_error("after destroying");
    }

    DestroyPlan m_plan;
};

// How the hook is reached.
enum class Trigger
{
    AddToActiveObject,     // "a" is active with r; the destroyer is added
    ActivateObject,        // "a" is inactive with d then r; it is activated
    FirstFrame,            // "a" is active with d then r; a frame runs
    DeactivateObject,      // as FirstFrame after one frame; "a" is deactivated
    DisableComponent,      // as FirstFrame after one frame; d is disabled
    DestroyAtFrameEnd,     // as FirstFrame after one frame; "a" is destroyed at the end of the next frame
    ReparentUnderInactive, // as FirstFrame after one frame; "a" is put under an inactive parent
};

struct HookDestroyCase
{
    const char* name;
    DestroyPlan plan;
    Trigger trigger;
    const char* expected; // the hooks of "a" from the trigger on
};

// GoogleTest calls this to print a parameter; without it the bytes of the struct would be shown.
void PrintTo(const HookDestroyCase& c, std::ostream* out)
{
    *out << c.name;
}

class HookDestroys : public ::testing::TestWithParam<HookDestroyCase>
{
protected:
    void SetUp() override { Calls().Clear(); }
    // The case that adds to an active object leaves its plan set, and the next test must not pick
    // it up.
    void TearDown() override { NextPlan() = DestroyPlan{}; }
    engine::testing::Harness h;
};

TEST_P(HookDestroys, TheWorldReadsNothingFreedAndGoesOn)
{
    const HookDestroyCase& c = GetParam();
    engine::Scene level = engine::SceneManager::CreateScene("Level");
    engine::GameObject* a = engine::GameObject::Create("a", level);
    // Lives outside the level, so it survives an unload of that scene and can count the frames.
    auto* bystander = engine::GameObject::Create("bystander")->AddComponent<scenetest::Ticker>();
    engine::Ref<engine::GameObject> objectRef = a;
    engine::Component* added = nullptr;

    if (c.trigger == Trigger::AddToActiveObject) {
        a->AddComponent<Recorder>()->label = "r";
        Calls().Clear();
        // Set last, so that r is in place and its own hooks are out of the log when the destroyer
        // is created and activated inside AddComponent.
        NextPlan() = c.plan;
        added = a->AddComponent<Destroyer>();
    } else {
        if (c.trigger == Trigger::ActivateObject) a->SetActive(false);
        NextPlan() = c.plan;
        auto* destroyer = a->AddComponent<Destroyer>();
        destroyer->label = "d";
        NextPlan() = DestroyPlan{};
        a->AddComponent<Recorder>()->label = "r";
        // The remaining triggers act on an object already started, so a frame goes first and the
        // entries it makes are cleared.
        if (c.trigger != Trigger::ActivateObject && c.trigger != Trigger::FirstFrame) h.Step();
        Calls().Clear();
        switch (c.trigger) {
        case Trigger::ActivateObject:
            a->SetActive(true);
            break;
        case Trigger::DeactivateObject:
            a->SetActive(false);
            break;
        case Trigger::DisableComponent:
            // The hook destroys the whole object, so r is deactivated too, while d is not told a
            // second time. The pointer must not be used after this.
            destroyer->SetEnabled(false);
            break;
        case Trigger::DestroyAtFrameEnd:
            // Carried out at the end of the first Step below. The hook then asks to destroy an
            // object already on its way out, which must not repeat hooks.
            engine::Destroy(a);
            break;
        case Trigger::ReparentUnderInactive: {
            engine::GameObject* hidden = engine::GameObject::Create("hidden");
            hidden->SetActive(false);
            a->transform()->SetParent(hidden->transform());
            break;
        }
        // FirstFrame needs nothing here: the Steps below reach its hook.
        default:
            break;
        }
    }
    const int framesBefore = bystander->frames;
    h.Steps(2);

    EXPECT_EQ(Calls().Joined(), c.expected);
    EXPECT_EQ(bystander->frames, framesBefore + 2) << "the frames went on";
    // Only d goes in that case; the object and r carry on.
    if (c.plan.target == DestroyPlan::Target::Component) {
        EXPECT_TRUE(objectRef);
    } else {
        EXPECT_FALSE(objectRef);
        // Set only when the trigger is AddComponent; for the others it is null from the start.
        EXPECT_EQ(added, nullptr)
            << "AddComponent answers null for a component that did not survive its hooks";
    }
    auto exceptions = h.log().messages(engine::LogType::Exception);
    // An exception from a hook whose object is gone is still caught and reported once, with the
    // class and hook name.
    ASSERT_EQ(exceptions.size(), c.plan.throwAfter ? 1u : 0u);
    if (c.plan.throwAfter) {
        EXPECT_NE(exceptions[0].find("after destroying"), std::string::npos) << exceptions[0];
        EXPECT_NE(exceptions[0].find("Destroyer.On"), std::string::npos) << exceptions[0];
    }
}

using Target = DestroyPlan::Target;
// In CreateOnAdd r was already running, so it is deactivated and destroyed, while the new
// component was created but not yet activated: it gets the destroyed hook without a deactivation.
// In CreateOnActivation r has not been created when d destroys the object, so r has no entries at
// all. In CreateDestroysItsComponent just d goes, and r starts once and runs two frames. In
// PhysicsUnloadsItsScene r is next in the physics walk but gets no physics hook, only the
// deactivation and destruction. Entries that begin with "a." come from a component without a
// label.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, HookDestroys,
    ::testing::Values(
        HookDestroyCase{"CreateOnAdd",
                        {"Create", Target::Object},
                        Trigger::AddToActiveObject,
                        "a.Create r.Deactivate r.Destroyed a.Destroyed"},
        HookDestroyCase{"ActivateOnAdd",
                        {"Activate", Target::Object},
                        Trigger::AddToActiveObject,
                        "a.Create a.Activate r.Deactivate a.Deactivate r.Destroyed a.Destroyed"},
        HookDestroyCase{"CreateOnActivation",
                        {"Create", Target::Object},
                        Trigger::ActivateObject,
                        "d.Create d.Destroyed"},
        HookDestroyCase{"ActivateOnActivation",
                        {"Activate", Target::Object, true},
                        Trigger::ActivateObject,
                        "d.Create d.Activate d.Deactivate d.Destroyed"},
        HookDestroyCase{"CreateDestroysItsComponent",
                        {"Create", Target::Component},
                        Trigger::ActivateObject,
                        "d.Create d.Destroyed r.Create r.Activate r.Start r.Physics r.Frame r.Late r.Physics "
                        "r.Frame r.Late"},
        HookDestroyCase{"DeactivateOnDeactivation",
                        {"Deactivate", Target::Object},
                        Trigger::DeactivateObject,
                        "d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{"DeactivateOnDisable",
                        {"Deactivate", Target::Object},
                        Trigger::DisableComponent,
                        "d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{"DeactivateOnReparenting",
                        {"Deactivate", Target::Object},
                        Trigger::ReparentUnderInactive,
                        "d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{
            "DeactivateWhileDestroyed",
            {"Deactivate", Target::Object},
            Trigger::DestroyAtFrameEnd,
            "d.Physics r.Physics d.Frame r.Frame d.Late r.Late d.Deactivate r.Deactivate d.Destroyed "
            "r.Destroyed"},
        HookDestroyCase{
            "DestroyedWhileDestroyed",
            {"Destroyed", Target::Object},
            Trigger::DestroyAtFrameEnd,
            "d.Physics r.Physics d.Frame r.Frame d.Late r.Late d.Deactivate r.Deactivate d.Destroyed "
            "r.Destroyed"},
        HookDestroyCase{"Start",
                        {"Start", Target::Object},
                        Trigger::FirstFrame,
                        "d.Start d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{"StartUnloadsItsScene",
                        {"Start", Target::Scene, true},
                        Trigger::FirstFrame,
                        "d.Start d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{"PhysicsUnloadsItsScene",
                        {"Physics", Target::Scene, true},
                        Trigger::FirstFrame,
                        "d.Start r.Start d.Physics d.Deactivate r.Deactivate d.Destroyed r.Destroyed"},
        HookDestroyCase{"Frame",
                        {"Frame", Target::Object, true},
                        Trigger::FirstFrame,
                        "d.Start r.Start d.Physics r.Physics d.Frame d.Deactivate r.Deactivate d.Destroyed "
                        "r.Destroyed"},
        HookDestroyCase{
            "LateUnloadsItsScene",
            {"Late", Target::Scene},
            Trigger::FirstFrame,
            "d.Start r.Start d.Physics r.Physics d.Frame r.Frame d.Late d.Deactivate r.Deactivate "
            "d.Destroyed r.Destroyed"}),
    [](const ::testing::TestParamInfo<HookDestroyCase>& info) { return info.param.name; });

TEST_F(Lifecycle, ADeactivationHookThatReparentsUnderAnActiveParentLeavesTheObjectActive)
{
    struct Mover : Recorder
    {
        engine::Transform* to = nullptr;
        void OnDeactivate() override
        {
            Recorder::OnDeactivate();
            // The target is cleared before the move, so a deactivation raised later does not move
            // the object again.
            if (to != nullptr) transform()->SetParent(std::exchange(to, nullptr));
        }
    };
    engine::GameObject* parent = engine::GameObject::Create("p");
    engine::GameObject* safe = engine::GameObject::Create("safe");
    engine::GameObject* child = engine::GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    auto* mover = child->AddComponent<Mover>();
    mover->label = "mover";
    mover->to = safe->transform();
    child->AddComponent<Recorder>()->label = "other";
    h.Step();
    Calls().Clear();

    // The mover is told first and moves the child under the active object, which activates it
    // again. By the time the other recorder's turn comes the child is active, so that one gets
    // neither a deactivation nor an activation.
    parent->SetActive(false);
    EXPECT_EQ(Calls().Joined(), "mover.Deactivate mover.Activate");
    EXPECT_TRUE(child->activeInHierarchy());
    Calls().Clear();
    h.Step();
    EXPECT_EQ(Calls().Joined(), "mover.Physics other.Physics mover.Frame other.Frame mover.Late other.Late");
}

// Records what it is asked to prefetch for as "<object>.Prefetch<Hook>"; its physics hook destroys
// `victim` at once.
class Prefetcher : public Recorder
{
public:
    engine::GameObject* victim = nullptr;

    // Asked by the walks some way ahead of the hook itself. The names here equal those the
    // recorder logs for the hooks, so the test can match the two by text.
    void PrefetchHookData(engine::HookFlags hook) const override
    {
        const char* name = hook == engine::HOOK_PHYSICS_STEP ? "Physics"
                           : hook == engine::HOOK_FRAME      ? "Frame"
                           : hook == engine::HOOK_LATE_FRAME ? "Late"
                                                             : "Other";
        Calls().Add(gameObject()->name() + ".Prefetch" + name);
    }
    void OnPhysicsStep() override
    {
        Recorder::OnPhysicsStep();
        // Cleared as it is used: the hook runs again in the second frame, when the pointer no
        // longer leads to an object.
        if (victim != nullptr) engine::DestroyImmediate(std::exchange(victim, nullptr));
    }
};

TEST_F(Lifecycle, AHookIsPrecededByThePrefetchForItAndADestroyedBehaviourIsAskedNothing)
{
    // More behaviours than the walks look ahead, so that most are asked; the first destroys one that
    // the physics walk has yet to reach.
    constexpr int COUNT = 12;
    // Has to lie further on than the walk looks ahead from the first behaviour. Had it been asked
    // for physics before it was destroyed, its next entry would be a deactivation and the check
    // below would fail.
    constexpr int VICTIM = 6;
    std::vector<Prefetcher*> behaviours;
    for (int i = 0; i < COUNT; ++i)
        behaviours.push_back(engine::GameObject::Create("o" + std::to_string(i))->AddComponent<Prefetcher>());
    behaviours[0]->victim = behaviours[VICTIM]->gameObject();
    Calls().Clear();
    h.Step();
    h.Step();

    const std::vector<std::string>& log = Calls().entries();
    ASSERT_EQ(Calls().Count("o" + std::to_string(VICTIM) + ".Destroyed"), 1u);
    bool victimGone = false;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const std::string& entry = log[i];
        // The part before the dot, as o6 in "o6.PrefetchPhysics". The search below adds the dot
        // back, so o1 does not match o10 or o11.
        const std::string object = entry.substr(0, entry.find('.'));
        if (victimGone) {
            EXPECT_NE(object, "o" + std::to_string(VICTIM)) << "at " << i << ": " << entry;
        }
        // Set after the check, so the destroyed entry itself passes and a later one of the victim
        // does not.
        if (entry == "o" + std::to_string(VICTIM) + ".Destroyed") victimGone = true;
        const std::size_t at = entry.find(".Prefetch");
        if (at == std::string::npos) continue;
        // The object's next entry is the hook the prefetch was for.
        auto next = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(i) + 1, log.end(),
                                 [&](const std::string& e) { return e.starts_with(object + "."); });
        ASSERT_NE(next, log.end()) << entry;
        // For "o3.PrefetchFrame" the suffix is Frame, so the next entry of o3 has to be
        // "o3.Frame".
        EXPECT_EQ(*next, object + "." + entry.substr(at + std::string(".Prefetch").size())) << entry;
    }
    // The last behaviour is asked once in each walk of the two frames.
    for (const char* hook : {"Physics", "Frame", "Late"})
        EXPECT_EQ(Calls().Count("o" + std::to_string(COUNT - 1) + ".Prefetch" + hook), 2u) << hook;
}

TEST_F(Lifecycle, RunOnceHookComesAfterCreationAndBeforeStart)
{
    engine::GameObject::Create("a")->AddComponent<Recorder>();
    // Registered after the object is made, so entries 0 and 1 are its creation and activation. The
    // second Step shows that it runs just once.
    h.runtime().OnBeforeFirstStart.Add([] { Calls().Add("first"); });
    h.Step();
    h.Step();
    EXPECT_EQ(Calls().Count("first"), 1u);
    EXPECT_EQ(Calls().entries()[2], "first");
    EXPECT_EQ(Calls().entries()[3], "a.Start");
}

} // namespace

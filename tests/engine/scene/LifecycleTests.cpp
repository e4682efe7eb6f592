#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/LogCapture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/World.h"

using scenetest::Calls;
using scenetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test
{
protected:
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
    recorder->SetEnabled(true);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate") << "no hook while the object is inactive";
    a->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "a.Deactivate a.Activate");
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstFrameHookAndWaitsForEnabling)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    auto* recorder = a->AddComponent<Recorder>();
    recorder->SetEnabled(false);
    h.Step();
    EXPECT_EQ(Calls().Joined(), "a.Create a.Activate a.Deactivate");
    Calls().Clear();
    recorder->SetEnabled(true);
    h.Step();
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
    a->SetActive(false);
    ticker->SetEnabled(true);
    h.Step();
    EXPECT_EQ(ticker->frames, 1);
}

TEST_F(Lifecycle, ExecutionOrderThenCreationOrder)
{
    engine::ComponentTypeOf<scenetest::Early>().SetExecutionOrder(-100);
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    engine::GameObject* c = engine::GameObject::Create("c");
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    c->AddComponent<scenetest::Early>();
    Calls().Clear();
    h.Step();
    engine::ComponentTypeOf<scenetest::Early>().SetExecutionOrder(0);
    EXPECT_EQ(Calls().Joined(),
              "c.Start a.Start b.Start c.Physics a.Physics b.Physics c.Frame a.Frame b.Frame "
              "c.Late a.Late b.Late");
}

TEST_F(Lifecycle, AnExceptionEndsOnlyItsCall)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    auto* throwing = a->AddComponent<Recorder>();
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
    EXPECT_EQ(Calls().Joined(),
              "v.Start child.Start v.Physics child.Physics v.Frame child.Frame v.Late child.Late "
              "v.Deactivate child.Deactivate v.Destroyed child.Destroyed");
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(Lifecycle, DestroyedNeverActiveComponentGetsNoHooks)
{
    engine::GameObject* a = engine::GameObject::Create("a");
    a->SetActive(false);
    a->AddComponent<Recorder>();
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
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(engine::Object::IsValid(a));
    EXPECT_EQ(Calls().Joined(),
              "a.Create a.Activate a.Start a.Physics a.Frame a.Late a.Deactivate a.Destroyed");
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
    EXPECT_EQ(root->GetComponentInChildren<IValue>()->Get(), 2);
    std::vector<IValue*> all = root->GetComponentsInChildren<IValue>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->Get(), 2);
    EXPECT_EQ(all[1]->Get(), 1);
    c1->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<IValue>()->Get(), 1);
    EXPECT_EQ(root->GetComponentsInChildren<IValue>(true).size(), 2u);
    EXPECT_EQ(c1a->GetComponentInParent<engine::Transform>(true), c1a->transform());
    EXPECT_EQ(c2->GetComponentsInParent<engine::Transform>().size(), 2u);
    EXPECT_EQ(root->transform()->rectTransform(), nullptr);
}

TEST_F(Lifecycle, SurvivingObjectsOutliveSceneUnload)
{
    engine::Scene level = engine::SceneManager::CreateScene("Level");
    engine::SceneManager::SetActiveScene(level);
    engine::GameObject* keeper = engine::GameObject::Create("keeper");
    engine::GameObject* temporary = engine::GameObject::Create("temporary");
    keeper->AddComponent<Recorder>();
    temporary->AddComponent<Recorder>();
    engine::DontDestroyOnLoad(keeper);
    Calls().Clear();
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

TEST_F(Lifecycle, RunOnceHookComesAfterCreationAndBeforeStart)
{
    engine::GameObject::Create("a")->AddComponent<Recorder>();
    h.runtime().OnBeforeFirstStart.Add([] { Calls().Add("first"); });
    h.Step();
    h.Step();
    EXPECT_EQ(Calls().Count("first"), 1u);
    EXPECT_EQ(Calls().entries()[2], "first");
    EXPECT_EQ(Calls().entries()[3], "a.Start");
}

} // namespace

/*
 * Checks what a copy of an object takes from its template. Fields named in VisitFields are copied
 * before a hook of the copy runs; references that point into the copied hierarchy are turned to
 * the matching parts of the copy, and others are kept. The hooks of an active copy run inside the
 * Instantiate call, so a copy can be gone before the call returns.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/FieldVisitor.h"
#include "engine/scene/Instantiate.h"

using scenetest::Calls;

namespace {

enum class Mood
{
    Calm,
    Angry,
};

struct Stats
{
    int health = 100;
    std::vector<float> weights;
    // Lets the visitor go into the struct, so its members are copied as part of the field that
    // holds it.
    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "health", health);
        engine::Field(visitor, "weights", weights);
    }
};

class Linked : public engine::Behaviour
{
public:
    engine::Ref<engine::Transform> sibling;
    engine::Ref<engine::GameObject> outside;
    engine::Ref<Linked> self;
    Stats stats;
    Mood mood = Mood::Calm;
    std::string label;
    // Left out of VisitFields, so a copy keeps the default 0.
    int notAuthored = 0;

    void VisitFields(engine::FieldVisitor& visitor) override
    {
        Behaviour::VisitFields(visitor);
        engine::Field(visitor, "sibling", sibling);
        engine::Field(visitor, "outside", outside);
        engine::Field(visitor, "self", self);
        engine::Field(visitor, "stats", stats);
        engine::Field(visitor, "mood", mood);
        engine::Field(visitor, "label", label);
    }
    void OnCreate() override
    {
        // Reads label and sibling at creation, so the entry tells whether the fields were filled
        // in by then.
        Calls().Add(label + ".Create:" + (sibling ? sibling->gameObject()->name() : "-"));
    }
    void OnActivate() override { Calls().Add(label + ".Activate"); }
};

TEST(Instantiate, CopiesTheHierarchyAndRemapsReferencesInsideIt)
{
    Calls().Clear();
    engine::testing::Harness h;
    engine::GameObject* outside = engine::GameObject::Create("outside");
    engine::GameObject* original = engine::GameObject::Create("zombie");
    // Switched off before the component is added, so its creation hook does not run on the
    // template and the log stays empty until a copy is activated.
    original->SetActive(false);
    original->SetTag("Enemy");
    original->SetLayer(9);
    engine::GameObject* head = engine::GameObject::Create("head");
    head->transform()->SetParent(original->transform());
    head->transform()->SetLocalPosition({0, 1.7f, 0});
    engine::GameObject* hand = engine::GameObject::Create("hand");
    hand->transform()->SetParent(original->transform());
    hand->SetActive(false);
    auto* linked = head->AddComponent<Linked>();
    // Three kinds of reference: to another object of the hierarchy, to one outside it, and to the
    // component itself.
    linked->sibling = hand->transform();
    linked->outside = outside;
    linked->self = linked;
    linked->stats.health = 42;
    linked->stats.weights = {0.5f, 2.0f};
    linked->mood = Mood::Angry;
    linked->label = "L";
    linked->notAuthored = 9;

    engine::GameObject* copy = engine::Instantiate(*original, {3, 0, 0}, engine::Quaternion::identity());
    EXPECT_TRUE(Calls().entries().empty()) << "the template is inactive, so is its copy";
    EXPECT_EQ(copy->name(), "zombie(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 9);
    copy->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "L.Create:hand L.Activate") << "fields are copied before any hook runs";

    auto* copied = copy->transform()->Find("head")->gameObject()->GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sibling.get(), copy->transform()->Find("hand"));
    EXPECT_EQ(copied->outside.get(), outside) << "references outside the copy stay";
    EXPECT_EQ(copied->self.get(), copied);
    EXPECT_EQ(copied->stats.health, 42);
    EXPECT_EQ(copied->stats.weights, (std::vector<float>{0.5f, 2.0f}));
    EXPECT_EQ(copied->mood, Mood::Angry);
    EXPECT_EQ(copied->notAuthored, 0) << "only authored fields are copied";
    EXPECT_FALSE(copy->transform()->Find("hand")->gameObject()->activeSelf());
    // The head's local (0, 1.7, 0) under a copy placed at (3, 0, 0).
    EXPECT_NEAR(copied->transform()->position().y, 1.7f, 1e-5f);
    EXPECT_NEAR(copied->transform()->position().x, 3.0f, 1e-5f);

    // A second copy refers to its own sibling.
    engine::GameObject* second = engine::Instantiate(*original);
    auto* secondLinked = second->transform()->Find("head")->gameObject()->GetComponent<Linked>();
    EXPECT_EQ(secondLinked->sibling.get(), second->transform()->Find("hand"));
}

TEST(Instantiate, ActiveTemplateCopyRunsHooksInsideTheCall)
{
    Calls().Clear();
    engine::testing::Harness h;
    engine::GameObject* original = engine::GameObject::Create("t");
    // Set after the creation hook has run and not an authored field: the copy has no label and its
    // entries carry the object's name instead.
    original->AddComponent<scenetest::Recorder>()->label = "r";
    Calls().Clear();
    engine::GameObject* copy = engine::Instantiate(*original);
    EXPECT_EQ(Calls().Joined(), "t(Clone).Create t(Clone).Activate");
    EXPECT_EQ(copy->GetComponent<scenetest::Recorder>()->label, "") << "not an authored field";
    h.Step();
    EXPECT_EQ(Calls().Count("r.Start"), 1u);
    EXPECT_EQ(Calls().Count("t(Clone).Start"), 1u);
}

// Destroys every copy, at once, from its creation hook.
class CopyDestroyer : public engine::Behaviour
{
public:
    void OnCreate() override
    {
        // The template runs this hook too when the component is added, and its plain name spares
        // it. The copy has its new name by the time the hook runs.
        if (gameObject()->name().ends_with("(Clone)")) engine::DestroyImmediate(gameObject());
    }
};

TEST(Instantiate, ACopyThatDestroysItselfInItsHooksIsAnsweredAsNull)
{
    engine::testing::Harness h;
    engine::GameObject* original = engine::GameObject::Create("t");
    auto* component = original->AddComponent<CopyDestroyer>();
    EXPECT_EQ(engine::Instantiate(*original), nullptr);
    EXPECT_EQ(engine::Instantiate(*component), nullptr);
    h.Step();
    EXPECT_TRUE(engine::Object::IsValid(original));
    // Only the template is left: neither copy stays behind in the world.
    EXPECT_EQ(h.world().objectCount(), 1u);
}

} // namespace

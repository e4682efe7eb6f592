// The fixture pack (tests/engine/content/fixtures) is a small content folder with a file of every kind
// the content loaders read; the content fuzz driver grows its inputs from it, so it must stay valid.

#include "ContentTestSupport.h"

#include <cstdlib>

#include "engine/scene/Scene.h"

using contenttest::Aim;
using contenttest::AllKinds;
using contenttest::Probe;
using contenttest::TestSettings;
using engine::GameObject;

namespace {

// Runs the loaders against the checked-in folder instead of files the test writes itself, so a
// changed fixture and the values expected here have to be updated together.
class FixturePack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixtures hold test components such as AllKinds, Probe and Aim, so their types are
        // registered before a test loads a scene.
        contenttest::RegisterTestTypes();
        const char* source = std::getenv("VEX_SOURCE_DIR");
        // A fatal failure in SetUp makes the test framework skip the test body. It also stops
        // before the next line would build a path from a null pointer.
        ASSERT_NE(source, nullptr);
        content().SetContentRoot(std::filesystem::path(source) / "tests/engine/content/fixtures");
    }

    engine::ContentSystem& content() { return h.runtime().Get<engine::ContentSystem>(); }

    GameObject* Find(const std::string& name)
    {
        GameObject* found = nullptr;
        h.world().ForEachGameObject(true, [&](GameObject& object) {
            // The walk goes on to the end, but the null check keeps the first match when several
            // objects share the name. The result stays null when nothing matches.
            if (found == nullptr && object.name() == name) found = &object;
        });
        return found;
    }

    engine::testing::Harness h;
};

TEST_F(FixturePack, ProjectAndAssetsLoad)
{
    const engine::ProjectSettings& project = content().project();
    EXPECT_EQ(project.NameToLayer("ENEMY"), 11);
    EXPECT_FALSE(project.physics.LayersCollide(8, 11));
    EXPECT_EQ(h.runtime().quality().shadows, engine::ShadowQuality::HardOnly);

    auto* rifle = content().assets().Load<TestSettings>("settings/Rifle.asset.json");
    EXPECT_EQ(rifle->sum, 7);
    // The two assets refer to each other, so loading has to end despite the cycle and give back
    // the same object, not a second copy. A null entry in the list keeps its place, which is why
    // three elements are expected.
    EXPECT_EQ(rifle->next->next.get(), rifle);
    ASSERT_EQ(rifle->elements.size(), 3u);
    EXPECT_EQ(rifle->elements[1].get(), rifle);
    EXPECT_EQ(rifle->elements[2].get(), nullptr);
}

TEST_F(FixturePack, TheSceneWithEveryFieldKindLoads)
{
    engine::SceneManager::LoadScene("Kinds");
    GameObject* kindsObject = Find("Kinds");
    ASSERT_NE(kindsObject, nullptr);
    auto* kinds = kindsObject->GetComponent<AllKinds>();
    GameObject* target = Find("Target");
    ASSERT_NE(target, nullptr);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest int has no
    // direct literal of that type.
    EXPECT_EQ(kinds->count, -2147483647 - 1);
    EXPECT_EQ(kinds->mask, 4294967295u);
    EXPECT_EQ(kinds->ratio, 3.4028235e38f);
    // Comparing addresses shows that the reference was resolved to the component on the object in
    // this scene, not to an equal one elsewhere.
    EXPECT_EQ(kinds->probe.get(), target->GetComponent<Probe>());
    EXPECT_EQ(kinds->transformRef.get(), target->transform());
    EXPECT_EQ(kinds->curve.length(), 2);
    EXPECT_EQ(kinds->onCount.GetPersistentEventCount(), 3u);
    EXPECT_EQ(kinds->settings->damage, 12);
}

TEST_F(FixturePack, TheSceneOfTemplateInstancesLoads)
{
    engine::SceneManager::LoadScene("Yard");
    GameObject* first = Find("First Walker");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<Probe>()->label, "first");
    GameObject* eyes = Find("Open Eyes");
    ASSERT_NE(eyes, nullptr);
    EXPECT_TRUE(eyes->activeInHierarchy());
    GameObject* watcher = Find("Watcher");
    ASSERT_NE(watcher, nullptr);
    // The reference must lead to the probe of this very instance of the eyes, which the scene
    // knows under its own name.
    EXPECT_EQ(watcher->GetComponent<Aim>()->target.get(), eyes->GetComponent<Probe>());
    EXPECT_NE(Find("Lamp"), nullptr);
}

} // namespace

/*
 * Checks searches through transform hierarchies, scenes and component lists, along with setting a
 * layer on a whole tree and adding components on demand. The hierarchy tests share one small tree
 * whose names differ in case and ending, so each query has a single right answer. The scene tests
 * place decoys before and after the wanted component, which pins down both what is skipped and
 * which match wins. Many lookups answer null when nothing matches, and the callers here rely on
 * that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "game/core/ObjectExtensions.h"

namespace {

using Vexmoor::StringComparison;

class Marker : public engine::Behaviour
{
};

// Not attached to anything in the scene tests, so searching for it must fail; the component test
// uses it as the type to be added.
class Extra : public engine::Behaviour
{
};

std::string Names(const std::vector<engine::Transform*>& transforms)
{
    std::string names;
    // The parentheses matter: the separator is chosen first and the name is then appended to it,
    // so no space comes before the first name.
    for (engine::Transform* t : transforms)
        names += (names.empty() ? "" : " ") + t->name();
    return names;
}

// root
//   Arm          (no match)
//     Hand_R     (match in a grandchild, before the next child)
//       hand_r_tip
//   Hand_L
//   gun:EP_muzzle
class HierarchyTest : public ::testing::Test
{
protected:
    HierarchyTest()
    {
        root = engine::GameObject::Create("root");
        engine::GameObject* arm = Child(root, "Arm");
        engine::GameObject* hand = Child(arm, "Hand_R");
        Child(hand, "hand_r_tip");
        Child(root, "Hand_L");
        Child(root, "gun:EP_muzzle");
    }

    // Each new child joins after its earlier siblings, so the order of the calls in the
    // constructor decides the order in which a search meets them.
    static engine::GameObject* Child(engine::GameObject* parent, const char* name)
    {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform());
        return child;
    }

    engine::testing::Harness h;
    engine::GameObject* root = nullptr;
};

TEST_F(HierarchyTest, FirstSearchesWalkDepthFirstAndSkipTheStart)
{
    const engine::Transform& start = *root->transform();
    // Hand_R lies deeper than Hand_L but is met first, because the whole branch under Arm is
    // searched before the next child of the root. A search level by level would return Hand_L.
    EXPECT_EQ(
        Vexmoor::TransformExtension::FindContains(start, "hand", StringComparison::OrdinalIgnoreCase)->name(),
        "Hand_R");
    // With case respected, "hand" does not match Hand_R, yet the search still goes on below it and
    // finds hand_r_tip.
    EXPECT_EQ(Vexmoor::TransformExtension::FindContains(start, "hand", StringComparison::Ordinal)->name(),
              "hand_r_tip");
    // The starting transform is not tested itself, so its own name gives no match.
    EXPECT_EQ(Vexmoor::TransformExtension::FindContains(start, "root", StringComparison::Ordinal), nullptr);
    EXPECT_EQ(
        Vexmoor::TransformExtension::FindEndsWidth(start, "_l", StringComparison::OrdinalIgnoreCase)->name(),
        "Hand_L");
    EXPECT_EQ(Vexmoor::TransformExtension::FindEndsWidth(start, "_l", StringComparison::Ordinal), nullptr);
}

TEST_F(HierarchyTest, ListSearchesAppendInSearchOrder)
{
    const engine::Transform& start = *root->transform();
    EXPECT_EQ(Names(Vexmoor::TransformExtension::FindContainsRecursive(start, "HAND",
                                                                       StringComparison::OrdinalIgnoreCase)),
              "Hand_R hand_r_tip Hand_L");
    // The text has to stand at the end: hand_r_tip contains "_r" but does not end with it, so it
    // is left out.
    EXPECT_EQ(Names(Vexmoor::TransformExtension::FindEndsWidthRecursive(start, "_r",
                                                                        StringComparison::OrdinalIgnoreCase)),
              "Hand_R");
    EXPECT_EQ(Names(Vexmoor::ObjectExtensions::GetTransformsContainsName(
                  *root, ":ep", StringComparison::OrdinalIgnoreCase)),
              "gun:EP_muzzle");

    // The list starts with an entry to show that the call appends and does not clear. Names are
    // compared whole and with case, so the second call, for "hand_l", adds nothing.
    std::vector<engine::Transform*> found = {root->transform()};
    Vexmoor::ObjectExtensions::GetTransformsByName(*root, "Hand_L", found);
    Vexmoor::ObjectExtensions::GetTransformsByName(*root, "hand_l", found);
    EXPECT_EQ(Names(found), "root Hand_L");
}

TEST_F(HierarchyTest, SetLayerRecursivilyReachesEveryDescendant)
{
    Vexmoor::GameObjectExtension::SetLayerRecursivily(*root, 12);
    std::vector<engine::Transform*> all =
        Vexmoor::TransformExtension::FindContainsRecursive(*root->transform(), "", StringComparison::Ordinal);
    // The count guards the loop below, which would pass without checking anything if the list were
    // empty. The start is not in the list, so the root's layer is checked apart.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(root->layer(), 12);
    for (engine::Transform* t : all)
        EXPECT_EQ(t->gameObject()->layer(), 12) << t->name();
}

TEST(SceneExtensions, FindObjectOfTypeTakesTheFirstRootWhoseActiveHierarchyHoldsTheType)
{
    engine::testing::Harness h;
    engine::Scene scene = engine::SceneManager::CreateScene("menus");
    engine::GameObject* plain = engine::GameObject::Create("plain", scene);
    engine::GameObject* hidden = engine::GameObject::Create("hidden", scene);
    hidden->AddComponent<Marker>();
    // This root comes first and does hold a Marker, but it is inactive, so the search must move on
    // to the next root.
    hidden->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("holder", scene);
    engine::GameObject* inner = engine::GameObject::Create("inner", scene);
    // Reparenting makes inner a child of holder, so the wanted component can only be found by
    // going below a root and not just by looking at the roots.
    inner->transform()->SetParent(holder->transform());
    Marker* wanted = inner->AddComponent<Marker>();
    // A second valid match in a later root; returning it would mean that the order of the roots
    // was not respected.
    engine::GameObject::Create("later", scene)->AddComponent<Marker>();
    (void)plain;

    EXPECT_EQ(Vexmoor::SceneExtensions::FindObjectOfType<Marker>(scene), wanted);
    EXPECT_EQ(Vexmoor::SceneExtensions::FindObjectOfType<Extra>(scene), nullptr);
    // A default-constructed scene refers to no loaded scene, and the answer is null, not an error.
    EXPECT_EQ(Vexmoor::SceneExtensions::FindObjectOfType<Marker>(engine::Scene()), nullptr);
}

TEST(SceneExtensions, FindObjectOfTypeByARunTimeTypeSearchesAsTheGenericForm)
{
    engine::testing::Harness h;
    engine::Scene scene = engine::SceneManager::CreateScene("menus");
    engine::GameObject* hidden = engine::GameObject::Create("hidden", scene);
    hidden->AddComponent<Marker>();
    // The same layout as in the generic test, with an inactive decoy first and a later match last,
    // so both forms are held to one set of rules.
    hidden->SetActive(false);
    engine::GameObject* holder = engine::GameObject::Create("holder", scene);
    engine::GameObject* inner = engine::GameObject::Create("inner", scene);
    inner->transform()->SetParent(holder->transform());
    Marker* wanted = inner->AddComponent<Marker>();
    engine::GameObject::Create("later", scene)->AddComponent<Marker>();

    using Vexmoor::SceneExtensions;
    // The type is passed as a value here, so the result is compared as a base pointer and needs no
    // cast by the caller.
    EXPECT_EQ(SceneExtensions::FindObjectOfType(scene, engine::ComponentTypeOf<Marker>()), wanted);
    EXPECT_EQ(SceneExtensions::FindObjectOfType(scene, engine::ComponentTypeOf<Extra>()), nullptr);
    // A base type finds the classes derived from it.
    EXPECT_EQ(SceneExtensions::FindObjectOfType(scene, engine::ComponentTypeOf<engine::Behaviour>()), wanted);
    EXPECT_EQ(SceneExtensions::FindObjectOfType(engine::Scene(), engine::ComponentTypeOf<Marker>()), nullptr);
}

TEST(ComponentExtensions, LookUpsByNameAndGetOrAdd)
{
    engine::testing::Harness h;
    std::vector<Marker*> markers;
    // Two names contain "muzzle" in different cases, so the list shows both that case is ignored
    // and that the earlier match wins.
    for (const char* name : {"Muzzle_Flash", "Shell_Eject", "muzzle_light"})
        markers.push_back(engine::GameObject::Create(name)->AddComponent<Marker>());
    EXPECT_EQ(Vexmoor::ComponentCollectionExtensions::GetComponentByContain(markers, "MUZZLE"), markers[0]);
    EXPECT_EQ(Vexmoor::ComponentCollectionExtensions::GetComponentByEndsWidth(markers, "LIGHT"), markers[2]);
    EXPECT_EQ(Vexmoor::ComponentCollectionExtensions::GetComponentByContain(markers, "scope"), nullptr);

    // The references are made before the object is destroyed. They can tell that their target is
    // gone, while the raw pointer in markers[0] cannot and must not be used after the next line.
    std::vector<engine::Ref<Marker>> refs(markers.begin(), markers.end());
    engine::DestroyImmediate(markers[0]->gameObject());
    // The dead first entry is passed over, so the answer moves to muzzle_light.
    EXPECT_EQ(Vexmoor::ComponentCollectionExtensions::GetComponentByContain(refs, "muzzle"), markers[2]);

    Marker& host = *markers[1];
    Extra* added = Vexmoor::ComponentExtensions::GetOrAddComponent<Extra>(host);
    ASSERT_NE(added, nullptr);
    // The second call must find the component that the first one added and return that same
    // pointer.
    EXPECT_EQ(Vexmoor::ComponentExtensions::GetOrAddComponent<Extra>(host), added);
    // AddComponent does not look for an existing one, so the host now has two.
    EXPECT_NE(Vexmoor::ComponentExtensions::AddComponent<Extra>(host), added);
    EXPECT_EQ(host.GetComponents<Extra>().size(), 2u);
}

} // namespace

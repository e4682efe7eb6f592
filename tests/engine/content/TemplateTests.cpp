/*
 * Writes small JSON templates into the test content, loads them as Template assets and checks what
 * Instantiate builds from them: the object tree, its references, its hook order, its placement and
 * its error messages. Text goes through Write and Load first, and a template's faults show only
 * when Instantiate runs. Hook calls collect in the list behind Calls(), which tests clear between
 * phases so that each comparison sees only new entries. The round-trip test also goes the other
 * way, from a live object back to JSON through WriteTemplate.
 */
#include "ContentTestSupport.h"

#include "engine/content/detail/ContentJson.h"
#include "engine/scene/Instantiate.h"

using contenttest::Aim;
using contenttest::AllKinds;
using contenttest::Calls;
using contenttest::ContentTest;
using contenttest::Probe;
using contenttest::TestSettings;
using engine::GameObject;
using engine::Json;
using engine::Template;

namespace {

class Templates : public ContentTest
{
protected:
    // The base fixture is set up first because Write and assets() belong to it. The gun's ref 3
    // points forward, to a component id that appears only in the later sibling, so references
    // cannot be resolved in plain reading order.
    void SetUp() override
    {
        ContentTest::SetUp();
        // A rig: the gun aims at its sibling's probe.
        Write("templates/rig.template.json", R"({
            "name": "Rig", "tag": "Zombie", "layer": "ENEMY",
            "transform": {"localPosition": [1, 2, 3], "localRotation": {"euler": [0, 90, 0]}},
            "components": [{"type": "Probe", "fields": {"label": "rig"}}],
            "children": [
                {"name": "Gun", "components": [{"type": "Aim", "fields": {"target": {"ref": 3}}},
                                               {"type": "Probe", "fields": {"label": "gun"}}]},
                {"name": "Sight", "active": false,
                 "components": [{"type": "Probe", "id": 3, "fields": {"label": "sight"}}]}
            ]
        })");
        rig = assets().Load<Template>("templates/rig.template.json");
    }

    // Loaded again for each test; the fixture never deletes it.
    Template* rig = nullptr;
};

// Makes two copies of one template, so a reference resolved once and then shared would show up as
// a wrong target in one of them.
TEST_F(Templates, EachCopyRefersToItsOwnSibling)
{
    GameObject* first = engine::Instantiate(*rig);
    GameObject* second = engine::Instantiate(*rig);
    for (GameObject* copy : {first, second}) {
        // Stops the test here on a wrong count, since the lines below fetch children 0 and 1 and
        // use them without a check.
        ASSERT_EQ(copy->transform()->childCount(), 2);
        Aim* aim = copy->transform()->GetChild(0)->gameObject()->GetComponent<Aim>();
        Probe* sight = copy->transform()->GetChild(1)->gameObject()->GetComponent<Probe>();
        ASSERT_NE(aim, nullptr);
        EXPECT_EQ(aim->target.get(), sight);
    }
    // Without this, the target checks could pass even if both copies shared one sight.
    EXPECT_NE(first->transform()->GetChild(1), second->transform()->GetChild(1));
    EXPECT_EQ(first->name(), "Rig(Clone)");
    EXPECT_EQ(first->tag(), "Zombie");
    // The file gives the layer by name, and the object holds its number.
    EXPECT_EQ(first->layer(), 11);
    EXPECT_FALSE(first->transform()->GetChild(1)->gameObject()->activeSelf());
}

// Create and Activate run inside Instantiate, parent before child, while Start waits for the next
// step.
TEST_F(Templates, HooksRunInsideTheCallAfterTheWholeCopyIsBuiltInDepthFirstOrder)
{
    GameObject* copy = engine::Instantiate(*rig);
    // The inactive sight gets no hook; every label was read before the first hook ran.
    EXPECT_EQ(Calls().Joined(), "rig.Create rig.Activate gun.Create gun.Activate");
    Calls().Clear();
    h.Step();
    EXPECT_EQ(Calls().Joined(), "rig.Start gun.Start");
    Calls().Clear();
    // The first activation runs the skipped hooks inside SetActive itself, with no step needed.
    // Start is not among them yet.
    copy->transform()->GetChild(1)->gameObject()->SetActive(true);
    EXPECT_EQ(Calls().Joined(), "sight.Create sight.Activate");
}

// The parent stands at x = 10 so that local and world positions cannot be mistaken for each other.
TEST_F(Templates, PlacementOverloads)
{
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});

    // The given pose replaces the template's own position of (1, 2, 3).
    GameObject* placed = engine::Instantiate(*rig, engine::Vector3(5, 0, 0), engine::Quaternion::identity());
    EXPECT_EQ(placed->transform()->position(), engine::Vector3(5, 0, 0));
    EXPECT_EQ(placed->transform()->parent(), nullptr);

    // Without the flag, the template's position counts as local to the parent, so this copy sits
    // at x = 11 in the world.
    GameObject* local = engine::Instantiate(*rig, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    EXPECT_EQ(local->transform()->localPosition(), engine::Vector3(1, 2, 3));

    // With true, the template's position is kept as a world position under the same parent.
    GameObject* world = engine::Instantiate(*rig, parent->transform(), true);
    EXPECT_EQ(world->transform()->position(), engine::Vector3(1, 2, 3));

    // A pose given together with a parent is a world pose. Read as local, it would end up at (10,
    // 1, 0).
    GameObject* underPose = engine::Instantiate(*rig, engine::Vector3(0, 1, 0),
                                                engine::Quaternion::identity(), parent->transform());
    EXPECT_EQ(underPose->transform()->parent(), parent->transform());
    EXPECT_EQ(underPose->transform()->position(), engine::Vector3(0, 1, 0));

    // The typed form returns a component of the new copy. The label shows that it is the root's
    // probe, not the one on the gun or the sight.
    Probe* probe = engine::Instantiate<Probe>(*rig);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "rig");
}

TEST_F(Templates, AnInactiveTemplateGivesAnInactiveCopyWithoutHooks)
{
    Write("templates/off.template.json", R"({"active": false, "components": [{"type": "Probe"}]})");
    GameObject* copy = engine::Instantiate(*assets().Load<Template>("templates/off.template.json"));
    EXPECT_EQ(copy->name(), "off(Clone)") << "a template's root is named after the template";
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(Calls().entries().empty());
}

// Instantiates a file, writes the live copy out as JSON, loads that and instantiates again. Both
// copies must pass the same checks, so a reference lost while writing fails on the second one.
TEST_F(Templates, ReferencesRoundTripThroughAWrittenTemplate)
{
    Write("settings/Gun.asset.json", R"({"type": "TestSettings", "fields": {"damage": 7}})");
    Write("templates/kinds.template.json", R"({
        "name": "Kinds",
        "components": [{"type": "AllKinds", "fields": {
            "object": {"ref": 2}, "transformRef": {"ref": 2}, "probe": {"ref": 3},
            "settings": "settings/Gun.asset.json",
            "onHit": {"listeners": [{"target": {"ref": 3}, "method": "Ping", "mode": "Void"}]}}}],
        "children": [{"id": 2, "name": "Child", "components": [{"type": "Probe", "id": 3}]}]
    })");
    GameObject* first = engine::Instantiate(*assets().Load<Template>("templates/kinds.template.json"));
    // Written from the live object, not from the template, so pointers have to be turned back into
    // ids and asset paths.
    Json written = engine::WriteTemplate(*first);
    Write("templates/written.template.json", written.dump(2));
    GameObject* second = engine::Instantiate(*assets().Load<Template>("templates/written.template.json"));

    for (GameObject* copy : {first, second}) {
        auto* kinds = copy->GetComponent<AllKinds>();
        GameObject* child = copy->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(kinds->object.get(), child);
        EXPECT_EQ(kinds->transformRef.get(), child->transform());
        EXPECT_EQ(kinds->probe.get(), child->GetComponent<Probe>());
        // An asset reference is shared, not remapped: both copies point at the one loaded asset.
        EXPECT_EQ(kinds->settings.get(), assets().Find("settings/Gun.asset.json"));
        ASSERT_EQ(kinds->onHit.GetPersistentEventCount(), 1u);
        EXPECT_EQ(kinds->onHit.GetPersistentTarget(0), child->GetComponent<Probe>());
    }
    // The first copy's name, already "Kinds(Clone)", is what gets written, so the second copy adds
    // another suffix to it.
    EXPECT_EQ(second->name(), "Kinds(Clone)(Clone)");
    const Json& fields = written["components"][0]["fields"];
    // Ids are assigned anew when writing: the child goes from 2 to 3 and its probe from 3 to 4.
    // That fits a count from 1 over root, AllKinds, child and Probe.
    EXPECT_EQ(fields["object"].dump(), R"({"ref":3})");
    EXPECT_EQ(fields["probe"].dump(), R"({"ref":4})");
    EXPECT_EQ(fields["settings"].dump(), R"("settings/Gun.asset.json")");
}

// Here the source is a live object instead of a Template. The new gun must aim at the new sight,
// not keep pointing at the sight of the object it was copied from.
TEST_F(Templates, ALiveCopyOfAnInstanceRemapsItsReferencesToo)
{
    GameObject* copy = engine::Instantiate(*rig);
    GameObject* again = engine::Instantiate(*copy);
    Aim* aim = again->transform()->GetChild(0)->gameObject()->GetComponent<Aim>();
    EXPECT_EQ(aim->target.get(), again->transform()->GetChild(1)->gameObject()->GetComponent<Probe>());
}

// Holder is listed ahead of the Needed that has id 5, so creating Holder must not leave a second
// Needed beside the listed one. The total of 4 is the three listed components plus the transform.
TEST_F(Templates, RequiredComponentsListedInTheFileAreNotAddedTwice)
{
    Write("templates/holder.template.json",
          R"({"components": [{"type": "Holder"}, {"type": "Needed", "id": 5}, {"type": "Aim"}]})");
    GameObject* copy = engine::Instantiate(*assets().Load<Template>("templates/holder.template.json"));
    EXPECT_EQ(copy->GetComponents<contenttest::Needed>().size(), 1u);
    EXPECT_EQ(copy->components().size(), 4u) << "transform, needed, holder, aim";
}

// One faulty template and the complete error text it must give: the file, then the path inside the
// JSON, then the reason.
struct BadTemplate
{
    const char* text;
    const char* message;
};

// Each row has one fault. An id that does not exist (8) is reported as dangling, while an id that
// exists but belongs to a Needed is a wrong type. Roots without a name appear as 'bad', taken from
// the file name.
const BadTemplate BAD_TEMPLATES[] = {
    {R"({"components": [{"type": "Ghost"}]})",
     "templates/bad.template.json: components[0].type: unknown component type 'Ghost'"},
    {R"({"children": [{"components": [{"type": "Probe", "fields": {"labl": "x"}}]}]})",
     "templates/bad.template.json: children[0].components[0].fields.labl: unknown field"},
    {R"({"components": [{"type": "Aim", "fields": {"target": {"ref": 8}}}]})",
     "templates/bad.template.json: components[0].fields.target: dangling reference: no object with id 8 in "
     "this file"},
    {R"({"id": 1, "components": [{"type": "Aim", "fields": {"target": {"ref": 2}}}, {"type": "Needed", "id": 2}]})",
     "templates/bad.template.json: components[0].fields.target: wrong type: the Needed of 'bad' is not a "
     "Probe"},
    {R"({"id": 1, "children": [{"id": 1}]})",
     "templates/bad.template.json: children[0].id: the id 1 is used twice in this file"},
    {R"({"tag": "Boss"})",
     "templates/bad.template.json: tag: unknown tag 'Boss' (not among the tags of project.json)"},
    {R"({"layer": "CEILING"})",
     "templates/bad.template.json: layer: unknown layer 'CEILING' (not among the layers of project.json)"},
    {R"({"layer": 40})", "templates/bad.template.json: layer: a layer is from 0 to 31, not 40"},
    {R"({"colour": 1})",
     "templates/bad.template.json: colour: unknown key (an object has id, name, tag, layer, active, rect, "
     "transform, components, children)"},
    {R"({"components": [{"type": "Single"}, {"type": "Single"}]})",
     "templates/bad.template.json: components[1].type: 'Single' allows only one per object"},
    {R"({"components": [{"type": "Transform"}]})",
     "templates/bad.template.json: components[0].type: the transform is described by the object's "
     "\"transform\" key"},
    {R"({"transform": {"localPosition": [1, 2]}})", "templates/bad.template.json: transform.localPosition: "
                                                    "expected a 3-vector [x, y, z], found an array of 2"},
};

TEST_F(Templates, BrokenTemplatesAreContentErrorsAndLeaveNothing)
{
    for (const BadTemplate& test : BAD_TEMPLATES) {
        SCOPED_TRACE(test.text);
        Write("templates/bad.template.json", test.text);
        // All rows reuse one path, so the asset is unloaded to keep Load from answering with the
        // previous row's template. On the first row nothing is loaded yet, and the call must
        // accept that.
        assets().Unload("templates/bad.template.json");
        auto* bad = assets().Load<Template>("templates/bad.template.json");
        // Counted after loading and right before Instantiate, so an equal count afterwards means
        // that no half-built copy remains.
        std::size_t before = h.world().objectCount();
        EXPECT_EQ(ErrorOf([&] { engine::Instantiate(*bad); }), test.message);
        EXPECT_EQ(h.world().objectCount(), before);
    }
    EXPECT_TRUE(Calls().entries().empty());
}

// The error names b, the file whose entry closes the loop, and the chain starts and ends with a.
// The final count of 0 also shows that loading the rig in SetUp puts no object in the world.
TEST_F(Templates, ATemplateThatContainsItselfIsACycle)
{
    Write("templates/a.template.json", R"({"children": [{"template": "templates/b.template.json"}]})");
    Write("templates/b.template.json", R"({"children": [{"template": "templates/a.template.json"}]})");
    EXPECT_EQ(ErrorOf([&] { engine::Instantiate(*assets().Load<Template>("templates/a.template.json")); }),
              "templates/b.template.json: children[0].template: template cycle: templates/a.template.json -> "
              "templates/b.template.json -> templates/a.template.json");
    EXPECT_EQ(h.world().objectCount(), 0u);
}

} // namespace

/*
 * Exercises the asset database against real JSON files: the fixture writes a few assets into a
 * content folder, and the tests load them by path and inspect the resulting objects. Two weapon
 * assets refer to each other and a list asset refers to both, so one load can pull in the others.
 * The tests go from first load through caching, reference resolution, saving and unloading, then
 * on to loads that fail, where they check the error text and that the cache is left as it was.
 */
#include "ContentTestSupport.h"

#include "engine/content/detail/JsonArchive.h"

using contenttest::ContentTest;
using contenttest::OtherSettings;
using contenttest::TestSettings;
using engine::Json;

namespace {

class Assets : public ContentTest
{
protected:
    // The base SetUp has to come first: it sets m_root, which Write builds its paths from, and
    // points the content system at that folder.
    void SetUp() override
    {
        ContentTest::SetUp();
        Write("settings/weapons/7-M4.asset.json", R"({"type": "TestSettings", "fields": {
            "damage": 12, "sound": "shot", "next": "settings/weapons/Knife.asset.json", "stored": [1, 2, 3]}})");
        // Knife points back at 7-M4, which closes a cycle. A loader that followed references
        // before recording the object it is filling would recurse here without end.
        Write("settings/weapons/Knife.asset.json", R"({"type": "TestSettings", "fields": {
            "damage": 40, "next": "settings/weapons/7-M4.asset.json"}})");
        Write("settings/Weapons.asset.json", R"({"type": "TestSettings", "fields": {
            "elements": ["settings/weapons/7-M4.asset.json", "settings/weapons/Knife.asset.json"]}})");
    }
};

TEST_F(Assets, LoadsOnFirstUseOnceWithItsFileNameAsName)
{
    // SetUp has written the file but asked for nothing, so this shows that an asset's presence on
    // disk does not load it.
    EXPECT_FALSE(assets().IsLoaded("settings/weapons/7-M4.asset.json"));
    auto* m4 = assets().Load<TestSettings>("settings/weapons/7-M4.asset.json");
    ASSERT_NE(m4, nullptr);
    EXPECT_EQ(m4->name(), "7-M4");
    EXPECT_EQ(m4->assetPath(), "settings/weapons/7-M4.asset.json");
    EXPECT_EQ(m4->damage, 12);
    // The file stores [1, 2, 3] and no sum, so 6 can come only from OnAfterLoad adding up the
    // stored list.
    EXPECT_EQ(m4->sum, 6) << "the after-load hook rebuilt the working form";
    EXPECT_EQ(m4->afterLoadCalls, 1);

    // Other spellings of the path, with "./" or with backslashes, must lead to the same cache
    // entry. A second entry would mean a second object, and references compared by address would
    // no longer agree.
    EXPECT_EQ(assets().Load<TestSettings>("settings/./weapons/7-M4.asset.json"), m4)
        << "one object per asset";
    EXPECT_EQ(assets().Load("settings\\weapons\\7-M4.asset.json"), m4);
    EXPECT_EQ(m4->afterLoadCalls, 1);
    EXPECT_EQ(m4->GetInstanceID(), assets().Find("settings/weapons/7-M4.asset.json")->GetInstanceID());
}

TEST_F(Assets, ReferencesBetweenAssetsAndListsOfAssetsResolveToTheCachedObjects)
{
    // Loading the list is enough to bring in both weapons; the two loads below then hand back the
    // objects its elements already point at.
    auto* list = assets().Load<TestSettings>("settings/Weapons.asset.json");
    ASSERT_EQ(list->elements.size(), 2u);
    auto* m4 = assets().Load<TestSettings>("settings/weapons/7-M4.asset.json");
    auto* knife = assets().Load<TestSettings>("settings/weapons/Knife.asset.json");
    EXPECT_EQ(list->elements[0].get(), m4);
    EXPECT_EQ(list->elements[1].get(), knife);
    // The two weapons refer to each other.
    EXPECT_EQ(m4->next.get(), knife);
    EXPECT_EQ(knife->next.get(), m4);
    // Three is the list plus two weapons: being reached both from the list and from each other
    // adds no further entries.
    EXPECT_EQ(assets().loadedCount(), 3u);
}

TEST_F(Assets, SaveRunsTheBeforeSaveHookAndLoadsBackTheSameFields)
{
    auto* m4 = assets().Load<TestSettings>("settings/weapons/7-M4.asset.json");
    m4->damage = 99;
    // Only sum changes, not stored. OnBeforeSave turns it into stored = [10], replacing [1, 2, 3],
    // and loading the copy adds that up to 10 again.
    m4->sum = 10;
    std::string text = assets().Save(*m4, "settings/weapons/Copy.asset.json");
    EXPECT_EQ(m4->beforeSaveCalls, 1);
    EXPECT_EQ(text, Read("settings/weapons/Copy.asset.json"));
    Json saved = Json::parse(text);
    // Pins the whole saved form: keys follow the order of TestSettings::VisitFields, a reference
    // is written as its path, and the empty elements list is still written. The sum and the hook
    // counters are absent because VisitFields does not visit them.
    EXPECT_EQ(saved.dump(), R"({"type":"TestSettings","fields":{"damage":99,"sound":"shot",)"
                            R"("next":"settings/weapons/Knife.asset.json","elements":[],"stored":[10],)"
                            R"("failAfterLoad":false}})");

    auto* copy = assets().Load<TestSettings>("settings/weapons/Copy.asset.json");
    EXPECT_NE(copy, m4);
    EXPECT_EQ(copy->name(), "Copy");
    EXPECT_EQ(copy->damage, 99);
    EXPECT_EQ(copy->sum, 10);
    // Find succeeds because loading 7-M4 already brought Knife in; the copy shares that object
    // instead of getting its own.
    EXPECT_EQ(copy->next.get(), assets().Find("settings/weapons/Knife.asset.json"));
}

TEST_F(Assets, UnloadDestroysTheAssetAndReferencesToItBecomeNull)
{
    auto* knife = assets().Load<TestSettings>("settings/weapons/Knife.asset.json");
    // The Ref is what may be tested after the unload. The raw knife pointer must not be used past
    // that point.
    engine::Ref<TestSettings> held = knife;
    assets().Unload("settings/weapons/Knife.asset.json");
    EXPECT_FALSE(held);
    EXPECT_FALSE(assets().IsLoaded("settings/weapons/Knife.asset.json"));
    // Unloading forgets the object, not the file, so the same path can be loaded again.
    EXPECT_NE(assets().Load<TestSettings>("settings/weapons/Knife.asset.json"), nullptr);
}

struct BadAsset
{
    const char* path;
    const char* text; // null: no file
    // Compared as a prefix, so a row can stop before the part that varies, such as the folder
    // after "(looked for ".
    const char* message;
};

// Rows are all loaded as TestSettings, which is why Other fails although its own type is valid. In
// Dangling the messages nest: first the referring file and its field, then the full error of the
// file it points to.
const BadAsset BAD_ASSETS[] = {
    {"settings/Missing.asset.json", nullptr, "settings/Missing.asset.json: missing file (looked for "},
    {"settings/Broken.asset.json", "{\"type\": ", "settings/Broken.asset.json: invalid JSON: "},
    {"settings/Unknown.asset.json", R"({"type": "NoSuchSettings"})",
     "settings/Unknown.asset.json: type: unknown asset type 'NoSuchSettings'"},
    {"settings/Extra.asset.json", R"({"type": "TestSettings", "values": {}})",
     "settings/Extra.asset.json: values: unknown key (an asset file has type and fields)"},
    {"settings/Field.asset.json", R"({"type": "TestSettings", "fields": {"damage": 1, "dmg": 2}})",
     "settings/Field.asset.json: fields.dmg: unknown field"},
    {"settings/Other.asset.json", R"({"type": "OtherSettings"})",
     "settings/Other.asset.json: wrong type: the asset is a OtherSettings, not a TestSettings"},
    {"settings/Dangling.asset.json",
     R"({"type": "TestSettings", "fields": {"next": "settings/Gone.asset.json"}})",
     "settings/Dangling.asset.json: fields.next: cannot load the asset 'settings/Gone.asset.json': "
     "settings/Gone.asset.json: missing file (looked for "},
    {"settings/WrongRef.asset.json",
     R"({"type": "TestSettings", "fields": {"next": "settings/O.asset.json"}})",
     "settings/WrongRef.asset.json: fields.next: wrong type: OtherSettings 'O' is not a TestSettings"},
    {"settings/Hook.asset.json", R"({"type": "TestSettings", "fields": {"failAfterLoad": true}})",
     "settings/Hook.asset.json: after-load: the stored list is broken"},
    {"../outside.asset.json", nullptr, "../outside.asset.json: the path is not inside the content folder"},
    {"settings/Thing.json", "{}",
     "settings/Thing.json: not an asset (expected a *.asset.json or *.template.json file)"},
};

TEST_F(Assets, ContentErrorsNameTheFileAndTheField)
{
    // The WrongRef row points here. The target has to exist and load, or that row would fail for a
    // missing file instead of a wrong type.
    Write("settings/O.asset.json", R"({"type": "OtherSettings"})");
    for (const BadAsset& test : BAD_ASSETS) {
        SCOPED_TRACE(test.path);
        if (test.text != nullptr) Write(test.path, test.text);
        // ErrorOf gives "" when the load succeeds, and since no expected message is empty, an
        // unexpected success fails the comparison below.
        std::string message = ErrorOf([&] { assets().Load<TestSettings>(test.path); });
        EXPECT_EQ(message.substr(0, std::string(test.message).size()), test.message) << message;
    }
}

TEST_F(Assets, AFailedLoadKeepsNoneOfTheAssetsItLoaded)
{
    // A leads to B and B to C, where "lots" is no integer. The failure thus arises two references
    // deep, with A and B already begun.
    Write("settings/A.asset.json",
          R"({"type": "TestSettings", "fields": {"next": "settings/B.asset.json"}})");
    Write("settings/B.asset.json",
          R"({"type": "TestSettings", "fields": {"next": "settings/C.asset.json"}})");
    Write("settings/C.asset.json", R"({"type": "TestSettings", "fields": {"damage": "lots"}})");
    std::size_t before = assets().loadedCount();
    EXPECT_NE(ErrorOf([&] { assets().Load("settings/A.asset.json"); }), "");
    EXPECT_EQ(assets().loadedCount(), before);
    EXPECT_FALSE(assets().IsLoaded("settings/B.asset.json"));

    // With C repaired, the same load of A must succeed, which shows that the failed attempt left
    // nothing behind that blocks or replaces a new read.
    Write("settings/C.asset.json", R"({"type": "TestSettings", "fields": {"damage": 3}})");
    auto* a = assets().Load<TestSettings>("settings/A.asset.json");
    EXPECT_EQ(a->next->next->damage, 3);
}

} // namespace

/*
 * Checks localised texts, the language that selects them, and a font's table from characters to
 * sprites. Keys are filled in code or loaded from JSON assets, then mostly read through the static
 * LanguageManager, so a result depends on both a live manager and the language last chosen. The
 * fixture registers the asset types before each test but leaves the manager to the test, because
 * having none is a case of its own. The font test needs no manager and follows a table from load
 * to save to the next load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentException.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Sprite.h"
#include "game/core/AtlasFont.h"
#include "game/core/AudioTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/DontDestroy.h"
#include "game/core/LanguageAsset.h"
#include "game/core/LanguageKey.h"
#include "game/core/LanguageManager.h"

namespace {

using Vexmoor::LanguageKey;
using Vexmoor::LanguageManager;
using Vexmoor::SystemLanguage;

// Copies the view into a string of its own, so the result no longer depends on the key's storage.
// Three outcomes must stay apart: nullopt when the key has no text for the current language, an
// empty string for a null key or when there is no manager, and otherwise the text.
std::optional<std::string> Text(const Vexmoor::ILanguageKey* key)
{
    std::optional<std::string_view> text = LanguageManager::GetText(key);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

class LocalisationTest : public ::testing::Test
{
protected:
    // The registry is global while the fixture is new for each test, so in one run these
    // registrations are repeated and have to accept that.
    void SetUp() override
    {
        Vexmoor::RegisterCoreTypes(engine::TypeRegistry::Global());
        Vexmoor::RegisterAudioTypes(engine::TypeRegistry::Global());
    }

    // The returned pointer belongs to the new game object and is valid only until that object is
    // destroyed.
    LanguageManager* MakeManager()
    {
        return engine::GameObject::Create("Language")->AddComponent<LanguageManager>();
    }

    // A content folder of the test's own, for assets that must fail.
    void WriteAsset(const std::string& path, const std::string& text)
    {
        std::filesystem::path full = h.dataFolder() / "content" / path;
        // Opening an ofstream does not create folders, so without this the write would fail
        // silently and the test would see a missing file instead of a broken one.
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a load can read the file.
        std::ofstream(full) << text;
    }

    engine::testing::Harness h;
};

TEST_F(LocalisationTest, TextsFollowTheCurrentLanguage)
{
    LanguageKey key;
    key.SetText(SystemLanguage::English, "Play");
    key.SetText(SystemLanguage::Spanish, "Jugar");
    LanguageManager* manager = MakeManager();
    // The test never adds this component; creating the manager has to bring it along.
    EXPECT_TRUE(manager->gameObject()->GetComponent<Vexmoor::DontDestroy>() != nullptr);
    // No language until one is chosen.
    EXPECT_EQ(static_cast<int>(manager->currentLanguage()), 0);
    // With a manager but no chosen language the result is nullopt, not the empty string that a
    // missing manager gives.
    EXPECT_EQ(Text(&key), std::nullopt);

    struct LanguageCase
    {
        SystemLanguage language;
        std::optional<std::string> text;
    };
    // The rows run in order on one manager, each starting from the language the row before it
    // left. French after Spanish therefore shows that a missing text falls back neither to the
    // previous language nor to English.
    const LanguageCase cases[] = {
        {SystemLanguage::English, "Play"},
        {SystemLanguage::Spanish, "Jugar"},
        {SystemLanguage::French, std::nullopt},
        {SystemLanguage::French, std::nullopt}, // the same language again changes nothing
        {SystemLanguage::English, "Play"},
    };
    for (const LanguageCase& c : cases) {
        LanguageManager::ChangeLanguage(c.language);
        EXPECT_EQ(manager->currentLanguage(), c.language);
        EXPECT_EQ(Text(&key), c.text) << static_cast<int>(c.language);
    }
    // A null key reads as the empty text in any language.
    EXPECT_EQ(Text(nullptr), std::string());
    // A changed text is read at once.
    key.SetText(SystemLanguage::English, "Start");
    // There is no ChangeLanguage call in between, so the read has to reach the key's present table
    // and not a text kept from the last change.
    EXPECT_EQ(Text(&key), std::string("Start"));
}

TEST_F(LocalisationTest, WithoutAManagerTextsAreEmptyAndChangesAreIgnored)
{
    LanguageKey key;
    key.SetText(SystemLanguage::English, "Play");
    // There is no manager to hold the choice, so it is dropped. The zero language of the manager
    // made below shows that it was not kept for later either.
    LanguageManager::ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(Text(&key), std::string());

    LanguageManager* manager = MakeManager();
    EXPECT_EQ(static_cast<int>(manager->currentLanguage()), 0);
    LanguageManager::ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(Text(&key), std::string("Play"));

    engine::DestroyImmediate(manager->gameObject());
    // DestroyImmediate must clear the static instance at once, without waiting for a frame.
    EXPECT_EQ(LanguageManager::Instance(), nullptr);
    LanguageManager::ChangeLanguage(SystemLanguage::Spanish);
    // The key has no Spanish text, so a manager set to Spanish would give nullopt. The empty
    // string shows that the missing manager decides the result.
    EXPECT_EQ(Text(&key), std::string());
}

TEST_F(LocalisationTest, TheSampleKeysChangeLanguageTogether)
{
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    auto* group = assets.Load<Vexmoor::LanguageAsset>("language/LanguageAsset.asset.json");
    // An assertion that stops the test, because keys[0] is used below and would be out of range in
    // an empty group.
    ASSERT_GE(group->keys.size(), 3u);
    MakeManager();

    std::vector<std::string> english;
    LanguageManager::ChangeLanguage(SystemLanguage::English);
    for (const engine::Ref<LanguageKey>& key : group->keys) {
        // Stops at an unset reference, since the lines below dereference the key even to print its
        // name.
        ASSERT_TRUE(key);
        std::optional<std::string> text = Text(key.get());
        ASSERT_TRUE(text.has_value()) << key->name();
        EXPECT_FALSE(text->empty()) << key->name();
        // Exactly one text is added per key, so english[i] belongs to keys[i] in the Spanish loop.
        english.push_back(*text);
    }
    LanguageManager::ChangeLanguage(SystemLanguage::Spanish);
    for (std::size_t i = 0; i < group->keys.size(); ++i) {
        std::optional<std::string> text = Text(group->keys[i].get());
        ASSERT_TRUE(text.has_value()) << group->keys[i]->name();
        // A key worded the same in both languages would fail here, so the sample group cannot hold
        // one.
        EXPECT_NE(*text, english[i]) << group->keys[i]->name();
    }
    // The keys are the assets by their own paths, named after their files.
    EXPECT_EQ(assets.Load<LanguageKey>("language/Confirm.asset.json"), group->keys[0].get());
    // Spanish is still the current language from the loop above.
    EXPECT_EQ(Text(group->keys[0].get()), std::string("Confirmar"));
    LanguageManager::ChangeLanguage(SystemLanguage::German);
    EXPECT_EQ(Text(group->keys[0].get()), std::nullopt);
}

TEST_F(LocalisationTest, SaveThenLoadKeepsEveryPairInOrder)
{
    LanguageKey key;
    key.SetText(SystemLanguage::German, "Weiter");
    key.SetText(SystemLanguage::English, "Next");
    key.SetText(SystemLanguage::Russian, "Далее");
    // Setting English again replaces its text in place. The order stays German, English, Russian,
    // and the second value becomes "Continue" instead of a fourth pair being added.
    key.SetText(SystemLanguage::English, "Continue");
    key.SetName("Continue");

    engine::Json saved = engine::AssetToJson(key);
    EXPECT_EQ(saved["type"], "LanguageKey");
    // The table is saved as two parallel lists: m_keys[i] names the language of m_values[i], so
    // both have to keep the same order.
    EXPECT_EQ(saved["fields"]["m_keys"], engine::Json::parse(R"(["German", "English", "Russian"])"));
    EXPECT_EQ(saved["fields"]["m_values"], engine::Json::parse(R"(["Weiter", "Continue", "Далее"])"));

    LanguageKey loaded;
    // ReadFields fills only the two lists. The table that texts() returns is built from them by
    // the load hook, so the comparison needs both calls.
    engine::ReadFields("Continue.asset.json", saved["fields"], loaded);
    loaded.OnAfterLoad();
    EXPECT_EQ(loaded.texts(), key.texts());
    // Loading again rebuilds the table rather than adding to it.
    loaded.OnAfterDeserialize();
    EXPECT_EQ(loaded.texts().size(), 3u);
    // A save of an emptied key leaves no stale lists behind.
    LanguageKey empty;
    engine::Json none = engine::AssetToJson(empty);
    EXPECT_TRUE(none["fields"]["m_keys"].empty());
}

// Each file has one fault, and the error must begin with the file and the field at fault so that
// an author can find it.
TEST_F(LocalisationTest, BrokenKeysFailTheirLoadNamingTheField)
{
    struct BrokenCase
    {
        const char* file;
        const char* fields;
        const char* message;
    };
    // A language may be listed by name or by number. In the second case 10 reads as English, so
    // m_keys[2] repeats m_keys[0] although the two are spelled differently.
    const BrokenCase cases[] = {
        {"language/Short.asset.json", R"({"m_keys": ["English", "Spanish"], "m_values": ["Yes"]})",
         "language/Short.asset.json: fields.m_values: has 1 texts for 2 languages in m_keys"},
        {"language/Twice.asset.json", R"({"m_keys": ["English", 34, 10], "m_values": ["Yes", "Sí", "Yeah"]})",
         "language/Twice.asset.json: fields.m_keys[2]: English is listed twice (first at m_keys[0])"},
        {"language/Klingon.asset.json", R"({"m_keys": ["Klingon"], "m_values": ["HIja'"]})",
         "language/Klingon.asset.json: fields.m_keys[0]: unknown value 'Klingon'"},
    };
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    // Moves the database to the folder WriteAsset writes to; the paths below are resolved against
    // this root.
    assets.SetRoot(h.dataFolder() / "content");
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Wraps the fields in a whole asset document, giving {"type": "LanguageKey", "fields":
        // {...}}.
        WriteAsset(c.file, std::string(R"({"type": "LanguageKey", "fields": )") + c.fields + "}");
        try {
            assets.Load<LanguageKey>(c.file);
            // Reached only if the load did not throw. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentException& error) {
            // rfind with position 0 matches only at the start, so this is a prefix test and the
            // message may go on after the expected part.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
        // A failed load must not leave a partly read key behind as loaded.
        EXPECT_FALSE(assets.IsLoaded(c.file));
    }

    // A key made in code that fails keeps its table.
    LanguageKey key;
    key.SetText(SystemLanguage::English, "Keep");
    // One language with no text is accepted at this point; the list lengths are compared only when
    // the table is rebuilt.
    engine::ReadFields("Keep.asset.json", engine::Json::parse(R"({"m_keys": ["Spanish"], "m_values": []})"),
                       key);
    EXPECT_THROW(key.OnAfterDeserialize(), engine::ContentException);
    // Read from the key directly, so no manager is needed. The old entry survives because a failed
    // rebuild leaves the table as it was.
    EXPECT_EQ(key.Get(SystemLanguage::English), std::optional<std::string_view>("Keep"));
}

TEST_F(LocalisationTest, AFontKeepsTheFirstSpriteOfACharacter)
{
    auto texture = std::make_unique<engine::Texture>(64, 64);
    // The test owns the sprites, and the font only refers to them, which lets the last step
    // destroy one while the font still lists it.
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    for (int i = 0; i < 3; ++i)
        sprites.push_back(std::make_unique<engine::Sprite>(engine::Rect(i * 16.0f, 0.0f, 16.0f, 16.0f),
                                                           engine::Vector2(64.0f, 64.0f)));
    Vexmoor::AtlasFont font;
    font.SetTexture(texture.get());
    // The character 7 is listed with sprites 0 and 2; the lookup below must give sprite 0.
    font.SetFontData({{sprites[0].get(), u'7'}, {sprites[1].get(), u'x'}, {sprites[2].get(), u'7'}});
    // The table is built after loading only.
    EXPECT_EQ(font.GetCharacter(u'7'), nullptr);
    font.OnAfterLoad();

    EXPECT_EQ(font.GetCharacter(u'7'), sprites[0].get());
    EXPECT_EQ(font.GetCharacter(u'x'), sprites[1].get());
    EXPECT_EQ(font.GetCharacter(u'8'), nullptr);
    EXPECT_EQ(font.texture(), texture.get());

    // Saving keeps the array as authored; a new array replaces the table at the next load.
    font.OnBeforeSave();
    // Three entries remain although the table knows two characters: the repeated 7 is ignored in
    // lookups but not removed from the data.
    EXPECT_EQ(font.fontData().size(), 3u);
    font.SetFontData({{sprites[2].get(), u'8'}});
    font.OnAfterLoad();
    EXPECT_EQ(font.GetCharacter(u'7'), nullptr);
    EXPECT_EQ(font.GetCharacter(u'8'), sprites[2].get());
    // A glyph whose sprite is gone reads as none.
    sprites[2].reset();
    EXPECT_EQ(font.GetCharacter(u'8'), nullptr);
}

} // namespace

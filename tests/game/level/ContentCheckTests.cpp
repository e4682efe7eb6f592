// The check of a whole content folder: on a small folder with a broken asset, template, scene, input
// map and level, every error is reported once, on its own line, naming its file and field; the content
// pack itself has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "game/core/GameBoot.h"
#include "game/level/ContentCheck.h"

namespace {

using Vexmoor::ContentCheck;

// Writes small content folders to disk, runs the content check on them and compares the report's
// error lines and counts with what the files should give. MakeFolder only writes the files, while
// UseFolder also makes the folder the content system's root, which Run reads when it gets no path.
// SetUp registers the game types first, because the JSON names assets and components by type. The
// last test sets no root and so checks the content the harness starts with.
class ContentCheckTest : public ::testing::Test
{
protected:
    void SetUp() override { Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global()); }

    engine::ContentSystem& content() { return h.runtime().Get<engine::ContentSystem>(); }

    // Makes a content folder of these files.
    std::filesystem::path MakeFolder(const std::vector<std::pair<std::string, std::string>>& files)
    {
        const std::filesystem::path root = h.dataFolder() / "content";
        for (const auto& [path, text] : files) {
            // A file stream creates a file but not its folders, so without this the nested files
            // would silently not be written and the check would have less to find.
            std::filesystem::create_directories((root / path).parent_path());
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before the check reads it.
            std::ofstream(root / path, std::ios::binary) << text;
        }
        return root;
    }
    // Makes it and reads content from it.
    void UseFolder(const std::vector<std::pair<std::string, std::string>>& files)
    {
        content().SetContentRoot(MakeFolder(files));
    }

    // GoogleTest builds a new fixture for each test, so each one starts from its own harness.
    engine::testing::Harness h;
};

constexpr const char* PROJECT = R"({"layers": ["DEFAULT"], "tags": ["Untagged", "Player"],
    "scenes": [{"name": "Yard", "path": "scenes/Yard.scene.json"}]})";

TEST_F(ContentCheckTest, EachBrokenFileIsReportedOnceOnItsOwnLineNamingItsFileAndField)
{
    UseFolder({
        {"project.json", PROJECT},
        {"settings/Score.asset.json", R"({"type": "Scoreboard", "fields": {}})"},
        {"settings/Broken Score.asset.json", R"({"type": "Scoreboard", "fields": {"m_slots": 5}})"},
        // Its load fails on the broken scoreboard, which its error names; a level without scenes that no
        // list names is not start-checked.
        {"settings/Uses Broken.asset.json",
         R"({"type": "LevelSettings", "fields": {"scoreboard": "settings/Broken Score.asset.json"}})"},
        {"settings/Unlisted.asset.json", R"({"type": "LevelSettings", "fields": {"id": "unlisted"}})"},
        // A listed level without scenes, and a level whose scene names no scene file.
        {"settings/Listed.asset.json", R"({"type": "LevelSettings", "fields": {"id": "listed"}})"},
        {"settings/Levels.asset.json",
         R"({"type": "LevelDatabase", "fields": {"m_elemets": ["settings/Listed.asset.json"]}})"},
        {"settings/Yard Scene.asset.json", R"({"type": "SceneSettings", "fields": {}})"},
        {"settings/Yard.asset.json", R"({"type": "LevelSettings", "fields": {"id": "yard",
            "scenes": [{"sceneSettings": "settings/Yard Scene.asset.json"}]}})"},
        {"templates/Door.template.json", R"({"name": "Door", "components": [{"type": "ActionObject"}]})"},
        {"templates/Broken Door.template.json",
         R"({"name": "Door", "components": [{"type": "DestructibleDoor", "fields": {"m_maxHealth": "lots"}}]})"},
        {"scenes/Yard.scene.json", R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider"}]},
            {"template": "templates/Door.template.json"}]})"},
        {"scenes/levels/Broken Yard.scene.json",
         R"({"objects": [{"name": "Floor"}, {"name": "Zone", "components": [{"type": "NoSuchZone"}]}]})"},
        {"input/Broken.inputactions.json", R"({"maps": [)"},
    });
    // Both counts are taken before the run, to compare with after it: the check loads templates
    // and scenes and must leave none behind.
    const std::size_t objects = h.world().objectCount();
    const int scenes = engine::SceneManager::sceneCount();

    const ContentCheck::Report report = ContentCheck::Run(content());

    // The expected start of each line: the file, then the field.
    const std::vector<std::string> expected = {
        "settings/Broken Score.asset.json: fields.m_slots: ",
        "settings/Uses Broken.asset.json: fields.scoreboard: cannot load the asset 'settings/Broken "
        "Score.asset.json': settings/Broken Score.asset.json: fields.m_slots: ",
        "templates/Broken Door.template.json: components[0].fields.m_maxHealth: ",
        "scenes/levels/Broken Yard.scene.json: objects[1].components[0].type: ",
        "input/Broken.inputactions.json:",
        "Level 'Listed' (settings/Listed.asset.json), field 'scenes': the level has no scene",
        "Level 'Yard' (settings/Yard.asset.json) scene 0, field 'sceneSettings': ",
    };
    // This has to be an assertion, since the loop below reads report.errors at every index of
    // expected. The exact size also proves that no error is reported twice.
    ASSERT_EQ(report.errors.size(), expected.size()) << ::testing::PrintToString(report.errors);
    // The order is part of the contract: the assets, the templates, the scenes and the input map
    // come first, and the start checks of the levels follow.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A reverse search from position 0 can match only at position 0, so this is a starts-with
        // test. The wording after the field stays free.
        EXPECT_EQ(report.errors[i].rfind(expected[i], 0), 0u) << report.errors[i];
        // An error that quotes another one, as Uses Broken does with the scoreboard's, must still
        // fit on one line.
        EXPECT_EQ(report.errors[i].find('\n'), std::string::npos) << report.errors[i];
    }
    // All eight files under settings count, including Broken Score and Uses Broken, which fail to
    // load.
    EXPECT_EQ(report.assets, 8u);
    EXPECT_EQ(report.templates, 2u);
    EXPECT_EQ(report.scenes, 2u);
    // Listed counts through the level database and Yard through its scene. Unlisted has neither,
    // and Uses Broken does not load.
    EXPECT_EQ(report.levels, 2u) << "the listed level and the one with a scene";
    // Nothing of the check stays in the world.
    EXPECT_EQ(h.world().objectCount(), objects);
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenes);
}

TEST_F(ContentCheckTest, ABrokenProjectFileIsReportedAndTheRestIsStillChecked)
{
    // The folder is handed to Run as a path here, so the content system's own root is not changed
    // by the test.
    const std::filesystem::path root = MakeFolder({
        {"project.json", R"({"layers": 3})"},
        {"settings/Score.asset.json", R"({"type": "Scoreboard", "fields": {"m_slots": "none"}})"},
    });
    const ContentCheck::Report report = ContentCheck::Run(content(), root);
    // Two errors show that the check goes on past the project file, with the project's line ahead
    // of the asset's.
    ASSERT_EQ(report.errors.size(), 2u) << ::testing::PrintToString(report.errors);
    EXPECT_EQ(report.errors[0].rfind("project.json: layers: ", 0), 0u) << report.errors[0];
    EXPECT_EQ(report.errors[1].rfind("settings/Score.asset.json: fields.m_slots: ", 0), 0u)
        << report.errors[1];
}

TEST_F(ContentCheckTest, AContentFolderThatCannotBeReadIsAnError)
{
    // Nothing creates this folder, so there is no directory to list.
    content().SetContentRoot(h.dataFolder() / "nowhere");
    const ContentCheck::Report report = ContentCheck::Run(content());
    ASSERT_FALSE(report.errors.empty());
    // The unreadable folder is expected as the last line. Lines before it are allowed, for example
    // one about the project file.
    EXPECT_NE(report.errors.back().find("nowhere: the content folder cannot be read"), std::string::npos)
        << report.errors.back();
}

TEST_F(ContentCheckTest, TheContentPackHasNoContentError)
{
    const ContentCheck::Report report = ContentCheck::Run(content());
    EXPECT_TRUE(report.errors.empty()) << ::testing::PrintToString(report.errors);
    // An empty error list alone would also come from a run that found no files. These lower bounds
    // rule that out and leave room for the content to grow.
    EXPECT_GT(report.assets, 200u);
    EXPECT_GT(report.templates, 80u);
    EXPECT_GT(report.scenes, 10u);
    EXPECT_GT(report.levels, 7u) << "at least the levels of the level database";
}

} // namespace

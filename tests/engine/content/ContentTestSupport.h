/*
 * Gives content tests a fixture that owns an engine harness, writes a small project into its data
 * folder and makes that folder the content root. Tests then write files, load them through
 * content() or assets(), and turn expected failures into strings with ErrorOf. The call log is
 * shared by the whole process, so it is emptied both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentTestTypes.h"
#include "engine/content/ContentException.h"
#include "engine/content/Template.h"
#include "engine/testing/Harness.h"

namespace contenttest {

// A test with its own content folder (in the harness's data folder) and a project listing scenes.
class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestTypes();
        Calls().Clear();
        m_root = h.dataFolder() / "content";
        std::filesystem::create_directories(m_root);
        Write("project.json", R"({
            "layers": ["DEFAULT", "", "IGNORE_RAYCAST", "", "", "", "", "", "", "", "", "ENEMY"],
            "tags": ["Untagged", "Player", "Zombie"],
            "time": {"fixedTimestep": 0.02, "maximumDeltaTime": 0.25},
            "scenes": [{"name": "Main", "path": "scenes/Main.scene.json"},
                       {"name": "Menu", "path": "scenes/Menu.scene.json"},
                       {"name": "Broken", "path": "scenes/Broken.scene.json"}]
        })");
        // The project file is written before this, so it is already there when the content system
        // is given the folder.
        content().SetContentRoot(m_root);
    }
    void TearDown() override { Calls().Clear(); }

    engine::ContentSystem& content() { return h.runtime().Get<engine::ContentSystem>(); }
    engine::AssetDatabase& assets() { return content().assets(); }

    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::path full = m_root / path;
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load follows. Binary mode keeps line ends unchanged, which lets Read return exactly what
        // was written.
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const std::string& path)
    {
        std::ifstream in(m_root / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The message of the ContentException that `call` throws ("" when it throws none).
    template <class F> static std::string ErrorOf(F&& call)
    {
        // Other exception types pass through, so an error that was not turned into a
        // ContentException fails the test.
        try {
            call();
        } catch (const engine::ContentException& error) {
            return error.what();
        }
        return {};
    }

    engine::testing::Harness h;
    std::filesystem::path m_root;
};

} // namespace contenttest

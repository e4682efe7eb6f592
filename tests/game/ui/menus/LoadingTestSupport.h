/*
 * Gives each loading test a throwaway content folder and a game booted on it. SetUp registers the
 * game's types, writes every asset as JSON text through Write, and only then points the content
 * system at the folder and boots. The assets name each other by path or id, so the strings in one
 * file have to match those in another. Tests derive from the fixture and reach the content through
 * assets() or through paths relative to m_root.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/testing/Harness.h"
#include "game/core/GameBoot.h"

namespace menutest {

// A content folder of its own for the loading screen and the comics: three shader collections (of 2, 5
// and 10 loading steps), an asset that is not a collection, a small level scene with its scene
// settings, scene settings naming a file that is not there, and a comic of an intro and three pages.
class LoadingContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The JSON below names its components and assets by type, so the types are registered
        // before any of it can be read.
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        m_root = h.dataFolder() / "content";
        // The scene list stays empty: the Yard scene is named by path in its scene settings and is
        // not entered here.
        Write("project.json", R"({"scenes": []})");
        // The collections load side by side: the later ones are larger, so each shows in its own tenth.
        const std::pair<const char*, int> collections[] = {{"A", 16}, {"B", 40}, {"C", 80}};
        // Each collection has eight variants to a loading step: 16 give 2 steps, 40 give 5 and 80
        // give 10. Changing a count changes the steps the tests can expect.
        for (const auto& [name, count] : collections) {
            std::string variants;
            // The comma goes before every entry but the first, so the list is valid JSON: "Variant
            // 0", "Variant 1" and so on up to count - 1.
            for (int i = 0; i < count; ++i)
                variants += (i > 0 ? ", " : "") + ("\"Variant " + std::to_string(i) + "\"");
            Write(std::string("shaders/") + name + ".asset.json",
                  R"({"type": "ShaderVariantCollection", "fields": {"variants": [)" + variants + "]}}");
        }
        // A well-formed asset of another type, for the case where a path leads to something that
        // is not a shader collection.
        Write("shaders/Not A Collection.asset.json", R"({"type": "LanguageKey", "fields": {}})");
        Write("scenes/Yard.scene.json", R"({"objects": [{"name": "Ground"}, {"name": "Wall"}]})");
        // The path is relative to the content folder and has to match the Yard scene written just
        // above.
        Write(
            "settings/Yard.asset.json",
            R"({"type": "SceneSettings", "fields": {"m_sceneReference": {"path": "scenes/Yard.scene.json"}}})");
        // No file is ever written at this scene path, while the settings asset itself is well
        // formed.
        Write(
            "settings/Missing.asset.json",
            R"({"type": "SceneSettings", "fields": {"m_sceneReference": {"path": "scenes/Missing.scene.json"}}})");
        // Intro needs no trigger: it moves to Page1 when its clip ends, at exit time 1.0 and with
        // no blend. From there "next" leads 1, 2, 3 and "prev" leads 3, 2, 1. Page1 has no way
        // back and Page3 no way on, so a trigger there finds no transition. Page3 alone carries
        // the completion behaviour.
        Write("animators/Comic.asset.json", R"({"type": "AnimatorController", "fields": {
            "parameters": [{"name": "next", "type": "Trigger"}, {"name": "prev", "type": "Trigger"}],
            "layers": [{"name": "Base", "stateMachine": {"states": [
                {"name": "Intro", "clip": {"name": "intro", "length": 1.0},
                 "transitions": [{"destination": "Page1", "hasExitTime": true, "exitTime": 1.0, "duration": 0.0}]},
                {"name": "Page1", "clip": {"name": "page1", "length": 1.0, "loop": true},
                 "transitions": [{"destination": "Page2", "conditions": [{"parameter": "next", "mode": "If"}], "duration": 0.2}]},
                {"name": "Page2", "clip": {"name": "page2", "length": 1.0, "loop": true},
                 "transitions": [{"destination": "Page3", "conditions": [{"parameter": "next", "mode": "If"}], "duration": 0.2},
                                 {"destination": "Page1", "conditions": [{"parameter": "prev", "mode": "If"}], "duration": 0.2}]},
                {"name": "Page3", "clip": {"name": "page3", "length": 2.0},
                 "behaviours": [{"type": "AnimatorStateCompleteComic"}],
                 "transitions": [{"destination": "Page2", "conditions": [{"parameter": "prev", "mode": "If"}], "duration": 0.2}]}
            ]}}]}})");
        // The trigger and animation names repeat those of the controller above and must change
        // together with them. The refs are resolved by id: 2 and 3 are components on the root, 4
        // to 6 are the child objects that hold the buttons.
        Write("templates/Comic.template.json", R"({"name": "Comic", "id": 1, "rect": true, "components": [
            {"type": "Canvas", "id": 2}, {"type": "Animator", "id": 3, "fields": {"controller": "animators/Comic.asset.json"}},
            {"type": "Comic", "fields": {"m_nextTrigger": "next", "m_prevTrigger": "prev",
             "m_introAnimationName": "Intro", "m_firstAnimationName": "Page1", "m_endAnimationName": "Page3",
             "m_canvas": {"ref": 2}, "m_animator": {"ref": 3}, "m_skipButton": {"ref": 4}, "m_nextButton": {"ref": 5},
             "m_prevButton": {"ref": 6}}}],
            "children": [
             {"id": 4, "name": "Skip", "rect": true, "components": [{"type": "Image"}, {"type": "Button"}]},
             {"id": 5, "name": "Next", "rect": true, "components": [{"type": "Image"}, {"type": "Button"}]},
             {"id": 6, "name": "Prev", "rect": true, "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        // The root is set after the last file is written and before the boot, so the game starts
        // on a complete folder.
        h.runtime().Get<engine::ContentSystem>().SetContentRoot(m_root);
        Vexmoor::BootGame(h.runtime());
    }

    // Takes a path relative to m_root and creates the folders on the way. An existing file is
    // replaced, and the temporary stream closes at the end of its statement, so the text is on
    // disk when the call returns.
    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = m_root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
    }
    engine::AssetDatabase& assets() { return engine::AssetDatabase::Current(); }

    engine::testing::Harness h;
    // Empty until SetUp derives it from the harness's data folder, so Write may not be called
    // earlier.
    std::filesystem::path m_root;
};

} // namespace menutest

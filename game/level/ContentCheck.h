#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ContentSystem;
}

namespace Vexmoor {

// The check of a whole content folder, for the content's authors: every file the game reads is loaded
// as the game loads it, and every content error met is reported, not only the first.
// - project.json is read again;
// - every settings asset (*.asset.json) is loaded through the asset database;
// - every template (*.template.json) is loaded and instantiated under an inactive holder in a scratch
//   scene (its fields read and its references resolved; no hook runs) and destroyed at once;
// - every scene file (*.scene.json) is built and dropped (ContentSystem::CheckScenePath);
// - every input action map (*.inputactions.json) and audio catalogue (*.catalogue.json) is parsed;
// - the level start check (LevelContentCheck) runs on every level that can be played: each level
//   with a scene, and each level that a level database, a new game's grant or a level's unlock and
//   required lists name. A level without scenes that nothing lists only lends its settings to tests.
// Files are taken in path order. An error that several loads meet (an asset that others refer to) is
// reported once, where it was first met.
class ContentCheck
{
public:
    ContentCheck() = delete;

    struct Report
    {
        std::size_t assets = 0;
        std::size_t templates = 0;
        std::size_t scenes = 0;
        std::size_t levels = 0; // the levels start-checked
        // One line per error, each naming its file (a content path) and its field.
        std::vector<std::string> errors;
    };

    // Checks the content folder of the content system (the game's types registered).
    static Report Run(engine::ContentSystem& content);
    // Has the content system read content from the folder from now on, then checks it (a broken
    // project.json is reported as the folder's first error).
    static Report Run(engine::ContentSystem& content, const std::filesystem::path& folder);
};

} // namespace Vexmoor

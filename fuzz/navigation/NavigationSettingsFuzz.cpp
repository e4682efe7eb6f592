// Feeds bytes as project.json to the navigation build settings: the "navigation" record read as the
// navigation system reads it, checked, then used to build a small yard. The documented errors are
// ContentException (a field of the wrong type, an unknown field) and NavMeshException (a value out of
// range, a yard too large for the settings' tiles); a crash, a sanitizer report or any other exception
// escaping is a finding.

#include "engine/content/ContentException.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/detail/ContentJson.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationSystem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using engine::NavMesh;
using engine::Vector3;

// A 12 m floor with a pillar and a step: every stage of a build has something to do.
engine::NavMeshBuildInput Yard()
{
    engine::NavMeshBuildInput input;
    const Vector3 floor[4] = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
    const int indices[6] = {0, 2, 1, 0, 3, 2};
    input.AddTriangles(floor, indices, engine::NavMeshArea::Walkable);
    input.AddBox({0, 1, 0}, {1, 2, 1}, engine::NavMeshArea::NotWalkable);
    input.AddBox({4, 0.15f, 4}, {2, 0.3f, 2}, engine::NavMeshArea::Walkable);
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const engine::Json document = engine::Json::parse(data, data + size, nullptr, false);
    if (!document.is_object()) return 0;
    const auto record = document.find("navigation");
    if (record == document.end() || !record->is_object()) return 0;

    engine::ProjectSettings project;
    project.navigation = std::make_shared<const engine::JsonDocument>(engine::JsonDocument{*record});
    engine::NavigationProjectSettings settings;
    try {
        project.ReadNavigation(settings);
        settings.build.Validate();
    } catch (const engine::ContentException&) {
        return 0;
    } catch (const engine::NavMeshException&) {
        return 0;
    }

    static const engine::NavMeshBuildInput yard = Yard();
    std::unique_ptr<NavMesh> mesh;
    try {
        mesh = NavMesh::Build(settings.build, yard);
    } catch (const engine::NavMeshException&) {
        return 0;
    }
    engine::NavMeshPath path;
    mesh->CalculatePath({-5, 0, -5}, {5, 0.3f, 5}, engine::NavMeshArea::AllAreas, path);
    engine::NavMeshHit hit;
    mesh->SamplePosition({0, 0, 3}, hit, 2.0f, engine::NavMeshArea::AllAreas);
    (void)mesh->CalculateTriangulation();
    return 0;
}

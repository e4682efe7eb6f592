#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;
class NavMeshAgent;
class NavMeshObstacle;
class OffMeshLink;
class Runtime;
class TypeRegistry;

// Registers NavMeshAgent, NavMeshObstacle and OffMeshLink under their class names. Idempotent.
void RegisterNavigationTypes(TypeRegistry& registry);

// The "navigation" record of project.json: the build settings (agentRadius, agentHeight, maxSlope,
// stepHeight, cellSize, cellHeight, tileSize) and which layers the scene's geometry counts on.
struct NavigationProjectSettings
{
    NavMeshBuildSettings build;
    // Layers whose static colliders are walked on; empty: every layer.
    std::vector<std::string> walkableLayers;
    // Layers whose static colliders block the way without being walked on (they win over walkableLayers).
    std::vector<std::string> notWalkableLayers;

    void VisitFields(FieldVisitor& visitor);

    // Reads the record of the current project settings. Throws ContentException naming project.json and
    // the field (a value out of range, an unknown layer name).
    static NavigationProjectSettings FromProject();
    // The layer masks of the two lists (bit n for layer n), checked against the project's layer names.
    std::uint32_t WalkableMask() const;
    std::uint32_t NotWalkableMask() const;
};

// One navigation mesh per loaded scene. A scene gets its mesh when it has loaded (sceneLoaded): from the
// baked file beside its scene file ("scenes/Yard.scene.json" -> "scenes/Yard.navmesh") when there is one,
// else built from its static geometry (see CollectGeometry) with the project's build settings. The mesh is
// dropped when the scene unloads. Obstacles carve the mesh of their object's scene; their changes are
// carved at the end of the frame. Agents follow their bodies at the start of the frame.
//
// Made on first use; boot code gets it before the first scene loads. Scenes that were loaded before it
// existed get their meshes at the next frame start, scene load or query, whichever comes first.
// A broken baked file, bad navigation settings or geometry that cannot be built are logged as errors
// naming the file or scene: a broken baked file falls back to building, bad settings to the defaults.
// A mesh built from the scene takes its enabled off-mesh links (OffMeshLink); a link whose ends do not
// both reach the mesh is logged as a warning naming the scene and the link's object.
class NavigationSystem final : public Subsystem
{
public:
    explicit NavigationSystem(Runtime& runtime);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    // The navigation system of the current Runtime (made on first use).
    static NavigationSystem& Current();

    // The mesh of a loaded scene, or null (none built, nothing walkable, or not loaded).
    std::shared_ptr<NavMesh> meshOf(Scene scene);
    // The meshes in the order their scenes loaded.
    const std::vector<std::shared_ptr<NavMesh>>& meshes();

    // The geometry of a scene's static colliders: enabled colliders of active objects that are not
    // triggers, not character controllers and not moved by a non-kinematic rigidbody, on walkable layers
    // (area Walkable) or not-walkable layers (area NotWalkable). Spheres and capsules are tessellated.
    // With the enabled off-mesh links of its active objects (a link set wrong by code, or one past
    // NavMesh::MAX_LINKS, is logged as an error naming the scene and the object, and left out).
    static NavMeshBuildInput CollectGeometry(Scene scene, const NavigationProjectSettings& settings);
    // Where the baked mesh of a scene is looked for (empty for a scene without a file).
    static std::filesystem::path BakedFileOf(Scene scene);

    // The meshes of every loaded scene as one triangulation; computed when first asked for after a change.
    const NavMeshTriangulation& triangulation();

    int priority() const override { return 200; }
    void OnFrameStart() override;
    void OnEndOfFrame() override;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;

    struct SceneMesh
    {
        int sceneHandle = 0;
        std::shared_ptr<NavMesh> mesh;
    };

    // The enabled, sound off-mesh links of the scene's active objects, in the order the mesh takes them;
    // the unsound ones are logged when asked.
    static std::vector<OffMeshLink*> LinksOf(Scene scene, bool logLeftOut);
    static void WarnOfLoneLinks(Scene scene, const NavMesh& mesh);

    void OnSceneLoaded(Scene scene);
    void OnSceneUnloaded(Scene scene);
    void BuildPending();
    void BuildFor(Scene scene);
    void MeshesChanged();
    void CarveObstacles();

    // The mesh an agent in `scene` at `position` attaches to: its scene's mesh when the position is on it,
    // else the first other mesh it is on, else its scene's mesh (or the first) to be off.
    std::shared_ptr<NavMesh> MeshForAgent(Scene scene, const Vector3& position);

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);

    Runtime& m_runtime;
    std::vector<SceneMesh> m_scenes;
    std::vector<std::shared_ptr<NavMesh>> m_meshes;
    std::vector<int> m_pending; // scene handles loaded before this system existed
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
    EventToken m_loadedToken;
    EventToken m_unloadedToken;

    NavMeshTriangulation m_triangulation;
    std::vector<std::uint32_t> m_triangulationVersions;
    bool m_triangulationValid = false;
};

// Queries over the meshes of every loaded scene, as NavMesh answers them for one mesh.
struct NavMeshQuery
{
    // The path over the first mesh that holds both ends; PathInvalid (false) when none does.
    static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);
    // The nearest point of any mesh within `maxDistance`.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
    // Along the mesh the source is on; a source off every mesh is blocked at once.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    // Every mesh's triangles; kept until a mesh changes.
    static const NavMeshTriangulation& CalculateTriangulation();
};

} // namespace engine

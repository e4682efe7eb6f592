/*
 * Gives loaded scenes their navigation meshes, read from a baked file or else built from colliders
 * and off-mesh links, and answers path, sample and raycast queries across them. Scenes already
 * loaded when the system starts wait in m_pending until BuildPending runs, which happens before
 * the meshes are used. m_scenes ties meshes to scene handles and m_meshes lists the same meshes
 * for queries: both must change together, followed by MeshesChanged. Agents and obstacles register
 * as raw pointers, so they must be removed before they are destroyed. Agents are updated at frame
 * start, and obstacles are carved at frame end.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/content/ContentException.h"
#include "engine/content/ContentSystem.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// With eight rings of twelve points, a capsule or sphere comes to 96 vertices and 7 * 12 * 2 = 168
// triangles.
constexpr int RING_SEGMENTS = 12;
constexpr int CAP_RINGS = 4; // latitudes per half, pole to equator (the pole ring closes the cap)
// A capsule shorter than this is a sphere (its axis turns up); an axis steeper than the second takes the
// world's x axis, not its up axis, to build the rings' plane.
constexpr float MIN_CAPSULE_AXIS = 1e-6f;
constexpr float STEEP_AXIS = 0.9f;

// Appends a capsule around the segment p0-p1 (a sphere when they meet) as rings of quads.
void AddCapsule(NavMeshBuildInput& input, const Vector3& p0, const Vector3& p1, float radius, int area)
{
    Vector3 axis = p1 - p0;
    axis = axis.magnitude() > MIN_CAPSULE_AXIS ? axis.normalized() : Vector3::up();
    // A helper almost parallel to the axis would make the cross product nearly zero. An upright
    // axis (0, 1, 0) therefore takes the x axis, giving u = (0, 0, -1) and v = (-1, 0, 0).
    const Vector3 helper = std::fabs(axis.y) < STEEP_AXIS ? Vector3::up() : Vector3::right();
    const Vector3 u = Vector3::Cross(axis, helper).normalized();
    const Vector3 v = Vector3::Cross(axis, u);

    std::vector<Vector3> vertices;
    vertices.reserve(2 * CAP_RINGS * RING_SEGMENTS);
    for (int half = 0; half < 2; ++half) {
        const Vector3& centre = half == 0 ? p0 : p1;
        for (int ring = 0; ring < CAP_RINGS; ++ring) {
            // Bottom half from its pole up to the equator, top half from the equator up to its pole.
            const float t = static_cast<float>(ring) / (CAP_RINGS - 1);
            // t runs through 0, 1/3, 2/3 and 1, so the bottom half gets latitudes -90, -60, -30
            // and 0 and the top half 0, 30, 60 and 90. Each half has its own equator ring; the
            // band between the two is the straight wall, which has no height for a sphere.
            const float latitude = (half == 0 ? -90.0f + 90.0f * t : 90.0f * t) * Mathf::Deg2Rad;
            const float along = std::sin(latitude) * radius;
            const float across = std::cos(latitude) * radius;
            for (int s = 0; s < RING_SEGMENTS; ++s) {
                const float angle = 2.0f * Mathf::PI * static_cast<float>(s) / RING_SEGMENTS;
                vertices.push_back(centre + axis * along +
                                   (u * std::cos(angle) + v * std::sin(angle)) * across);
            }
        }
    }
    std::vector<int> indices;
    const int rings = 2 * CAP_RINGS;
    indices.reserve(static_cast<std::size_t>((rings - 1) * RING_SEGMENTS * 6));
    for (int ring = 0; ring + 1 < rings; ++ring)
        for (int s = 0; s < RING_SEGMENTS; ++s) {
            // a and b are neighbours on this ring, c and d the matching points on the next. The
            // modulo closes the ring: for ring 0 and s = 11 they are 11, 0, 23 and 12. At a pole
            // the ring's points coincide, so one triangle of each quad there has no area.
            const int a = ring * RING_SEGMENTS + s;
            const int b = ring * RING_SEGMENTS + (s + 1) % RING_SEGMENTS;
            const int c = a + RING_SEGMENTS;
            const int d = b + RING_SEGMENTS;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    input.AddTriangles(vertices, indices, area);
}

void AddBoxCollider(NavMeshBuildInput& input, const BoxCollider& box, int area)
{
    const Transform& body = *box.transform();
    const Vector3 c = box.center();
    const Vector3 h = box.size() * 0.5f;
    // Corners 0 to 3 go round the bottom face and 4 to 7 lie above them in the same order, which
    // BOX_INDICES depends on. Each corner is transformed by itself, so rotation and uneven scale
    // carry over to the triangles.
    Vector3 corners[8] = {
        {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
        {c.x + h.x, c.y - h.y, c.z + h.z}, {c.x - h.x, c.y - h.y, c.z + h.z},
        {c.x - h.x, c.y + h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z - h.z},
        {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z},
    };
    for (Vector3& corner : corners)
        corner = body.TransformPoint(corner);
    // Two triangles per face, in the order bottom, top, -z, +z, +x, -x of the box's local axes.
    static constexpr int BOX_INDICES[36] = {
        0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
        2, 3, 7, 2, 7, 6, 1, 2, 6, 1, 6, 5, 3, 0, 4, 3, 4, 7,
    };
    input.AddTriangles(corners, BOX_INDICES, area);
}

void AddMeshCollider(NavMeshBuildInput& input, const MeshCollider& mesh, int area)
{
    if (mesh.triangles().empty()) return;
    const Transform& body = *mesh.transform();
    std::vector<Vector3> vertices;
    // The transformed vertices keep the collider's order, so its triangle indices can be passed on
    // unchanged.
    vertices.reserve(mesh.vertices().size());
    for (const Vector3& vertex : mesh.vertices())
        vertices.push_back(body.TransformPoint(vertex));
    input.AddTriangles(vertices, mesh.triangles(), area);
}

// Turns a collider into world-space triangles of the given area. A collider that is none of these
// four types adds nothing.
void AddCollider(NavMeshBuildInput& input, const Collider& collider, int area)
{
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBoxCollider(input, *box, area);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        AddMeshCollider(input, *mesh, area);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vector3 p0;
        Vector3 p1;
        float radius = 0.0f;
        capsule->WorldSegment(p0, p1, radius);
        AddCapsule(input, p0, p1, radius, area);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const Transform& body = *sphere->transform();
        const Vector3 scale = body.lossyScale();
        // A sphere stays a sphere under uneven scale, sized by the largest factor: radius 0.5
        // under scale (1, -3, 2) becomes 1.5. Passing the same centre twice to AddCapsule yields
        // the sphere.
        const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        const Vector3 centre = body.TransformPoint(sphere->center());
        AddCapsule(input, centre, centre, sphere->radius() * largest, area);
    }
}

// Turns layer names into a bit mask: names on layers 3 and 5 give 8 + 32 = 40, a repeated name
// changes nothing and an empty list gives 0. An unknown name throws with its place in the
// settings, such as navigation.walkableLayers[2].
std::uint32_t MaskOf(const std::vector<std::string>& names, const char* field)
{
    const ProjectSettings& project = ProjectSettings::Current();
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int layer = project.NameToLayer(names[i]);
        if (layer < 0)
            throw ContentException(ProjectSettings::FILE_NAME,
                                   std::string("navigation.") + field + "[" + std::to_string(i) + "]",
                                   "unknown layer '" + names[i] + "'");
        mask |= 1u << layer;
    }
    return mask;
}

} // namespace

void RegisterNavigationTypes(TypeRegistry& registry)
{
    registry.RegisterComponent<NavMeshAgent>("NavMeshAgent");
    registry.RegisterComponent<NavMeshObstacle>("NavMeshObstacle");
    registry.RegisterComponent<OffMeshLink>("OffMeshLink");
}

// ---------------------------------------------------------------------------------------------------------
// Project settings

void NavigationProjectSettings::VisitFields(FieldVisitor& visitor)
{
    // The build settings use the same visitor, so their fields sit beside the two layer lists
    // rather than in a nested object.
    build.VisitFields(visitor);
    Field(visitor, "walkableLayers", walkableLayers);
    Field(visitor, "notWalkableLayers", notWalkableLayers);
}

NavigationProjectSettings NavigationProjectSettings::FromProject()
{
    NavigationProjectSettings settings;
    ProjectSettings::Current().ReadNavigation(settings);
    try {
        settings.build.Validate();
    } catch (const NavMeshException& error) {
        // Rethrown as the content error that BuildFor catches when it falls back to the default
        // settings.
        throw ContentException(ProjectSettings::FILE_NAME, "navigation", error.what());
    }
    // The masks are dropped here; the calls are made so that an unknown layer name throws while
    // the settings are being read, not later during geometry collection.
    settings.WalkableMask();
    settings.NotWalkableMask();
    return settings;
}

// An empty list means every layer here but no layer in NotWalkableMask, so default lists make all
// collected geometry walkable.
std::uint32_t NavigationProjectSettings::WalkableMask() const
{
    return walkableLayers.empty() ? ~0u : MaskOf(walkableLayers, "walkableLayers");
}

std::uint32_t NavigationProjectSettings::NotWalkableMask() const
{
    return MaskOf(notWalkableLayers, "notWalkableLayers");
}

// ---------------------------------------------------------------------------------------------------------
// System

NavigationSystem::NavigationSystem(Runtime& runtime) : m_runtime(runtime)
{
    // Scenes loaded from now on arrive through the events. Those already loaded are only queued:
    // their meshes are made at the first call that runs BuildPending.
    World& world = runtime.world();
    m_loadedToken = world.sceneLoaded.Add([this](Scene scene, LoadSceneMode) { OnSceneLoaded(scene); });
    m_unloadedToken = world.sceneUnloaded.Add([this](Scene scene) { OnSceneUnloaded(scene); });
    for (int i = 0; i < world.sceneCount(); ++i) {
        Scene scene = world.GetSceneAt(i);
        if (scene.isLoaded()) m_pending.push_back(scene.handle());
    }
}

NavigationSystem::~NavigationSystem()
{
    // Both handlers capture this, so they must leave the world's events before the system goes.
    World& world = m_runtime.world();
    world.sceneLoaded.Remove(m_loadedToken);
    world.sceneUnloaded.Remove(m_unloadedToken);
}

NavigationSystem& NavigationSystem::Current()
{
    return Runtime::Current().Get<NavigationSystem>();
}

// Returns null for a scene that has no mesh, either because nothing in it is walkable or because
// its build failed.
std::shared_ptr<NavMesh> NavigationSystem::meshOf(Scene scene)
{
    BuildPending();
    for (const SceneMesh& entry : m_scenes)
        if (entry.sceneHandle == scene.handle()) return entry.mesh;
    return nullptr;
}

const std::vector<std::shared_ptr<NavMesh>>& NavigationSystem::meshes()
{
    BuildPending();
    return m_meshes;
}

// Maps a scene file to its baked mesh under the asset root: both levels/a.scene.json and
// levels/a.json become levels/a.navmesh. A scene without a path gives an empty result, which
// BuildFor takes as having no baked file.
std::filesystem::path NavigationSystem::BakedFileOf(Scene scene)
{
    std::string path = scene.path();
    if (path.empty()) return {};
    constexpr std::string_view SCENE_SUFFIX = ".scene.json";
    if (path.size() > SCENE_SUFFIX.size() && path.ends_with(SCENE_SUFFIX))
        path.resize(path.size() - SCENE_SUFFIX.size());
    else
        path = std::filesystem::path(path).replace_extension().string();
    return ContentSystem::Current().assets().root() / (path + ".navmesh");
}

NavMeshBuildInput NavigationSystem::CollectGeometry(Scene scene, const NavigationProjectSettings& settings)
{
    const std::uint32_t walkable = settings.WalkableMask();
    const std::uint32_t blocking = settings.NotWalkableMask();
    NavMeshBuildInput input;
    std::vector<Collider*> colliders;
    for (GameObject* root : scene.GetRootGameObjects()) {
        root->GetComponentsInChildren<Collider>(false, colliders);
        for (const Collider* collider : colliders) {
            // Triggers block nothing, and a character controller belongs to something that moves,
            // so neither may leave its shape in the mesh.
            if (!collider->enabled() || collider->isTrigger() ||
                dynamic_cast<const CharacterController*>(collider) != nullptr)
                continue;
            // A body driven by physics will not stay where it is now. Kinematic bodies and
            // colliders without a body do count as geometry.
            if (const Rigidbody* body = collider->attachedRigidbody();
                body != nullptr && !body->isKinematic())
                continue;
            const std::uint32_t bit = 1u << collider->gameObject()->layer();
            // The blocking test comes first, so a layer in both lists is NotWalkable. This matters
            // because an empty walkable list covers every layer. A layer in neither list adds no
            // geometry.
            if ((blocking & bit) != 0)
                AddCollider(input, *collider, NavMeshArea::NotWalkable);
            else if ((walkable & bit) != 0)
                AddCollider(input, *collider, NavMeshArea::Walkable);
        }
    }
    // Links are added in the order LinksOf returns them; WarnOfLoneLinks later pairs them with the
    // mesh's links by index.
    for (const OffMeshLink* link : LinksOf(scene, true))
        input.AddLink(link->worldLink());
    return input;
}

// Collects the scene's usable links in hierarchy order. The result must come out the same for the
// build and for the warnings after it, so both go through this method; logLeftOut is set only for
// the build, so that a left-out link is not reported twice.
std::vector<OffMeshLink*> NavigationSystem::LinksOf(Scene scene, bool logLeftOut)
{
    std::vector<OffMeshLink*> links;
    std::vector<OffMeshLink*> found;
    for (GameObject* root : scene.GetRootGameObjects()) {
        root->GetComponentsInChildren<OffMeshLink>(false, found);
        for (OffMeshLink* link : found) {
            if (!link->enabled()) continue;
            // A link set wrong by code would fail the whole build: it is left out, and said so.
            try {
                link->worldLink().Validate("off-mesh link");
            } catch (const NavMeshException& failure) {
                if (logLeftOut)
                    Debug::LogError("scene '" + scene.name() + "': '" + link->gameObject()->name() +
                                    "' is left out of the navigation mesh: " + failure.what());
                continue;
            }
            if (links.size() == static_cast<std::size_t>(NavMesh::MAX_LINKS)) {
                // A mesh holds so many: the rest is left out, and said so, rather than the whole mesh.
                if (logLeftOut)
                    Debug::LogError(
                        fmt::format("scene '{}': more than {} off-mesh links, '{}' and the ones after "
                                    "it are left out of the navigation mesh",
                                    scene.name(), NavMesh::MAX_LINKS, link->gameObject()->name()));
                return links;
            }
            links.push_back(link);
        }
    }
    return links;
}

// Reports links of a freshly built mesh that paths cannot use or that land at an unexpected
// height. Index i must name the same link in the scene and in the mesh, so this has to run before
// the scene's links change.
void NavigationSystem::WarnOfLoneLinks(Scene scene, const NavMesh& mesh)
{
    const std::vector<OffMeshLink*> links = LinksOf(scene, false);
    const float step = mesh.settings().stepHeight;
    for (std::size_t i = 0; i < links.size() && i < mesh.links().size(); ++i) {
        const NavMeshLinkConnection connection = mesh.LinkConnection(i);
        const NavMeshLinkDesc& link = mesh.links()[i];
        const std::string& object = links[i]->gameObject()->name();
        if (!connection.start || !connection.end) {
            // When both ends miss the mesh, the start is the one reported.
            const Vector3& at = connection.start ? link.end : link.start;
            Debug::LogWarning(fmt::format(
                "scene '{}': the off-mesh link on '{}' does not reach the navigation "
                "mesh at its {} ({}, {}, {}) within its radius {}: paths never take it",
                scene.name(), object, connection.start ? "end" : "start", at.x, at.y, at.z, link.radius));
        } else if (std::fabs(connection.endOnMesh.y - link.end.y) > step) {
            // The end is looked for below and above its given height, so a link can connect and
            // still land elsewhere. With an end at y = 2.0, a landing at 1.2 and a step height of
            // 0.4, the gap of 0.8 is reported as -0.8 m.
            Debug::LogWarning(
                fmt::format("scene '{}': the off-mesh link on '{}' lands {} m from the height of its "
                            "end ({}, {}, {}), more than the step height {}",
                            scene.name(), object, connection.endOnMesh.y - link.end.y, link.end.x, link.end.y,
                            link.end.z, step));
        }
    }
}

// Makes the scene's mesh unless it already has one. Failures are logged rather than thrown, and a
// scene left without a mesh gets no entry; since it also leaves the queue, BuildPending does not
// try it again.
void NavigationSystem::BuildFor(Scene scene)
{
    for (const SceneMesh& entry : m_scenes)
        if (entry.sceneHandle == scene.handle()) return;
    std::erase(m_pending, scene.handle());

    std::shared_ptr<NavMesh> mesh;
    const std::filesystem::path baked = BakedFileOf(scene);
    std::error_code error;
    // The error_code overload keeps a failed file check from throwing; the scene is then built
    // from its geometry.
    if (!baked.empty() && std::filesystem::is_regular_file(baked, error)) {
        try {
            mesh = NavMesh::Load(baked);
        } catch (const std::exception& failure) {
            // mesh is still null after a failed load, which sends control into the build below.
            Debug::LogError("scene '" + scene.name() +
                            "': the baked navigation mesh cannot be used, building it "
                            "from the scene instead: " +
                            failure.what());
        }
    }
    if (!mesh) {
        NavigationProjectSettings settings;
        try {
            settings = NavigationProjectSettings::FromProject();
        } catch (const ContentException& failure) {
            Debug::LogError(std::string("navigation settings (using the defaults): ") + failure.what());
            settings = NavigationProjectSettings();
        }
        try {
            NavMeshBuildInput input = CollectGeometry(scene, settings);
            // Without any walkable triangle there would be no surface to build, so a scene that is
            // empty or holds only blocking geometry gets no mesh, and no error is logged.
            bool walkable = false;
            for (int area : input.areas)
                walkable = walkable || area != NavMeshArea::NotWalkable;
            if (walkable) mesh = NavMesh::Build(settings.build, input);
            if (mesh) WarnOfLoneLinks(scene, *mesh);
        } catch (const std::exception& failure) {
            Debug::LogError("scene '" + scene.name() +
                            "': cannot build its navigation mesh: " + failure.what());
        }
    }
    if (!mesh) return;
    // Both lists are filled before MeshesChanged, because agents that attach there have to find
    // the new mesh.
    m_scenes.push_back({scene.handle(), mesh});
    m_meshes.push_back(mesh);
    MeshesChanged();
}

// Works through the queue until it is empty. It is cheap to call when nothing waits, which is why
// the accessors can call it each time.
void NavigationSystem::BuildPending()
{
    while (!m_pending.empty()) {
        Scene scene(m_pending.front());
        if (scene.isLoaded()) BuildFor(scene);
        // BuildFor removes the handle itself, but a scene that is no longer loaded never gets
        // there; without this line the loop would not end.
        std::erase(m_pending, scene.handle());
    }
}

void NavigationSystem::OnSceneLoaded(Scene scene)
{
    // Scenes that were waiting go first, so their meshes come earlier in m_meshes. That order
    // decides ties and fallbacks in the queries.
    BuildPending();
    BuildFor(scene);
}

void NavigationSystem::OnSceneUnloaded(Scene scene)
{
    std::erase(m_pending, scene.handle());
    auto found = std::find_if(m_scenes.begin(), m_scenes.end(),
                              [&](const SceneMesh& entry) { return entry.sceneHandle == scene.handle(); });
    if (found == m_scenes.end()) return;
    // The mesh is erased from m_meshes first, since the pointer to look for is read from the entry
    // that the next line destroys.
    std::erase(m_meshes, found->mesh);
    m_scenes.erase(found);
    MeshesChanged();
}

// Must follow every change to the mesh lists. Comparing versions alone could miss one mesh being
// swapped for another with the same version, so the merged triangulation is dropped outright;
// enabled agents that stand on no mesh then try to attach again.
void NavigationSystem::MeshesChanged()
{
    m_triangulationValid = false;
    for (NavMeshAgent* agent : m_agents)
        if (agent->m_core.enabled() && !agent->m_core.isOnNavMesh())
            agent->Attach(agent->transform()->position());
}

// Picks a mesh in this order: the scene's own if it has surface near the position, another mesh
// that does, the own one anyway, then the first of all. It returns null only when there are no
// meshes. Calling meshOf first also brings m_meshes up to date for the loop.
std::shared_ptr<NavMesh> NavigationSystem::MeshForAgent(Scene scene, const Vector3& position)
{
    const std::shared_ptr<NavMesh> own = meshOf(scene);
    auto holds = [&](const NavMesh& mesh) {
        const Vector3 extents = mesh.queryExtents();
        NavMeshHit hit;
        return mesh.SamplePosition(position, hit, std::max(extents.x, extents.y), NavMeshArea::AllAreas);
    };
    if (own && holds(*own)) return own;
    for (const std::shared_ptr<NavMesh>& mesh : m_meshes)
        if (mesh != own && holds(*mesh)) return mesh;
    if (own) return own;
    return m_meshes.empty() ? nullptr : m_meshes.front();
}

void NavigationSystem::AddAgent(NavMeshAgent& agent)
{
    // The check keeps an agent that registers twice from being updated twice per frame.
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) m_agents.push_back(&agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent)
{
    std::erase(m_agents, &agent);
}

void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle)
{
    if (std::find(m_obstacles.begin(), m_obstacles.end(), &obstacle) == m_obstacles.end())
        m_obstacles.push_back(&obstacle);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle)
{
    std::erase(m_obstacles, &obstacle);
}

void NavigationSystem::OnFrameStart()
{
    // New meshes come first, so agents follow their bodies and re-plan against the current set.
    BuildPending();
    for (NavMeshAgent* agent : m_agents) {
        agent->FollowBody();
        // A mesh change leaves the path pending until the agent is moved: re-plan it now.
        if (agent->m_core.pathPending()) agent->m_core.SetNextPosition(agent->m_core.nextPosition());
    }
    // By index: a handler may deactivate an agent (it leaves the list; the one after it then reports at the
    // next frame start).
    for (std::size_t i = 0; i < m_agents.size(); ++i)
        m_agents[i]->ReportLinks();
}

void NavigationSystem::CarveObstacles()
{
    // All obstacles hand in their changes before any mesh updates, so one Update per mesh covers
    // the whole frame's changes. An obstacle whose scene has no mesh receives null and withdraws.
    for (NavMeshObstacle* obstacle : m_obstacles)
        obstacle->Sync(meshOf(obstacle->gameObject()->scene()));
    for (const std::shared_ptr<NavMesh>& mesh : m_meshes)
        mesh->Update();
}

void NavigationSystem::OnEndOfFrame()
{
    BuildPending();
    CarveObstacles();
}

// Returns all meshes as one triangulation. The reference leads to a cache that a later call may
// rewrite, so callers should copy what they want to keep.
const NavMeshTriangulation& NavigationSystem::triangulation()
{
    BuildPending();
    // A single mesh returns its own triangulation, with no merged copy.
    if (m_meshes.size() == 1) return m_meshes.front()->CalculateTriangulation();
    // The merged copy holds as long as the number of meshes and each mesh's version match what was
    // recorded. Carving an obstacle into one mesh is enough to rebuild the whole copy.
    bool current = m_triangulationValid && m_triangulationVersions.size() == m_meshes.size();
    for (std::size_t i = 0; current && i < m_meshes.size(); ++i)
        current = m_triangulationVersions[i] == m_meshes[i]->version();
    if (current) return m_triangulation;
    m_triangulation.vertices.clear();
    m_triangulation.indices.clear();
    m_triangulation.areas.clear();
    m_triangulationVersions.clear();
    for (const std::shared_ptr<NavMesh>& mesh : m_meshes) {
        const NavMeshTriangulation& part = mesh->CalculateTriangulation();
        // Indices of each part count from its own first vertex, so they are shifted by the
        // vertices already merged: after a mesh of 100 vertices, index 5 becomes 105. Areas are
        // per triangle and need no shift.
        const int offset = static_cast<int>(m_triangulation.vertices.size());
        m_triangulation.vertices.insert(m_triangulation.vertices.end(), part.vertices.begin(),
                                        part.vertices.end());
        for (int index : part.indices)
            m_triangulation.indices.push_back(index + offset);
        m_triangulation.areas.insert(m_triangulation.areas.end(), part.areas.begin(), part.areas.end());
        m_triangulationVersions.push_back(mesh->version());
    }
    m_triangulationValid = true;
    return m_triangulation;
}

// ---------------------------------------------------------------------------------------------------------
// Queries over every mesh

namespace {

// The mesh whose surface is under `point` (within its query extents), or the first one.
const NavMesh* MeshUnder(const std::vector<std::shared_ptr<NavMesh>>& meshes, const Vector3& point,
                         int areaMask)
{
    // The first mesh in list order with surface near the point wins, even if a later one is
    // closer.
    for (const std::shared_ptr<NavMesh>& mesh : meshes) {
        NavMeshHit hit;
        if (mesh->SamplePosition(point, hit, mesh->queryExtents().y, areaMask)) return mesh.get();
    }
    return meshes.empty() ? nullptr : meshes.front().get();
}

} // namespace

bool NavMeshQuery::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path)
{
    // Each mesh is tried by itself, in list order, and the first success is kept; a path never
    // runs from one mesh onto another.
    for (const std::shared_ptr<NavMesh>& mesh : NavigationSystem::Current().meshes())
        if (mesh->CalculatePath(from, to, areaMask, path)) return true;
    path.ClearCorners();
    return false;
}

bool NavMeshQuery::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask)
{
    // The default distance is infinity, so the first candidate found is always closer. With
    // candidates at 2.0, 0.5 and 0.5 the second is kept, because an equal distance does not
    // replace it. If none is found, hit stays at its defaults.
    hit = NavMeshHit();
    for (const std::shared_ptr<NavMesh>& mesh : NavigationSystem::Current().meshes()) {
        NavMeshHit candidate;
        if (mesh->SamplePosition(point, candidate, maxDistance, areaMask) &&
            candidate.distance < hit.distance)
            hit = candidate;
    }
    return hit.hit;
}

bool NavMeshQuery::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask)
{
    const std::vector<std::shared_ptr<NavMesh>>& meshes = NavigationSystem::Current().meshes();
    // With one mesh there is no choice to make, so the extra sample is skipped. Otherwise the ray
    // stays on the mesh chosen at its source, even if the target lies on another.
    const NavMesh* mesh = meshes.size() == 1 ? meshes.front().get() : MeshUnder(meshes, source, areaMask);
    if (mesh != nullptr) return mesh->Raycast(source, target, hit, areaMask);
    // Without a mesh there is nothing to move across, so the ray counts as blocked at its source,
    // at distance 0.
    hit = NavMeshHit();
    hit.position = source;
    hit.distance = 0.0f;
    hit.hit = true;
    return true;
}

const NavMeshTriangulation& NavMeshQuery::CalculateTriangulation()
{
    return NavigationSystem::Current().triangulation();
}

} // namespace engine

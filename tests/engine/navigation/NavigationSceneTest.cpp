// The navigation components over scenes: meshes built or loaded when scenes load, queries across them,
// obstacles carving, agents following their bodies.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/OffMeshLink.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

#include "NavBakedFile.h"
#include "NavTestScenes.h"

namespace {

using namespace engine;

// A 20 m floor (top at height 0) with a 4 x 2 x 4 m block in its middle, the block on layer `blockLayer`.
std::string YardScene(const std::string& blockLayer = "DEFAULT", const std::string& extra = "")
{
    // The floor box is 1 m thick and centred at -0.5, which puts its top at 0; the block stands on
    // it from 0 to 2 m. The text in `extra` is pasted straight after the last object, so it has to
    // begin with a comma.
    return R"({"objects": [
        {"name": "Floor", "transform": {"localPosition": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Block", "layer": ")" +
           blockLayer + R"(", "transform": {"localPosition": [0, 1, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 4]}}]})" +
           extra + R"(
    ]})";
}

// Returns the project file, with cell and tile sizes equal to those of TestSettings.
// `navigationExtra` follows the last setting and so has to begin with a comma. The empty layer
// names hold their slots and put PROP at index 8.
std::string Project(const std::string& navigationExtra = "")
{
    return R"({
        "layers": ["DEFAULT", "", "", "", "", "", "", "", "PROP"],
        "scenes": [{"name": "Yard", "path": "scenes/Yard.scene.json"},
                   {"name": "Empty", "path": "scenes/Empty.scene.json"}],
        "navigation": {"agentRadius": 0.5, "agentHeight": 2.0, "cellSize": 0.25, "cellHeight": 0.1,
                       "tileSize": 32)" +
           navigationExtra + R"(}
    })";
}

// Runs the engine on a small project written to the harness's data folder. Tests change the files
// with Write, reload the project if its settings changed, load a scene and then put their
// questions to NavMeshQuery, which answers from the meshes of the loaded scenes. Since meshes are
// made when a scene loads, files have to be written before that.
class NavigationScenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Scene files name their components by type, so the types are registered before a scene is
        // loaded.
        TypeRegistry& registry = TypeRegistry::Global();
        RegisterContentTypes(registry);
        RegisterPhysicsTypes(registry);
        RegisterNavigationTypes(registry);
        m_root = h.dataFolder() / "content";
        Write("project.json", Project());
        Write("scenes/Yard.scene.json", YardScene());
        Write("scenes/Empty.scene.json", R"({"objects": []})");
        h.runtime().Get<ContentSystem>().SetContentRoot(m_root);
        // The result is dropped on purpose: the call makes sure the navigation system is there
        // before the first scene loads.
        h.runtime().Get<NavigationSystem>();
    }

    // Replaces the whole file, so nothing of a longer earlier text remains. The temporary stream
    // closes at the end of its statement, which puts the text on disk before the engine reads it.
    void Write(const std::string& path, const std::string& text)
    {
        const std::filesystem::path full = m_root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << text;
    }

    static NavMeshPath PathOf(const Vector3& from, const Vector3& to)
    {
        NavMeshPath path;
        // The bool is not needed, because a query that finds nothing leaves the status at
        // PathInvalid.
        NavMeshQuery::CalculatePath(from, to, NavMeshArea::AllAreas, path);
        return path;
    }

    // True for a complete path whose corners all lie on the line from its start to its end.
    static bool Straight(const NavMeshPath& path)
    {
        // With fewer than two corners there is no direction to measure against.
        if (path.status() != NavMeshPathStatus::PathComplete || path.corners().size() < 2) return false;
        const Vector3 start = path.corners().front();
        const Vector3 along = (path.corners().back() - start).normalized();
        for (const Vector3& corner : path.corners()) {
            const Vector3 offset = corner - start;
            // Taking away the part of the offset along the line leaves its distance from the line.
            // For a path along +x from (-6, 0, 0), a corner at (-2.5, 0, 2.5) has the offset (3.5,
            // 0, 2.5) and is 2.5 m off, so the path is not straight.
            if ((offset - along * Vector3::Dot(offset, along)).magnitude() > 0.05f) return false;
        }
        return true;
    }

    // True when every corner keeps the agent radius away from the 4 m block.
    static bool ClearsBlock(const NavMeshPath& path)
    {
        // The limit is the 2 m half size plus the 0.5 m radius, less 0.1 m of tolerance. A path
        // without corners passes, so callers check the status as well.
        for (const Vector3& corner : path.corners())
            if (std::fabs(corner.x) < 2.4f && std::fabs(corner.z) < 2.4f) return false;
        return true;
    }

    // True when an error logged so far contains `text`.
    bool ErrorLogged(const std::string& text)
    {
        for (const std::string& message : h.log().messages(LogType::Error))
            if (message.find(text) != std::string::npos) return true;
        return false;
    }

    engine::testing::Harness h;
    std::filesystem::path m_root;
};

TEST_F(NavigationScenes, LoadingASceneBuildsItsMeshFromStaticCollidersAndUnloadingDropsIt)
{
    SceneManager::LoadScene("Yard");
    Scene yard = SceneManager::GetActiveScene();
    ASSERT_NE(NavigationSystem::Current().meshOf(yard), nullptr);

    const NavMeshPath around = PathOf({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(around.status(), NavMeshPathStatus::PathComplete);
    // More than two corners means that the path bends, here around the block.
    EXPECT_GT(around.corners().size(), 2u);
    EXPECT_TRUE(ClearsBlock(around));
    EXPECT_NEAR(around.corners().back().x, 6.0f, 0.01f);

    NavMeshHit hit;
    EXPECT_TRUE(NavMeshQuery::SamplePosition({0, 3, 9}, hit, 5.0f, NavMeshArea::AllAreas));
    // The tolerance is just over one cell height of 0.1 m, the step in which the mesh measures
    // heights.
    EXPECT_NEAR(hit.position.y, 0.0f, 0.11f);
    EXPECT_TRUE(NavMeshQuery::Raycast({-6, 0, 0}, {6, 0, 0}, hit, NavMeshArea::AllAreas));
    // With one scene loaded, the query hands out that mesh's own triangulation, as the equal
    // addresses show.
    EXPECT_EQ(&NavMeshQuery::CalculateTriangulation(),
              &NavigationSystem::Current().meshOf(yard)->CalculateTriangulation());

    // Loading another scene unloads Yard. The old handle may still be asked about and gets null,
    // and with no mesh left the queries below give their empty answers and do not throw.
    SceneManager::LoadScene("Empty");
    EXPECT_EQ(NavigationSystem::Current().meshOf(yard), nullptr);
    EXPECT_TRUE(NavigationSystem::Current().meshes().empty());
    EXPECT_EQ(PathOf({-6, 0, 0}, {6, 0, 0}).status(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMeshQuery::SamplePosition({0, 0, 9}, hit, 5.0f, NavMeshArea::AllAreas));
    EXPECT_TRUE(NavMeshQuery::CalculateTriangulation().vertices.empty());
}

TEST_F(NavigationScenes, TheLayersOfTheProjectChooseWhatIsWalkedOnAndWhatBlocks)
{
    struct Case
    {
        const char* navigation;
        const char* blockLayer;
        bool blocked;
    };
    // A layer in neither list is ignored, so the PROP block vanishes in the second case. With no
    // lists at all it counts again. A block on a walkable layer blocks too, since its 2 m sides
    // are far above the step height.
    const Case cases[] = {
        {R"(, "walkableLayers": ["DEFAULT"])", "DEFAULT", true},
        {R"(, "walkableLayers": ["DEFAULT"])", "PROP", false},
        {R"(, "walkableLayers": ["DEFAULT"], "notWalkableLayers": ["PROP"])", "PROP", true},
        {"", "PROP", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.navigation) + " block on " + test.blockLayer);
        Write("project.json", Project(test.navigation));
        Write("scenes/Yard.scene.json", YardScene(test.blockLayer));
        // The project was read when the content root was set, so the rewritten file takes effect
        // through this reload, which has to come before the scene is loaded and its mesh built.
        h.runtime().Get<ContentSystem>().ReloadProject();
        SceneManager::LoadScene("Yard");
        const NavMeshPath path = PathOf({-6, 0, 0}, {6, 0, 0});
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        // The path is complete in every case; whether the block is part of the mesh shows in the
        // bend.
        EXPECT_EQ(!Straight(path), test.blocked);
    }
}

TEST_F(NavigationScenes, BadNavigationSettingsAreReportedAndTheDefaultsUsed)
{
    Write("project.json", Project(R"(, "walkableLayers": ["NOPE"])"));
    h.runtime().Get<ContentSystem>().ReloadProject();
    SceneManager::LoadScene("Yard");
    EXPECT_TRUE(ErrorLogged("project.json: navigation.walkableLayers[0]: unknown layer 'NOPE'"));
    // The bend shows that a mesh was still built, with the block in it.
    EXPECT_FALSE(Straight(PathOf({-6, 0, 0}, {6, 0, 0})));
}

TEST_F(NavigationScenes, ABakedFileBesideTheSceneIsUsedAndABrokenOneFallsBackToBuilding)
{
    // The baked mesh has no block: a path through the middle is straight.
    NavMeshBuildInput floorOnly;
    navtest::AddFloor(floorOnly, {0, 0, 0}, 20.0f);
    // The baked file goes beside the scene file and has its name, with the extension navmesh in
    // place of scene.json.
    NavMesh::Build(navtest::TestSettings(), floorOnly)->Save(m_root / "scenes/Yard.navmesh");
    // No scene file has been loaded yet, so there is no place to look and the path is empty.
    EXPECT_EQ(NavigationSystem::BakedFileOf(SceneManager::GetActiveScene()), std::filesystem::path());

    SceneManager::LoadScene("Yard");
    EXPECT_EQ(NavigationSystem::BakedFileOf(SceneManager::GetActiveScene()), m_root / "scenes/Yard.navmesh");
    EXPECT_TRUE(Straight(PathOf({-6, 0, 0}, {6, 0, 0})));

    // Loading the scene again reads the file again. The error names it, and the bent path shows
    // that the mesh now comes from the colliders, block included.
    Write("scenes/Yard.navmesh", "not a mesh");
    SceneManager::LoadScene("Yard");
    EXPECT_TRUE(ErrorLogged("Yard.navmesh"));
    EXPECT_FALSE(Straight(PathOf({-6, 0, 0}, {6, 0, 0})));
}

TEST_F(NavigationScenes, BuildSettingsOutOfRangeAreReportedByNameAndTheDefaultsUsed)
{
    struct Case
    {
        const char* navigation;
        const char* message;
    };
    // Each case has one value out of range and a sensible one beside it, so the message must pick
    // out the right name. The limit on the agent height depends on the cell height: 255 x 0.1 m is
    // 25.5 m.
    const Case cases[] = {
        {R"("cellSize": 1e-30, "cellHeight": 0.1)", "cellSize must be at least 0.01 (got 1e-30)"},
        {R"("agentHeight": 1e30, "cellHeight": 0.1)",
         "agentHeight must be at most 255 cell heights (got 1e+30)"},
        {R"("cellHeight": 1e30, "cellSize": 0.25)", "cellHeight must be at most 100 (got 1e+30)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.navigation);
        // Written out here and not taken from Project, which already sets these keys.
        Write("project.json", std::string(R"({"layers": ["DEFAULT"],
            "scenes": [{"name": "Yard", "path": "scenes/Yard.scene.json"}],
            "navigation": {)") + test.navigation +
                                  "}}");
        h.runtime().Get<ContentSystem>().ReloadProject();
        SceneManager::LoadScene("Yard");
        EXPECT_TRUE(
            ErrorLogged(std::string("project.json: navigation: navigation build settings: ") + test.message));
        const NavMeshPath path = PathOf({-6, 0, 0}, {6, 0, 0});
        // The bad values are not clamped or used in part: the mesh from the defaults gives a
        // complete path that keeps clear of the block.
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
        EXPECT_TRUE(ClearsBlock(path));
    }
}

TEST_F(NavigationScenes, ACraftedBakedFileIsRefusedByNameAndTheMeshBuiltFromTheScene)
{
    // A floor without the block, baked, then given a NaN corner behind a good checksum.
    NavMeshBuildInput floorOnly;
    navtest::AddFloor(floorOnly, {0, 0, 0}, 20.0f);
    navtest::BakedFile file(NavMesh::Build(navtest::TestSettings(), floorOnly)->ToBytes());
    // This is a copy, so the change reaches the file through SetHeader.
    auto header = file.Header(0);
    header.bmin[1] = std::numeric_limits<float>::quiet_NaN();
    file.SetHeader(0, header);
    // Sealing makes the checksum match the changed bytes. Without it the file would be refused for
    // its checksum, and the check of the layer that this test is about would not be reached.
    const std::vector<std::uint8_t> bytes = file.Sealed();
    // The temporary stream is closed at the end of the statement, so the file is complete when the
    // scene loads.
    std::ofstream(m_root / "scenes/Yard.navmesh", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    SceneManager::LoadScene("Yard");
    EXPECT_TRUE(ErrorLogged("Yard.navmesh: navigation data has a bad layer 0: it has bmin[1] at nan"));
    const NavMeshPath path = PathOf({-6, 0, 0}, {6, 0, 0});
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(ClearsBlock(path)) << "built from the scene, block and all";
    NavMeshHit hit;
    EXPECT_TRUE(NavMeshQuery::SamplePosition({3, 0, 3}, hit, 1.0f, NavMeshArea::AllAreas));
}

TEST_F(NavigationScenes, AnObstacleCarvesItsScenesMeshWhileEnabledAndFollowsItsTransform)
{
    SceneManager::LoadScene("Yard");
    // The line at z = 6 passes the block, whose outline ends at 2.5, and is straight until the
    // door is put on it.
    const Vector3 from{-6, 0, 6};
    const Vector3 to{6, 0, 6};
    ASSERT_TRUE(Straight(PathOf(from, to)));

    GameObject* door = GameObject::Create("Door");
    door->transform()->SetPosition({0, 0, 6});
    auto* obstacle = door->AddComponent<NavMeshObstacle>();
    obstacle->SetShape(NavMeshObstacleShape::Box);
    // Standing at z = 6, the box covers z from 3 to 9. Widened by the radius it covers 2.5 to 9.5,
    // from the block's outline to past the end of the mesh at 9.25.
    obstacle->SetSize({1, 2, 6});
    obstacle->SetCenter({0, 1, 0});
    obstacle->SetCarving(true);
    // The mesh takes up changes to an obstacle during a frame, so every change in this test is
    // followed by a step before the next query.
    h.Step();
    NavMeshPath blocked = PathOf(from, to);
    EXPECT_FALSE(Straight(blocked));
    // The hole is 1 m by 3.5 m to each side of the door; 0.1 m is allowed for voxels.
    for (const Vector3& corner : blocked.corners())
        EXPECT_FALSE(std::fabs(corner.x) < 0.9f && std::fabs(corner.z - 6.0f) < 3.4f)
            << corner.x << " " << corner.z;

    door->transform()->SetPosition({0, 0, -6}); // off the line
    h.Step();
    // The old place must be healed as well as the new one carved, so both lines are asked.
    EXPECT_TRUE(Straight(PathOf(from, to)));
    EXPECT_FALSE(Straight(PathOf({-6, 0, -6}, {6, 0, -6})));

    obstacle->SetEnabled(false);
    h.Step();
    EXPECT_TRUE(Straight(PathOf({-6, 0, -6}, {6, 0, -6})));

    obstacle->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(Straight(PathOf({-6, 0, -6}, {6, 0, -6})));
    Destroy(door);
    // Two steps leave one frame for the destruction to take effect and another for the mesh to
    // close the hole.
    h.Step();
    h.Step();
    EXPECT_TRUE(Straight(PathOf({-6, 0, -6}, {6, 0, -6})));
}

TEST_F(NavigationScenes, AnAgentReportsItsHeadingAlongThePathAsItsBodyMovesAndNeverMovesIt)
{
    SceneManager::LoadScene("Yard");
    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({-6, 0, 0});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->SetSpeed(2.0f);
    // The agent is on the mesh as soon as it is added, and has its path as soon as the destination
    // is set; no frame is run in between.
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    agent->SetIsStopped(true); // the heading is reported all the same
    ASSERT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);

    // Copied because the agent moves on along its path during the loop, while the loop still
    // compares with the path as it was first found.
    std::vector<Vector3> corners(agent->corners().begin(), agent->corners().end());
    ASSERT_GT(corners.size(), 2u);
    // Corner 0 is the start, so steering begins at corner 1. The last corner is left out and
    // checked after the loop, as there is no further one to head for.
    for (std::size_t next = 1; next + 1 < corners.size(); ++next) {
        SCOPED_TRACE(next);
        const Vector3 body = walker->transform()->position();
        const Vector3 steering = agent->steeringTarget();
        EXPECT_NEAR((steering - corners[next]).magnitude(), 0.0f, 0.05f);
        const Vector3 velocity = agent->desiredVelocity();
        // The full speed is reported although the agent is stopped.
        EXPECT_NEAR(velocity.magnitude(), 2.0f, 0.01f);
        Vector3 towards = steering - body;
        // Just the direction on the ground is compared.
        towards.y = 0;
        EXPECT_GT(Vector3::Dot(velocity.normalized(), towards.normalized()), 0.99f);
        // The body walks to the corner; the agent follows it and heads for the next one.
        walker->transform()->SetPosition(corners[next]);
        h.Step();
        // The body must be exactly where the test put it, so the frame has not moved it.
        EXPECT_NEAR((walker->transform()->position() - corners[next]).magnitude(), 0.0f, 1e-5f);
    }
    EXPECT_NEAR((agent->steeringTarget() - corners.back()).magnitude(), 0.0f, 0.05f);
    // One straight leg is left, so the remaining distance is the distance to its end.
    EXPECT_NEAR(agent->remainingDistance(), (corners.back() - walker->transform()->position()).magnitude(),
                0.05f);

    walker->transform()->SetPosition(corners.back());
    // Without a step in between, the velocity must already reflect that the body has arrived.
    EXPECT_EQ(agent->desiredVelocity(), Vector3());

    // Disabling takes the agent off its path, and a destination is refused meanwhile. Enabling
    // puts it back on the mesh but does not bring the old path back.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({6, 0, 6}));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());

    // This is far outside the 20 m floor. The failed warp leaves the agent off the mesh, and from
    // there even a reachable destination is refused.
    walker->transform()->SetPosition({50, 0, 50});
    EXPECT_FALSE(agent->Warp({50, 0, 50}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({6, 0, 6}));
}

TEST_F(NavigationScenes, AnAgentInASceneFileAttachesOnceItsSceneHasLoaded)
{
    Write("scenes/Yard.scene.json", YardScene("DEFAULT", R"(,
        {"name": "Walker", "transform": {"localPosition": [-6, 0, 0]},
         "components": [{"type": "NavMeshAgent", "fields": {"speed": 4, "stoppingDistance": 0.5}}]})"));
    SceneManager::LoadScene("Yard");
    GameObject* walker = nullptr;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == "Walker") walker = root;
    ASSERT_NE(walker, nullptr);
    auto* agent = walker->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->speed(), 4.0f);
    EXPECT_EQ(agent->stoppingDistance(), 0.5f);
    // The agent is created while its scene is loading, so this holds only if it attaches once the
    // mesh is there.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_NEAR(agent->desiredVelocity().magnitude(), 4.0f, 0.01f);

    // A copy keeps the authored fields.
    GameObject* copy = Instantiate(*walker);
    EXPECT_EQ(copy->GetComponent<NavMeshAgent>()->speed(), 4.0f);
    // The copy attaches by itself, without a frame or a call.
    EXPECT_TRUE(copy->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

} // namespace

namespace {

TEST_F(NavigationScenes, OnlySolidStaticCollidersOfActiveObjectsMakeTheGeometry)
{
    Scene scene = SceneManager::CreateScene("Shapes");
    // New objects start in the active scene, so each is moved into the scene whose geometry is
    // collected.
    auto make = [&](const char* name, const Vector3& position) {
        GameObject* object = GameObject::Create(name);
        SceneManager::MoveGameObjectToScene(object, scene);
        object->transform()->SetPosition(position);
        return object;
    };
    // All the boxes share one spot, so one that is collected wrongly shows in the triangle count:
    // with the trigger it would be 36 instead of 24.
    make("Box", {0, 0, 0})->AddComponent<BoxCollider>();
    make("Trigger", {0, 0, 0})->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* falling = make("Falling", {0, 0, 0});
    falling->AddComponent<Rigidbody>();
    falling->AddComponent<BoxCollider>();
    GameObject* lift = make("Lift", {0, 0, 0});
    // A kinematic body does not fall, and its collider counts as standing still, unlike that of
    // the object above.
    lift->AddComponent<Rigidbody>()->SetIsKinematic(true);
    lift->AddComponent<BoxCollider>();
    make("Off", {0, 0, 0})->AddComponent<BoxCollider>()->SetEnabled(false);
    GameObject* hidden = make("Hidden", {0, 0, 0});
    hidden->AddComponent<BoxCollider>();
    hidden->SetActive(false);
    make("Walker", {0, 0, 0})->AddComponent<CharacterController>();
    auto* ball = make("Ball", {5, 1, 0})->AddComponent<SphereCollider>();
    ball->SetRadius(0.5f);
    auto* pillar = make("Pillar", {-5, 0, 0})->AddComponent<CapsuleCollider>();
    pillar->SetRadius(0.5f);
    pillar->SetHeight(3.0f);

    // Collects the triangles directly, so no mesh is built and no scene file is needed.
    const NavMeshBuildInput input = NavigationSystem::CollectGeometry(scene, NavigationProjectSettings());
    // Box and Lift: 12 triangles each; the ball and the pillar are tessellated.
    ASSERT_EQ(input.indices.size() % 3, 0u);
    // Triangles are told apart by the x of their centre: the boxes are at 0, the ball at 5 and the
    // pillar at -5.
    int boxTriangles = 0;
    for (std::size_t t = 0; t < input.indices.size() / 3; ++t) {
        Vector3 centre;
        for (int k = 0; k < 3; ++k)
            centre =
                centre + input.vertices[static_cast<std::size_t>(input.indices[t * 3 + k])] * (1.0f / 3.0f);
        if (std::fabs(centre.x) < 1.0f) ++boxTriangles;
    }
    EXPECT_EQ(boxTriangles, 24);
    for (const Vector3& vertex : input.vertices) {
        if (vertex.x > 3.0f) {
            // Every vertex of the tessellated ball lies on its surface, 0.5 m from the centre.
            EXPECT_NEAR((vertex - Vector3(5, 1, 0)).magnitude(), 0.5f, 1e-4f);
        } else if (vertex.x < -3.0f) {
            // Within the pillar: 1.5 m above and below its centre, 0.5 m around its axis.
            EXPECT_LE(std::fabs(vertex.y), 1.5f + 1e-4f);
            EXPECT_NEAR(std::hypot(vertex.x + 5.0f, vertex.z), 0.5f, 0.5f + 1e-4f);
        }
    }
    // The loop above sets just an upper bound. This shows that the pillar really reaches it: a
    // height of 3 m includes the round ends, so the top is at 1.5 m.
    float top = -1.0f;
    for (const Vector3& vertex : input.vertices)
        if (vertex.x < -3.0f) top = std::max(top, vertex.y);
    EXPECT_NEAR(top, 1.5f, 1e-4f);
}

} // namespace

namespace {

// The 20 m floor cut in two along x by a wall on a layer that is never walked on, with extra objects.
std::string WalledScene(const std::string& extra)
{
    // The wall is as long as the floor and 1 m thick, from z = -0.5 to 0.5, so there is no way
    // around it. As in YardScene, `extra` has to begin with a comma.
    return R"({"objects": [
        {"name": "Floor", "transform": {"localPosition": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Wall", "layer": "PROP", "transform": {"localPosition": [0, 1, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 2, 1]}}]})" +
           extra + R"(
    ]})";
}

// An object with an off-mesh link between two points of its own space.
std::string LinkObject(const std::string& name, const std::string& position, const std::string& fields)
{
    // Starts with a comma, so several of these can be joined and passed on as the extra objects of
    // a scene.
    return R"(,
        {"name": ")" +
           name + R"(", "transform": {"localPosition": )" + position +
           R"(}, "components": [{"type": "OffMeshLink", "fields": {)" + fields + "}}]}";
}

// The same fixture with PROP made not walkable. The wall of WalledScene then splits the floor into
// two halves that nothing but a link joins.
class NavigationLinks : public NavigationScenes
{
protected:
    void SetUp() override
    {
        // The base comes first, because it sets the folder that Write needs. By then it has read
        // its own project file, so the new one has to be reloaded.
        NavigationScenes::SetUp();
        Write("project.json", Project(R"(, "notWalkableLayers": ["PROP"])"));
        h.runtime().Get<ContentSystem>().ReloadProject();
    }

    bool WarningLogged(const std::string& text)
    {
        for (const std::string& message : h.log().messages(LogType::Warning))
            if (message.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NavigationLinks, TheScenesLinksGoIntoItsMeshAndAnAgentReportsTakingAndLeavingOne)
{
    // A disabled link is left out.
    Write("scenes/Yard.scene.json",
          WalledScene(
              LinkObject("Crate Link", "[0, 0, -1.5]", R"("startPoint": [0, 0, 0], "endPoint": [0, 0, 3])") +
              R"(,
        {"name": "Switched Off", "transform": {"localPosition": [6, 0, -1.5]},
         "components": [{"type": "OffMeshLink", "enabled": false, "fields": {"endPoint": [0, 0, 3]}}]})"));
    SceneManager::LoadScene("Yard");
    const std::shared_ptr<NavMesh> mesh = NavigationSystem::Current().meshOf(SceneManager::GetActiveScene());
    ASSERT_NE(mesh, nullptr);
    // The scene has two links, and the disabled one is not in the mesh.
    ASSERT_EQ(mesh->links().size(), 1u);
    // The object stands at z = -1.5 and the end is 3 m further in its own space, which makes 1.5.
    EXPECT_NEAR(mesh->links()[0].end.z, 1.5f, 1e-5f) << "in world space";
    const NavMeshPath over = PathOf({0, 0, -6}, {0, 0, 6});
    EXPECT_EQ(over.status(), NavMeshPathStatus::PathComplete);
    // The wall's hole ends 1 m from the middle, so both ends of the link at 1.5 m are on the mesh
    // and give no cause for a warning.
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);

    GameObject* walker = GameObject::Create("Walker");
    walker->transform()->SetPosition({0, 0, -6});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->SetRadius(0.4f);
    std::vector<std::string> reports;
    NavMeshLinkData taken;
    // Both handlers write to one list, so the order of the reports can be compared as a whole. The
    // number is the link's index in the mesh, 0 for the only one.
    agent->OnBeginLink.Add([&](const NavMeshLinkData& link) {
        reports.push_back("begin " + std::to_string(link.linkIndex));
        taken = link;
        EXPECT_TRUE(agent->isOnOffMeshLink());
    });
    agent->OnEndLink.Add([&] { reports.push_back("end"); });
    ASSERT_TRUE(agent->SetDestination({0, 0, 6}));
    // The body walks along the heading, as a character's motor moves it (through the wall: nothing
    // stops it here); the reports come at the frame start after the agent took or left the link.
    const float dt = 0.05f;
    // The limit of 300 frames, 15 s of walking, ends the loop if the agent does not arrive.
    for (int frame = 0; frame < 300 && agent->remainingDistance() > 0.1f; ++frame) {
        walker->transform()->SetPosition(walker->transform()->position() + agent->desiredVelocity() * dt);
        const bool onLink = agent->isOnOffMeshLink();
        // Counted before the step, to show that the step in which the agent takes or leaves the
        // link does not itself deliver the report.
        const std::size_t before = reports.size();
        h.Step(dt);
        if (onLink != agent->isOnOffMeshLink()) {
            EXPECT_EQ(reports.size(), before) << "not before the next frame";
        }
    }
    // One more frame lets a report that is still waiting come in.
    h.Step(dt);
    EXPECT_EQ(reports, (std::vector<std::string>{"begin 0", "end"}));
    EXPECT_NEAR(taken.startPosition.z, -1.5f, 0.05f);
    EXPECT_NEAR(taken.endPosition.z, 1.5f, 0.05f);
    EXPECT_NEAR(walker->transform()->position().z, 6.0f, 0.2f);

    // A handler's exception is logged with the agent's object; the reports go on.
    reports.clear();
    // Added beside the first handler, which keeps recording. The walk back must give the same two
    // reports although one handler throws.
    agent->OnBeginLink.Add([](const NavMeshLinkData&) { throw std::runtime_error("handler failed"); });
    ASSERT_TRUE(agent->SetDestination({0, 0, -6}));
    for (int frame = 0; frame < 300 && agent->remainingDistance() > 0.1f; ++frame) {
        walker->transform()->SetPosition(walker->transform()->position() + agent->desiredVelocity() * dt);
        h.Step(dt);
    }
    h.Step(dt);
    EXPECT_EQ(reports, (std::vector<std::string>{"begin 0", "end"}));
    // The link is crossed the other way now, so its start and end are exchanged in the report.
    EXPECT_NEAR(taken.startPosition.z, 1.5f, 0.05f) << "the way it is crossed";
    EXPECT_NEAR(taken.endPosition.z, -1.5f, 0.05f);
    // The link was taken once since the throwing handler was added, so there is one exception.
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
}

TEST_F(NavigationLinks, ALinkThatMissesTheMeshIsReportedByItsObjectAndABadOneRefusedByItsField)
{
    // Ends are in the object's own space: -1.5 + 3 gives the 1.5 in both messages. The first link
    // ends far beyond the floor, the second 4 m above it, and the third is good and must cause no
    // warning.
    Write("scenes/Yard.scene.json",
          WalledScene(LinkObject("Off The Floor", "[0, 0, -1.5]", R"("endPoint": [30, 0, 3])") +
                      LinkObject("In The Air", "[3, 0, -1.5]", R"("endPoint": [0, 4, 3])") +
                      LinkObject("Sound", "[-3, 0, -1.5]", R"("endPoint": [0, 0, 3])")));
    SceneManager::LoadScene("Yard");
    EXPECT_TRUE(
        WarningLogged("scene 'Yard': the off-mesh link on 'Off The Floor' does not reach the navigation "
                      "mesh at its end (30, 0, 1.5) within its radius 0.5: paths never take it"));
    EXPECT_TRUE(
        WarningLogged("scene 'Yard': the off-mesh link on 'In The Air' lands -4 m from the height of its "
                      "end (3, 4, 1.5), more than the step height 0.4"));
    // Exactly two, so the good link was not reported.
    EXPECT_EQ(h.log().Count(LogType::Warning), 2u);

    struct Case
    {
        const char* fields;
        const char* message;
    };
    // A field out of range stops the whole scene from loading, while a link that misses the mesh
    // is just warned about.
    const Case cases[] = {
        {R"("radius": 0)", "radius: must be from 0.01 to 10, got 0"},
        {R"("area": 1)", "area: must be from 0 to 15 and not 1 (not walkable), got 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Write("scenes/Yard.scene.json", WalledScene(LinkObject("Bad", "[0, 0, 0]", c.fields)));
        // If nothing is thrown, this text stays, fails both searches below and shows in the
        // failure that the scene loaded.
        std::string message = "(loaded)";
        try {
            SceneManager::LoadScene("Yard");
        } catch (const ContentException& e) {
            message = e.what();
        }
        EXPECT_NE(message.find("scenes/Yard.scene.json"), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

TEST_F(NavigationLinks, LinksSetWrongByCodeOrPastTheMeshsLimitAreLeftOutByNameAndTheRestKept)
{
    Scene scene = SceneManager::CreateScene("Links");
    auto link = [&](const std::string& name) {
        GameObject* object = GameObject::Create(name);
        SceneManager::MoveGameObjectToScene(object, scene);
        return object->AddComponent<OffMeshLink>();
    };
    // The setters take values that a scene file is refused for, so it is the collecting of the
    // geometry that has to catch them.
    link("Shrunk")->SetRadius(0.0f);
    link("Unwalked")->SetArea(NavMeshArea::NotWalkable);
    // One link too many, numbered from 0: with a limit of 1024, 'Link 1024' is the first one left
    // out. The two bad links above take up no room, or an earlier name would be reported.
    for (int i = 0; i < NavMesh::MAX_LINKS + 1; ++i)
        link("Link " + std::to_string(i));
    const NavMeshBuildInput input = NavigationSystem::CollectGeometry(scene, NavigationProjectSettings());
    EXPECT_EQ(input.links.size(), static_cast<std::size_t>(NavMesh::MAX_LINKS));
    // What is left must be accepted as input for a mesh, so one bad link does not cost the scene
    // its navigation.
    EXPECT_NO_THROW(input.Validate());
    EXPECT_TRUE(ErrorLogged("scene 'Links': 'Shrunk' is left out of the navigation mesh: off-mesh link: its "
                            "radius must be from 0.01 to 10 (got 0)"));
    EXPECT_TRUE(ErrorLogged("scene 'Links': 'Unwalked' is left out"));
    EXPECT_TRUE(
        ErrorLogged("scene 'Links': more than 1024 off-mesh links, 'Link 1024' and the ones after it are "
                    "left out of the navigation mesh"));
}

} // namespace

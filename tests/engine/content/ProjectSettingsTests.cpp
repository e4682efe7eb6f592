/*
 * Checks project settings from two sides. ShippedProject reads the real project through a plain
 * harness and holds its layers, tags and first scene to what the game expects. Project writes its
 * own project.json, calls ReloadProject and looks for the values in the places they are applied
 * to: the clock, the quality state, the physics masks and a caller's own navigation struct. Its
 * last test feeds in broken files and checks that the settings in use stay as they were.
 */
#include "ContentTestSupport.h"

#include "engine/runtime/Time.h"

using contenttest::ContentTest;
using engine::ProjectSettings;

namespace {

// The content pack's own project.json, as the harness finds it (VEX_SOURCE_DIR/content).
class ShippedProject : public ::testing::Test
{
protected:
    void SetUp() override { contenttest::RegisterTestTypes(); }
    // Constructed with the fixture, so it already exists when SetUp registers the test types.
    engine::testing::Harness h;
};

// Ties a layer name to its bit position, which is what masks are built from.
struct LayerNumber
{
    const char* name;
    int layer;
};

// The layers the game's code names (LayersAndTags.Layers).
const LayerNumber LAYERS[] = {
    {"DEFAULT", 0},
    {"TRANSPARENT_FX", 1},
    {"IGNORE_RAYCAST", 2},
    {"WATER", 4},
    {"UI", 5},
    {"PLAYER_COLLIDERS", 8},
    {"EFFECT_COLLIDERS", 9},
    {"WEAPON", 10},
    {"ENEMY", 11},
    {"PLAYER", 12},
    {"GRENADE", 13},
    {"ENEMY_COLLIDERS", 14},
    {"NO_DIRECTIONAL_LIGHT", 15},
    {"DINAMYC_OBJECT", 16},
    {"BLOOD_WALL", 17},
    {"ITEM", 18},
    {"IGNORE_PLAYER", 19},
    {"RAGDOLL", 20},
    {"ZOMBIE_BODY_PART", 21},
    {"SOLDIER", 22},
    {"SOLDIER_COLLIDER", 23},
    {"PREVIEW", 24},
    {"DINAMYC_OBJECT_NO_REALTIME_LIGHT", 25},
};

// Names must map to exact numbers because a mask is a sum of powers of two. The composite mask
// below uses layers 14, 16, 17, 21, 23 and 25: 16384 + 65536 + 131072 + 2097152 + 8388608 +
// 33554432 = 44253184.
TEST_F(ShippedProject, HasTheLayersAndTagsTheGameNames)
{
    const ProjectSettings& project = ProjectSettings::Current();
    for (const LayerNumber& expected : LAYERS) {
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(project.NameToLayer(expected.name), expected.layer);
    }
    // These nine and the 23 in the table make up the 32 layers, so a layer named in the project
    // but absent from the table fails here.
    for (int unnamed : {3, 6, 7, 26, 27, 28, 29, 30, 31})
        EXPECT_EQ(project.LayerToName(unnamed), "") << unnamed;
    // The composite masks of the game come out of the names.
    EXPECT_EQ(project.GetMask({"ENEMY_COLLIDERS", "DINAMYC_OBJECT", "BLOOD_WALL", "ZOMBIE_BODY_PART",
                               "SOLDIER_COLLIDER", "DINAMYC_OBJECT_NO_REALTIME_LIGHT"}),
              44253184u);
    // The whole list is compared, so an added, missing or reordered tag fails too.
    const std::vector<std::string> tags = {
        "Untagged",       "Respawn", "Finish",        "EditorOnly", "MainCamera", "Player",
        "GameController", "Item",    "Blood Wall",    "Zombie",     "Glass",      "Civil",
        "Soldier",        "Cat",     "Jump Obstacle", "Explosive",  "Turret"};
    EXPECT_EQ(project.tags, tags);
}

// The boot scene itself holds the game's persistent services, so the game's tests load it
// (tests/game/services); here only what the engine reads of the project.
TEST_F(ShippedProject, ListsTheBootSceneFirstAndAppliesItsSettings)
{
    const ProjectSettings& project = ProjectSettings::Current();
    // Stops the test before the first element of an empty list is read.
    ASSERT_FALSE(project.scenes.empty());
    EXPECT_EQ(project.scenes[0].name, "Boot");
    EXPECT_EQ(project.scenes[0].path, "scenes/Boot.scene.json");
    // Compared with the project's own value rather than a literal, so this checks that the setting
    // is applied, not what it is.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), project.time.fixedTimestep);
    EXPECT_EQ(h.runtime().quality().targetFrameRate, project.quality.targetFrameRate);
}

class Project : public ContentTest
{
};

// A reader's own struct filled from the project's "navigation" object. Its zero defaults differ
// from the values in the file, so a field that is not read shows up.
struct Navigation
{
    float agentRadius = 0.0f;
    int tileSize = 0;
    void VisitFields(engine::FieldVisitor& visitor)
    {
        engine::Field(visitor, "agentRadius", agentRadius);
        engine::Field(visitor, "tileSize", tileSize);
    }
};

TEST_F(Project, AppliesTimeAndQualityAndExposesPhysicsAndNavigation)
{
    Write("project.json", R"({
        "time": {"fixedTimestep": 0.01, "maximumDeltaTime": 0.1},
        "quality": {"targetFrameRate": 60, "vSyncCount": 1, "shadows": "HardOnly", "masterTextureLimit": 1},
        "physics": {"queriesHitTriggers": false, "ignoredCollisions": [{"a": 8, "b": 19}]},
        "navigation": {"agentRadius": 0.3, "tileSize": 32}
    })");
    content().ReloadProject();
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(h.runtime().time().maximumDeltaTime, 0.1f);
    const engine::QualityState& quality = h.runtime().quality();
    EXPECT_EQ(quality.targetFrameRate, 60);
    EXPECT_EQ(quality.vSyncCount, 1);
    EXPECT_EQ(quality.shadows, engine::ShadowQuality::HardOnly);
    EXPECT_EQ(quality.masterTextureLimit, 1);

    const engine::PhysicsProjectSettings& physics = content().project().physics;
    EXPECT_FALSE(physics.queriesHitTriggers);
    // The file lists the pair as 8 and 19 and it is asked for here as 19 and 8: an ignored pair
    // has no direction.
    EXPECT_FALSE(physics.LayersCollide(19, 8));
    EXPECT_TRUE(physics.LayersCollide(8, 8));
    // Every bit is set but the 19th, so layer 8 still collides with itself. Layer 0 is in no
    // ignored pair and keeps all 32 bits.
    EXPECT_EQ(physics.CollisionMaskOf(8), ~(1u << 19));
    EXPECT_EQ(physics.CollisionMaskOf(0), 0xFFFFFFFFu);

    Navigation navigation;
    content().project().ReadNavigation(navigation);
    EXPECT_FLOAT_EQ(navigation.agentRadius, 0.3f);
    EXPECT_EQ(navigation.tileSize, 32);
}

TEST_F(Project, ABrokenProjectIsAContentErrorAndChangesNothing)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Several cases sit right at a limit: a time step of 0 where it must be above 0, and layer 32
    // where 31 is the last. Others are wrong only in relation to another value, such as a maximum
    // of 0.05 below a fixed step of 0.1.
    const Case cases[] = {
        {R"({"layers": ["DEFAULT", "DEFAULT"]})",
         "project.json: layers[1]: the layer name 'DEFAULT' is used twice"},
        {R"({"tags": ["Player"]})", "project.json: tags: the tag 'Untagged' is missing"},
        {R"({"time": {"fixedTimestep": 0}})", "project.json: time.fixedTimestep: must be above 0"},
        {R"({"time": {"fixedTimestep": 0.1, "maximumDeltaTime": 0.05}})",
         "project.json: time.maximumDeltaTime: must be at least the fixed time step"},
        {R"({"scenes": [{"name": "A", "path": "a.scene.json"}, {"name": "A", "path": "b.scene.json"}]})",
         "project.json: scenes[1].name: the scene name 'A' is listed twice"},
        {R"({"physics": {"ignoredCollisions": [{"a": 3, "b": 32}]}})",
         "project.json: physics.ignoredCollisions[0]: layers are from 0 to 31"},
        {R"({"quality": {"shadows": "Soft"}})", "project.json: quality.shadows: unknown value 'Soft' for "
                                                "ShadowQuality (expected one of Disable, HardOnly, "
                                                "All)"},
        {R"({"scene": []})", "project.json: scene: unknown field"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        Write("project.json", test.text);
        // The error has to come before anything is applied. The case with a maximumDeltaTime of
        // 0.05 would otherwise replace the 0.25 checked below, and the files without scenes would
        // empty the list of three.
        EXPECT_EQ(ErrorOf([&] { content().ReloadProject(); }), test.message);
        EXPECT_EQ(content().project().scenes.size(), 3u) << "the settings in use stay";
        EXPECT_FLOAT_EQ(h.runtime().time().maximumDeltaTime, 0.25f);
    }
}

} // namespace

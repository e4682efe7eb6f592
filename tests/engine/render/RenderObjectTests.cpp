/*
 * Checks the drawable objects beside materials and particles: meshes, lines, trails, lights, light
 * probes, textures, instanced draws and the registration of their types. The tests feed in good
 * and bad input and verify that a refused call throws and leaves the earlier state as it was.
 * Instanced draws are not looked at as pixels: DrawMeshInstanced records a batch in the current
 * RenderSystem, the tests read the list back, and the next frame empties it. Tests that need a
 * scene or frame time create a harness first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/content/ContentException.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/FieldTree.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

using engine::Vector3;

namespace {

TEST(Mesh, TrianglesMustNameExistingVerticesInThrees)
{
    engine::Mesh mesh;
    rendertest::FillUnitCube(mesh);
    EXPECT_EQ(mesh.bounds().size(), Vector3(1, 1, 1));
    mesh.SetTriangles({0, 1, 2, 2, 1, 3});
    // The second argument picks the sub-mesh. Writing to index 1 extends the mesh to two, and
    // triangles() then joins both lists: 6 + 3 = 9 indices.
    mesh.SetTriangles({4, 5, 6}, 1);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_EQ(mesh.triangles().size(), 9u);

    // Two indices do not form a whole triangle. In the next call index 8 lies just past the cube's
    // vertices.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), engine::ArgumentException);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 8}), engine::ArgumentException);
    // Both failed calls aimed at sub-mesh 0, which keeps its six indices, so the list is checked
    // before it replaces the old one.
    EXPECT_EQ(mesh.GetTriangles(0).size(), 6u) << "a rejected list changes nothing";
    EXPECT_THROW(mesh.GetTriangles(2), engine::ArgumentOutOfRangeException);
}

TEST(Mesh, LoadedContentIsCheckedAndNamesTheField)
{
    // Builds by hand the field tree of a mesh with three vertices and one sub-mesh. Array elements
    // are children with an empty name; object fields carry theirs.
    engine::FieldNode root;
    engine::FieldNode::Children fields;
    engine::FieldNode vertices;
    vertices.isArray = true;
    engine::FieldNode::Children points;
    for (int i = 0; i < 3; ++i) {
        engine::FieldNode point;
        point.value = Vector3(static_cast<float>(i), 0, 0);
        points.emplace_back("", point);
    }
    vertices.value = points;
    engine::FieldNode indices;
    indices.isArray = true;
    engine::FieldNode::Children numbers;
    // The vertices are numbered 0 to 2, so the last index, 5, is the bad one.
    for (std::int64_t index : {0, 1, 5}) {
        engine::FieldNode number;
        number.value = index;
        numbers.emplace_back("", number);
    }
    indices.value = numbers;
    engine::FieldNode subMesh;
    subMesh.value = engine::FieldNode::Children{{"triangles", indices}};
    engine::FieldNode subMeshes;
    subMeshes.isArray = true;
    subMeshes.value = engine::FieldNode::Children{{"", subMesh}};
    fields.emplace_back("vertices", vertices);
    fields.emplace_back("subMeshes", subMeshes);
    root.value = fields;

    engine::Mesh mesh;
    // The path has to be set before the check, because the error message starts with it.
    mesh.SetAssetPath("models/Crate.mesh.json");
    engine::FieldApply apply(root, [](engine::Object* object) { return object; });
    // Applying the fields accepts the bad index; only OnAfterLoad checks the indices against the
    // vertices, once both have been read.
    mesh.VisitFields(apply);
    try {
        mesh.OnAfterLoad();
        // Reached only if nothing was thrown; FAIL also leaves the test.
        FAIL() << "the bad index was accepted";
    } catch (const engine::ContentException& error) {
        // In the message, "index 2" is the position in the triangle list and 5 is the value found
        // there.
        EXPECT_STREQ(error.what(),
                     "models/Crate.mesh.json: subMeshes[0].triangles: index 2 is 5, outside the 3 vertices");
    }
}

TEST(LineRenderer, PointsInLocalSpaceFollowTheObject)
{
    engine::testing::Harness h;
    engine::GameObject* laser = engine::GameObject::Create("Laser");
    laser->transform()->SetPosition(Vector3(0, 1, 0));
    auto* line = laser->AddComponent<engine::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPosition(1, Vector3(0, 0, 5));
    EXPECT_EQ(line->GetWorldPosition(1), Vector3(0, 0, 5)) << "world space by default";
    // The stored points stay as they are and are only read differently: (0, 0, 5) is now relative
    // to the object at (0, 1, 0), giving (0, 1, 5) in the world.
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->GetWorldPosition(1), Vector3(0, 1, 5));
    EXPECT_EQ(line->bounds().max(), Vector3(0, 1, 5));
    // Two points allow the indices 0 and 1, so 2 and -1 are both refused.
    EXPECT_THROW(line->SetPosition(2, Vector3()), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(line->GetPosition(-1), engine::ArgumentOutOfRangeException);
    // GetPosition returns the point as it was stored, without the object's transform.
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 5));
}

TEST(TrailRenderer, RecordsMovementAndForgetsOldPoints)
{
    engine::testing::Harness h; // 0.02 s frames
    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    auto* trail = arrow->AddComponent<engine::TrailRenderer>();
    // 0.1 s is five frames. The four steps below stay within it, so no point expires while the
    // arrow moves.
    trail->SetTime(0.1f);
    trail->SetMinVertexDistance(0.5f);
    for (int frame = 0; frame < 4; ++frame) {
        arrow->transform()->SetPosition(Vector3(0, 0, 0.3f * static_cast<float>(frame)));
        h.Step();
    }
    // 0, 0.3 (too close), 0.6, 0.9 (too close): two points.
    ASSERT_EQ(trail->positionCount(), 2);
    // Points are ordered from oldest to newest. Distance is measured from the last recorded point,
    // so 0.9 is only 0.3 away from 0.6 and is skipped.
    EXPECT_EQ(trail->GetPosition(1), Vector3(0, 0, 0.6f));
    trail->SetEnabled(false);
    arrow->transform()->SetPosition(Vector3(0, 0, 5));
    // By now the first point is about 0.12 s old, past the limit, yet it remains: a disabled trail
    // does not drop points either.
    h.Steps(3);
    EXPECT_EQ(trail->positionCount(), 2) << "a disabled trail records nothing";
    trail->SetEnabled(true);
    // Eight steps are 0.16 s, enough to expire the two old points. The one at the arrow's position
    // stays, although the arrow has stood still for longer than the trail time.
    h.Steps(8);
    ASSERT_EQ(trail->positionCount(), 1) << "older points expired";
    EXPECT_EQ(trail->GetPosition(0), Vector3(0, 0, 5));
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// Supplies a mesh, a material with instancing turned on and 40 matrices, so that a plain draw of
// up to 40 instances is valid and a test changes only what it wants refused.
class InstancingTest : public ::testing::Test
{
protected:
    engine::testing::Harness h;
    std::unique_ptr<engine::Mesh> quad = std::make_unique<engine::Mesh>();
    std::unique_ptr<engine::Material> decal = std::make_unique<engine::Material>("Decals/Instanced");
    std::vector<engine::Matrix4x4> matrices = std::vector<engine::Matrix4x4>(40);

    void SetUp() override
    {
        rendertest::FillUnitCube(*quad);
        decal->SetName("Blood");
        decal->SetEnableInstancing(true);
        // Matrix i moves its instance i units along x, which lets a test recognise a matrix by its
        // translation column.
        for (std::size_t i = 0; i < matrices.size(); ++i)
            matrices[i] = engine::Matrix4x4::Translate(Vector3(static_cast<float>(i), 0, 0));
    }
};

TEST_F(InstancingTest, DrawsAreRecordedWithTheirCountsAndACopyOfTheProperties)
{
    engine::Camera* camera = rendertest::MakeMainCamera();
    engine::MaterialPropertyBlock block;
    std::vector<engine::Vector4> custom(40, engine::Vector4(0.25f, 0.5f, 0.25f, 0.5f));
    block.SetVectorArray("_CustomData", custom);
    std::vector<engine::SphericalHarmonicsL2> probes(40);
    block.CopySHCoefficientArraysFrom(probes);

    // Draws 30 of the 40 matrices. The batch keeps just those 30, whereas the property arrays are
    // kept at their full length of 40.
    engine::Graphics::DrawMeshInstanced(quad.get(), 0, decal.get(), matrices, 30, &block,
                                        engine::ShadowCastingMode::Off, false, 0, camera,
                                        engine::LightProbeUsage::CustomProvided);
    // Shrinks the caller's array after the draw; the recorded batch must still show 40 entries.
    block.SetVectorArray("_CustomData", std::vector<engine::Vector4>(2));
    // Leaves out the block, so the second batch must report that it has no properties.
    engine::Graphics::DrawMeshInstanced(quad.get(), 0, decal.get(), matrices, 40);

    auto batches = engine::RenderSystem::Current().drawBatches();
    ASSERT_EQ(batches.size(), 2u);
    const engine::DrawBatch& first = batches[0];
    EXPECT_EQ(first.count, 30);
    ASSERT_EQ(first.matrices.size(), 30u);
    // The last matrix kept is number 29, and column 3 holds its translation.
    EXPECT_EQ(first.matrices[29].GetColumn(3), engine::Vector4(29, 0, 0, 1));
    EXPECT_EQ(first.material.get(), decal.get());
    EXPECT_EQ(first.camera.get(), camera);
    EXPECT_EQ(first.castShadows, engine::ShadowCastingMode::Off);
    EXPECT_FALSE(first.receiveShadows);
    EXPECT_EQ(first.lightProbeUsage, engine::LightProbeUsage::CustomProvided);
    EXPECT_TRUE(first.hasProperties);
    EXPECT_EQ(first.properties.GetVectorArray(engine::Shader::PropertyToID("_CustomData")).size(), 40u)
        << "the block is copied at the call";
    EXPECT_EQ(first.properties.shCoefficients().size(), 40u);
    EXPECT_FALSE(batches[1].hasProperties);
    EXPECT_EQ(batches[1].count, 40);

    h.Step();
    EXPECT_TRUE(engine::RenderSystem::Current().drawBatches().empty()) << "batches last until the next frame";
}

TEST_F(InstancingTest, BadDrawsAreRefusedAndRecordNothing)
{
    // Each row breaks one rule and leaves the other settings valid, so the throw can be put down
    // to that rule.
    struct Case
    {
        const char* label;
        int subMesh;
        int count;
        bool instancingMaterial;
        bool deviceInstancing;
    };
    const Case cases[] = {
        {"more instances than matrices", 0, 41, true, true},
        {"negative count", 0, -1, true, true},
        {"missing sub-mesh", 1, 10, true, true},
        {"material without instancing", 0, 10, false, true},
        {"device without instancing", 0, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both switches are set again for each row, so an earlier row's setting does not carry
        // over.
        decal->SetEnableInstancing(c.instancingMaterial);
        h.runtime().device().supportsInstancing = c.deviceInstancing;
        // The rows may throw different types, so the common base class is expected.
        EXPECT_THROW(
            engine::Graphics::DrawMeshInstanced(quad.get(), c.subMesh, decal.get(), matrices, c.count),
            engine::Exception);
        EXPECT_TRUE(engine::RenderSystem::Current().drawBatches().empty());
    }
    EXPECT_THROW(engine::Graphics::DrawMeshInstanced(nullptr, 0, decal.get(), matrices, 1),
                 engine::ArgumentNullException);
    // 1100 matrices are more than the counts used below, so the refusal of 1024 comes from the
    // limit per draw and not from too few matrices.
    std::vector<engine::Matrix4x4> many(1100);
    // The last row turned this off; without restoring it the next draws would fail for the wrong
    // reason.
    h.runtime().device().supportsInstancing = true;
    decal->SetEnableInstancing(true);
    EXPECT_THROW(engine::Graphics::DrawMeshInstanced(quad.get(), 0, decal.get(), many, 1024),
                 engine::ArgumentOutOfRangeException);
    // 1023 is the largest count accepted. One batch in the list afterwards also shows that the
    // refused draws left nothing behind.
    engine::Graphics::DrawMeshInstanced(quad.get(), 0, decal.get(), many, 1023);
    EXPECT_EQ(engine::RenderSystem::Current().drawBatches().size(), 1u);
}

TEST(LightProbes, InterpolationGivesTheStoredAmbientProbe)
{
    engine::testing::Harness h;
    engine::SphericalHarmonicsL2 ambient;
    ambient.AddAmbientLight(engine::Color(0.2f, 0.3f, 0.4f));
    engine::RenderSettings::SetAmbientProbe(ambient);
    engine::RenderSystem::Current().SetAmbientProbeOcclusion(engine::Vector4(0.5f, 1, 1, 1));

    std::vector<Vector3> positions = {{0, 0, 0}, {10, 2, 3}, {-5, 0, 8}};
    std::vector<engine::SphericalHarmonicsL2> light(3);
    std::vector<engine::Vector4> occlusion(3);
    // No probes are placed in this scene, so each of the three positions receives the ambient
    // probe and the ambient occlusion set above.
    engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(positions, light, occlusion);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(light[i], ambient);
        EXPECT_EQ(occlusion[i], engine::Vector4(0.5f, 1, 1, 1));
    }
    EXPECT_EQ(light[1].ambientColor(), engine::Color(0.2f, 0.3f, 0.4f));
    engine::SphericalHarmonicsL2 single;
    engine::LightProbes::GetInterpolatedProbe(Vector3(1, 1, 1), single);
    EXPECT_EQ(single, ambient);

    // Three positions need three results, so an output with room for two is refused.
    std::vector<engine::SphericalHarmonicsL2> tooSmall(2);
    EXPECT_THROW(
        engine::LightProbes::CalculateInterpolatedLightAndOcclusionProbes(positions, tooSmall, occlusion),
        engine::ArgumentException);
    // The first index selects the colour channel, 0 to 2, so 3 is out of range.
    EXPECT_THROW(engine::SphericalHarmonicsL2()(3, 0), engine::IndexOutOfRangeException);

    // Still zero, so the interpolation calls above did not cause a rebuild; only the explicit
    // request counts as one.
    EXPECT_EQ(engine::RenderSystem::Current().lightProbeRebuildCount(), 0);
    engine::LightProbes::Tetrahedralize();
    EXPECT_EQ(engine::RenderSystem::Current().lightProbeRebuildCount(), 1);
}

TEST(Light, KeepsItsValuesAndCopiesThem)
{
    engine::testing::Harness h;
    engine::GameObject* muzzle = engine::GameObject::Create("ep_light");
    auto* light = muzzle->AddComponent<engine::Light>();
    light->SetColor(engine::Color::yellow());
    light->SetIntensity(3.5f);
    light->SetEnabled(false);
    // Instantiating a component returns the matching component on the copy, with the disabled
    // state taken over too.
    auto* copy = engine::Instantiate(*light);
    EXPECT_EQ(copy->color(), engine::Color::yellow());
    EXPECT_FLOAT_EQ(copy->intensity(), 3.5f);
    EXPECT_FALSE(copy->enabled());
}

TEST(Renderer, KeepsItsSortingOrderAndCopiesIt)
{
    engine::testing::Harness h;
    engine::GameObject* sparks = engine::GameObject::Create("Sparks");
    sparks->AddComponent<engine::ParticleSystem>();
    // Only the particle system was added; its renderer came with it.
    auto* renderer = sparks->GetComponent<engine::ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder(), 0);
    renderer->SetSortingOrder(-3);
    auto* copy = engine::Instantiate(*renderer);
    EXPECT_EQ(copy->sortingOrder(), -3);
}

TEST(RenderTypes, AreRegisteredUnderTheirClassNames)
{
    engine::TypeRegistry registry;
    engine::RegisterRenderTypes(registry);
    // Registering twice is deliberate: the second call must neither throw nor spoil the lookups
    // below.
    engine::RegisterRenderTypes(registry);
    for (const char* name : {"Camera", "Light", "MeshFilter", "MeshRenderer", "SkinnedMeshRenderer",
                             "LineRenderer", "TrailRenderer", "ParticleSystem", "ParticleSystemRenderer"})
        EXPECT_NE(registry.FindComponent(name), nullptr) << name;
    for (const char* name : {"Material", "Mesh", "Texture"})
        EXPECT_NE(registry.FindAsset(name), nullptr) << name;
    // The system's entry lists one required component type.
    EXPECT_EQ(registry.FindComponent("ParticleSystem")->required().size(), 1u);
}

TEST(Texture, RejectsSizesThatAreNotPositive)
{
    engine::Texture texture(4, 4);
    // A width of zero is refused before anything is stored, so the old width of 4 remains.
    EXPECT_THROW(texture.SetSize(0, 4), engine::ArgumentOutOfRangeException);
    EXPECT_EQ(texture.width(), 4);
}

} // namespace

/*
 * Checks how materials are shared, copied and stored. A renderer holds a shared material until its
 * own material is asked for; then it makes a private copy, puts that in the slot and destroys it
 * when the slot is replaced or the renderer goes. The fixture builds one shared material inside a
 * harness and hands out renderers that point at it, while the plain tests work on Material objects
 * directly. Further cases cover property lookup by name and id, saving and loading through field
 * visitors, and what an instantiated renderer takes along.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "engine/core/Hash.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/FieldTree.h"
#include "engine/scene/Instantiate.h"
#include "engine/testing/Harness.h"

using engine::Material;
using engine::MeshRenderer;

namespace {

class MaterialTest : public ::testing::Test
{
protected:
    engine::testing::Harness h;
    // Declared after the harness, so it is destroyed before it. The fixture keeps ownership;
    // renderers receive the raw pointer only.
    std::unique_ptr<Material> shared = std::make_unique<Material>("Zombie/Body");

    void SetUp() override
    {
        shared->SetName("Skin");
        shared->SetFloat("_DissolverAmount", 0.0f);
        shared->SetColor(engine::Color::red());
    }
    MeshRenderer* MakeRenderer(const char* name)
    {
        MeshRenderer* renderer = engine::GameObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared.get());
        return renderer;
    }
};

TEST_F(MaterialTest, EachRendererGetsItsOwnCopyWhileTheSharedMaterialStaysUntouched)
{
    MeshRenderer* a = MakeRenderer("a");
    MeshRenderer* b = MakeRenderer("b");

    // The first call creates the copy and writes it into the slot, which is why sharedMaterial()
    // below no longer returns the asset.
    Material* own = a->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->name(), "Skin (Instance)");
    EXPECT_EQ(own->shaderName(), "Zombie/Body");
    EXPECT_EQ(own->color(), engine::Color::red());
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy takes the slot";

    own->SetFloat("_DissolverAmount", 0.75f);
    EXPECT_FLOAT_EQ(own->GetFloat("_DissolverAmount"), 0.75f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_DissolverAmount"), 0.0f);
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    // Asking b for its material makes a second copy, so the two renderers never share one.
    EXPECT_NE(b->material(), own);

    // Setting the shared material on the shared asset reaches every renderer that still uses it.
    shared->SetFloat("_DissolverAmount", 0.25f);
    // Renderer a left the shared asset when its copy was made, so it keeps 0.75 and does not see
    // 0.25.
    EXPECT_FLOAT_EQ(a->material()->GetFloat("_DissolverAmount"), 0.75f);
}

TEST_F(MaterialTest, ACopyGoesWhenItsSlotIsReplacedOrItsRendererIsDestroyed)
{
    MeshRenderer* a = MakeRenderer("a");
    // A Ref tests false once its object has been destroyed, so it can watch the copy's lifetime
    // where a raw pointer would dangle.
    engine::Ref<Material> first = a->material();
    a->SetSharedMaterial(shared.get());
    EXPECT_FALSE(first) << "the replaced copy is destroyed";
    EXPECT_EQ(a->sharedMaterial(), shared.get());

    engine::Ref<Material> second = a->material();
    EXPECT_TRUE(second);
    // Destroying the object takes the renderer and its copy along, but not the shared asset, which
    // the renderer does not own.
    engine::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(second);
    EXPECT_TRUE(shared->IsAlive());
}

TEST_F(MaterialTest, MaterialsCopiesEverySlotAndEmptySlotsStayEmpty)
{
    MeshRenderer* renderer = MakeRenderer("a");
    // A renderer with no material yields null instead of making a copy of nothing.
    EXPECT_EQ(engine::GameObject::Create("bare")->AddComponent<MeshRenderer>()->material(), nullptr);
    Material second("Standard");
    Material* slots[] = {shared.get(), &second, nullptr};
    renderer->SetSharedMaterials(slots);
    std::vector<Material*> own = renderer->materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0], shared.get());
    EXPECT_NE(own[1], &second);
    EXPECT_EQ(own[2], nullptr);
    // All slots were replaced in one call: the shared list now holds the same two copies, and the
    // null stays in third place.
    EXPECT_EQ(renderer->sharedMaterials(), own);
}

TEST(Material, PropertiesByNameAndByIdAreTheSameValues)
{
    engine::Texture skin(64, 32);
    Material material;
    // The id is the plain hash of the name, so ids can be computed without a material or a
    // registry.
    EXPECT_EQ(engine::Shader::PropertyToID("_Radius"), engine::StringToHash("_Radius"));

    material.SetFloat("_Radius", 2.5f);
    material.SetInt("_Mode", 3);
    material.SetColor("_Tint", engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    material.SetVector("_Offset", engine::Vector4(1, 2, 3, 4));
    material.SetMainTexture(&skin);

    EXPECT_FLOAT_EQ(material.GetFloat(engine::Shader::PropertyToID("_Radius")), 2.5f);
    EXPECT_EQ(material.GetInt(engine::Shader::PropertyToID("_Mode")), 3);
    EXPECT_EQ(material.GetColor(engine::Shader::PropertyToID("_Tint")),
              engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(material.GetVector(engine::Shader::PropertyToID("_Offset")), engine::Vector4(1, 2, 3, 4));
    // The main texture is an ordinary property stored under _MainTex, so both getters read the
    // same entry.
    EXPECT_EQ(material.GetTexture("_MainTex"), &skin);
    EXPECT_EQ(material.mainTexture(), &skin);
    EXPECT_TRUE(material.HasProperty("_Radius"));

    // Missing values read as zero; overwriting keeps one value per id.
    EXPECT_FALSE(material.HasProperty("_Missing"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Missing"), nullptr);
    material.SetFloat(engine::Shader::PropertyToID("_Radius"), 4.0f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Radius"), 4.0f);
    // Five entries are _Radius, _Mode, _Tint, _Offset and _MainTex. Reading _Missing added none,
    // and the second write to _Radius replaced its value.
    EXPECT_EQ(material.properties().size(), 5u);
}

TEST(Material, CopiesAreIndependentAndFieldsRoundTrip)
{
    engine::testing::Harness h;
    engine::Texture skin(8, 8);
    Material original("Unlit/Texture");
    original.SetName("Decal");
    original.SetEnableInstancing(true);
    original.SetFloat("_Cutoff", 0.5f);
    original.SetColor(engine::Color::green());
    original.SetMainTexture(&skin);

    // The copy constructor keeps the name as it is; the "(Instance)" suffix appears only on copies
    // made by a renderer.
    Material copy(original);
    EXPECT_EQ(copy.name(), "Decal");
    EXPECT_TRUE(copy.enableInstancing());
    copy.SetFloat("_Cutoff", 0.9f);
    EXPECT_FLOAT_EQ(original.GetFloat("_Cutoff"), 0.5f);

    // One VisitFields serves both directions: the capture visitor writes the fields into a tree,
    // and the apply visitor reads them back into an empty material.
    engine::FieldCapture capture;
    original.VisitFields(capture);
    Material loaded;
    // The resolver returns each object reference unchanged, so the loaded material must point at
    // the very same texture.
    engine::FieldApply apply(capture.root(), [](engine::Object* object) { return object; });
    loaded.VisitFields(apply);
    EXPECT_EQ(loaded.shaderName(), "Unlit/Texture");
    EXPECT_TRUE(loaded.enableInstancing());
    EXPECT_FLOAT_EQ(loaded.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(loaded.color(), engine::Color::green());
    EXPECT_EQ(loaded.mainTexture(), &skin);
}

TEST_F(MaterialTest, InstantiatedRenderersKeepTheirMaterialsAndPropertyBlocks)
{
    MeshRenderer* renderer = MakeRenderer("a");
    renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    renderer->SetReceiveShadows(false);
    // Cloned before either renderer has asked for its own material, so both still refer to the
    // shared asset.
    engine::GameObject* copy = engine::Instantiate(*renderer->gameObject());
    MeshRenderer* copied = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copied->sharedMaterial(), shared.get());
    EXPECT_EQ(copied->shadowCastingMode(), engine::ShadowCastingMode::Off);
    EXPECT_FALSE(copied->receiveShadows());
    EXPECT_NE(copied->material(), renderer->material());

    engine::MaterialPropertyBlock block;
    block.SetFloat("_Glow", 1.0f);
    renderer->SetPropertyBlock(block);
    // Changing the block after it was set must not reach the renderer: the value read back is
    // still 1.0, so SetPropertyBlock stores a copy.
    block.SetFloat("_Glow", 2.0f);
    engine::MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_TRUE(renderer->HasPropertyBlock());
    EXPECT_FLOAT_EQ(read.GetFloat(engine::Shader::PropertyToID("_Glow")), 1.0f);
}

} // namespace

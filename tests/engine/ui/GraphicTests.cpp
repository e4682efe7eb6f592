/*
 * Checks how UI graphics become vertex meshes and when that work is done. Setters on a graphic
 * mark it dirty, and the rebuild pass at the end of a frame, run here by h.Step(), regenerates the
 * mesh; tests therefore change properties, step, and then read vertices or a rebuild count. Images
 * are checked for fill geometry, texture coordinates, colour and native size, and text for markup
 * parsing and for skipping needless rebuilds. Custom graphics and a late-frame probe, attached as
 * ordinary components, make the timing of the pass visible.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// A custom mesh graphic: one quad per `cells`, side by side across the rectangle; counts its rebuilds.
class CountingGraphic : public Graphic
{
public:
    // Goes up by one for each run of the hook and is not reset, so the tests compare running
    // totals across frames.
    int populateCalls = 0;
    // A plain field, so changing it marks nothing dirty; a test must also cause a rebuild, for
    // instance by resizing, before the mesh follows.
    int cells = 1;

protected:
    void OnPopulateMesh(VertexHelper& vh) override
    {
        ++populateCalls;
        // Dropping whatever the helper still holds makes quadCount() equal to cells after a
        // rebuild, instead of growing by that much each time.
        vh.Clear();
        const Rect r = rectTransform()->rect();
        const float width = r.width / static_cast<float>(cells);
        for (int i = 0; i < cells; ++i) {
            std::array<UIVertex, 4> quad;
            const float x0 = r.x + width * static_cast<float>(i);
            // The corners run lower-left, upper-left, upper-right, lower-right, so vertices 0 and
            // 2 of a quad are opposite corners. Quad i starts at vertex 4 * i, which is how the
            // test finds the third quad at vertex 8.
            const std::array<Vector2, 4> corners = {Vector2(x0, r.yMin()), Vector2(x0, r.yMax()),
                                                    Vector2(x0 + width, r.yMax()),
                                                    Vector2(x0 + width, r.yMin())};
            for (std::size_t k = 0; k < 4; ++k) {
                quad[k].position = Vector3(corners[k].x, corners[k].y, 0.0f);
                quad[k].color = vertexColor();
            }
            vh.AddUIVertexQuad(quad);
        }
    }
};

// Reads, in its late-frame hook, how often the graphic has been rebuilt so far this frame.
class LateFrameProbe : public Behaviour
{
public:
    // Must be set before the first frame is stepped, because the hook dereferences it without a
    // null check.
    CountingGraphic* graphic = nullptr;
    // Starts at -1 so that a hook that did not run can be told from one that saw no rebuilds.
    int seen = -1;
    void OnLateFrame() override { seen = graphic->populateCalls; }
};

// The area covered by a mesh's triangles.
float MeshArea(const Graphic& graphic)
{
    const VertexHelper& mesh = graphic.mesh();
    float area = 0.0f;
    const std::vector<int>& indices = mesh.indices();
    // Writing the bound as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // around for an empty index list. A mesh without triangles gives an area of 0.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3& a = mesh.GetVertex(indices[i]).position;
        const Vector3& b = mesh.GetVertex(indices[i + 1]).position;
        const Vector3& c = mesh.GetVertex(indices[i + 2]).position;
        // Half the cross product of two edges, made positive so that winding does not matter. For
        // (0, 0), (0, 100), (25, 100) the product is 0 * 100 - 25 * 100 = -2500, giving 1250; two
        // such triangles make the 2500 of a quarter fill. Overlapping triangles would be counted
        // twice, so doubled geometry shows up as too much area.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

} // namespace

TEST_F(UIFixture, RebuildPassCallsTheHookOncePerDirtyGraphicAfterTheLateFrame)
{
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rectA = MakeRect(*canvas->transform(), "A", 0, 0, 100, 50);
    auto* a = rectA->gameObject()->AddComponent<CountingGraphic>();
    RectTransform* rectB = MakeRect(*canvas->transform(), "B", 200, 0, 100, 50);
    auto* b = rectB->gameObject()->AddComponent<CountingGraphic>();
    auto* probe = GameObject::Create("Probe")->AddComponent<LateFrameProbe>();
    // Both graphics and the probe exist before the first step, so the late-frame hook runs in the
    // same frame as the first rebuild and can show which comes first.
    probe->graphic = a;

    h.Step();
    EXPECT_EQ(probe->seen, 0) << "not yet rebuilt in the late frame";
    EXPECT_EQ(a->populateCalls, 1) << "activation marks a new graphic dirty";
    EXPECT_EQ(b->populateCalls, 1);

    h.Step();
    EXPECT_EQ(a->populateCalls, 1) << "nothing dirty, nothing rebuilt";

    // Five separate marks would cost five rebuilds if setters did the work themselves. The last
    // colour must win, since the mesh is built after both calls.
    a->SetColor(Color::red());
    a->SetColor(Color::blue());
    a->SetMaterialDirty();
    a->SetLayoutDirty();
    EXPECT_TRUE(a->isVerticesDirty());
    h.Step();
    EXPECT_EQ(a->populateCalls, 2) << "several marks, one rebuild";
    EXPECT_EQ(b->populateCalls, 1) << "the other graphic was clean";
    // One pass clears the vertex, material and layout flags together; a flag left set would put
    // the graphic through the next pass again.
    EXPECT_FALSE(a->isVerticesDirty());
    EXPECT_FALSE(a->isMaterialDirty());
    EXPECT_FALSE(a->isLayoutDirty());
    // Fatal on failure, because reading vertex 0 of an empty mesh would be out of range.
    ASSERT_EQ(a->quadCount(), 1);
    EXPECT_EQ(a->vertex(0).color, Color32(Color::blue()));

    a->SetMaterialDirty();
    h.Step();
    EXPECT_EQ(a->populateCalls, 2) << "a material change does not rebuild the vertices";

    a->gameObject()->SetActive(false);
    // Marked while inactive, to show that the request costs nothing until the object returns;
    // reactivation then leads to a single rebuild, taking the count from 2 to 3.
    a->SetVerticesDirty();
    h.Step();
    EXPECT_EQ(a->populateCalls, 2) << "inactive graphics are not rebuilt";
    a->gameObject()->SetActive(true);
    h.Step();
    EXPECT_EQ(a->populateCalls, 3) << "coming back marks it dirty";

    rectA->SetSizeDelta(Vector2(300, 50));
    // Set after the resize but before the step, so the rebuild triggered by the new size already
    // uses it. The width of 300 splits into three quads of 100, and the third begins at 200.
    a->cells = 3;
    h.Step();
    EXPECT_EQ(a->populateCalls, 4) << "a size change rebuilds";
    ASSERT_EQ(a->quadCount(), 3);
    EXPECT_NEAR(a->vertex(8).position.x, 0.0f + 200.0f, 1e-3f) << "third quad starts two thirds in";
}

TEST_F(UIFixture, ForceUpdateCanvasesRebuildsAtOnce)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* graphic =
        MakeRect(*canvas->transform(), "G", 0, 0, 10, 10)->gameObject()->AddComponent<CountingGraphic>();
    // Runs the pass outside the frame loop and leaves the graphic clean, so the step that follows
    // must not raise the count to 2.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(graphic->populateCalls, 1);
    h.Step();
    EXPECT_EQ(graphic->populateCalls, 1);
}

TEST_F(UIFixture, DestroyingAQueuedGraphicIsSafe)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* graphic =
        MakeRect(*canvas->transform(), "G", 0, 0, 10, 10)->gameObject()->AddComponent<CountingGraphic>();
    // Marked explicitly, so the graphic is waiting for a rebuild when its object goes.
    graphic->SetVerticesDirty();
    DestroyImmediate(graphic->gameObject());
    // The pass now runs with the marked graphic destroyed. The pointer must not be read from here
    // on, so getting past this call is the whole check.
    h.Step();
    SUCCEED();
}

TEST_F(UIFixture, FillAmountIsClampedBySetterAndLoad)
{
    struct Case
    {
        float set;
        float expected;
    };
    // NaN has a row of its own because it fails ordered comparisons and can slip through a clamp
    // built from them; here it must become 0. Infinity is above the range and ends at 1.
    const Case cases[] = {{0.3f, 0.3f},
                          {1.5f, 1.0f},
                          {-0.2f, 0.0f},
                          {1.0f, 1.0f},
                          {0.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Bar", 0, 0, 100, 10);
    for (const Case& c : cases) {
        // The getter is read without stepping a frame, so the clamp has to happen in the setter
        // and not in the mesh rebuild.
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.expected) << c.set;
    }
}

namespace {
struct FillCase
{
    const char* name;
    FillMethod method;
    // What the number means depends on the method: in the table 0 is left for horizontal fills but
    // bottom for vertical and radial 360 ones, and 1 is right or top.
    int origin;
    bool clockwise;
    float amount;
    // Kept apart from amount because an angle and the area it sweeps in a square agree at certain
    // angles and not in general. An eighth turn from the top is a triangle of 50 * 50 / 2 = 1250,
    // exactly 0.125 of 10000, whereas a sixteenth would cover about 518 and not 625.
    float areaFraction;
    Rect bounds; // of the filled part, in the rectangle's local space (pivot at the lower left)
};

// A 100 x 100 rectangle; the radial cases use fills whose covered share equals the fill.
const FillCase FILL_CASES[] = {
    {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0, 0, 25, 100}},
    {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {75, 0, 25, 100}},
    {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0, 0, 100, 50}},
    {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0, 50, 100, 50}},
    {"radial 360 a quarter from the bottom, clockwise",
     FillMethod::Radial360,
     0,
     true,
     0.25f,
     0.25f,
     {0, 0, 50, 50}},
    {"radial 360 a quarter from the bottom, counter-clockwise",
     FillMethod::Radial360,
     0,
     false,
     0.25f,
     0.25f,
     {50, 0, 50, 50}},
    {"radial 360 an eighth from the top", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {50, 50, 50, 50}},
    {"radial 360 full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0, 100, 100}},
    {"radial 180 half from the bottom", FillMethod::Radial180, 0, true, 0.5f, 0.5f, {0, 0, 50, 100}},
    {"radial 90 half about the lower-left corner",
     FillMethod::Radial90,
     0,
     true,
     0.5f,
     0.5f,
     {0, 0, 100, 100}},
    {"radial 90 full", FillMethod::Radial90, 3, false, 1.0f, 1.0f, {0, 0, 100, 100}},
    {"empty", FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {0, 0, 0, 0}},
};
} // namespace

TEST_F(UIFixture, FilledImageQuadsFollowTheFillMethod)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Fill", 0, 0, 100, 100);
    image->SetType(ImageType::Filled);
    for (const FillCase& c : FILL_CASES) {
        // One image serves the whole table, so each row sets all four fill properties; a skipped
        // one would carry over from the previous row.
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        h.Step();
        // Area alone cannot tell a left fill from a right one, as both cover 2500. The bounds
        // below settle that: x from 0 to 25 against 75 to 100.
        EXPECT_NEAR(MeshArea(*image), c.areaFraction * 10000.0f, 1.0f) << c.name;
        // An exact comparison works because the table stores a literal zero. An empty mesh has no
        // vertices, so the bounds loop would leave its starting values in place and the checks
        // after it would mean nothing.
        if (c.areaFraction == 0.0f) {
            EXPECT_EQ(image->quadCount(), 0) << c.name;
            continue;
        }
        // The minimum starts far above and the maximum far below the rectangle, so the first
        // vertex replaces both.
        Vector2 min(1e9f, 1e9f);
        Vector2 max(-1e9f, -1e9f);
        for (const UIVertex& vertex : image->mesh().vertices()) {
            min = Vector2::Min(min, Vector2(vertex.position.x, vertex.position.y));
            max = Vector2::Max(max, Vector2(vertex.position.x, vertex.position.y));
        }
        EXPECT_NEAR(min.x, c.bounds.xMin(), 1e-2f) << c.name;
        EXPECT_NEAR(min.y, c.bounds.yMin(), 1e-2f) << c.name;
        EXPECT_NEAR(max.x, c.bounds.xMax(), 1e-2f) << c.name;
        EXPECT_NEAR(max.y, c.bounds.yMax(), 1e-2f) << c.name;
    }
}

TEST_F(UIFixture, ImageQuadCarriesSpriteUVsAndColour)
{
    Sprite sprite(Rect(32, 64, 64, 32), Vector2(256, 128));
    // The rectangle divided by the texture size, as minimum then maximum: 32 / 256 = 0.125, 64 /
    // 128 = 0.5, (32 + 64) / 256 = 0.375 and (64 + 32) / 128 = 0.75.
    EXPECT_EQ(sprite.outerUV(), Vector4(0.125f, 0.5f, 0.375f, 0.75f));
    EXPECT_EQ(Sprite().outerUV(), Vector4(0, 0, 1, 1)) << "no texture size: the whole texture";

    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Icon", 10, 20, 100, 50);
    image->SetSprite(&sprite);
    image->SetColor(Color(1, 0, 0, 0.5f));
    h.Step();
    ASSERT_EQ(image->quadCount(), 1);
    // Vertices are in the rectangle's local space, so the placement at (10, 20) does not appear in
    // them.
    EXPECT_EQ(image->vertex(0).position, Vector3(0, 0, 0));
    EXPECT_EQ(image->vertex(2).position, Vector3(100, 50, 0));
    EXPECT_EQ(image->vertex(0).uv0, Vector2(0.125f, 0.5f));
    EXPECT_EQ(image->vertex(2).uv0, Vector2(0.375f, 0.75f));
    // An alpha of 0.5 is 127.5 on the byte scale and is rounded up.
    EXPECT_EQ(image->vertex(1).color, Color32(255, 0, 0, 128));

    // Filled horizontally halfway: the UVs are cut with the quad.
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Horizontal);
    image->SetFillAmount(0.5f);
    h.Step();
    EXPECT_EQ(image->vertex(2).position, Vector3(50, 50, 0));
    // Half of the span from 0.125 to 0.375 ends at 0.25. The vertical coordinate stays at 0.75, so
    // the picture is cropped rather than squeezed.
    EXPECT_EQ(image->vertex(2).uv0, Vector2(0.25f, 0.75f));
}

TEST_F(UIFixture, OverrideSpriteAndNativeSize)
{
    Sprite base(Rect(0, 0, 64, 32), Vector2(256, 256));
    Sprite over(Rect(0, 0, 20, 30), Vector2(256, 256));
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Icon", 0, 0, 10, 10);
    image->rectTransform()->SetAnchorMax(Vector2(1, 1)); // stretched: the native size closes the anchors

    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(10, 10)) << "no sprite: nothing";

    image->SetSprite(&base);
    EXPECT_EQ(image->overrideSprite(), &base) << "without an override, the sprite shows";
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->anchorMax(), image->rectTransform()->anchorMin());
    // The size comes from the sprite's own rectangle, not from its 256 x 256 texture. With the
    // anchors together, sizeDelta and the rectangle's size are the same thing.
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));

    image->SetOverrideSprite(&over);
    // The override changes what is shown and measured but leaves the assigned sprite in place,
    // which is what lets clearing it bring the base sprite back.
    EXPECT_EQ(image->sprite(), &base);
    EXPECT_EQ(image->activeSprite(), &over);
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(20, 30));
    image->SetOverrideSprite(nullptr);
    EXPECT_EQ(image->overrideSprite(), &base);
}

TEST_F(UIFixture, SpriteAtlasFindsSpritesByIndexAndName)
{
    // Held by unique_ptr so that one sprite can be destroyed while the atlas still lists it.
    auto first = std::make_unique<Sprite>();
    first->SetName("coin");
    auto second = std::make_unique<Sprite>();
    second->SetName("heart");
    SpriteAtlas atlas;
    atlas.Add(first.get());
    atlas.Add(second.get());
    EXPECT_EQ(atlas.GetSprite(1), second.get());
    // With two sprites the valid indices are 0 and 1; one past the end and a negative index both
    // give null.
    EXPECT_EQ(atlas.GetSprite(2), nullptr);
    EXPECT_EQ(atlas.GetSprite(-1), nullptr);
    EXPECT_EQ(atlas.GetSprite("coin"), first.get());
    EXPECT_EQ(atlas.GetSprite("shield"), nullptr);
    second.reset();
    EXPECT_EQ(atlas.GetSprite("heart"), nullptr) << "a destroyed sprite is not found";
}

TEST_F(UIFixture, RichTextParsesMarkup)
{
    struct Case
    {
        const char* text;
        bool rich;
        // The text left once recognised tags are removed. A sprite tag leaves one placeholder
        // character here and puts its index in sprites, in reading order; unknown or malformed
        // tags stay as written.
        const char* parsed;
        std::vector<int> sprites;
        // Counts characters, not bytes: the accented word takes five bytes but counts as 4, and a
        // sprite placeholder of three bytes counts as one.
        int characters;
    };
    const Case cases[] = {
        {"<color=green>Action</color>:{0}", true, "Action:{0}", {}, 10},
        {"<sprite=12> +5", true, "\xEF\xBF\xBC +5", {12}, 4},
        {"<sprite=21> <b>x</b> <sprite index=3>", true, "\xEF\xBF\xBC x \xEF\xBF\xBC", {21, 3}, 5},
        {"one<br>two", true, "one\ntwo", {}, 7},
        {"<size=40><i>big</i></size>", true, "big", {}, 3},
        {"<unknown>text", true, "<unknown>text", {}, 13},
        {"1 < 2 and 3 > 2", true, "1 < 2 and 3 > 2", {}, 15},
        {"<noparse><b>raw</b></noparse>!", true, "<b>raw</b>!", {}, 11},
        {"<sprite=x>", true, "<sprite=x>", {}, 10},
        {"caf\xC3\xA9", true, "caf\xC3\xA9", {}, 4},
        {"<b>plain</b>", false, "<b>plain</b>", {}, 12},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = MakeRect(*canvas->transform(), "Label", 0, 0, 100, 20)->gameObject()->AddComponent<Text>();
    for (const Case& c : cases) {
        // Set for each row because the label is reused and the last row turns markup off. The
        // results are read without stepping a frame.
        text->SetRichText(c.rich);
        text->SetText(c.text);
        EXPECT_EQ(text->parsedText(), c.parsed) << c.text;
        EXPECT_EQ(text->inlineSprites(), c.sprites) << c.text;
        EXPECT_EQ(text->characterCount(), c.characters) << c.text;
    }
}

TEST_F(UIFixture, TextRebuildsOnChangeOrWhenForced)
{
    Font font;
    // Stands in for a material; the test compares its address and nothing else.
    NamedObject fontMaterial("font material");
    font.SetMaterial(&fontMaterial);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* text = MakeRect(*canvas->transform(), "Label", 0, 0, 100, 20)->gameObject()->AddComponent<Text>();
    text->SetFont(&font);
    EXPECT_EQ(text->fontMaterial(), &fontMaterial) << "the font's material by default";
    NamedObject own("own material");
    text->SetFontMaterial(&own);
    EXPECT_EQ(text->fontMaterial(), &own);

    h.Step();
    // Setting the font and then the material before the first frame still leads to one rebuild.
    const int afterFirst = text->rebuildCount();
    EXPECT_EQ(afterFirst, 1);
    text->SetText("Score");
    text->SetText("Score");
    h.Step();
    EXPECT_EQ(text->rebuildCount(), 2);
    text->SetText("Score");
    h.Step();
    EXPECT_EQ(text->rebuildCount(), 2) << "the same string does not rebuild";

    text->SetText("Score 10");
    // Rebuilds inside the call and clears the dirty flag, which keeps the next step from doing the
    // same work again.
    text->ForceMeshUpdate();
    EXPECT_EQ(text->rebuildCount(), 3) << "rebuilt at once";
    EXPECT_FALSE(text->isVerticesDirty());
    h.Step();
    EXPECT_EQ(text->rebuildCount(), 3) << "and not again at the end of the frame";
}

TEST_F(UIFixture, InstantiateCopiesGraphicFields)
{
    Sprite sprite(Rect(0, 0, 8, 8), Vector2(8, 8));
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Template", 5, 6, 70, 80);
    image->SetSprite(&sprite);
    image->SetColor(Color::green());
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Vertical);
    image->SetFillAmount(0.4f);
    image->SetRaycastTarget(false);

    // Given a component, Instantiate hands back the matching component on the copy. The sprite is
    // shared by pointer, not cloned, and because both objects have the same parent their world
    // positions agree too.
    auto* copy = Instantiate(*image, canvas->transform());
    EXPECT_EQ(copy->sprite(), &sprite);
    EXPECT_EQ(copy->color(), Color::green());
    EXPECT_EQ(copy->type(), ImageType::Filled);
    EXPECT_EQ(copy->fillMethod(), FillMethod::Vertical);
    EXPECT_FLOAT_EQ(copy->fillAmount(), 0.4f);
    EXPECT_FALSE(copy->raycastTarget());
    EXPECT_EQ(copy->rectTransform()->sizeDelta(), Vector2(70, 80));
    EXPECT_EQ(copy->rectTransform()->position(), image->rectTransform()->position());
}

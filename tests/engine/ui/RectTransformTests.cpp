/*
 * Checks how anchors, pivot, size and position produce a rectangle, and the screen-side features
 * built on that. The layout tests place children under a 400 x 300 parent and compare with results
 * worked by hand, reading them straight after the setters because layout does not wait for a
 * frame. Canvas scaling and screen resizes do need h.Step() to take effect. The later tests turn
 * screen points into rectangle points, directly or through an installed camera projection, and
 * combine canvas groups from an object up through its ancestors.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using uitest::UIFixture;

namespace {

// The label names the table row, since a failure inside a loop would otherwise point to the same
// line for each case. The tolerance absorbs float rounding.
void ExpectVec(const Vector2& actual, const Vector2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// A parent rectangle of 400 x 300 centred on its pivot, placed and scaled as given.
RectTransform* MakeParent(const Vector3& position = Vector3::zero(), float scale = 1.0f)
{
    // The object has no parent, so the local position and scale given here are also its world
    // placement, and its rectangle runs from (-200, -150) to (200, 150).
    RectTransform* parent = uitest::RectOf(GameObject::CreateWithRect("Parent"));
    parent->SetSizeDelta(Vector2(400.0f, 300.0f));
    parent->SetLocalPosition(position);
    parent->SetLocalScale(Vector3(scale, scale, scale));
    return parent;
}

RectTransform* MakeChild(RectTransform& parent, const std::string& name = "Child")
{
    GameObject* child = GameObject::CreateWithRect(name);
    // Passing false keeps the child's local pose; keeping the world pose instead would work the
    // parent's position and scale into the child's values.
    child->transform()->SetParent(&parent, false);
    return uitest::RectOf(child);
}

struct RectCase
{
    // Fields down to parentScale are inputs, the rest are expected results. The size is the anchor
    // span times the parent's size plus sizeDelta, the rectangle starts at minus pivot times size,
    // and the anchored position is measured from the point that the pivot picks between the
    // anchors. With insets, 400 - 20 = 380 and 300 - 40 = 260, so the rectangle starts at (-190,
    // -130).
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 sizeDelta;
    Vector2 anchoredPosition;
    Vector3 parentPosition;
    float parentScale;
    // In the child's own space, where the pivot is the origin; parent position and scale do not
    // affect it.
    Rect expectedRect;
    // The pivot as seen from the parent's pivot. For the top-left case the anchor is at (-200,
    // 150), and adding (10, -10) gives (-190, 140).
    Vector2 expectedLocal;
    Vector2 expectedWorldMin; // bottom-left corner
    Vector2 expectedWorldMax; // top-right corner
};

// Worked by hand against a parent rectangle of (-200, -150, 400, 300).
const RectCase RECT_CASES[] = {
    {"centred anchors",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {10, 20},
     {0, 0, 0},
     1.0f,
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5},
     {60, 45}},
    {"stretched to the parent",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {0, 0, 0},
     1.0f,
     {-200, -150, 400, 300},
     {0, 0},
     {-200, -150},
     {200, 150}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-20, -40},
     {5, -10},
     {0, 0, 0},
     1.0f,
     {-190, -130, 380, 260},
     {5, -10},
     {-185, -140},
     {195, 120}},
    {"top-left corner, pivot top-left",
     {0, 1},
     {0, 1},
     {0, 1},
     {80, 40},
     {10, -10},
     {0, 0, 0},
     1.0f,
     {0, -40, 80, 40},
     {-190, 140},
     {-190, 100},
     {-110, 140}},
    {"stretched horizontally only",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0},
     {-100, 30},
     {0, 0},
     {0, 0, 0},
     1.0f,
     {-150, 0, 300, 30},
     {0, 0},
     {-150, 0},
     {150, 30}},
    {"anchors apart, pivot bottom-right",
     {0.25f, 0.5f},
     {0.75f, 1},
     {1, 0},
     {0, 0},
     {0, 0},
     {0, 0, 0},
     1.0f,
     {-200, 0, 200, 150},
     {100, 0},
     {-100, 0},
     {100, 150}},
    {"parent moved and scaled",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {100, 50},
     {10, 20},
     {100, 50, 0},
     2.0f,
     {-50, -25, 100, 50},
     {10, 20},
     {20, 40},
     {220, 140}},
};

} // namespace

TEST_F(UIFixture, RectMathsMatchHandWorkedCases)
{
    for (const RectCase& c : RECT_CASES) {
        // Each row gets a new parent and child, so no anchor or size is inherited from the row
        // before.
        RectTransform* parent = MakeParent(c.parentPosition, c.parentScale);
        RectTransform* child = MakeChild(*parent);
        child->SetAnchorMin(c.anchorMin);
        child->SetAnchorMax(c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchoredPosition);

        ExpectRect(child->rect(), c.expectedRect, c.name);
        ExpectVec(Vector2(child->localPosition().x, child->localPosition().y), c.expectedLocal, c.name);
        // Reads the input back, to catch a round trip through the local position that loses or
        // shifts the value.
        ExpectVec(child->anchoredPosition(), c.anchoredPosition, c.name);
        std::array<Vector3, 4> corners;
        // The corners come as bottom-left, top-left, top-right, bottom-right, which is why corners
        // 1 and 3 mix one coordinate of the minimum with one of the maximum. In the scaled case
        // the local minimum (-40, -5) becomes (-40 * 2 + 100, -5 * 2 + 50) = (20, 40).
        child->GetWorldCorners(corners);
        ExpectVec(Vector2(corners[0].x, corners[0].y), c.expectedWorldMin, c.name);
        ExpectVec(Vector2(corners[1].x, corners[1].y), Vector2(c.expectedWorldMin.x, c.expectedWorldMax.y),
                  c.name);
        ExpectVec(Vector2(corners[2].x, corners[2].y), c.expectedWorldMax, c.name);
        ExpectVec(Vector2(corners[3].x, corners[3].y), Vector2(c.expectedWorldMax.x, c.expectedWorldMin.y),
                  c.name);
    }
}

TEST_F(UIFixture, OffsetsMoveOneCornerEach)
{
    RectTransform* child = MakeChild(*MakeParent());
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(1, 1));
    child->SetSizeDelta(Vector2(0, 0));

    // Moves the lower-left corner while the upper-right stays; the next call does the reverse. If
    // either moved the other corner, the read-back below would differ.
    child->SetOffsetMin(Vector2(10, 20));
    child->SetOffsetMax(Vector2(-30, -40));

    ExpectVec(child->offsetMin(), Vector2(10, 20), "offsetMin");
    ExpectVec(child->offsetMax(), Vector2(-30, -40), "offsetMax");
    // The size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 - 20 = -60. The corners
    // move in from the parent's edges, for example -200 + 10 = -190 and 200 - 30 = 170.
    ExpectVec(child->sizeDelta(), Vector2(-40, -60), "sizeDelta");
    std::array<Vector3, 4> corners;
    child->GetWorldCorners(corners);
    ExpectVec(Vector2(corners[0].x, corners[0].y), Vector2(-190, -130), "bottom-left");
    ExpectVec(Vector2(corners[2].x, corners[2].y), Vector2(170, 110), "top-right");
}

TEST_F(UIFixture, ParentResizeKeepsAnchoredPositionsAndStretchesChildren)
{
    RectTransform* parent = MakeParent();
    RectTransform* stretched = MakeChild(*parent, "Stretched");
    stretched->SetAnchorMin(Vector2(0, 0));
    stretched->SetAnchorMax(Vector2(1, 1));
    stretched->SetSizeDelta(Vector2(-20, -20));
    RectTransform* corner = MakeChild(*parent, "Corner");
    corner->SetAnchorMin(Vector2(0, 1));
    corner->SetAnchorMax(Vector2(0, 1));
    corner->SetPivot(Vector2(0, 1));
    corner->SetSizeDelta(Vector2(80, 40));
    corner->SetAnchoredPosition(Vector2(10, -10));
    // Hangs from the top-right corner of the stretched child, so it moves correctly only if the
    // resize travels down two levels.
    RectTransform* grandchild = MakeChild(*stretched, "Grandchild");
    grandchild->SetAnchorMin(Vector2(1, 1));
    grandchild->SetAnchorMax(Vector2(1, 1));
    grandchild->SetAnchoredPosition(Vector2(-5, -5));

    // The parent now runs from (-400, -300) to (400, 300). The stretched child loses 20 on each
    // axis, giving 780 x 580, and the corner child moves to (-400 + 10, 300 - 10).
    parent->SetSizeDelta(Vector2(800, 600));

    ExpectRect(stretched->rect(), Rect(-390, -290, 780, 580), "stretched child grows");
    // Read straight from the transform: the local positions followed at once.
    EXPECT_NEAR(corner->localPosition().x, -390.0f, 1e-3f);
    EXPECT_NEAR(corner->localPosition().y, 290.0f, 1e-3f);
    ExpectVec(corner->anchoredPosition(), Vector2(10, -10), "corner keeps its anchored position");
    // The stretched child's top-right corner is at (390, 290), and the offset of -5 on both axes
    // gives (385, 285).
    EXPECT_NEAR(grandchild->position().x, 385.0f, 1e-3f);
    EXPECT_NEAR(grandchild->position().y, 285.0f, 1e-3f);
}

TEST_F(UIFixture, MovingTheTransformMovesTheAnchoredPosition)
{
    RectTransform* child = MakeChild(*MakeParent(Vector3(100, 0, 0)));
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(0, 0));
    child->SetAnchoredPosition(Vector2(50, 50));

    child->SetPosition(Vector3(0, 0, 0)); // world: 100 left of the parent's pivot

    // The parent's pivot is at x = 100, so world zero is local (-100, 0). Subtracting the anchor
    // at (-200, -150) leaves (100, 150).
    ExpectVec(child->anchoredPosition(), Vector2(100, 150), "from the lower-left anchor at (-200, -150)");
    // A relative move has to update the anchored position as well, otherwise the next layout would
    // pull the child back.
    child->Translate(Vector3(10, 0, 0));
    ExpectVec(child->anchoredPosition(), Vector2(110, 150), "after a translation");
}

TEST_F(UIFixture, ReparentingKeepingTheLocalPoseKeepsTheAnchoredPosition)
{
    RectTransform* parent = MakeParent();
    RectTransform* loose = uitest::RectOf(GameObject::CreateWithRect("Loose"));
    loose->SetAnchorMin(Vector2(0, 1));
    loose->SetAnchorMax(Vector2(0, 1));
    loose->SetPivot(Vector2(0, 1));
    loose->SetSizeDelta(Vector2(80, 40));
    // Set while there is no parent rectangle for the anchors to refer to, so the value has to be
    // kept until there is one.
    loose->SetAnchoredPosition(Vector2(10, -10));

    // The anchored position is what survives here, not the local position: under the parent the
    // same (10, -10) is measured from the corner at (-200, 150). The pivot is the top-left corner,
    // so that corner lands on (-190, 140).
    loose->SetParent(parent, false);
    ExpectVec(loose->anchoredPosition(), Vector2(10, -10), "SetParent(parent, false)");
    std::array<Vector3, 4> corners;
    loose->GetWorldCorners(corners);
    ExpectVec(Vector2(corners[1].x, corners[1].y), Vector2(-190, 140), "top-left corner under the parent");

    // A copy made under the parent is placed the same way.
    GameObject* copy = Instantiate(*loose->gameObject(), parent);
    auto* copyRect = uitest::RectOf(copy);
    // Fatal on failure, because the checks below dereference the pointer.
    ASSERT_NE(copyRect, nullptr);
    ExpectVec(copyRect->anchoredPosition(), Vector2(10, -10), "copy");
    ExpectVec(copyRect->sizeDelta(), Vector2(80, 40), "copy size");
    ExpectVec(copyRect->pivot(), Vector2(0, 1), "copy pivot");
    copyRect->GetWorldCorners(corners);
    ExpectVec(Vector2(corners[1].x, corners[1].y), Vector2(-190, 140), "copy's top-left corner");
}

TEST_F(UIFixture, AddingARectTransformReplacesThePlainTransform)
{
    GameObject* parent = GameObject::Create("Plain parent");
    GameObject* object = GameObject::Create("Plain");
    object->transform()->SetParent(parent->transform(), false);
    object->transform()->SetLocalPosition(Vector3(5, 6, 7));
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(object->transform(), false);

    // The new rectangle takes over the place of the old transform, with its parent, children and
    // local position including z. A transform pointer fetched before this call is no longer the
    // object's transform, so the test asks for it again.
    auto* rect = object->AddComponent<RectTransform>();

    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(object->transform(), rect);
    EXPECT_EQ(uitest::RectOf(object), rect);
    EXPECT_EQ(rect->parent(), parent->transform());
    EXPECT_EQ(child->transform()->parent(), rect);
    ExpectVec(rect->anchoredPosition(), Vector2(5, 6), "without a parent rectangle the local position");
    EXPECT_FLOAT_EQ(rect->localPosition().z, 7.0f);
    EXPECT_EQ(object->AddComponent<RectTransform>(), rect) << "a second add returns the same rectangle";
    EXPECT_NE(uitest::RectOf(GameObject::CreateWithRect("Made")), nullptr);
}

namespace {
// Counts the notices its own object receives. It is a component as well as a listener, so that it
// can be attached with AddComponent.
class DimensionListener : public Behaviour, public IRectTransformListener
{
public:
    int calls = 0;
    void OnRectTransformDimensionsChange() override { ++calls; }
};
} // namespace

TEST_F(UIFixture, DimensionChangesReachTheObjectAndStretchedChildrenOnly)
{
    RectTransform* parent = MakeParent();
    auto* parentListener = parent->gameObject()->AddComponent<DimensionListener>();
    RectTransform* stretched = MakeChild(*parent, "Stretched");
    stretched->SetAnchorMin(Vector2(0, 0));
    stretched->SetAnchorMax(Vector2(1, 1));
    auto* stretchedListener = stretched->gameObject()->AddComponent<DimensionListener>();
    RectTransform* fixed = MakeChild(*parent, "Fixed");
    auto* fixedListener = fixed->gameObject()->AddComponent<DimensionListener>();
    // Works off the changes made during setup before the counters are zeroed; a late notice from
    // setup would otherwise be counted as part of the test.
    parent->Refresh();
    parentListener->calls = stretchedListener->calls = fixedListener->calls = 0;

    // The width goes from 400 to 500. The stretched child's anchors span the parent, so its size
    // changes too, while the fixed child's size does not depend on the parent.
    parent->SetSizeDelta(Vector2(500, 300));
    EXPECT_EQ(parentListener->calls, 1);
    EXPECT_EQ(stretchedListener->calls, 1);
    EXPECT_EQ(fixedListener->calls, 0);

    // The new position moves the rectangle without resizing it, and the size set next equals the
    // current one, so neither call may raise a counter.
    parent->SetAnchoredPosition(Vector2(30, 30));
    parent->SetSizeDelta(Vector2(500, 300));
    EXPECT_EQ(parentListener->calls, 1) << "moving, or setting the same size, changes no dimension";
}

TEST_F(UIFixture, SizeWithCurrentAnchorsAccountsForStretch)
{
    RectTransform* child = MakeChild(*MakeParent());
    child->SetAnchorMin(Vector2(0, 0));
    child->SetAnchorMax(Vector2(0.5f, 1));
    // The anchors span half of 400, so a width of 250 needs a delta of 250 - 200 = 50. Vertically
    // they span the full 300, and a height of 100 needs 100 - 300 = -200.
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(child->rect().width, 250.0f, 1e-3f);
    EXPECT_NEAR(child->rect().height, 100.0f, 1e-3f);
    ExpectVec(child->sizeDelta(), Vector2(50, -200), "sizeDelta");
}

// ---- canvas scaler and root canvases --------------------------------------------------------------

struct ScalerCase
{
    const char* name;
    ScaleMode mode;
    // Used by the constant pixel size mode; the rows that scale with the screen leave it at 1.
    float constantFactor;
    ScreenMatchMode match;
    // Blends the two ratios: 0 follows the width, 1 the height.
    float matchWidthOrHeight;
    int screenWidth;
    int screenHeight;
    // Screen pixels per canvas unit.
    float expected;
};

// The reference is 800 x 600, so a 1920 x 1080 screen gives ratios of 1920 / 800 = 2.4 and 1080 /
// 600 = 1.8. Expand takes the smaller, so the whole reference area fits, and shrink takes the
// larger. Halfway is the geometric mean, the square root of 2.4 * 1.8, about 2.078, where a plain
// average would give 2.1.
const ScalerCase SCALER_CASES[] = {
    {"constant pixel size", ScaleMode::ConstantPixelSize, 1.5f, ScreenMatchMode::MatchWidthOrHeight, 0, 1920,
     1080, 1.5f},
    {"twice the reference", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0, 1600,
     1200, 2.0f},
    {"match width", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 0, 1920, 1080,
     2.4f},
    {"match height", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight, 1, 1920, 1080,
     1.8f},
    {"match halfway (geometric)", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::MatchWidthOrHeight,
     0.5f, 1920, 1080, 2.0784610f},
    {"expand", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Expand, 0, 1920, 1080, 1.8f},
    {"shrink", ScaleMode::ScaleWithScreenSize, 1, ScreenMatchMode::Shrink, 0, 1920, 1080, 2.4f},
};

TEST_F(UIFixture, CanvasScalerSizesTheRootCanvasForTheScreen)
{
    for (const ScalerCase& c : SCALER_CASES) {
        Screen::SetResolution(c.screenWidth, c.screenHeight);
        Canvas* canvas = MakeCanvas(c.name);
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->SetUiScaleMode(c.mode);
        scaler->SetScaleFactor(c.constantFactor);
        scaler->SetReferenceResolution(Vector2(800, 600));
        scaler->SetScreenMatchMode(c.match);
        scaler->SetMatchWidthOrHeight(c.matchWidthOrHeight);
        // The scaler's settings reach the canvas during the frame, so nothing is read before this.
        h.Step();

        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.name;
        RectTransform* rect = canvas->rectTransform();
        // The canvas is measured in its own units: at a factor of 2.4 a 1920 x 1080 screen is 800
        // x 450 units.
        EXPECT_NEAR(rect->rect().width, c.screenWidth / c.expected, 1e-2f) << c.name;
        EXPECT_NEAR(rect->rect().height, c.screenHeight / c.expected, 1e-2f) << c.name;
        std::array<Vector3, 4> corners;
        rect->GetWorldCorners(corners);
        // World corners are in screen pixels whatever the factor, as the canvas scale cancels the
        // division above. A scaler that changed the size but not the scale would fail here.
        ExpectVec(Vector2(corners[0].x, corners[0].y), Vector2(0, 0),
                  std::string(c.name) + ": screen origin");
        ExpectVec(Vector2(corners[2].x, corners[2].y),
                  Vector2(static_cast<float>(c.screenWidth), static_cast<float>(c.screenHeight)),
                  std::string(c.name) + ": screen corner");
        // Removes the canvas before the next row changes the resolution, so one root canvas exists
        // per case.
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(UIFixture, RootCanvasFollowsAScreenResize)
{
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* button = MakeRect(*canvas->transform(), "Right edge", 0, 0, 100, 100);
    // Anchors and pivot all sit on the right edge, so with a zero anchored position the button's x
    // is the canvas width itself.
    button->SetAnchorMin(Vector2(1, 0));
    button->SetAnchorMax(Vector2(1, 0));
    button->SetPivot(Vector2(1, 0));
    button->SetAnchoredPosition(Vector2(0, 0));
    EXPECT_NEAR(button->position().x, 1920.0f, 1e-3f);

    Screen::SetResolution(1280, 720);
    // The new resolution reaches the root canvas during the frame, and the button follows through
    // its anchors without being touched.
    h.Step();
    EXPECT_NEAR(button->position().x, 1280.0f, 1e-3f);
}

// ---- screen points against rectangles ---------------------------------------------------------------

struct ContainCase
{
    Vector2 point;
    bool inside;
};

TEST_F(UIFixture, ScreenPointContainmentAtTheEdges)
{
    // The area spans 100 to 300 across and 100 to 200 up. Lower bounds belong to it and upper
    // bounds do not, so two rectangles sharing an edge cannot both claim a point on it.
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* rect = MakeRect(*canvas->transform(), "Area", 100, 100, 200, 100);
    const ContainCase cases[] = {
        {{100, 100}, true},    // lower-left corner: inclusive
        {{200, 100}, true},    // bottom edge: inclusive
        {{100, 150}, true},    // left edge: inclusive
        {{99.9f, 150}, false}, // just left of it
        {{299.9f, 150}, true}, // just inside the right edge
        {{300, 150}, false},   // right edge: exclusive
        {{200, 199.9f}, true}, // just inside the top edge
        {{200, 200}, false},   // top edge: exclusive
        {{300, 200}, false},   // upper-right corner
        {{50, 50}, false},     // well outside
    };
    for (const ContainCase& c : cases)
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rect, c.point), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ")";

    Vector2 local;
    // Without a camera, the screen point is used directly in the canvas's pixel space. Subtracting
    // the pivot at (100, 100) from (150, 125) gives (50, 25).
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, Vector2(150, 125), nullptr, local));
    ExpectVec(local, Vector2(50, 25), "local point from the pivot at the lower left");
}

namespace {
// Stands in for the render module's camera.
class FakeCamera : public Behaviour
{
};

// A camera looking along +z from z = -10 that sees the world at half the screen's scale.
bool HalfScaleRay(const Component& /*camera*/, const Vector2& screenPoint, Ray& ray)
{
    // Parallel rays, so the hit on a rectangle facing the camera has the same x and y at any depth
    // in front of it: screen (60, 80) meets the world at (30, 40).
    ray = Ray(Vector3(screenPoint.x * 0.5f, screenPoint.y * 0.5f, -10.0f), Vector3::forward());
    return true;
}
} // namespace

TEST_F(UIFixture, ScreenPointsGoThroughTheInstalledCameraProjection)
{
    auto* camera = GameObject::Create("Camera")->AddComponent<FakeCamera>();
    RectTransform* rect = uitest::RectOf(GameObject::CreateWithRect("World rect"));
    rect->SetPivot(Vector2(0, 0));
    rect->SetSizeDelta(Vector2(100, 100));

    // Asked before a projection is installed, when a camera is given but nothing can turn the
    // point into a ray; the query answers no.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, Vector2(100, 100), camera))
        << "no projection installed";

    ui().SetScreenPointToRay(&HalfScaleRay);
    // Halving puts (100, 100) at (50, 50), well inside the 100 x 100 rectangle, and (210, 10) at
    // (105, 5), just past its right edge.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, Vector2(100, 100), camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, Vector2(210, 10), camera));
    Vector3 world;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, Vector2(60, 80), camera, world));
    EXPECT_NEAR(world.x, 30.0f, 1e-3f);
    EXPECT_NEAR(world.y, 40.0f, 1e-3f);

    // The ray starts at z = -10 and runs towards +z, so it cannot meet a plane at z = -20. The
    // query must report failure instead of accepting a hit at a negative distance.
    rect->SetLocalPosition(Vector3(0, 0, -20)); // behind the camera
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, Vector2(60, 80), camera, world));
}

// ---- canvas groups -----------------------------------------------------------------------------

struct GroupSettings
{
    // False means that no group component is added at that level, which is what an empty {} in the
    // table stands for. This differs from a component that exists but is disabled.
    bool present = false;
    bool enabled = true;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

struct GroupCase
{
    // Describes a chain of three objects, top over middle over self, and the state expected when
    // looking from self.
    const char* name;
    GroupSettings top;
    GroupSettings middle;
    GroupSettings self;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
};

GroupSettings Group(float alpha, bool interactable = true, bool blocks = true, bool ignoreParents = false,
                    bool enabled = true)
{
    // Setting present here lets a row ask for a group by calling this function. The parameters are
    // not in the order of the fields: enabled comes last in the call but second in the struct, so
    // the rarer arguments can be left out.
    return GroupSettings{true, enabled, alpha, interactable, blocks, ignoreParents};
}

const GroupCase GROUP_CASES[] = {
    {"no groups", {}, {}, {}, 1.0f, true, true},
    {"alphas multiply", Group(0.5f), Group(0.5f), {}, 0.25f, true, true},
    {"a group on the object counts", Group(0.5f), {}, Group(0.5f), 0.25f, true, true},
    {"a non-interactable ancestor", Group(1, false), Group(1), {}, 1.0f, false, true},
    {"a non-blocking parent", Group(1), Group(1, true, false), {}, 1.0f, true, false},
    {"ignoring parent groups stops the walk",
     Group(0.5f, false, false),
     Group(0.8f, true, true, true),
     {},
     0.8f,
     true,
     true},
    {"the ignoring group itself still counts",
     Group(1),
     Group(0.5f, false, true, true),
     {},
     0.5f,
     false,
     true},
    {"a disabled group takes no part",
     Group(1),
     Group(0.1f, false, false, false, false),
     {},
     1.0f,
     true,
     true},
};

TEST_F(UIFixture, CanvasGroupsCombineDownTheHierarchy)
{
    for (const GroupCase& c : GROUP_CASES) {
        // A new chain for each row, so groups added for an earlier case cannot take part in this
        // one.
        GameObject* top = GameObject::CreateWithRect("Top");
        GameObject* middle = GameObject::CreateWithRect("Middle");
        middle->transform()->SetParent(top->transform(), false);
        GameObject* self = GameObject::CreateWithRect("Self");
        self->transform()->SetParent(middle->transform(), false);
        const std::pair<GameObject*, const GroupSettings*> levels[] = {
            {top, &c.top}, {middle, &c.middle}, {self, &c.self}};
        for (const auto& [object, settings] : levels) {
            if (!settings->present) continue;
            auto* group = object->AddComponent<CanvasGroup>();
            group->SetAlpha(settings->alpha);
            group->SetInteractable(settings->interactable);
            group->SetBlocksRaycasts(settings->blocksRaycasts);
            group->SetIgnoreParentGroups(settings->ignoreParentGroups);
            // The other values are set on disabled groups too. In the last row the alpha of 0.1
            // and the false flags must therefore be left out of the result because of this switch,
            // not because they are missing.
            group->SetEnabled(settings->enabled);
        }
        // Alphas multiply along the chain, 0.5 * 0.5 = 0.25, and one false flag makes the combined
        // flag false. A group that ignores its parents still counts but ends the walk: with 0.8 on
        // the middle object, the 0.5 and the false flags above it have no effect.
        const CanvasGroup::State state = CanvasGroup::Combine(*self);
        EXPECT_NEAR(state.alpha, c.alpha, 1e-5f) << c.name;
        EXPECT_EQ(state.interactable, c.interactable) << c.name;
        EXPECT_EQ(state.blocksRaycasts, c.blocksRaycasts) << c.name;
        DestroyImmediate(top);
    }
}

/*
 * Drives the UI controls in a small scene and checks their values, events and placement. UIFixture
 * supplies the canvas, the rects and Frame, which feeds touches to one frame; other tests call the
 * controls directly. Listeners write into local lists, so the number and order of events can be
 * compared, not just the final value. Layout and start-up work happens in a step of the runtime,
 * so tests of it step before they look. Screen coordinates grow upwards from the lower left. The
 * last test covers type registration and calling methods by name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITypes.h"

using namespace engine;
using uitest::Touch;
using uitest::UIFixture;

// ---- toggles -----------------------------------------------------------------------------------

TEST_F(UIFixture, ToggleRaisesItsEventOnlyWhenTheValueChanges)
{
    struct Step
    {
        enum Kind
        {
            Set,
            SetWithoutNotify,
            Click,
        } kind;
        // Unused for Click, which turns over whatever state the toggle has.
        bool value;
        bool expectedOn;
        std::vector<bool> expectedEvents; // raised by this step
    };
    // The steps share one toggle, so each starts from the state the last one left. It begins on,
    // which is why the first Set to true raises nothing. SetWithoutNotify then turns it on
    // silently, and the Click after it turns it off and raises false.
    const Step steps[] = {
        {Step::Set, true, true, {}},          {Step::Set, false, false, {false}},
        {Step::Set, false, false, {}},        {Step::SetWithoutNotify, true, true, {}},
        {Step::Click, false, false, {false}}, {Step::Click, false, true, {true}},
        {Step::Set, true, true, {}},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    Image* check = MakeImage(*canvas->transform(), "Check", 0, 0, 10, 10);
    auto* toggle =
        MakeRect(*canvas->transform(), "Toggle", 0, 0, 10, 10)->gameObject()->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    std::vector<bool> events;
    toggle->onValueChanged.Add([&](bool value) { events.push_back(value); });
    PointerEventData click;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // Cleared for each step, so the list holds what this step raised and nothing earlier.
        events.clear();
        if (step.kind == Step::Set)
            toggle->SetIsOn(step.value);
        else if (step.kind == Step::SetWithoutNotify)
            toggle->SetIsOnWithoutNotify(step.value);
        else
            toggle->OnPointerClick(click);
        EXPECT_EQ(toggle->isOn(), step.expectedOn) << "step " << i;
        EXPECT_EQ(events, step.expectedEvents) << "step " << i;
        // The check mark is hidden through its alpha and not by switching it off. No frame runs in
        // between, so the tint must follow at once, also after the silent change.
        EXPECT_FLOAT_EQ(check->tint().a, step.expectedOn ? 1.0f : 0.0f) << "step " << i;
    }
}

TEST_F(UIFixture, ToggleGroupKeepsOneOn)
{
    Canvas* canvas = MakeCanvas("Canvas");
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto* toggle = MakeRect(*canvas->transform(), "T" + std::to_string(i), 0, 0, 10, 10)
                           ->gameObject()
                           ->AddComponent<Toggle>();
        // A new toggle is on, so it is turned off silently before it joins; otherwise the group
        // would start with three on.
        toggle->SetIsOnWithoutNotify(false);
        toggle->SetGroup(group);
        // The index is copied because the loop variable is gone when the listener runs; the log is
        // shared by reference.
        toggle->onValueChanged.Add(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(toggle);
    }
    h.Step(); // the group's start turns its first toggle on
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_EQ(log, std::vector<std::string>({"0+"}));

    log.clear();
    toggles[2]->SetIsOn(true);
    // Turning on toggle 2 switches the old one off first, and both raise their event: "0-" comes
    // before "2+".
    EXPECT_EQ(log, std::vector<std::string>({"0-", "2+"}));
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[2]);

    log.clear();
    PointerEventData click;
    toggles[2]->OnPointerClick(click);
    EXPECT_TRUE(toggles[2]->isOn()) << "the only toggle on cannot be switched off";
    // The refused click also raises nothing; listeners do not see an off followed by an on.
    EXPECT_TRUE(log.empty());

    // With this allowed, the same click as before now leaves the group with no toggle on.
    group->SetAllowSwitchOff(true);
    toggles[2]->OnPointerClick(click);
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(log, std::vector<std::string>({"2-"}));
}

// ---- buttons -----------------------------------------------------------------------------------

TEST_F(UIFixture, ButtonClicksOnlyWhileInteractable)
{
    Canvas* canvas = MakeCanvas("Canvas");
    // Sits on the canvas, above the button, so it governs the button without changing the button's
    // own setting.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    // The image covers x from 100 to 300 and y from 100 to 180, so the touch at (150, 120) lies
    // inside it.
    Image* image = MakeImage(*canvas->transform(), "Button", 100, 100, 200, 80);
    auto* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // A click takes a press and a release over the button, here in two frames. The same tap is
    // used throughout, so only the settings between the taps can change the count.
    auto tap = [&] {
        Frame({Touch(0, 150, 120, PointerPhase::Began)});
        Frame({Touch(0, 150, 120, PointerPhase::Ended)});
    };

    tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1) << "not interactable";
    button->SetInteractable(true);
    group->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1) << "its canvas group is not interactable";
    group->SetInteractable(true);
    button->SetEnabled(false);
    tap();
    EXPECT_EQ(clicks, 1) << "disabled";
    button->SetEnabled(true);
    // The count goes from 1 to 2, so the three refused taps were dropped and not saved up for
    // later.
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIFixture, SelectableTransitionsShowTheState)
{
    // The sprites are told apart by address alone, so empty ones are enough.
    Sprite pressed;
    Sprite disabled;
    Canvas* canvas = MakeCanvas("Canvas");
    Image* image = MakeImage(*canvas->transform(), "Button", 0, 0, 100, 100);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->SetTargetGraphic(image);
    button->SetTransition(Transition::SpriteSwap);
    SpriteState sprites;
    sprites.pressedSprite = &pressed;
    sprites.disabledSprite = &disabled;
    button->SetSpriteState(sprites);

    Frame({Touch(0, 50, 50, PointerPhase::Began)});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(image->activeSprite(), &pressed);
    Frame({Touch(0, 50, 50, PointerPhase::Ended)});
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Normal);
    // The image has no sprite of its own, so going back to normal clears the swapped one and
    // leaves null.
    EXPECT_EQ(image->activeSprite(), nullptr);

    // A canvas group turning interactivity off shows on the next layout pass.
    canvas->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    // The group was switched off without telling the button, which notices during this step.
    h.Step();
    EXPECT_EQ(image->activeSprite(), &disabled);

    // The button is still disabled by its canvas group, so changing the transition applies the
    // disabled colour straight away.
    button->SetTransition(Transition::ColorTint);
    ColorBlock colors;
    colors.disabledColor = Color(0.5f, 0.5f, 0.5f, 0.5f);
    colors.colorMultiplier = 2.0f;
    button->SetColors(colors);
    // The multiplier counts for alpha as well: 0.5 times 2 gives 1 in all four channels.
    EXPECT_EQ(image->tint(), Color(1, 1, 1, 1));
}

// ---- sliders -----------------------------------------------------------------------------------

TEST_F(UIFixture, SliderClampsRoundsAndRaisesOnChange)
{
    struct Case
    {
        float min;
        float max;
        bool whole;
        float set;
        float value;
        float normalized;
    };
    // The value is clamped to the range and rounded when whole is set, so 3.6 becomes 4 and its
    // normalised value 4 / 10 = 0.4. For 10 to 20, 15 gives (15 - 10) / 10 = 0.5. The last range
    // has no width; its normalised value is 0 and not a division by zero.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f, 0.25f}, {0, 1, false, 2.0f, 1.0f, 1.0f}, {0, 1, false, -1.0f, 0.0f, 0.0f},
        {10, 20, false, 15, 15, 0.5f},      {0, 10, true, 3.6f, 4.0f, 0.4f}, {0, 10, true, -3.0f, 0.0f, 0.0f},
        {5, 5, false, 7, 5, 0.0f},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    auto* slider =
        MakeRect(*canvas->transform(), "Slider", 0, 0, 100, 10)->gameObject()->AddComponent<Slider>();
    for (const Case& c : cases) {
        // One slider serves all the cases, so its range and value are set anew before the listener
        // is added; events from this preparation are not counted.
        slider->SetValueWithoutNotify(c.min);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.min == 0 ? 0.5f : c.min);
        std::vector<float> events;
        const EventToken token = slider->onValueChanged.Add([&](float v) { events.push_back(v); });
        // Read back and not assumed, because with whole numbers the 0.5 set above is rounded.
        const float before = slider->value();
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << c.set;
        // An event is due only if the clamped value differs from the one before. Setting 7 in the
        // range 5 to 5 leaves 5 and raises none.
        EXPECT_EQ(events.size(), before == c.value ? 0u : 1u) << c.set;
        // The listener refers to this round's list, which ends here while the slider lives on.
        slider->onValueChanged.Remove(token);
    }
}

TEST_F(UIFixture, SliderFillAndHandleFollowThePointer)
{
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* root = MakeRect(*canvas->transform(), "Slider", 100, 100, 200, 20);
    root->gameObject()->AddComponent<Image>(); // the hit area
    auto* slider = root->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = MakeRect(*root, "Fill Area", 0, 0, 200, 20);
    RectTransform* fill = MakeRect(*fillArea, "Fill", 0, 0, 0, 0);
    // With no size of its own, the fill takes its extent from its anchors, which the slider moves.
    fill->SetSizeDelta(Vector2::zero());
    RectTransform* handleArea = MakeRect(*root, "Handle Area", 0, 0, 200, 20);
    RectTransform* handle = MakeRect(*handleArea, "Handle", 0, 0, 0, 0);
    // With the pivot in the middle, the handle's position is its centre and can be compared with
    // the touch point.
    handle->SetPivot(Vector2(0.5f, 0.5f));
    handle->SetSizeDelta(Vector2(10, 0));
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetValue(0.0f);

    // The slider spans x from 100 to 300, so a touch at 150 gives (150 - 100) / 200 = 0.25. The
    // press alone sets the value, before any movement.
    Frame({Touch(0, 150, 110, PointerPhase::Began)}); // a quarter along
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin().x, 0.25f, 1e-4f);
    EXPECT_NEAR(handle->position().x, 150.0f, 1e-3f);

    Frame({Touch(0, 152, 110, PointerPhase::Moved)}); // a slider drags without a threshold
    // (250 - 100) / 200 gives 0.75. The touch at 400 below would give 1.5 and is held at 1.
    Frame({Touch(0, 250, 110, PointerPhase::Moved)});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Frame({Touch(0, 400, 110, PointerPhase::Moved)});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f) << "dragged past the end";
    Frame({Touch(0, 400, 110, PointerPhase::Ended)});

    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetValue(0.25f);
    // From right to left the fill grows from the right edge, so a value of 0.25 covers 0.75 to 1.
    EXPECT_NEAR(fill->anchorMin().x, 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax().x, 1.0f, 1e-4f);
}

// ---- grid layout -------------------------------------------------------------------------------

namespace {
// One grid setting and where its children must land. In the flexible case two columns take 100 +
// 10 + 100 = 210 of the 300, and a third would need 320, so the third child starts a new row at y
// = 50 + 5 = 55.
struct GridCase
{
    const char* name;
    GridConstraint constraint;
    // With three fixed columns the count wins over the width: the third cell starts at 220 and
    // runs to 320, past the parent's edge.
    int constraintCount;
    // Cells are filled starting from this corner of the block. From the lower right the first
    // child gets (110, 55), the second goes left of it and the third starts the row above.
    GridCorner corner;
    // Vertical fills a column before the next one begins, so with two rows the third child lands
    // at (110, 0).
    GridAxis axis;
    // Moves the block as a whole. Two columns and two rows measure 210 by 105, so centring leaves
    // (300 - 210) / 2 = 45 at the side and (200 - 105) / 2 = 47.5 above.
    TextAnchor alignment;
    // In the padding case {20, 0, 10, 0} the first number moves the cells 20 to the right and the
    // third moves them 10 down.
    RectOffset padding;
    int children;
    std::vector<Vector2> topLeftCorners; // of each active child, from the parent's top-left, y down
};

// A 300 x 200 parent; cells 100 x 50 with spacing (10, 5).
const GridCase GRID_CASES[] = {
    {"flexible rows",
     GridConstraint::Flexible,
     1,
     GridCorner::UpperLeft,
     GridAxis::Horizontal,
     TextAnchor::UpperLeft,
     {},
     3,
     {{0, 0}, {110, 0}, {0, 55}}},
    {"padding",
     GridConstraint::Flexible,
     1,
     GridCorner::UpperLeft,
     GridAxis::Horizontal,
     TextAnchor::UpperLeft,
     {20, 0, 10, 0},
     3,
     {{20, 10}, {130, 10}, {20, 65}}},
    {"centred block",
     GridConstraint::Flexible,
     1,
     GridCorner::UpperLeft,
     GridAxis::Horizontal,
     TextAnchor::MiddleCenter,
     {},
     3,
     {{45, 47.5f}, {155, 47.5f}, {45, 102.5f}}},
    {"three fixed columns",
     GridConstraint::FixedColumnCount,
     3,
     GridCorner::UpperLeft,
     GridAxis::Horizontal,
     TextAnchor::UpperLeft,
     {},
     4,
     {{0, 0}, {110, 0}, {220, 0}, {0, 55}}},
    {"columns first",
     GridConstraint::FixedRowCount,
     2,
     GridCorner::UpperLeft,
     GridAxis::Vertical,
     TextAnchor::UpperLeft,
     {},
     3,
     {{0, 0}, {0, 55}, {110, 0}}},
    {"from the lower right",
     GridConstraint::Flexible,
     1,
     GridCorner::LowerRight,
     GridAxis::Horizontal,
     TextAnchor::UpperLeft,
     {},
     3,
     {{110, 55}, {0, 55}, {110, 0}}},
};
} // namespace

TEST_F(UIFixture, GridPlacesActiveChildrenInSiblingOrder)
{
    for (const GridCase& c : GRID_CASES) {
        Canvas* canvas = MakeCanvas(c.name);
        RectTransform* parent = MakeRect(*canvas->transform(), "Grid", 0, 0, 300, 200);
        auto* grid = parent->gameObject()->AddComponent<GridLayoutGroup>();
        grid->SetCellSize(Vector2(100, 50));
        grid->SetSpacing(Vector2(10, 5));
        grid->SetConstraint(c.constraint);
        grid->SetConstraintCount(c.constraintCount);
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        grid->SetChildAlignment(c.alignment);
        grid->SetPadding(c.padding);
        std::vector<RectTransform*> children;
        GameObject* hidden = nullptr;
        for (int i = 0; i < c.children; ++i) {
            // Made at 10 by 10, so the 100 by 50 checked later must come from the grid.
            children.push_back(MakeRect(*parent, "Cell" + std::to_string(i), 0, 0, 10, 10));
            if (i == 1) {
                // An inactive sibling in the middle takes no cell.
                hidden = MakeRect(*parent, "Hidden", 0, 0, 10, 10)->gameObject();
                hidden->SetActive(false);
            }
        }
        // The layout runs in this step; before it the children still have the places they were
        // made with.
        h.Step();
        for (std::size_t i = 0; i < children.size(); ++i) {
            RectTransform* child = children[i];
            EXPECT_EQ(child->sizeDelta(), Vector2(100, 50)) << c.name << " child " << i;
            // The grid anchors its children to the parent's top-left corner, whichever corner it
            // fills from.
            EXPECT_EQ(child->anchorMin(), Vector2(0, 1)) << c.name << " child " << i;
            std::array<Vector3, 4> corners;
            child->GetWorldCorners(corners);
            // The parent's top-left is at screen (0, 200).
            EXPECT_NEAR(corners[1].x, c.topLeftCorners[i].x, 1e-3f) << c.name << " child " << i;
            // Corner 1 is the upper left. Screen y grows upwards and the table counts downwards,
            // so a cell whose top is at 145 on screen is 200 - 145 = 55 down.
            EXPECT_NEAR(200.0f - corners[1].y, c.topLeftCorners[i].y, 1e-3f) << c.name << " child " << i;
        }
        // Destroyed at once, so the next case does not run with this canvas still in the scene.
        DestroyImmediate(canvas->gameObject());
    }
}

// ---- scroll views ------------------------------------------------------------------------------

namespace {
// Plain pointers into the scene, valid while the canvas they were made on exists; nothing here
// owns them.
struct ScrollView
{
    ScrollRect* scroll;
    RectTransform* content;
};

// A 200 x 200 view at the screen origin onto a 200 x 600 content hanging from its top edge.
ScrollView MakeScrollView(Canvas& canvas, MovementType movement)
{
    RectTransform* view = uitest::UIFixture::MakeRect(*canvas.transform(), "View", 0, 0, 200, 200);
    // Gives the view something for touches to hit, so that a drag reaches the scroll rect.
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = uitest::UIFixture::MakeRect(*view, "Content", 0, 0, 200, 600);
    // With anchor and pivot both at the upper left, the anchored y is 0 at the top and equals the
    // distance scrolled down the content.
    content->SetAnchorMin(Vector2(0, 1));
    content->SetAnchorMax(Vector2(0, 1));
    content->SetPivot(Vector2(0, 1));
    content->SetAnchoredPosition(Vector2::zero());
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovementType(movement);
    // Without inertia the content stops when the finger does, so the tests can expect exact
    // positions.
    scroll->SetInertia(false);
    return {scroll, content};
}
} // namespace

TEST_F(UIFixture, ScrollViewNormalisedPosition)
{
    Canvas* canvas = MakeCanvas("Canvas");
    ScrollView view = MakeScrollView(*canvas, MovementType::Clamped);
    EXPECT_NEAR(view.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "content top at the view's top";

    // The content is 600 high in a view of 200, which leaves 400 to scroll. The normalised value
    // counts from the bottom, so 0 puts the content at y = 400 and 0.5 at 200.
    view.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(view.content->anchoredPosition().y, 400.0f, 1e-3f) << "content bottom at the view's bottom";
    view.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(view.content->anchoredPosition().y, 200.0f, 1e-3f);
    EXPECT_NEAR(view.scroll->normalizedPosition().y, 0.5f, 1e-4f);
    // There is no width to scroll, so the answer is a plain 0 and not a division by zero.
    EXPECT_NEAR(view.scroll->horizontalNormalizedPosition(), 0.0f, 1e-4f) << "content as wide as the view";
}

TEST_F(UIFixture, ScrollViewDragsItsContent)
{
    Canvas* canvas = MakeCanvas("Canvas");
    ScrollView view = MakeScrollView(*canvas, MovementType::Clamped);
    std::vector<float> changes;
    view.scroll->onValueChanged.Add([&](Vector2 v) { changes.push_back(v.y); });

    Frame({Touch(0, 100, 100, PointerPhase::Began)});
    Frame({Touch(0, 100, 130, PointerPhase::Moved)});
    Frame({Touch(0, 100, 160, PointerPhase::Moved)});
    EXPECT_TRUE(view.scroll->isDragging());
    // The finger went from 100 to 160, and the whole 60 counts, including the part moved before
    // the drag was recognised.
    EXPECT_NEAR(view.content->anchoredPosition().y, 60.0f, 1e-3f);
    Frame({Touch(0, 100, 160, PointerPhase::Ended)});
    EXPECT_FALSE(view.scroll->isDragging());
    ASSERT_FALSE(changes.empty());
    // Scrolling down lowers the value: 60 of 400 leaves 0.85.
    EXPECT_NEAR(changes.back(), 1.0f - 60.0f / 400.0f, 1e-4f);

    // Clamped: pulling down past the top stops at the top.
    Frame({Touch(1, 100, 100, PointerPhase::Began)});
    // A move of 100 down from y = 60 would give -40; clamped movement holds it at 0.
    Frame({Touch(1, 100, 0, PointerPhase::Moved)});
    EXPECT_NEAR(view.content->anchoredPosition().y, 0.0f, 1e-3f);
    Frame({Touch(1, 100, 0, PointerPhase::Ended)});
}

TEST_F(UIFixture, ElasticScrollViewSpringsBack)
{
    Canvas* canvas = MakeCanvas("Canvas");
    ScrollView view = MakeScrollView(*canvas, MovementType::Elastic);
    Frame({Touch(0, 100, 150, PointerPhase::Began)});
    Frame({Touch(0, 100, 50, PointerPhase::Moved)});
    // Elastic movement lets the content go past its top but with resistance: after 100 of finger
    // movement it must lie strictly between 0 and -100.
    const float pulled = view.content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f) << "pulled past the top";
    EXPECT_GT(pulled, -100.0f) << "but less than the finger moved";
    Frame({Touch(0, 100, 50, PointerPhase::Ended)});
    // The spring works over several frames after the release. A hundred are enough to come within
    // half a unit of rest.
    for (int i = 0; i < 100; ++i)
        h.Step();
    EXPECT_NEAR(view.content->anchoredPosition().y, 0.0f, 0.5f);
}

// ---- registration ------------------------------------------------------------------------------

TEST(UITypes, RegistersComponentsAssetsAndMethodsIdempotently)
{
    TypeRegistry registry;
    RegisterUITypes(registry);
    // The second call must do no harm: the lookups below run on a registry that was filled twice.
    RegisterUITypes(registry);
    const char* components[] = {"RectTransform", "Canvas",         "CanvasScaler", "GraphicRaycaster",
                                "CanvasGroup",   "Image",          "RawImage",     "Text",
                                "Button",        "Toggle",         "ToggleGroup",  "Slider",
                                "ScrollRect",    "GridLayoutGroup"};
    for (const char* name : components)
        EXPECT_NE(registry.FindComponent(name), nullptr) << name;
    // Beyond being found, the name must lead to the very type object that ComponentTypeOf gives
    // for the class.
    EXPECT_EQ(registry.FindComponent("Canvas"), &ComponentTypeOf<Canvas>());
    for (const char* name : {"Sprite", "SpriteAtlas", "Font"})
        EXPECT_NE(registry.FindAsset(name), nullptr) << name;

    // This test has no fixture, so it makes the runtime that its game object needs.
    engine::testing::Harness h;
    auto* toggle = GameObject::CreateWithRect("Toggle")->AddComponent<Toggle>();
    MethodArgument off;
    // Both setters take a bool; the argument is an int, so 0 has to be converted to false. A new
    // toggle is on and interactable, so each change can be seen.
    off.kind = MethodArgument::Kind::Int;
    off.intValue = 0;
    EXPECT_TRUE(registry.Invoke(*toggle, "SetIsOn", off));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_TRUE(registry.Invoke(*toggle, "SetInteractable", off)) << "inherited from Selectable";
    EXPECT_FALSE(toggle->interactable());
}

/*
 * Tries the UI helpers on small hierarchies built in code, with sizes and positions chosen so that
 * the expected numbers can be worked out by hand. Each test creates its own harness first, and the
 * objects are made while it is alive.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/scene/RectTransform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/UIExtensions.h"

namespace {

using engine::Vector3;

// Parenting comes before the size and position, and without keeping the world placement, so both
// values are relative to the parent. A null parent leaves the rect at the root.
engine::RectTransform* Rect(const char* name, engine::Transform* parent, engine::Vector2 size,
                            engine::Vector2 at)
{
    engine::GameObject* object = engine::GameObject::CreateWithRect(name);
    engine::RectTransform* rect = object->GetComponent<engine::RectTransform>();
    if (parent != nullptr) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

TEST(UIExtensions, SetAlphaKeepsTheColour)
{
    engine::testing::Harness h;
    auto* image = engine::GameObject::CreateWithRect("icon")->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    Vexmoor::ImageExtension::SetAlpha(*image, 0.25f);
    EXPECT_EQ(image->color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST(UIExtensions, WorldCornersInTheEnginesOrder)
{
    engine::testing::Harness h;
    engine::RectTransform* rect = Rect("panel", nullptr, {4.0f, 2.0f}, {0.0f, 0.0f});
    rect->SetPosition({10.0f, 20.0f, 0.0f});
    Vector3 a, b, c, d;
    // A 4 x 2 panel centred on (10, 20) spans x 8..12 and y 19..21. The corners run bottom left,
    // top left, top right, bottom right.
    Vexmoor::RectransformExtensions::GetWorldCorners(*rect, a, b, c, d);
    EXPECT_EQ(a, Vector3(8, 19, 0));
    EXPECT_EQ(b, Vector3(8, 21, 0));
    EXPECT_EQ(c, Vector3(12, 21, 0));
    EXPECT_EQ(d, Vector3(12, 19, 0));
}

TEST(UIExtensions, SnapToBringsTheTargetToTheViewsOrigin)
{
    engine::testing::Harness h;
    engine::RectTransform* view = Rect("view", nullptr, {200.0f, 200.0f}, {0.0f, 0.0f});
    view->SetPosition({50.0f, 50.0f, 0.0f});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = Rect("content", view, {200.0f, 1000.0f}, {0.0f, 0.0f});
    scroll->SetContent(content);
    engine::RectTransform* target = Rect("slot", content, {100.0f, 50.0f}, {30.0f, -300.0f});

    // The content moves, not the target: shifting it by (-30, 300) cancels the slot's offset of
    // (30, -300) within it.
    Vexmoor::ScrollRectExtension::SnapTo(*scroll, *target);
    // Measuring in the view's own space takes its position of (50, 50) out of the result.
    const Vector3 local = view->InverseTransformPoint(target->position());
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    EXPECT_EQ(content->anchoredPosition(), engine::Vector2(-30.0f, 300.0f));
}

} // namespace

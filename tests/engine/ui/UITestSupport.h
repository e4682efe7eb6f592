#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerSource.h"
#include "engine/ui/UISystem.h"

namespace uitest {

inline engine::RectTransform* RectOf(engine::GameObject* object)
{
    return dynamic_cast<engine::RectTransform*>(object->transform());
}

// Pointers handed to the event system, one list per frame, set by the test.
class ScriptedPointers : public engine::IPointerSource
{
public:
    std::vector<engine::PointerInput> frame;
    std::span<const engine::PointerInput> GetPointers() override { return frame; }
};

// A fresh runtime with the UI's event system reading scripted pointers. The screen is 1920 x 1080.
class UIFixture : public ::testing::Test
{
public:
    void SetUp() override { ui().eventSystem().SetPointerSource(&pointers); }

    engine::UISystem& ui() { return h.runtime().Get<engine::UISystem>(); }

    // One frame with these pointers.
    void Frame(std::vector<engine::PointerInput> inputs)
    {
        pointers.frame = std::move(inputs);
        h.Step();
    }

    // An overlay canvas (its world space is screen pixels) that takes pointers.
    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true)
    {
        engine::GameObject* object = engine::GameObject::CreateWithRect(name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (raycaster) object->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // A child rectangle covering the screen rectangle (x, y, width, height) of an unscaled overlay canvas.
    static engine::RectTransform* MakeRect(engine::Transform& parent, const std::string& name, float x,
                                           float y, float width, float height)
    {
        engine::GameObject* object = engine::GameObject::CreateWithRect(name);
        object->transform()->SetParent(&parent, false);
        auto* rect = RectOf(object);
        PlaceAtScreen(*rect, x, y, width, height);
        return rect;
    }

    // Anchors the rectangle at its parent's lower-left corner (the screen origin for a root overlay
    // canvas's direct child) and places it there.
    static void PlaceAtScreen(engine::RectTransform& rect, float x, float y, float width, float height)
    {
        rect.SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect.SetAnchorMax(engine::Vector2(0.0f, 0.0f));
        rect.SetPivot(engine::Vector2(0.0f, 0.0f));
        rect.SetSizeDelta(engine::Vector2(width, height));
        rect.SetAnchoredPosition(engine::Vector2(x, y));
    }

    static engine::Image* MakeImage(engine::Transform& parent, const std::string& name, float x, float y,
                                    float width, float height)
    {
        engine::RectTransform* rect = MakeRect(parent, name, x, y, width, height);
        return rect->gameObject()->AddComponent<engine::Image>();
    }

    engine::testing::Harness h;
    ScriptedPointers pointers;
};

inline engine::PointerInput Touch(int id, float x, float y, engine::PointerPhase phase)
{
    return engine::PointerInput{id, engine::Vector2(x, y), phase};
}

} // namespace uitest

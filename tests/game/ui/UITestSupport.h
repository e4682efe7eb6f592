#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameBoot.h"

namespace uitest {

// A fresh runtime with the game's types, an overlay canvas of 1920 x 1080 that takes pointers, and a
// finger driven through the engine's input.
class UITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vexmoor::RegisterGameTypes(engine::TypeRegistry::Global());
        canvas = engine::GameObject::CreateWithRect("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
    }

    static engine::RectTransform* RectOf(engine::GameObject* object)
    {
        return dynamic_cast<engine::RectTransform*>(object->transform());
    }

    // A child rectangle of `parent` at the screen rectangle (x, y, width, height).
    static engine::GameObject* MakeRect(engine::GameObject& parent, const std::string& name, float x, float y,
                                        float width, float height)
    {
        engine::GameObject* object = engine::GameObject::CreateWithRect(name);
        object->transform()->SetParent(parent.transform(), false);
        engine::RectTransform* rect = RectOf(object);
        rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
        rect->SetAnchorMax(engine::Vector2(0.0f, 0.0f));
        rect->SetPivot(engine::Vector2(0.0f, 0.0f));
        rect->SetSizeDelta(engine::Vector2(width, height));
        rect->SetAnchoredPosition(engine::Vector2(x, y));
        return object;
    }
    // The same with an image that takes pointers.
    static engine::Image* MakeImage(engine::GameObject& parent, const std::string& name, float x, float y,
                                    float width = 100.0f, float height = 100.0f)
    {
        return MakeRect(parent, name, x, y, width, height)->AddComponent<engine::Image>();
    }
    static engine::Text* MakeText(engine::GameObject& parent, const std::string& name)
    {
        return MakeRect(parent, name, 0, 0, 100, 40)->AddComponent<engine::Text>();
    }

    static engine::Vector2 Middle(const engine::GameObject& object)
    {
        std::array<engine::Vector3, 4> corners;
        dynamic_cast<const engine::RectTransform*>(object.transform())->GetWorldCorners(corners);
        return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }

    engine::InputDriver& Input()
    {
        if (!m_input) m_input = std::make_unique<engine::InputDriver>(h.runtime().Get<engine::InputSystem>());
        return *m_input;
    }
    // Presses a finger at the object's middle (one frame runs).
    int Press(const engine::GameObject& object)
    {
        const int finger = Input().PressFinger(Middle(object));
        h.Step();
        return finger;
    }
    void Release(int finger)
    {
        Input().ReleaseFinger(finger);
        h.Step();
    }
    // A tap: press in one frame, release in the next.
    void Tap(const engine::GameObject& object) { Release(Press(object)); }

    engine::testing::Harness h;
    engine::GameObject* canvas = nullptr;

private:
    std::unique_ptr<engine::InputDriver> m_input;
};

} // namespace uitest

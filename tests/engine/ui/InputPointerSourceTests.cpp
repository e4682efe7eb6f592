/*
 * Follows a finger press through the input system, the event system and the canvas raycaster to a
 * button's click listener.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/input/InputDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace {

// Without a source of its own, the event system reads the input system's fingers.
TEST(InputPointerSource, AFingerTapOnAButtonClicksIt)
{
    engine::testing::Harness h;
    engine::UISystem& ui = h.runtime().Get<engine::UISystem>();
    ASSERT_EQ(ui.eventSystem().pointerSource(), nullptr);
    engine::GameObject* canvasObject = engine::GameObject::CreateWithRect("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    engine::Image* image =
        uitest::UIFixture::MakeImage(*canvasObject->transform(), "Fire", 100, 100, 200, 200);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    engine::InputDriver driver(h.runtime().Get<engine::InputSystem>());
    h.Step();
    // The point lies inside the image, which spans 100 to 300 on both axes. Press and release get
    // a frame each, so the event system meets them one after the other.
    int finger = driver.PressFinger(engine::Vector2(150, 150));
    h.Step();
    driver.ReleaseFinger(finger);
    h.Step();
    h.Step();
    EXPECT_EQ(clicks, 1);
}

} // namespace

/*
 * Turns pointer events on an image into its fill amount. Each handler in the header ends in Slide,
 * which projects the pointer onto the image's plane, has FillAt convert the world x into a
 * fraction, writes that to the image and then raises OnChangeValue. The image itself is the only
 * store of the value.
 */
#include "game/ui/menus/ImageSliderController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace Vexmoor {

namespace {
// Edges closer than this hold no slider.
constexpr float MIN_SLIDER_WIDTH = 1e-6f;
} // namespace

void ImageSliderController::OnCreate()
{
    Script::OnCreate();
    m_image = GetComponent<engine::Image>();
    m_rectTransform = m_image ? m_image->rectTransform() : nullptr;
}

engine::Image* ImageSliderController::image() const
{
    // Falls back to a lookup so that the value can be read before OnCreate has filled m_image.
    if (engine::Image* own = m_image.get()) return own;
    return GetComponent<engine::Image>();
}

float ImageSliderController::NormalaiceValue() const
{
    const engine::Image* shown = image();
    return shown != nullptr ? shown->fillAmount() : 0.0f;
}

float ImageSliderController::FillAt(float x, float left, float right, float current)
{
    const float width = right - left;
    if (std::fabs(width) < MIN_SLIDER_WIDTH) return current;
    // With edges at 100 and 300, x = 150 gives 50 / 200 = 0.25, and x = 350 gives 1.25, limited to
    // 1.
    return std::clamp((x - left) / width, 0.0f, 1.0f);
}

void ImageSliderController::Slide(const engine::PointerEventData& eventData)
{
    engine::Image* shown = m_image.get();
    const engine::RectTransform* rect = m_rectTransform.get();
    if (shown == nullptr || rect == nullptr) return;
    engine::Vector3 point;
    if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *rect, eventData.position, eventData.pressEventCamera.get(), point))
        return;
    std::array<engine::Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their x values are the two side edges. The fill
    // is set before the event, so listeners read the new value.
    shown->SetFillAmount(FillAt(point.x, corners[0].x, corners[2].x, shown->fillAmount()));
    OnChangeValue.Invoke();
}

} // namespace Vexmoor

#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor {

// The drag slider of the settings and pause menus: a press, a release or a drag on the filled image
// on its own object sets the fill to where the pointer meets the image along its width,
// (x - left) / (right - left) of the image's world rectangle, limited to 0..1, and raises
// OnChangeValue. An image of no width takes no value (the fill stays as it is).
class ImageSliderController : public Script,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler,
                              public engine::IBeginDragHandler,
                              public engine::IDragHandler,
                              public engine::IEndDragHandler
{
public:
    // The image's fill, 0..1 (0 without an image).
    float NormalaiceValue() const;

    engine::Event<> OnChangeValue;

    void OnPointerDown(engine::PointerEventData& eventData) override { Slide(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { Slide(eventData); }
    void OnBeginDrag(engine::PointerEventData& eventData) override { Slide(eventData); }
    void OnDrag(engine::PointerEventData& eventData) override { Slide(eventData); }
    void OnEndDrag(engine::PointerEventData& eventData) override { Slide(eventData); }

    // The fill for a pointer at world x over an image whose edges are at left and right; the
    // current fill when the edges meet.
    static float FillAt(float x, float left, float right, float current);

protected:
    void OnCreate() override;

private:
    engine::Image* image() const;
    void Slide(const engine::PointerEventData& eventData);

    engine::Ref<engine::Image> m_image;
    engine::Ref<engine::RectTransform> m_rectTransform;
};

} // namespace Vexmoor

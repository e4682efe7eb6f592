/*
 * Keeps touch areas in drawing order and finds the one a finger belongs to. SortAreas has to run
 * before GetCaptureArea for the topmost control to win an overlap.
 */
#include "game/player/InputTouchAreaCollection.h"

#include <algorithm>
#include <limits>

#include "engine/core/FieldVisitor.h"
#include "engine/scene/RectTransform.h"

namespace Vexmoor {

namespace {
// A missing entry (or an area without a rectangle) sorts before every real one.
int SortKey(const engine::Ref<InputTouchArea>& area)
{
    const InputTouchArea* touch = area.get();
    const engine::RectTransform* rect = touch != nullptr ? touch->RecTransform() : nullptr;
    // With the descending sort, indices 2 and 5 and a missing entry end up as missing, 5, 2.
    return rect != nullptr ? rect->GetSiblingIndex() : std::numeric_limits<int>::max();
}
} // namespace

void InputTouchAreaCollection::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "areas", areas);
}

void InputTouchAreaCollection::OnStart()
{
    SortAreas();
}

void InputTouchAreaCollection::SortAreas()
{
    // Stable, so areas with equal keys, such as those under different parents, keep their listed
    // order.
    std::stable_sort(areas.begin(), areas.end(),
                     [](const engine::Ref<InputTouchArea>& a, const engine::Ref<InputTouchArea>& b) {
                         return SortKey(a) > SortKey(b);
                     });
}

// Passing -1 finds the first free area, since free areas hold that value.
InputTouchArea* InputTouchAreaCollection::GetAreaByFinger(int finger) const
{
    for (const engine::Ref<InputTouchArea>& entry : areas)
        if (InputTouchArea* area = entry.get(); area != nullptr && area->Finger() == finger) return area;
    return nullptr;
}

// A captured area is passed over, so a second finger on it can reach a free area beneath.
InputTouchArea* InputTouchAreaCollection::GetCaptureArea(int /*finger*/, engine::Vector2 screenPoint) const
{
    for (const engine::Ref<InputTouchArea>& entry : areas)
        if (InputTouchArea* area = entry.get();
            area != nullptr && area->IsFree() && area->ContainScreenPoint(screenPoint))
            return area;
    return nullptr;
}

} // namespace Vexmoor

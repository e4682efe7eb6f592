#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/PointerSource.h"

namespace engine {

class UISystem;
class Component;

// Turns the pointers of each frame into pointer events for the UI (owned by the UISystem, run at the
// input step of the frame).
//
// Each pointer hits the top-most graphic under it that is a raycast target: canvases in sorting order
// (overlays above camera and world canvases, then higher sorting orders, then canvases activated
// later), and within a canvas the graphic drawn last (later in the hierarchy). Canvases need an
// enabled GraphicRaycaster; graphics under a canvas group that blocks no raycasts are skipped.
//
// A press sends down to the first object up from the hit that handles it (or takes the first click
// handler as the pressed object) and prepares a drag on the first drag handler; a release sends up to
// the pressed object and a click when it is released over the same object; a pointer that moves
// beyond the drag threshold while pressed begins a drag (the pressed object then gets its up, and no
// click), drags while it moves and ends the drag at the release. A cancelled touch sends up and ends
// its drag but never clicks. Enter and exit follow the object under the pointer (for touches while
// pressed), down to the common ancestor of the old and the new object.
class EventSystem
{
public:
    explicit EventSystem(UISystem& ui);

    // The event system of the current runtime.
    static EventSystem& current();

    IPointerSource* pointerSource() const { return m_source; }
    void SetPointerSource(IPointerSource* source) { m_source = source; }
    // Pixels a pressed pointer moves before a drag starts.
    int pixelDragThreshold() const { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(int pixels) { m_pixelDragThreshold = pixels; }

    // The top-most hit at a screen point; false when nothing is hit.
    bool Raycast(const Vector2& screenPoint, RaycastResult& result);
    // Every hit at a screen point, top-most first.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results);

    // Whether the pointer is over a UI object.
    bool IsPointerOverGameObject(int pointerId) const;
    // What the event system tracks for a pointer, or null when it is not tracked.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // Reads the pointer source and sends this frame's events.
    void Process();

private:
    struct Tracked
    {
        int id = 0;
        bool active = false;
        bool seen = false;
        bool pressed = false;
        PointerEventData data;
    };

    // The hits as of the current drawing order (the frame's dispatch builds it once).
    void Collect(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    bool Top(const Vector2& screenPoint, RaycastResult& result);
    Tracked& Track(int id);
    void ProcessPointer(Tracked& pointer, const Vector2& position, PointerPhase phase, bool lost);
    void Press(Tracked& pointer, GameObject* over);
    void Release(Tracked& pointer, GameObject* over, bool canceled);
    void Drag(Tracked& pointer);
    void UpdateEnter(PointerEventData& data, GameObject* target, Component* camera);

    UISystem& m_ui;
    IPointerSource* m_source = nullptr;
    int m_pixelDragThreshold = 10;
    std::vector<Tracked> m_pointers;
    std::vector<RaycastResult> m_hits;
};

} // namespace engine

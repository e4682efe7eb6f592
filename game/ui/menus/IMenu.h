#pragma once

#include "game/core/IScript.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
} // namespace engine

namespace Vexmoor {

class IMenuData;

// A screen of the menu stack. The stack calls, when the menu opens: SetSortingOrder(n), Open(data),
// ToTheFront(); when another menu opens above it: ToTheBottom(); when that one is popped:
// SetSortingOrder(n'), ToTheFront(); when it is popped itself: ToTheBottom(), Remove(), then its scene
// is unloaded (or, pushed in-scene, its object deactivated). The back key reaches the top menu's
// OnBackPress.
class IMenu : public virtual IScript
{
public:
    // The screen's canvas, canvas group (interactable and pointer blocking) and hit-tester; null when
    // the menu's object has none.
    virtual engine::Canvas* Canvas() = 0;
    virtual engine::CanvasGroup* CanvasGroup() = 0;
    virtual engine::GraphicRaycaster* GraphicRaycaster() = 0;
    virtual void SetSortingOrder(int order) = 0;
    // `data` is the push's open data (null for a push without data); valid for the call.
    virtual void Open(const IMenuData* data) = 0;
    virtual void ToTheFront() = 0;
    virtual void ToTheBottom() = 0;
    virtual void Remove() = 0;
    virtual void OnBackPress() = 0;
};

} // namespace Vexmoor

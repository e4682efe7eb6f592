#pragma once

#include <functional>
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;
class Graphic;
class LayoutGroup;
class Selectable;
class Runtime;

// The UI of a runtime: the canvases and their graphics, the layout pass, the mesh rebuild and the
// event system.
//
// At the input step it sends pointer events (EventSystem). At the layout step (after the late
// frame) it sizes the root canvases for the screen, runs the layout groups, brings rectangles up to
// date, orders what each canvas draws, and rebuilds every dirty graphic once.
class UISystem : public Subsystem
{
public:
    // Projects a screen point through a camera (the render module's camera component).
    using ScreenPointToRayFunction =
        std::function<bool(const Component& camera, const Vector2& screenPoint, Ray& ray)>;

    explicit UISystem(Runtime& runtime);
    ~UISystem() override;

    // The UI of the current runtime (made on first use); null without a runtime.
    static UISystem* Current();

    // After the input system (which runs at priority 0).
    int priority() const override { return 100; }
    void OnInput() override;
    void OnLayout() override;

    EventSystem& eventSystem() { return m_eventSystem; }

    // Installs the camera projection used for camera and world canvases.
    void SetScreenPointToRay(ScreenPointToRayFunction function) { m_screenPointToRay = std::move(function); }
    const ScreenPointToRayFunction& screenPointToRay() const { return m_screenPointToRay; }

    // Runs the layout pass and the rebuild now.
    void ForceUpdateCanvases();

    // A layer of drawing: a root canvas or a nested canvas that overrides the sorting, with its
    // graphics in draw order (bottom first).
    struct DrawLayer
    {
        Canvas* canvas = nullptr;
        int sortingOrder = 0;
        bool overlay = true;
        int registration = 0;
        int first = 0;
        int count = 0;
    };
    // The layers, bottom first, and the graphics they draw, as of the last pass (rebuilt when needed).
    const std::vector<DrawLayer>& drawLayers();
    Graphic* drawnGraphic(int index) const { return m_drawn[static_cast<std::size_t>(index)]; }

    // Registration (by the components themselves).
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void RegisterGraphic(Graphic& graphic);
    void UnregisterGraphic(Graphic& graphic);
    void QueueRebuild(Graphic& graphic);
    void RegisterLayoutGroup(LayoutGroup& group);
    void UnregisterLayoutGroup(LayoutGroup& group);
    void RegisterSelectable(Selectable& selectable);
    void UnregisterSelectable(Selectable& selectable);
    // A canvas group changed: selectables show their state again at the next layout pass.
    void CanvasGroupChanged() { m_groupsChanged = true; }
    // Sizes a root screen-space canvas for the screen (its scaler first).
    void DriveCanvas(Canvas& canvas);
    // Something that changes the drawing order changed.
    void SetDrawOrderDirty() { m_drawOrderDirty = true; }

private:
    void UpdateCanvases();
    void RunLayout();
    void BuildDrawLayers();
    void CollectGraphics(Transform& transform, const Canvas& layerCanvas, int& depth);
    void RebuildGraphics();

    Runtime& m_runtime;
    EventSystem m_eventSystem;
    ScreenPointToRayFunction m_screenPointToRay;

    std::vector<Canvas*> m_canvases;
    std::vector<int> m_canvasRegistration;
    int m_nextRegistration = 0;
    std::vector<Graphic*> m_graphics;
    std::vector<Graphic*> m_rebuildQueue;
    std::vector<Graphic*> m_rebuilding;
    std::vector<LayoutGroup*> m_layoutGroups;
    std::vector<LayoutGroup*> m_layoutOrder;
    std::vector<Selectable*> m_selectables;

    std::vector<DrawLayer> m_layers;
    std::vector<Graphic*> m_drawn;
    bool m_drawOrderDirty = true;
    bool m_groupsChanged = false;
};

} // namespace engine

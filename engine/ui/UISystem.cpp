/*
 * Tracks the active canvases, graphics, layout groups and selectables, and runs the interface's
 * work for each frame. OnInput fits the canvases to the screen and then processes events. OnLayout
 * fits them again, runs the layout groups, orders the graphics into layers and rebuilds the queued
 * ones, each step using the results of the one before. Components may register or leave while
 * these steps run, so the loops go by index and entries that leave a list being worked through are
 * set to null.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Removes every occurrence and keeps the order of the rest; a value that is absent changes
// nothing.
template <class T> void EraseValue(std::vector<T*>& list, T* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Counts the ancestors: a root gives 0, its grandchild 2.
int DepthOf(const Transform& transform)
{
    int depth = 0;
    for (const Transform* t = transform.parent(); t != nullptr; t = t->parent())
        ++depth;
    return depth;
}
} // namespace

UISystem::UISystem(Runtime& runtime) : m_runtime(runtime), m_eventSystem(*this) {}

UISystem::~UISystem() = default;

UISystem* UISystem::Current()
{
    // Gives null when no runtime is current, so callers have to check.
    Runtime* runtime = Runtime::TryCurrent();
    return runtime != nullptr ? &runtime->Get<UISystem>() : nullptr;
}

// ---- registration ------------------------------------------------------------------------------

void UISystem::RegisterCanvas(Canvas& canvas)
{
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
        // The numbers run parallel to m_canvases and break ties in the draw order. A canvas that
        // leaves and comes back gets a new, higher number and so draws above its equals.
        m_canvasRegistration.push_back(m_nextRegistration++);
    }
    m_drawOrderDirty = true;
    DriveCanvas(canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas)
{
    auto found = std::find(m_canvases.begin(), m_canvases.end(), &canvas);
    if (found != m_canvases.end()) {
        const auto index = found - m_canvases.begin();
        m_canvases.erase(found);
        // The same index goes from both lists; otherwise later canvases would take on their
        // neighbours' numbers.
        m_canvasRegistration.erase(m_canvasRegistration.begin() + index);
    }
    m_drawOrderDirty = true;
}

void UISystem::RegisterGraphic(Graphic& graphic)
{
    if (std::find(m_graphics.begin(), m_graphics.end(), &graphic) == m_graphics.end())
        m_graphics.push_back(&graphic);
    m_drawOrderDirty = true;
}

void UISystem::UnregisterGraphic(Graphic& graphic)
{
    EraseValue(m_graphics, &graphic);
    EraseValue(m_rebuildQueue, &graphic);
    // RebuildGraphics may be walking this list, and erasing would shift the entries it has yet to
    // reach.
    std::replace(m_rebuilding.begin(), m_rebuilding.end(), &graphic, static_cast<Graphic*>(nullptr));
    m_drawOrderDirty = true;
}

void UISystem::QueueRebuild(Graphic& graphic)
{
    // Appends without looking for duplicates; the graphic's own m_queued flag is cleared in
    // RebuildGraphics.
    m_rebuildQueue.push_back(&graphic);
}

void UISystem::RegisterLayoutGroup(LayoutGroup& group)
{
    if (std::find(m_layoutGroups.begin(), m_layoutGroups.end(), &group) == m_layoutGroups.end())
        m_layoutGroups.push_back(&group);
}

void UISystem::UnregisterLayoutGroup(LayoutGroup& group)
{
    EraseValue(m_layoutGroups, &group);
    std::replace(m_layoutOrder.begin(), m_layoutOrder.end(), &group, static_cast<LayoutGroup*>(nullptr));
}

void UISystem::RegisterSelectable(Selectable& selectable)
{
    if (std::find(m_selectables.begin(), m_selectables.end(), &selectable) == m_selectables.end())
        m_selectables.push_back(&selectable);
}

void UISystem::UnregisterSelectable(Selectable& selectable)
{
    EraseValue(m_selectables, &selectable);
}

// ---- frame steps -------------------------------------------------------------------------------

void UISystem::OnInput()
{
    UpdateCanvases();
    // Anything may have moved since the last frame, so the first request for the layers during
    // event processing builds them anew.
    m_drawOrderDirty = true;
    m_eventSystem.Process();
}

void UISystem::OnLayout()
{
    ForceUpdateCanvases();
}

void UISystem::ForceUpdateCanvases()
{
    UpdateCanvases();
    RunLayout();
    m_drawOrderDirty = true;
    BuildDrawLayers();
    if (m_groupsChanged) {
        // Cleared before the loop, so a change raised by a transition is kept for the next pass.
        // Transitions run before RebuildGraphics so that graphics they queue are rebuilt in the
        // same pass.
        m_groupsChanged = false;
        for (std::size_t i = 0; i < m_selectables.size(); ++i)
            m_selectables[i]->UpdateTransition();
    }
    RebuildGraphics();
}

void UISystem::DriveCanvas(Canvas& canvas)
{
    // Nested and world-space canvases keep the placement they were given.
    if (!canvas.isRootCanvas() || canvas.renderMode() == RenderMode::WorldSpace) return;
    // The scaler runs before the scale factor is read, so a scale it sets counts at once.
    if (auto* scaler = canvas.GetComponent<CanvasScaler>())
        if (scaler->isActiveAndEnabled()) scaler->Handle();
    RectTransform* rect = canvas.rectTransform();
    if (rect == nullptr) return;
    const float scale = canvas.scaleFactor();
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    rect->SetAnchorMin(Vector2::zero());
    rect->SetAnchorMax(Vector2::zero());
    rect->SetPivot(Vector2(0.5f, 0.5f));
    // The size is divided by the scale that is applied below, so the canvas covers the screen
    // exactly: 1920 by 1080 at scale 2 gives a size of 960 by 540, centred at (960, 540).
    rect->SetSizeDelta(screen / scale);
    const Vector3 scaleVector(scale, scale, scale);
    if (rect->localScale() != scaleVector) rect->SetLocalScale(scaleVector);
    const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    if (rect->localPosition() != centre || rect->localRotation() != Quaternion::identity())
        rect->SetLocalPositionAndRotation(centre, Quaternion::identity());
}

void UISystem::UpdateCanvases()
{
    for (std::size_t i = 0; i < m_canvases.size(); ++i)
        DriveCanvas(*m_canvases[i]);
}

void UISystem::RunLayout()
{
    // Parents first: a group may size the children whose groups run after it.
    m_layoutOrder.assign(m_layoutGroups.begin(), m_layoutGroups.end());
    // The stable sort keeps groups of equal depth in the order they registered.
    std::stable_sort(m_layoutOrder.begin(), m_layoutOrder.end(), [](LayoutGroup* a, LayoutGroup* b) {
        return DepthOf(*a->transform()) < DepthOf(*b->transform());
    });
    for (std::size_t i = 0; i < m_layoutOrder.size(); ++i) {
        LayoutGroup* group = m_layoutOrder[i];
        // An earlier group's layout may have unregistered or disabled this one.
        if (group == nullptr || !group->isActiveAndEnabled()) continue;
        try {
            group->SetLayout();
        } catch (const std::exception& exception) {
            // One failing group is logged and the rest still get their layout.
            Debug::LogException(exception, group->name());
        }
    }
}

const std::vector<UISystem::DrawLayer>& UISystem::drawLayers()
{
    BuildDrawLayers();
    return m_layers;
}

void UISystem::BuildDrawLayers()
{
    if (!m_drawOrderDirty) return;
    // Cleared first, so a change reported while the layers are being built marks them stale again.
    m_drawOrderDirty = false;
    // Graphics that no layer reaches keep a depth of -1.
    for (Graphic* graphic : m_graphics)
        graphic->m_depth = -1;
    m_layers.clear();
    m_drawn.clear();
    // Rectangles moved by their parents (or reparented) catch up and tell their graphics.
    for (std::size_t i = 0; i < m_canvases.size(); ++i)
        if (m_canvases[i]->isRootCanvas())
            if (RectTransform* rect = m_canvases[i]->rectTransform()) rect->Refresh();
    for (std::size_t i = 0; i < m_canvases.size(); ++i) {
        Canvas* canvas = m_canvases[i];
        if (!canvas->isSortingCanvas() || !canvas->isDrawn()) continue;
        DrawLayer layer;
        layer.canvas = canvas;
        layer.sortingOrder = canvas->effectiveSortingOrder();
        layer.overlay = canvas->eventCamera() == nullptr;
        layer.registration = m_canvasRegistration[i];
        // Each layer is a slice of m_drawn. If the first canvas collects three graphics and the
        // second two, the slices start at 0 and 3. Sorting the layers later leaves these ranges
        // valid.
        layer.first = static_cast<int>(m_drawn.size());
        int depth = 0;
        CollectGraphics(*canvas->transform(), *canvas, depth);
        layer.count = static_cast<int>(m_drawn.size()) - layer.first;
        m_layers.push_back(layer);
    }
    // Bottom first: cameras before overlays, then by sorting order, then by activation. The order is
    // total (each canvas's registration is its own), so a plain sort, which needs no buffer, gives it.
    std::sort(m_layers.begin(), m_layers.end(), [](const DrawLayer& a, const DrawLayer& b) {
        if (a.overlay != b.overlay) return !a.overlay;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.registration < b.registration;
    });
}

void UISystem::CollectGraphics(Transform& transform, const Canvas& layerCanvas, int& depth)
{
    GameObject& object = *transform.gameObject();
    if (!object.activeInHierarchy()) return;
    // The canvas check has its own loop because it must finish before any graphic is added,
    // whatever the order of the components. The layer's own canvas is exempt, or a canvas that
    // sorts itself would never draw.
    for (const std::unique_ptr<Component>& component : object.components()) {
        if (auto* canvas = dynamic_cast<Canvas*>(component.get())) {
            // A nested canvas that is off hides its part; one that sorts itself is its own layer.
            if (canvas != &layerCanvas && (!canvas->enabled() || canvas->overrideSorting())) return;
        }
    }
    for (const std::unique_ptr<Component>& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic != nullptr && graphic->isActiveAndEnabled() && graphic->m_registered) {
            // Depth follows the hierarchy, parents before children and siblings in order. The
            // counter is passed by reference, so it runs on through the whole layer.
            graphic->m_depth = depth++;
            m_drawn.push_back(graphic);
        }
    }
    for (Transform* child : transform.children())
        CollectGraphics(*child, layerCanvas, depth);
}

void UISystem::RebuildGraphics()
{
    // Takes the queue over, so graphics queued during the rebuilds land in the other list and wait
    // for the next pass.
    m_rebuilding.swap(m_rebuildQueue);
    m_rebuildQueue.clear();
    // All flags are cleared before the first rebuild, so a graphic changed by another's rebuild
    // can be queued again.
    for (Graphic* graphic : m_rebuilding)
        if (graphic != nullptr) graphic->m_queued = false;
    for (std::size_t i = 0; i < m_rebuilding.size(); ++i) {
        Graphic* graphic = m_rebuilding[i];
        if (graphic == nullptr) continue;
        try {
            graphic->Rebuild();
        } catch (const std::exception& exception) {
            Debug::LogException(exception, graphic->name());
        }
    }
    m_rebuilding.clear();
}

} // namespace engine

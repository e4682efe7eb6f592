/*
 * Turns each frame's pointers into handler calls. Process feeds every listed pointer to
 * ProcessPointer, then cancels the tracked ones that were not listed. ProcessPointer raycasts at
 * the pointer's position, updates what is entered, and then presses, drags or releases, with the
 * state between frames held in the pointer's Tracked entry. Handlers are looked up by walking from
 * the hit object towards the root and are called through Execute. The public raycast queries first
 * mark the drawing order dirty, while the frame's own path uses the order as it stands.
 */
#include "engine/ui/EventSystem.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/InputPointerSource.h"

#include <algorithm>
#include <exception>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Handler interfaces are not components themselves, so this is a cast across the object's bases at
// run time. Disabled components count as well.
template <class Handler> bool HasHandler(const GameObject& object)
{
    for (const std::unique_ptr<Component>& component : object.components())
        if (dynamic_cast<Handler*>(component.get()) != nullptr) return true;
    return false;
}

// The first object from `object` up to the root with a handler of that kind.
template <class Handler> GameObject* FindHandler(GameObject* object)
{
    for (Transform* t = IsAlive(object) ? object->transform() : nullptr; t != nullptr; t = t->parent())
        if (HasHandler<Handler>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

// Calls the handler on every component of the object that implements it. The components are
// gathered first (a handler may add or remove components); one that is gone by its turn is skipped.
// An exception ends only that handler's call: it is logged with the object's name.
template <class Handler, class Call>
void Execute(GameObject* object, std::vector<Ref<Component>>& scratch, Call call)
{
    if (!IsAlive(object)) return;
    // The list is shared with nested calls: a handler that triggers another Execute appends behind
    // this range and trims back to it. If this call uses entries 0 and 1, a nested one starts at 2
    // and leaves the size at 2. Entries are reached by index because the nested growth may move
    // the storage.
    const std::size_t start = scratch.size();
    for (const std::unique_ptr<Component>& component : object->components())
        if (dynamic_cast<Handler*>(component.get()) != nullptr) scratch.emplace_back(component.get());
    const std::size_t end = scratch.size();
    for (std::size_t i = start; i < end; ++i) {
        Component* component = scratch[i].get();
        if (component == nullptr) continue;
        try {
            call(*dynamic_cast<Handler*>(component));
        } catch (const std::exception& exception) {
            Debug::LogException(exception, component->name());
        }
    }
    scratch.resize(start);
}

// One list per thread, kept between calls so that its capacity is reused from event to event.
thread_local std::vector<Ref<Component>> s_handlerScratch;

// An object counts as its own ancestor. UpdateEnter relies on this when the pointer moves from a
// child to its parent: the parent is then the common object and stays entered.
bool Ancestor(const GameObject* ancestor, const GameObject* object)
{
    for (const Transform* t = object->transform(); t != nullptr; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

} // namespace

EventSystem::EventSystem(UISystem& ui) : m_ui(ui) {}

EventSystem& EventSystem::current()
{
    UISystem* ui = UISystem::Current();
    if (ui == nullptr) throw InvalidOperationException("EventSystem: no engine::Runtime is current");
    return ui->eventSystem();
}

void EventSystem::RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results)
{
    // Asked from outside the frame's dispatch: the hierarchy may have changed since the last pass.
    m_ui.SetDrawOrderDirty();
    Collect(screenPoint, results);
}

bool EventSystem::Raycast(const Vector2& screenPoint, RaycastResult& result)
{
    m_ui.SetDrawOrderDirty();
    return Top(screenPoint, result);
}

bool EventSystem::Top(const Vector2& screenPoint, RaycastResult& result)
{
    Collect(screenPoint, m_hits);
    // A miss also resets the result, so the caller does not keep a hit from an earlier query. The
    // hit list is a reused buffer whose contents last until the next call.
    if (m_hits.empty()) {
        result = RaycastResult();
        return false;
    }
    result = m_hits.front();
    return true;
}

void EventSystem::Collect(const Vector2& screenPoint, std::vector<RaycastResult>& results)
{
    results.clear();
    const std::vector<UISystem::DrawLayer>& layers = m_ui.drawLayers();
    // Layers and the graphics inside them are stored in drawing order, so both are walked
    // backwards to get the top-most hit first. A layer with first 4 and count 3 is visited as 6,
    // 5, 4; one with count 0 is skipped, as the index starts below first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (int i = layer->first + layer->count - 1; i >= layer->first; --i) {
            Graphic* graphic = m_ui.drawnGraphic(i);
            // The drawing order may have been built before earlier handlers of this frame ran, so
            // each graphic is checked again for being alive and enabled.
            if (!IsAlive(graphic) || !graphic->isActiveAndEnabled() || !graphic->raycastTarget()) continue;
            Canvas* canvas = graphic->canvas();
            if (canvas == nullptr) continue;
            auto* raycaster = canvas->GetComponent<GraphicRaycaster>();
            if (raycaster == nullptr || !raycaster->isActiveAndEnabled()) continue;
            Component* camera = canvas->eventCamera();
            RectTransform* rect = graphic->rectTransform();
            if (rect == nullptr ||
                !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera))
                continue;
            // The graphic has the last word: a point inside its rectangle is still no hit when its
            // own test refuses it.
            if (!graphic->Raycast(screenPoint, camera)) continue;
            RaycastResult hit;
            hit.gameObject = graphic->gameObject();
            hit.graphic = graphic;
            hit.camera = camera;
            hit.sortingOrder = layer->sortingOrder;
            hit.depth = graphic->depth();
            hit.screenPosition = screenPoint;
            RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, screenPoint, camera,
                                                                     hit.worldPosition);
            // Distance stays 0 for overlays and when the camera gives no ray. It is only reported:
            // the order of the results comes from the drawing order.
            Ray ray;
            if (camera != nullptr && RectTransformUtility::ScreenPointToRay(camera, screenPoint, ray))
                hit.distance = Vector3::Distance(ray.origin, hit.worldPosition);
            results.push_back(hit);
        }
    }
}

// A pointer that is not tracked, such as a touch already lifted, counts as over nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const PointerEventData* data = GetPointerEventData(pointerId);
    return data != nullptr && static_cast<bool>(data->pointerEnter);
}

// The result points into the list of tracked pointers. Do not keep it across Process(), where the
// list may grow or the entry may be reused for another pointer.
const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const
{
    for (const Tracked& pointer : m_pointers)
        if (pointer.active && pointer.id == pointerId) return &pointer.data;
    return nullptr;
}

// The whole list is searched for an active entry before an idle one is reused, so an id does not
// end up with two active entries. The entry returned may still be inactive; ProcessPointer then
// resets its data and activates it.
EventSystem::Tracked& EventSystem::Track(int id)
{
    for (Tracked& pointer : m_pointers)
        if (pointer.active && pointer.id == id) return pointer;
    for (Tracked& pointer : m_pointers)
        if (!pointer.active) {
            pointer.id = id;
            return pointer;
        }
    m_pointers.emplace_back();
    m_pointers.back().id = id;
    return m_pointers.back();
}

void EventSystem::Process()
{
    for (Tracked& pointer : m_pointers)
        pointer.seen = false;
    IPointerSource* source = m_source;
    // A source that was set explicitly takes precedence over the runtime's own. With neither, no
    // pointer is listed and every tracked one is cancelled below.
    if (source == nullptr)
        if (Runtime* runtime = Runtime::TryCurrent()) source = &runtime->Get<InputPointerSource>();
    if (source != nullptr) {
        for (const PointerInput& input : source->GetPointers()) {
            // Track() may grow the list: find the entry again by id after each pointer.
            Tracked& pointer = Track(input.id);
            pointer.seen = true;
            ProcessPointer(pointer, input.position, input.phase, false);
        }
    }
    // A pressed pointer that is no longer listed was lost: it is cancelled where it was last seen.
    for (std::size_t i = 0; i < m_pointers.size(); ++i) {
        Tracked& pointer = m_pointers[i];
        // Pointers that are not pressed come through here too: being lost makes them exit whatever
        // they hover and frees their entry.
        if (pointer.active && !pointer.seen)
            ProcessPointer(pointer, pointer.data.position, PointerPhase::Canceled, true);
    }
}

void EventSystem::ProcessPointer(Tracked& pointer, const Vector2& position, PointerPhase phase, bool lost)
{
    PointerEventData& data = pointer.data;
    // The position is set before the delta is computed, so a new pointer starts with a delta of
    // zero instead of a jump from the origin.
    if (!pointer.active) {
        data = PointerEventData();
        data.pointerId = pointer.id;
        data.position = position;
        pointer.active = true;
        pointer.pressed = false;
    }
    data.Reset();
    data.delta = position - data.position;
    data.position = position;

    RaycastResult hit;
    Top(position, hit);
    data.pointerCurrentRaycast = hit;
    GameObject* over = hit.gameObject.get();
    Component* camera = hit.camera.get();

    // The press is derived from the phase together with the stored pressed flag, not from Began
    // alone: a pointer first seen as Moved or Stationary is still pressed once.
    const bool down =
        phase == PointerPhase::Began || phase == PointerPhase::Moved || phase == PointerPhase::Stationary;
    // Ids from 0 up are touches; negative ids are treated as the mouse, which can hover without
    // being pressed.
    const bool touch = pointer.id >= 0;

    // Enter comes before the press, so an object has been entered by the time it gets its down
    // event.
    if (down && !pointer.pressed) {
        UpdateEnter(data, over, camera);
        Press(pointer, over);
    } else if (pointer.pressed || !touch) {
        UpdateEnter(data, over, camera);
    }
    if (pointer.pressed && down) Drag(pointer);
    if (pointer.pressed && !down) Release(pointer, over, phase == PointerPhase::Canceled);

    // A touch is over nothing once lifted; the mouse stays until its pointer is lost.
    if ((touch && !pointer.pressed) || lost) {
        UpdateEnter(data, nullptr, nullptr);
        pointer.active = false;
    }
}

void EventSystem::Press(Tracked& pointer, GameObject* over)
{
    PointerEventData& data = pointer.data;
    data.eligibleForClick = true;
    // ProcessPointer calls Drag right after the press; a zero delta makes that call return without
    // starting a drag.
    data.delta = Vector2::zero();
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    data.pressEventCamera = data.pointerCurrentRaycast.camera;
    data.clickCount = 1;
    pointer.pressed = true;

    // The handler may sit above the object that was hit. A press on a label inside a button that
    // handles down events gives the button as pointerPress and the label as rawPointerPress.
    GameObject* pressed = FindHandler<IPointerDownHandler>(over);
    if (pressed != nullptr)
        Execute<IPointerDownHandler>(pressed, s_handlerScratch,
                                     [&](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
    else
        pressed = FindHandler<IPointerClickHandler>(over);
    // Assigned after the down handlers have run, so they do not yet see the new pressed object in
    // the event data.
    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerDrag = FindHandler<IDragHandler>(over);
    // The threshold flag was set to true above, so a handler can turn it off here to make the drag
    // start at the first movement.
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(
            data.pointerDrag.get(), s_handlerScratch,
            [&](IInitializePotentialDragHandler& handler) { handler.OnInitializePotentialDrag(data); });
}

void EventSystem::Release(Tracked& pointer, GameObject* over, bool canceled)
{
    PointerEventData& data = pointer.data;
    if (data.pointerPress)
        Execute<IPointerUpHandler>(data.pointerPress.get(), s_handlerScratch,
                                   [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    // Looked up after the up handlers have run, so changes they make to the hierarchy count. The
    // click needs this object to be the pressed one: if a child took the down event and only its
    // parent handles clicks, nothing is clicked.
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(over);
    if (!canceled && data.eligibleForClick && data.pointerPress && data.pointerPress.get() == clickTarget)
        Execute<IPointerClickHandler>(clickTarget, s_handlerScratch,
                                      [&](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    // The press is cleared before the end of the drag is sent, so OnEndDrag sees no pressed
    // object, while dragging and pointerDrag are still set.
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(), s_handlerScratch,
                                 [&](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    data.pressEventCamera = nullptr;
    pointer.pressed = false;
}

void EventSystem::Drag(Tracked& pointer)
{
    PointerEventData& data = pointer.data;
    // A pointer that is held still sends no drag events, even in the middle of a drag.
    if (!data.pointerDrag || data.delta.sqrMagnitude() == 0.0f) return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(m_pixelDragThreshold);
        // Measured from the press position, so slow movement adds up over frames. Squares are
        // compared to avoid a root: with the default of 10, an offset of (6, 7) gives 85 and
        // waits, while (6, 8) gives 100 and starts the drag.
        if (data.useDragThreshold &&
            (data.position - data.pressPosition).sqrMagnitude() < threshold * threshold)
            return;
        Execute<IBeginDragHandler>(data.pointerDrag.get(), s_handlerScratch,
                                   [&](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
        // Set after the begin handlers, which therefore still see dragging as false. The first
        // OnDrag follows in the same frame.
        data.dragging = true;
    }
    // The drag takes the pointer from a different pressed object: that one is released, without a click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        Execute<IPointerUpHandler>(data.pointerPress.get(), s_handlerScratch,
                                   [&](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    // Tested again because the handlers called above may have cleared the drag target or destroyed
    // it.
    if (data.pointerDrag)
        Execute<IDragHandler>(data.pointerDrag.get(), s_handlerScratch,
                              [&](IDragHandler& handler) { handler.OnDrag(data); });
}

void EventSystem::UpdateEnter(PointerEventData& data, GameObject* target, Component* camera)
{
    GameObject* previous = data.pointerEnter.get();
    // With no previous object and no target there is still work when the hovered list is not
    // empty: the entered object was destroyed, and the parents entered with it are owed their
    // exit.
    if (previous == target && (previous != nullptr || data.hovered.empty())) return;
    if (previous == nullptr) {
        // Nothing was entered, or it is gone: leave whatever is still hovered.
        for (const Ref<GameObject>& hovered : data.hovered)
            Execute<IPointerExitHandler>(hovered.get(), s_handlerScratch,
                                         [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
        data.hovered.clear();
    }
    // The deepest object above both stays entered.
    GameObject* common = nullptr;
    // Moving from A/B/C to A/D gives A as the common object: C and then B are exited, D is
    // entered, and A hears nothing. Without a target there is no common object, so the exits run
    // up to the root.
    if (previous != nullptr && target != nullptr)
        for (Transform* t = previous->transform(); t != nullptr; t = t->parent())
            if (Ancestor(t->gameObject(), target)) {
                common = t->gameObject();
                break;
            }
    if (previous != nullptr) {
        for (Transform* t = previous->transform(); t != nullptr && t->gameObject() != common;
             t = t->parent()) {
            GameObject* object = t->gameObject();
            Execute<IPointerExitHandler>(object, s_handlerScratch,
                                         [&](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
            auto found = std::find_if(data.hovered.begin(), data.hovered.end(),
                                      [object](const Ref<GameObject>& h) { return h.get() == object; });
            if (found != data.hovered.end()) data.hovered.erase(found);
        }
    }
    // Changed between the two passes: exit handlers still read the old object and camera from the
    // event data, enter handlers the new ones.
    data.pointerEnter = target;
    data.enterEventCamera = camera;
    if (target == nullptr) {
        data.hovered.clear();
        return;
    }
    // Enters run from the target upwards, so a child is told before its parent. Each object is
    // added to the hovered list, which is what allows the exits to be sent should the target be
    // destroyed later.
    for (Transform* t = target->transform(); t != nullptr && t->gameObject() != common; t = t->parent()) {
        GameObject* object = t->gameObject();
        Execute<IPointerEnterHandler>(object, s_handlerScratch,
                                      [&](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
        data.hovered.emplace_back(object);
    }
}

} // namespace engine

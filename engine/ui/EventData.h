#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Graphic;

// One graphic under a screen point, as the event system found it.
struct RaycastResult
{
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    // The camera the canvas is seen through; null for an overlay canvas.
    Ref<Component> camera;
    float distance = 0.0f;
    int sortingOrder = 0;
    int depth = 0;
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// What a pointer handler receives: the pointer, where it is and was pressed, and the objects the
// event system tracks for it.
class PointerEventData
{
public:
    int pointerId = 0;
    Vector2 position;
    // Movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // The camera of the press (null for an overlay canvas) and of the object entered.
    Ref<Component> pressEventCamera;
    Ref<Component> enterEventCamera;

    Ref<GameObject> pointerEnter;
    // The object that took the press (a down or click handler), the object hit at the press, and the
    // object that takes the drag.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;

    // The camera of the current event: the press camera while pressed, else the enter camera.
    Component* camera() const { return pressEventCamera ? pressEventCamera.get() : enterEventCamera.get(); }

    bool used() const { return m_used; }
    void Use() { m_used = true; }
    void Reset() { m_used = false; }

private:
    bool m_used = false;
};

// Pointer handlers: behaviours implement the ones they need. The event system calls them on every
// component of the object that implements them, enabled or not: a handler that should act only while
// enabled checks isActiveAndEnabled() itself.
class IEventSystemHandler
{
public:
    virtual ~IEventSystemHandler() = default;
};

class IPointerEnterHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IPointerDownHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Told at the press when the object may be dragged, before any drag starts.
class IInitializePotentialDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler : public virtual IEventSystemHandler
{
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine

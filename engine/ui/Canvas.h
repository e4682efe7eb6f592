#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/RectTransform.h"

namespace engine {

enum class RenderMode
{
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
    WorldSpace = 2,
};

template <> struct EnumNames<RenderMode>
{
    static constexpr EnumEntry entries[] = {
        {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}};
};

// The root of a UI: the graphics below it are drawn, and hit by pointers, in its sorting order.
//
// A screen-space canvas at the root drives its own rectangle: the size of the screen divided by the
// scale factor, scaled back up, so that its world space is screen pixels. A world-space canvas keeps
// the rectangle it was given. A canvas below another is nested: it draws with the root's order unless
// it overrides the sorting. Disabling a canvas hides everything below it.
//
// The camera is held as a component: the render module's camera. Screen-space camera canvases without
// a camera behave as overlays; with one, pointer positions are projected through the camera by the
// function installed on the UI system (UISystem::SetScreenPointToRay).
class Canvas : public Behaviour
{
public:
    using RequiredComponents = Requires<RectTransform>;
    static constexpr bool DISALLOW_MULTIPLE = true;

    RenderMode renderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    Component* worldCamera() const { return m_worldCamera.get(); }
    void SetWorldCamera(Component* camera) { m_worldCamera = camera; }

    bool overrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool value) { m_overrideSorting = value; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Set by the canvas scaler; screen-space root canvases are drawn at this scale.
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);

    // The nearest canvas above this one, or null at the root.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas() const;
    // The render mode and camera in effect: the root's.
    RenderMode effectiveRenderMode() const { return rootCanvas()->m_renderMode; }
    // The order the canvas draws in: its own when it is a root or overrides the sorting, else its parent's.
    int effectiveSortingOrder() const;
    // True when it draws as its own layer (a root, or a nested canvas that overrides the sorting).
    bool isSortingCanvas() const { return isRootCanvas() || m_overrideSorting; }
    // The camera pointer positions are projected through: null for overlays (and camera canvases without
    // one).
    Component* eventCamera() const;
    // Enabled, active, and every canvas above it too.
    bool isDrawn() const;

    // Runs the UI's layout and mesh rebuild now, as at the end of a frame.
    static void ForceUpdateCanvases();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Component> m_worldCamera;
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    bool m_registered = false;
};

// Makes a canvas take pointer hits: a canvas without an enabled raycaster is drawn but not hit.
class GraphicRaycaster : public Behaviour
{
public:
    using RequiredComponents = Requires<Canvas>;
    static constexpr bool DISALLOW_MULTIPLE = true;
};

enum class ScaleMode
{
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
};

template <> struct EnumNames<ScaleMode>
{
    static constexpr EnumEntry entries[] = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};

enum class ScreenMatchMode
{
    MatchWidthOrHeight = 0,
    Expand = 1,
    Shrink = 2,
};

template <> struct EnumNames<ScreenMatchMode>
{
    static constexpr EnumEntry entries[] = {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}};
};

// Sets the scale factor of a root canvas from the screen size.
//   ConstantPixelSize: the authored scale factor.
//   ScaleWithScreenSize: the screen compared with the reference resolution. MatchWidthOrHeight blends
//   the width and height ratios geometrically by `match` (0 width, 1 height); Expand takes the smaller
//   ratio (the whole reference fits), Shrink the larger.
class CanvasScaler : public Behaviour
{
public:
    using RequiredComponents = Requires<Canvas>;
    static constexpr bool DISALLOW_MULTIPLE = true;

    ScaleMode uiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) { m_uiScaleMode = mode; }
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }
    const Vector2& referenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution) { m_referenceResolution = resolution; }
    ScreenMatchMode screenMatchMode() const { return m_screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode; }
    float matchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; }

    // The scale for a screen of that size.
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // Applies the scale for the current screen to the canvas (root screen-space canvases only).
    void Handle();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnDeactivate() override;

private:
    ScaleMode m_uiScaleMode = ScaleMode::ConstantPixelSize;
    float m_scaleFactor = 1.0f;
    Vector2 m_referenceResolution{800.0f, 600.0f};
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_matchWidthOrHeight = 0.0f;
};

} // namespace engine

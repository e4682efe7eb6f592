/*
 * Works out what a canvas takes from the canvases above it (root, sorting order, event camera,
 * whether it is drawn) by walking up the transforms at each call, with nothing cached. A canvas
 * registers with the current UISystem when it is activated and leaves it when it is deactivated or
 * destroyed. CanvasScaler turns the screen size into a scale factor and sets it on the canvas of
 * its own object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

// ---- Canvas ------------------------------------------------------------------------------------

void Canvas::SetScaleFactor(float factor)
{
    // Zero, negative and NaN factors all fail the comparison and become 1.
    m_scaleFactor = factor > 0.0f ? factor : 1.0f;
}

// The nearest canvas on an ancestor; the search starts above this object and also finds canvases
// that are inactive.
Canvas* Canvas::parentCanvas() const
{
    for (Transform* t = transform() != nullptr ? transform()->parent() : nullptr; t != nullptr;
         t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

Canvas* Canvas::rootCanvas() const
{
    const Canvas* root = this;
    while (Canvas* above = root->parentCanvas())
        root = above;
    return const_cast<Canvas*>(root);
}

// A canvas that does not sort for itself takes the order of the nearest one above that does. The
// loop has no null check: it relies on isSortingCanvas being true for a canvas without a parent.
int Canvas::effectiveSortingOrder() const
{
    const Canvas* canvas = this;
    while (!canvas->isSortingCanvas())
        canvas = canvas->parentCanvas();
    return canvas->m_sortingOrder;
}

// The root decides for all canvases nested in it. Null means an overlay, or a root whose camera is
// not set, so callers must expect it in both cases.
Component* Canvas::eventCamera() const
{
    const Canvas* root = rootCanvas();
    if (root->m_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->m_worldCamera.get();
}

// One inactive or disabled canvas on the way up is enough to hide those below it.
bool Canvas::isDrawn() const
{
    for (const Canvas* canvas = this; canvas != nullptr; canvas = canvas->parentCanvas())
        if (!canvas->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::ForceUpdateCanvases()
{
    if (UISystem* ui = UISystem::Current()) ui->ForceUpdateCanvases();
}

void Canvas::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "renderMode", m_renderMode);
    Field(visitor, "worldCamera", m_worldCamera);
    Field(visitor, "overrideSorting", m_overrideSorting);
    // The scale factor is not visited, as it is set at run time by a CanvasScaler.
    Field(visitor, "sortingOrder", m_sortingOrder);
}

void Canvas::OnActivate()
{
    Behaviour::OnActivate();
    if (UISystem* ui = UISystem::Current()) {
        ui->RegisterCanvas(*this);
        // Remembers that a system was there to register with, so that OnDeactivate and OnDestroyed
        // undo it once between them, whichever comes first.
        m_registered = true;
    }
}

void Canvas::OnDeactivate()
{
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterCanvas(*this);
    m_registered = false;
    Behaviour::OnDeactivate();
}

void Canvas::OnDestroyed()
{
    if (m_registered)
        if (UISystem* ui = UISystem::Current()) ui->UnregisterCanvas(*this);
    m_registered = false;
    Behaviour::OnDestroyed();
}

// ---- CanvasScaler ------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const
{
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize) return m_scaleFactor;
    // Guards the divisions below and the logarithm, which has no finite value for a ratio of 0.
    if (m_referenceResolution.x <= 0.0f || m_referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    const float widthRatio = screenSize.x / m_referenceResolution.x;
    const float heightRatio = screenSize.y / m_referenceResolution.y;
    switch (m_screenMatchMode) {
    case ScreenMatchMode::Expand:
        // For a screen of 1920x1080 and a reference of 800x600 the ratios are 2.4 and 1.8. Expand
        // takes 1.8, leaving about 1067x600 units, so the whole reference area fits; Shrink takes
        // 2.4, leaving 800x450, so neither side exceeds it. A match of 0.5 gives about 2.08.
        return std::min(widthRatio, heightRatio);
    case ScreenMatchMode::Shrink:
        return std::max(widthRatio, heightRatio);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        // Blend in log space, so that a match of 0.5 between ratios 2 and 0.5 gives 1.
        const float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
        const float logBlend = std::log2(widthRatio) * (1.0f - match) + std::log2(heightRatio) * match;
        return std::exp2(logBlend);
    }
    }
}

// Nested canvases are skipped, and so are world-space ones, whose size does not follow the screen.
void CanvasScaler::Handle()
{
    auto* canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace)
        return;
    canvas->SetScaleFactor(ComputeScaleFactor(
        Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()))));
}

void CanvasScaler::VisitFields(FieldVisitor& visitor)
{
    Behaviour::VisitFields(visitor);
    Field(visitor, "uiScaleMode", m_uiScaleMode);
    Field(visitor, "scaleFactor", m_scaleFactor);
    Field(visitor, "referenceResolution", m_referenceResolution);
    Field(visitor, "screenMatchMode", m_screenMatchMode);
    Field(visitor, "matchWidthOrHeight", m_matchWidthOrHeight);
}

void CanvasScaler::OnActivate()
{
    Behaviour::OnActivate();
    // The factor is set at once, before the system is told of the canvas.
    Handle();
    if (UISystem* ui = UISystem::Current())
        if (auto* canvas = GetComponent<Canvas>()) ui->DriveCanvas(*canvas);
}

void CanvasScaler::OnDeactivate()
{
    // Without its scaler the canvas goes back to one unit per pixel instead of keeping the last
    // factor.
    if (auto* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
    Behaviour::OnDeactivate();
}

} // namespace engine

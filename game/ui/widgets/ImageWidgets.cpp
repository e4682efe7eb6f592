/*
 * Four independent components that keep a grid, images and a label up to date. Three of them work
 * in OnFrame and so pick up changes without listeners, while the version label is written once in
 * OnStart. The grid and the pulsing image are looked up on the component's own object in OnCreate;
 * the other targets come from the visited fields. Each component does nothing while what it works
 * on is missing.
 */
#include "game/ui/widgets/ImageWidgets.h"

#include <cmath>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "game/core/UIExtensions.h"

namespace Vexmoor {

void GridLayoutGroupDinamycSize::OnCreate()
{
    Script::OnCreate();
    m_gridLayoutGroup = GetComponent<engine::GridLayoutGroup>();
    Resize();
}

void GridLayoutGroupDinamycSize::OnFrame()
{
    Resize();
}

void GridLayoutGroupDinamycSize::Resize()
{
    const engine::RectTransform* reference = m_transformReference.get();
    engine::GridLayoutGroup* grid = m_gridLayoutGroup.get();
    // Zero rows or columns would divide by zero below, so the cell size then stays as it was.
    if (reference == nullptr || grid == nullptr || row == 0 || columns == 0) return;
    const float f = m_centerPivot ? 0.5f : 1.0f;
    const engine::Rect area = reference->rect();
    // A 300 x 120 area with 3 rows and 1 column gives cells of 300 x 40, or 150 x 20 with
    // m_centerPivot.
    grid->SetCellSize(engine::Vector2(area.width * f / static_cast<float>(columns),
                                      area.height * f / static_cast<float>(row)));
}

void GridLayoutGroupDinamycSize::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "row", row);
    engine::Field(visitor, "columns", columns);
    engine::Field(visitor, "m_centerPivot", m_centerPivot);
    engine::Field(visitor, "m_transformReference", m_transformReference);
}

void AutoSetNativeSizeImage::OnActivate()
{
    Script::OnActivate();
    engine::Image* image = m_target.get();
    if (image == nullptr) return;
    // Remembered so that the first OnFrame does not resize again for the same sprite.
    m_sprite = image->overrideSprite();
    if (m_sprite) image->SetNativeSize();
}

void AutoSetNativeSizeImage::OnFrame()
{
    engine::Image* image = m_target.get();
    if (image == nullptr) return;
    engine::Sprite* shown = image->overrideSprite();
    // A change to no override sprite counts too, unlike at activation.
    if (shown != m_sprite.get()) image->SetNativeSize();
    m_sprite = shown;
}

void AutoSetNativeSizeImage::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

void VersionNumberRenderer::OnStart()
{
    Script::OnStart();
    if (engine::Text* label = m_target.get()) label->SetText(PREFIX + engine::Application::version());
}

void VersionNumberRenderer::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

void BasicImageAlphaAnimation::OnCreate()
{
    Script::OnCreate();
    m_image = GetComponent<engine::Image>();
}

void BasicImageAlphaAnimation::OnFrame()
{
    engine::Image* image = m_image.get();
    if (image == nullptr) return;
    // The absolute value folds the sine into 0..1, so the alpha peaks twice in each sine period;
    // with limits 0.3 and 1, a pulse of 0.5 gives 0.65. The phase comes from the shared game time,
    // so images with the same speed pulse in step.
    const float pulse = std::fabs(std::sin(m_speed * engine::Time::time()));
    ImageExtension::SetAlpha(*image, m_alpha.Min() + (m_alpha.Max() - m_alpha.Min()) * pulse);
}

void BasicImageAlphaAnimation::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_speed", m_speed);
    engine::Field(visitor, "m_alpha", m_alpha);
}

} // namespace Vexmoor

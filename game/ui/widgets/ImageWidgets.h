#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/MinMax.h"
#include "game/core/Script.h"

namespace Vexmoor {

// Sizes the cells of the grid layout on its own object to the reference rectangle: (width x f /
// columns, height x f / row), f = 0.5 with m_centerPivot, else 1; at creation and every frame, while a
// reference is set.
class GridLayoutGroupDinamycSize : public Script
{
public:
    int row = 3;
    int columns = 1;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Resize();

    bool m_centerPivot = false;
    engine::Ref<engine::RectTransform> m_transformReference;
    engine::Ref<engine::GridLayoutGroup> m_gridLayoutGroup;
};

// Gives its image the native size of the override sprite whenever that sprite changes (and at
// activation, when there is one).
class AutoSetNativeSizeImage : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnActivate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Image> m_target;
    engine::Ref<engine::Sprite> m_sprite;
};

// Shows "v " and the application's version string on its label at start.
class VersionNumberRenderer : public Script
{
public:
    static constexpr const char* PREFIX = "v ";

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::Text> m_target;
};

// Pulses its image's alpha: min + (max - min) x |sin(m_speed x the game time)|.
class BasicImageAlphaAnimation : public Script
{
public:
    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float m_speed = 50.0f;
    MinMax m_alpha{0.3f, 1.0f};
    engine::Ref<engine::Image> m_image;
};

} // namespace Vexmoor

/*
 * Progress is kept as one fraction from which the image, the label and the step count are all
 * derived. With Stepts at 4, SetProgress(2.5) stores 0.625, fills the image to that, shows "62 %"
 * and makes CurrentStep answer 2.
 */
#include "game/ui/menus/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vexmoor {

void ProgressBar::SetProgress(float steps)
{
    const float fraction = steps / static_cast<float>(StepCount());
    // std::clamp lets a NaN through, and converting one to int for the label is undefined, so it
    // becomes 0 first.
    m_progress = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
    if (engine::Image* image = m_image.get()) image->SetFillAmount(m_progress);
    if (engine::Text* text = m_text.get())
        text->SetText(fmt::format(LABEL_FORMAT, static_cast<int>(std::floor(m_progress * 100.0f))));
}

int ProgressBar::CurrentStep() const
{
    return static_cast<int>(std::floor(static_cast<float>(StepCount()) * m_progress));
}

void ProgressBar::SetTargets(engine::Image* image, engine::Text* text)
{
    m_image = image;
    m_text = text;
}

void ProgressBar::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_image", m_image);
    engine::Field(visitor, "m_text", m_text);
    engine::Field(visitor, "Stepts", m_stepts);
}

} // namespace Vexmoor

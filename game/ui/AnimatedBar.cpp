/*
 * Limits the fill value to 0..1 before storing it, so Value and the image agree: 1.4 becomes 1.
 */
#include "game/ui/AnimatedBar.h"

#include <algorithm>

namespace Vexmoor {

void AnimatedBar::Set(float value)
{
    m_value = std::clamp(value, 0.0f, 1.0f);
    if (engine::Image* target = m_target.get()) target->SetFillAmount(m_value);
}

void AnimatedBar::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

} // namespace Vexmoor

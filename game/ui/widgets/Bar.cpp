/*
 * Turns a value into the fill amount of an image: both Set overloads end in Fill, which does
 * nothing while there is no target.
 */
#include "game/ui/widgets/Bar.h"

#include <algorithm>

namespace Vexmoor {

void Bar::Set(float value)
{
    Set(value, Range<float>(0.0f, 1.0f));
}

void Bar::Set(float value, Range<float> range)
{
    Fill(InverseLerp(value, range));
}

float Bar::InverseLerp(float value, Range<float> range)
{
    // An empty range would divide by zero below; a reversed one works, so 3 in 10..0 gives 0.7.
    if (range.start == range.end) return 0.0f;
    return std::clamp((value - range.start) / (range.end - range.start), 0.0f, 1.0f);
}

void Bar::Fill(float amount)
{
    if (engine::Image* target = m_target.get()) target->SetFillAmount(amount);
}

void Bar::VisitFields(engine::FieldVisitor& visitor)
{
    Script::VisitFields(visitor);
    engine::Field(visitor, "m_target", m_target);
}

} // namespace Vexmoor

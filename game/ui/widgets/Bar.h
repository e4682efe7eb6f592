#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Range.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A fill bar: the fill amount (0..1) of its target image shows a value.
class Bar : public Script
{
public:
    // Set(value, (0, 1)).
    virtual void Set(float value);
    // Fill = the value's place between range.start and range.end, clamped to 0..1 (0 for an empty
    // range).
    virtual void Set(float value, Range<float> range);

    engine::Image* Image() const { return m_target.get(); }
    void SetImage(engine::Image* target) { m_target = target; }

    // The value's place in the range, clamped to 0..1; 0 when the range is empty.
    static float InverseLerp(float value, Range<float> range);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    // Writes the fill on the target, when there is one.
    void Fill(float amount);

    engine::Ref<engine::Image> m_target;
};

} // namespace Vexmoor

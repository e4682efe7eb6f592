#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Script.h"

namespace Vexmoor {

// A fill bar over its target image. Only what the home map's completion bars call is declared here:
// Set shows the value on the target at once; the animation toward a new value comes with the shared
// widgets.
class AnimatedBar : public Script
{
public:
    engine::Image* Target() const { return m_target.get(); }
    void SetTarget(engine::Image* target) { m_target = target; }
    // The value shown, 0..1.
    float Value() const { return m_value; }
    virtual void Set(float value);

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::Ref<engine::Image> m_target;
    float m_value = 0.0f;
};

} // namespace Vexmoor

#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/MinMax.h"
#include "game/core/Script.h"

namespace engine {
class GameObject;
}

namespace Vexmoor {

class IHealthbarTarget;

// A bar over an objective, a door or a prop: each frame its filled image shows the target's health
// between its minimum and maximum (0..1). The fill is written only when it changes. Without a target,
// or with one that shows no health, the bar stays as it is. Main thread only.
class HealthBar final : public Script
{
public:
    // The fill, written only when it differs from the last one written.
    void Set(float value);
    // The value's place between min and max, clamped to 0..1.
    void Set(float value, float min, float max);
    void Set(float value, const MinMax& minMax) { Set(value, minMax.Min(), minMax.Max()); }
    // The bar made by code: its image, and the object whose health it shows (the target's
    // IHealthbarTarget is looked up at once).
    void SetRenderer(engine::Image* renderer) { m_renderer = renderer; }
    void SetTarget(engine::GameObject* target);

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Image> m_renderer;
    engine::Ref<engine::GameObject> m_target;
    float m_ammount = -1.0f;
    // Found on the target at creation; used only while the target lives.
    IHealthbarTarget* m_healthTarget = nullptr;
};

} // namespace Vexmoor

#pragma once

#include "engine/core/Ref.h"
#include "game/core/IRate.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

class SpawnPoint;
class TravelPoint;

// An authored pairing of a spawn point and a travel point, with a selection weight. Always enabled.
class PatrollPath final : public Script, public IRate
{
public:
    static constexpr float DEFAULT_RATE = 100.0f;

    PatrollPath();
    ~PatrollPath() override;

    void EnableRate() override {}
    void DisableRate() override {}
    bool IsRateEnabled() const override { return true; }
    float GetRate() const override { return m_rate; }

    SpawnPoint* StartPoint() const { return m_startPoint.get(); }
    TravelPoint* EndPoint() const { return m_endPoint.get(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    float m_rate = DEFAULT_RATE;
    engine::Ref<SpawnPoint> m_startPoint;
    engine::Ref<TravelPoint> m_endPoint;
};

} // namespace Vexmoor

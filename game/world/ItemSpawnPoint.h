#pragma once

#include "game/core/IRate.h"
#include "game/core/Script.h"

namespace engine {
class FieldVisitor;
}

namespace Vexmoor {

// A point parachutes drop from, chosen among the loaded scenes' points in proportion to its rate.
class ItemSpawnPoint : public Script, public IRate
{
public:
    static constexpr float DEFAULT_RATE = 100.0f;

    ItemSpawnPoint();
    ~ItemSpawnPoint() override;

    void EnableRate() override {}
    void DisableRate() override {}
    bool IsRateEnabled() const override { return true; }
    float GetRate() const override { return rate; }

    void VisitFields(engine::FieldVisitor& visitor) override;

    float rate = DEFAULT_RATE;
};

} // namespace Vexmoor

#pragma once

namespace Vexmoor {

// An item with a selection weight, for the weighted random choices of FMath.
class IRate
{
public:
    virtual ~IRate() = default;

    virtual void EnableRate() = 0;
    virtual void DisableRate() = 0;
    virtual bool IsRateEnabled() const = 0;
    virtual float GetRate() const = 0;
};

} // namespace Vexmoor

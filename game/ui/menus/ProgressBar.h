#pragma once

#include "game/core/Script.h"

namespace Vexmoor {

// The stepped progress bar of the boot and loading screens, as the services start-up drives it. Only
// the members the start-up uses are declared here; the bar itself (its image and label) comes with the
// screens.
class ProgressBar : public Script
{
public:
    // The whole steps shown: the bar's step count times its fraction, rounded down.
    virtual int CurrentStep() const = 0;
    // Shows a value in steps (a fraction of the bar's step count, clamped to 0..1).
    virtual void SetProgress(float steps) = 0;
};

} // namespace Vexmoor

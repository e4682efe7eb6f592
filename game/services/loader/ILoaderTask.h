#pragma once

#include "engine/scene/Routine.h"

namespace Vexmoor {

// One loading step of a scene's sequencer: a routine that ends when the step is done.
class ILoaderTask
{
public:
    virtual ~ILoaderTask() = default;
    virtual engine::Routine Load() = 0;
};

} // namespace Vexmoor

#pragma once

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/math/Vector3.h"

namespace Vexmoor {

// Position i = the world position of transform i.
struct ItemSpacerReadJob
{
    engine::NativeArray<engine::Vector3> positions;

    void Execute(int index, engine::TransformAccess& transform);
};

// Result i = zero.
struct ItemSpacerClearJob
{
    engine::NativeArray<engine::Vector3> results;

    void Execute(int index);
};

// The push of pickup i, on the horizontal plane: for every pickup j in order (i itself included) whose
// horizontal distance e to i lies in (0, radius i + radius j), result i becomes the horizontal unit
// vector from j towards i times (max(radius i, radius j) + PUSH_MARGIN). The last overlapping pickup in
// order decides; pickups on the very same spot do not push each other. Nothing when count <= 0.
struct ItemSpacerJob
{
    static constexpr float PUSH_MARGIN = 0.05f;

    int count = 0;
    engine::NativeArray<engine::Vector3> positions;
    engine::NativeArray<float> radiuses;
    engine::NativeArray<engine::Vector3> results;

    void Execute(int index);
};

// Transform i's world position += position i (the pushes). A pickup without a push is left alone, so
// that what moved it on the main thread since its position was read stands.
struct ItemSpacerWriteJob
{
    engine::NativeArray<engine::Vector3> positions;

    void Execute(int index, engine::TransformAccess& transform);
};

} // namespace Vexmoor

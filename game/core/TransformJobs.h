#pragma once

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vexmoor {

// A transform's pose as plain floats, for parallel jobs.
struct TransformData
{
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    engine::Vector3 localScale;
    engine::Matrix4x4 localToWorldMatrix;
    engine::Matrix4x4 worldToLocalMatrix;

    TransformData() = default;
    // Reads all seven fields from the transform (main thread).
    explicit TransformData(const engine::Transform& transform);
    // Reads all seven fields from a transform job's view of a transform (on a worker; the job must read
    // the local transform, as ReadTransformJob does).
    explicit TransformData(const engine::TransformAccess& transform);
};

// A parallel transform job (engine::ScheduleParallel over a TransformAccessArray) that fills one
// TransformData per transform, `transformData` being at least as long as the array; each call
// writes only its own element.
struct ReadTransformJob
{
    static constexpr bool READS_LOCAL_TRANSFORM = true;

    engine::NativeArray<TransformData> transformData;

    void Execute(int index, engine::TransformAccess& transform);
};

class TransformAccessArrayExtensions
{
public:
    TransformAccessArrayExtensions() = delete;

    // Removes every element of the array, from the last to the first (completing the jobs scheduled
    // on it first, as any change of the array does).
    static void Clear(engine::TransformAccessArray& array);
};

} // namespace Vexmoor

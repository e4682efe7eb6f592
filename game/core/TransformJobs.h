#pragma once

#include "engine/jobs/NativeArray.h"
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
    // Reads all seven fields from the transform.
    explicit TransformData(const engine::Transform& transform);
};

// Fills one TransformData per transform; each call writes only its own element.
struct ReadTransformJob
{
    engine::NativeArray<TransformData> transformData;

    void Execute(int index, const engine::Transform& transform);
};

} // namespace Vexmoor

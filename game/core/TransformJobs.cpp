#include "game/core/TransformJobs.h"

#include "engine/scene/Transform.h"

namespace Vexmoor {

TransformData::TransformData(const engine::Transform& transform)
    : position(transform.position()), rotation(transform.rotation()),
      localPosition(transform.localPosition()), localRotation(transform.localRotation()),
      localScale(transform.localScale()), localToWorldMatrix(transform.localToWorldMatrix()),
      worldToLocalMatrix(transform.worldToLocalMatrix())
{
}

void ReadTransformJob::Execute(int index, const engine::Transform& transform)
{
    transformData[index] = TransformData(transform);
}

} // namespace Vexmoor

/*
 * Copies transform poses into plain data, either directly or through a job that fills an array by
 * index, and empties transform access arrays.
 */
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

// Fills the same fields as the constructor above; a field added to one belongs in both.
TransformData::TransformData(const engine::TransformAccess& transform)
    : position(transform.position()), rotation(transform.rotation()),
      localPosition(transform.localPosition()), localRotation(transform.localRotation()),
      localScale(transform.localScale()), localToWorldMatrix(transform.localToWorldMatrix()),
      worldToLocalMatrix(transform.worldToLocalMatrix())
{
}

void ReadTransformJob::Execute(int index, engine::TransformAccess& transform)
{
    transformData[index] = TransformData(transform);
}

void TransformAccessArrayExtensions::Clear(engine::TransformAccessArray& array)
{
    // Removing from the back means no element has to be swapped into a gap, and the indices stay
    // valid as the array shrinks: for length 3 they are 2, 1, 0.
    for (int index = array.length() - 1; index >= 0; --index)
        array.RemoveAtSwapBack(index);
}

} // namespace Vexmoor

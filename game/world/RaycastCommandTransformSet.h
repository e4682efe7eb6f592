#pragma once

#include "engine/jobs/NativeArray.h"
#include "engine/jobs/TransformAccessArray.h"
#include "engine/physics/Physics.h"
#include "game/core/Script.h"

namespace engine {
class Transform;
}

namespace Vexmoor::Decals {

// The arrays of one batch of decal rays: each entry a transform and the raycast command that places
// it, and room for the hits. Lives on the decal system's object. Main thread only.
class RaycastCommandTransformSet final : public Script
{
public:
    RaycastCommandTransformSet();
    ~RaycastCommandTransformSet() override;

    // Empties the set for `capacity` entries; the arrays are made only when they hold fewer, so that a
    // set filled each frame with the same entries allocates once.
    void Allocate(int capacity);
    // Appends an entry; an entry beyond the capacity is dropped.
    void Add(engine::Transform* transform, const engine::RaycastCommand& command);
    // Releases the arrays that exist.
    void Release();

    int Count() const { return m_index; }
    engine::TransformAccessArray& GetTransformAccess() { return m_transforms; }
    engine::NativeArray<engine::RaycastCommand> GetCommands() const { return m_commands; }
    engine::NativeArray<engine::RaycastHit> GetHits() const { return m_hits; }

protected:
    void OnDestroyed() override;

private:
    engine::TransformAccessArray m_transforms;
    engine::NativeArray<engine::RaycastCommand> m_commands;
    engine::NativeArray<engine::RaycastHit> m_hits;
    int m_index = 0;
};

} // namespace Vexmoor::Decals

/*
 * Keeps a transform list and two native arrays of one capacity. Allocate comes first and makes or
 * reuses them, Add then writes a transform and its command at the same index, and Release frees
 * them, at the latest when the component is destroyed.
 */
#include "game/world/RaycastCommandTransformSet.h"

namespace Vexmoor::Decals {

RaycastCommandTransformSet::RaycastCommandTransformSet() = default;
RaycastCommandTransformSet::~RaycastCommandTransformSet() = default;

void RaycastCommandTransformSet::Allocate(int capacity)
{
    m_index = 0;
    // Asked for 50 entries while holding 80, the set keeps its 80, so the arrays' length can
    // exceed Count().
    if (m_commands.IsCreated() && m_commands.Length() >= capacity) {
        m_transforms.Clear();
        return;
    }
    Release();
    m_transforms = engine::TransformAccessArray(capacity, engine::Allocator::Persistent);
    // The memory starts uninitialised: commands from Count() on hold nothing usable, nor do the
    // hits until a raycast batch has written them.
    m_commands = engine::NativeArray<engine::RaycastCommand>(capacity, engine::Allocator::Persistent,
                                                             engine::NativeArrayOptions::UninitializedMemory);
    m_hits = engine::NativeArray<engine::RaycastHit>(capacity, engine::Allocator::Persistent,
                                                     engine::NativeArrayOptions::UninitializedMemory);
}

void RaycastCommandTransformSet::Add(engine::Transform* transform, const engine::RaycastCommand& command)
{
    if (!m_commands.IsCreated() || m_index >= m_commands.Length()) return;
    m_transforms.Add(transform);
    m_commands[m_index++] = command;
}

void RaycastCommandTransformSet::Release()
{
    if (m_transforms.isCreated()) m_transforms.Dispose();
    if (m_commands.IsCreated()) m_commands.Dispose();
    if (m_hits.IsCreated()) m_hits.Dispose();
    m_index = 0;
}

void RaycastCommandTransformSet::OnDestroyed()
{
    Release();
    Script::OnDestroyed();
}

} // namespace Vexmoor::Decals

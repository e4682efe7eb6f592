#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/ai/ITarget.h"
#include "game/core/Singleton.h"

namespace Vexmoor {

// The attack-target registry of the loaded level: every target in play, queried by a mask of target
// types (a target matches when its type shares a bit with the mask), optionally within a radius.
//
// Targets keep the order in which they were registered; "the set's order" below is that order. A
// target whose object has been destroyed is skipped by every query. Queries reuse one buffer and
// allocate nothing once it has grown to the number of targets.
//
// Main thread only. OnUpdateTargets runs its listeners inside Add and Remove, so a listener that
// registers or unregisters a target re-enters the registry.
class TargetManager final : public Singleton<TargetManager>
{
public:
    TargetManager();
    ~TargetManager() override;

    // Register or unregister a target with the live registry; without one, nothing happens.
    // OnUpdateTargets is raised only when the registry really changed (a second Add of the same
    // target, or a Remove of one not registered, raises nothing). A null target is ignored.
    static void Add(ITarget* target);
    static void Remove(ITarget* target);

    // A uniformly random living target whose type matches the mask; null when there is none.
    ITarget* Get(std::int32_t mask);
    // Among living matching targets strictly inside the sphere (squared 3D distance below radius²):
    // the nearest (the earlier one on equal distances), or with `random` a uniformly random one; null
    // when there is none.
    ITarget* Get(std::int32_t mask, const engine::Vector3& center, float radius, bool random);
    // Clears `result` and appends every target the query above would consider, in the set's order.
    void GetAll(std::int32_t mask, const engine::Vector3& center, float radius,
                std::vector<ITarget*>& result);

    bool Contains(const ITarget* target) const;
    int Count() const { return static_cast<int>(m_targets.size()); }

    // Raised whenever the registry's content changes.
    engine::Event<> OnUpdateTargets;

private:
    bool AddTarget(ITarget* target);
    bool RemoveTarget(ITarget* target);
    void Collect(std::int32_t mask, const engine::Vector3& center, float radius,
                 std::vector<ITarget*>& result);

    std::vector<engine::Ref<ITarget>> m_targets;
    std::vector<ITarget*> m_buffer;
};

} // namespace Vexmoor

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/DontDestroy.h"
#include "game/core/IQuorvelUpdates.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonIsNullException.h"

namespace Vexmoor {

// The custom update loop: objects that implement the IQuorvel... phase interfaces register with
// `Add` and are called in three ordered phases of each physics step and three of each late frame.
// Registrations are keyed by instance id. `Remove` only queues: the object leaves every table after
// the late phases of the frame. An object destroyed while registered is skipped and dropped at once.
class LogicManager final : public Singleton<LogicManager>
{
public:
    using RequiredComponents = engine::Requires<DontDestroy>;

    LogicManager();
    ~LogicManager() override;

    // Registers the script under each phase interface it implements (an existing entry stays).
    // Cancels a removal of the script still waiting to be applied. Ignored for a null or destroyed
    // script and when no manager lives. Made during a phase, it takes effect after that phase.
    static void Add(IScript* script);
    // Queues the script's removal from every phase. Ignored for a null or destroyed script and
    // when no manager lives.
    static void Remove(IScript* script);

    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    template <class I> class PhaseTable;

    void AddNow(IScript& script);
    void CancelRemoval(std::int32_t id);
    void ApplyRemovals();
    void Purge(std::int32_t id);
    template <class I> void RunPhase(PhaseTable<I>& table, void (I::*operation)());

    std::unique_ptr<PhaseTable<IQuorvelPreFixedUpdate>> m_preFixedUpdates;
    std::unique_ptr<PhaseTable<IQuorvelFixedUpdate>> m_fixedUpdates;
    std::unique_ptr<PhaseTable<IQuorvelPostFixedUpdate>> m_postFidexUpdates;
    std::unique_ptr<PhaseTable<IQuorvelPreLateUpdate>> m_preLateUpdates;
    std::unique_ptr<PhaseTable<IQuorvelLateUpdate>> m_lateUpdates;
    std::unique_ptr<PhaseTable<IQuorvelPostLateUpdate>> m_postLateUpdates;
    std::vector<std::int32_t> m_removeList;
    // Registrations made while a phase walks its table wait here until the walk ends.
    std::vector<engine::Ref<IScript>> m_pendingAdds;
    bool m_walking = false;
};

// Declared for reporting a missing LogicManager; nothing raises it (Add and Remove ignore the call).
class LogicMaganerInstanceIsNullException final : public SingletonIsNullException<LogicManager>
{
public:
    LogicMaganerInstanceIsNullException() = default;
};

} // namespace Vexmoor

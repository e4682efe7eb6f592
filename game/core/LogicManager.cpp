#include "game/core/LogicManager.h"

#include <algorithm>
#include <vector>

namespace Vexmoor {

// One phase's registrations: slots in registration order, with freed slots reused last-freed first,
// and an index from instance id to slot kept sorted by id. Every container only grows, so once the
// tables have held as many scripts as a level keeps at once, adding and removing allocates nothing.
template <class I> class LogicManager::PhaseTable
{
public:
    struct Slot
    {
        std::int32_t id = 0;
        engine::Ref<I> target;
        bool used = false;
    };

    PhaseTable()
    {
        m_slots.reserve(START_CAPACITY);
        m_free.reserve(START_CAPACITY);
        m_index.reserve(START_CAPACITY);
    }

    bool Contains(std::int32_t id) const
    {
        auto at = LowerBound(id);
        return at != m_index.end() && at->id == id;
    }

    // Registers the script under the id when it implements this phase and the id is not here yet.
    void Insert(std::int32_t id, IScript& script)
    {
        I* target = dynamic_cast<I*>(&script);
        if (target == nullptr) return;
        auto at = LowerBound(id);
        if (at != m_index.end() && at->id == id) return;
        std::size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slots.size();
            m_slots.emplace_back();
            // Every slot can be freed at once: room for all of them keeps Erase from allocating.
            m_free.reserve(m_slots.capacity());
        }
        m_slots[index] = Slot{id, engine::Ref<I>(target), true};
        m_index.insert(at, IndexEntry{id, index});
    }

    void Erase(std::int32_t id)
    {
        auto at = LowerBound(id);
        if (at == m_index.end() || at->id != id) return;
        m_slots[at->slot] = Slot{};
        m_free.push_back(at->slot);
        m_index.erase(at);
    }

    std::size_t slotCount() const { return m_slots.size(); }
    const Slot& slot(std::size_t index) const { return m_slots[index]; }

private:
    static constexpr std::size_t START_CAPACITY = 64;

    struct IndexEntry
    {
        std::int32_t id;
        std::size_t slot;
    };
    using Index = std::vector<IndexEntry>;

    typename Index::const_iterator LowerBound(std::int32_t id) const
    {
        return std::lower_bound(
            m_index.begin(), m_index.end(), id,
            [](const IndexEntry& entry, std::int32_t wanted) { return entry.id < wanted; });
    }

    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;
    Index m_index;
};

LogicManager::LogicManager()
    : m_preFixedUpdates(std::make_unique<PhaseTable<IQuorvelPreFixedUpdate>>()),
      m_fixedUpdates(std::make_unique<PhaseTable<IQuorvelFixedUpdate>>()),
      m_postFidexUpdates(std::make_unique<PhaseTable<IQuorvelPostFixedUpdate>>()),
      m_preLateUpdates(std::make_unique<PhaseTable<IQuorvelPreLateUpdate>>()),
      m_lateUpdates(std::make_unique<PhaseTable<IQuorvelLateUpdate>>()),
      m_postLateUpdates(std::make_unique<PhaseTable<IQuorvelPostLateUpdate>>())
{
    m_removeList.reserve(64);
    m_pendingAdds.reserve(16);
}

LogicManager::~LogicManager() = default;

void LogicManager::Add(IScript* script)
{
    LogicManager* manager = Instance();
    if (manager == nullptr || !engine::IsAlive(script)) return;
    manager->CancelRemoval(script->GetInstanceID());
    if (manager->m_walking)
        manager->m_pendingAdds.emplace_back(script);
    else
        manager->AddNow(*script);
}

void LogicManager::Remove(IScript* script)
{
    LogicManager* manager = Instance();
    if (manager == nullptr || !engine::IsAlive(script)) return;
    manager->m_removeList.push_back(script->GetInstanceID());
}

void LogicManager::AddNow(IScript& script)
{
    std::int32_t id = script.GetInstanceID();
    m_preFixedUpdates->Insert(id, script);
    m_fixedUpdates->Insert(id, script);
    m_postFidexUpdates->Insert(id, script);
    m_preLateUpdates->Insert(id, script);
    m_lateUpdates->Insert(id, script);
    m_postLateUpdates->Insert(id, script);
}

void LogicManager::CancelRemoval(std::int32_t id)
{
    std::erase(m_removeList, id);
}

void LogicManager::Purge(std::int32_t id)
{
    m_preFixedUpdates->Erase(id);
    m_fixedUpdates->Erase(id);
    m_postFidexUpdates->Erase(id);
    m_preLateUpdates->Erase(id);
    m_lateUpdates->Erase(id);
    m_postLateUpdates->Erase(id);
}

void LogicManager::ApplyRemovals()
{
    for (std::int32_t id : m_removeList)
        Purge(id);
    m_removeList.clear();
}

template <class I> void LogicManager::RunPhase(PhaseTable<I>& table, void (I::*operation)())
{
    // Ends the walk even when an operation throws (the exception leaves the hook).
    struct WalkScope
    {
        LogicManager& manager;
        explicit WalkScope(LogicManager& m) : manager(m) { manager.m_walking = true; }
        ~WalkScope()
        {
            manager.m_walking = false;
            for (const engine::Ref<IScript>& pending : manager.m_pendingAdds)
                if (IScript* script = pending.get()) manager.AddNow(*script);
            manager.m_pendingAdds.clear();
        }
    } scope(*this);

    // Insertions wait for the end of the walk, so the slots neither move nor grow meanwhile.
    for (std::size_t i = 0; i < table.slotCount(); ++i) {
        const auto& slot = table.slot(i);
        if (!slot.used) continue;
        I* target = slot.target.get();
        if (target == nullptr) {
            Purge(slot.id);
            continue;
        }
        (target->*operation)();
    }
}

void LogicManager::OnPhysicsStep()
{
    RunPhase(*m_preFixedUpdates, &IQuorvelPreFixedUpdate::ProcessPreFixedUpdate);
    RunPhase(*m_fixedUpdates, &IQuorvelFixedUpdate::ProcessFixedUpdate);
    RunPhase(*m_postFidexUpdates, &IQuorvelPostFixedUpdate::ProcessPostFixedUpdate);
}

void LogicManager::OnLateFrame()
{
    RunPhase(*m_preLateUpdates, &IQuorvelPreLateUpdate::ProcessPreLateUpdate);
    RunPhase(*m_lateUpdates, &IQuorvelLateUpdate::ProcessLateUpdate);
    RunPhase(*m_postLateUpdates, &IQuorvelPostLateUpdate::ProcessPostLateUpdate);
    ApplyRemovals();
}

} // namespace Vexmoor

#include "game/core/LogicManager.h"

#include <algorithm>
#include <unordered_map>

namespace Vexmoor {

// One phase's registrations: slots in registration order, with freed slots reused last-freed first,
// and an index from instance id to slot.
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
        m_slots.reserve(64);
        m_index.reserve(64);
    }

    bool Contains(std::int32_t id) const { return m_index.count(id) != 0; }

    // Registers the script under the id when it implements this phase and the id is not here yet.
    void Insert(std::int32_t id, IScript& script)
    {
        I* target = dynamic_cast<I*>(&script);
        if (target == nullptr || Contains(id)) return;
        std::size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slots.size();
            m_slots.emplace_back();
        }
        m_slots[index] = Slot{id, engine::Ref<I>(target), true};
        m_index.emplace(id, index);
    }

    void Erase(std::int32_t id)
    {
        auto found = m_index.find(id);
        if (found == m_index.end()) return;
        m_slots[found->second] = Slot{};
        m_free.push_back(found->second);
        m_index.erase(found);
    }

    std::size_t slotCount() const { return m_slots.size(); }
    const Slot& slot(std::size_t index) const { return m_slots[index]; }

private:
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;
    std::unordered_map<std::int32_t, std::size_t> m_index;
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
